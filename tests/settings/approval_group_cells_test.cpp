// The approval cells: addressing, putting group names, notification and audit of changes, and
// the group cache that turns names into GUIDs and back.
#include <gtest/gtest.h>

#include <cstdint>

#include "idl/gatrix_classes.h"
#include "module/create_in_process.h"
#include "platform/com/task_memory.h"
#include "tests/settings/approval_group_fixture.h"
#include "tests/support/extension_classes.h"

namespace settings_test {
namespace {

// The sentinel GUID shows that the lookup writes a zero GUID for an empty cell rather than leaving
// its argument alone.
TEST_F(ApprovalGroupTest, ANewObjectIsUnassignedReadOnlyAndClean) {
  for (LONG action : {1, 2}) {
    for (LONG approver : {1, 2}) {
      GUID guid = kSentinelGuid;
      EXPECT_EQ(Cell(action, approver, &guid), NotAssigned());
      EXPECT_EQ(guid, GUID{});
    }
  }
  // Without this, an empty not-assigned text would let the comparisons above pass for cells that
  // return nothing.
  ASSERT_FALSE(NotAssigned().empty());
  Bstr text;
  EXPECT_EQ(object_->GetNotAssignedString(text.Out()), S_OK);
  EXPECT_EQ(text.View(), NotAssigned());
  VARIANT_BOOL read_only = 0;
  // DISPID 49 is cell (1,1), and it reads as read-only before any Initialize.
  EXPECT_EQ(object_->IsPropertyReadOnly(nullptr, 49, &read_only), S_OK);
  EXPECT_EQ(read_only, VARIANT_TRUE);
  EXPECT_EQ(object_->IsDirty(), S_FALSE);
}

// Action and approver are bit values of 1 or 2 that pick cells 1 and 2. When both bits are set, as
// in 3, the cell of bit 2 is used, so (3,1) reads (2,1) "d1". Zero, negative values and any value
// with a bit above 2, such as 4 or 0x7FFFFFFF, address no cell.
TEST_F(ApprovalGroupTest, ActionAndApproverBitsAddressTheCellsByTheirLogarithm) {
  ASSERT_EQ(Initialize(0), S_OK);
  ASSERT_EQ(Put(1, 1, u"c1"), S_OK);
  ASSERT_EQ(Put(1, 2, u"c2"), S_OK);
  ASSERT_EQ(Put(2, 1, u"d1"), S_OK);
  ASSERT_EQ(Put(2, 2, u"d2"), S_OK);
  struct Case {
    LONG action, approver;
    const char16_t* name;  // null: no such cell
  } cases[] = {
      {1, 1, u"c1"},      {1, 2, u"c2"},      {2, 1, u"d1"},      {2, 2, u"d2"},
      {3, 3, u"d2"},      {3, 1, u"d1"},      {1, 3, u"c2"},      {0, 1, nullptr},
      {1, 0, nullptr},    {-1, 1, nullptr},   {4, 1, nullptr},    {1, 4, nullptr},
      {0x7FFFFFFF, 1, nullptr},
  };
  // The four puts before this loop account for the four audit entries expected after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << "," << c.approver);
    // The address 1 is a marker that is never dereferenced or freed; it only shows whether a miss
    // touched the output.
    BSTR name = reinterpret_cast<BSTR>(uintptr_t{1});
    GUID guid = kSentinelGuid;
    const HRESULT hr = object_->GetApprovalGroup(c.action, c.approver, &name, &guid);
    if (c.name == nullptr) {
      EXPECT_EQ(hr, S_FALSE);
      EXPECT_EQ(name, reinterpret_cast<BSTR>(uintptr_t{1}));
      EXPECT_EQ(guid, kSentinelGuid);
      // A put to a missing cell answers S_FALSE instead of an error, and the count after the loop
      // shows it was neither audited nor stored.
      EXPECT_EQ(Put(c.action, c.approver, u"Staff"), S_FALSE);
    } else {
      EXPECT_EQ(hr, S_OK);
      EXPECT_EQ(std::u16string(name), c.name);
      // A hit hands the caller a newly allocated BSTR to free.
      SysFreeString(name);
    }
  }
  // The invalid puts changed nothing and told nobody.
  EXPECT_EQ(audit_->entries.size(), 4u);
}

// DISPIDs 49 to 52 are the cells (1,1), (1,2), (2,1) and (2,2). Each is written once through its
// typed put and once through IDispatch::Invoke, then read back through get_Property.
TEST_F(ApprovalGroupTest, EachPropertyIsItsCellThroughTheVtableAndIDispatch) {
  ASSERT_EQ(Initialize(0), S_OK);
  using T = ZARGatrixESigApprovalGroupProperties;
  struct Case {
    DISPID id;
    LONG action, approver;
    HRESULT (T::*put)(BSTR);
  } cases[] = {
      {49, 1, 1, &T::put_ApprovalGroupCheckin1},
      {50, 1, 2, &T::put_ApprovalGroupCheckin2},
      {51, 2, 1, &T::put_ApprovalGroupDestroy1},
      {52, 2, 2, &T::put_ApprovalGroupDestroy2},
  };
  // The static_cast chooses the IDispatch base that lies under the properties interface, the one
  // the dual object exposes.
  IDispatch* dispatch = static_cast<IZARGatrixESigApprovalGroupProperties*>(object_.Get());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_EQ((object_.Get()->*c.put)(Bstr(u"Staff").Get()), S_OK);
    EXPECT_EQ(Cell(c.action, c.approver), u"Staff");
    EXPECT_EQ(audit_->entries.back().action, c.action);
    EXPECT_EQ(audit_->entries.back().approver, c.approver);
    // The login is notified with the cell's own DISPID as the property id.
    EXPECT_EQ(login_->changes.back().property_id, c.id);

    Variant value;
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(u"quality");
    DISPID put = DISPID_PROPERTYPUT;
    // A property put must name its single argument DISPID_PROPERTYPUT, so there is one argument
    // and one named argument.
    DISPPARAMS params{value.Get(), &put, 1, 1};
    ASSERT_EQ(dispatch->Invoke(c.id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr,
                               nullptr, nullptr),
              S_OK);
    EXPECT_EQ(Cell(c.action, c.approver), u"quality");
    Variant got;
    ASSERT_EQ(object_->get_Property(c.id, got.Get()), S_OK);
    ASSERT_EQ(got->vt, VT_BSTR);
    EXPECT_EQ(std::u16string(got->bstrVal), u"quality");
  }
  // Two puts in each of four cells gives eight audit entries.
  EXPECT_EQ(audit_->entries.size(), 8u);
}

// Names are matched to groups without regard to letter case. The text is stored as given, and the
// GUID is that of the matched group.
TEST_F(ApprovalGroupTest, PutNamesTheGroupByItsGuidWhateverTheLetterCase) {
  ASSERT_EQ(Initialize(0), S_OK);
  GUID guid{};
  ASSERT_EQ(Put(1, 1, u"QUALITY"), S_OK);
  EXPECT_EQ(Cell(1, 1, &guid), u"QUALITY");
  EXPECT_EQ(guid, kQualityGuid);

  // Another letter case of the name held is no change at all.
  ASSERT_EQ(Put(1, 2, u"Staff"), S_OK);
  // Saving with TRUE clears the dirty flag, so the check below can show that the next put changed
  // nothing.
  ASSERT_EQ(object_->Save(StreamOf({}).Get(), TRUE), S_OK);
  const size_t audited = audit_->entries.size(), notified = login_->changes.size();
  // "sTAFF" matches the held "Staff", so the stored text keeps its case and nothing is marked
  // dirty, audited or notified.
  EXPECT_EQ(Put(1, 2, u"sTAFF"), S_OK);
  EXPECT_EQ(Cell(1, 2, &guid), u"Staff");
  EXPECT_EQ(guid, kStaffGuid);
  EXPECT_EQ(object_->IsDirty(), S_FALSE);
  EXPECT_EQ(audit_->entries.size(), audited);
  EXPECT_EQ(login_->changes.size(), notified);

  // A name that no group has is stored as given, for no group.
  ASSERT_EQ(Put(2, 1, u"Nobody"), S_OK);
  EXPECT_EQ(Cell(2, 1, &guid), u"Nobody");
  EXPECT_EQ(guid, GUID{});
  // A name with no group is still a change, so the object becomes dirty.
  EXPECT_EQ(object_->IsDirty(), S_OK);

  // Null unassigns the cell.
  ASSERT_EQ(Put(1, 1, nullptr), S_OK);
  EXPECT_EQ(Cell(1, 1, &guid), NotAssigned());
  EXPECT_EQ(guid, GUID{});
  // The audit's previous value is the text as it was stored, in its original case.
  EXPECT_EQ(audit_->entries.back().previous, u"QUALITY");
  EXPECT_EQ(audit_->entries.back().now, NotAssigned());
}

// Context 0 is the settings level: its changes are notified and audited. Context 1 is only
// audited, and an initializing put does neither, though the cell is still stored and dirty. A put
// addressed with both bits set, such as (3,1), is notified with property id 0 instead of a cell's
// DISPID.
TEST_F(ApprovalGroupTest, AChangeIsNotifiedOnlyAtTheSettingsLevelAndAuditedAtBoth) {
  struct Case {
    LONG context;
    LONG action, approver;
    LONG initializing;
    bool notified, audited;
    LONG property_id;
  } cases[] = {
      {0, 2, 2, 0, true, true, 52},  {0, 1, 2, 0, true, true, 50},
      {0, 3, 1, 0, true, true, 0},   {0, 1, 3, 0, true, true, 0},
      {1, 2, 2, 0, false, true, 0},  {0, 2, 2, 1, false, false, 0},
      {1, 1, 1, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.context << ": " << c.action << "," << c.approver
                                    << " initializing " << c.initializing);
    // Each case starts from a fresh Build, so the counts of exactly 0 or 1 cover that case alone.
    Build();
    ASSERT_EQ(Initialize(c.context), S_OK);
    ASSERT_EQ(Put(c.action, c.approver, u"Auditors", c.initializing), S_OK);
    GUID guid{};
    EXPECT_EQ(Cell(c.action, c.approver, &guid), u"Auditors");
    EXPECT_EQ(guid, kAuditorsGuid);
    EXPECT_EQ(object_->IsDirty(), S_OK);
    ASSERT_EQ(login_->changes.size(), c.notified ? 1u : 0u);
    if (c.notified) {
      // The notification names the object by DefaultApprovalGroupGuid.
      EXPECT_EQ(login_->changes[0].object, DefaultApprovalGroupGuid);
      EXPECT_EQ(login_->changes[0].property_id, c.property_id);
    }
    ASSERT_EQ(audit_->entries.size(), c.audited ? 1u : 0u);
    if (c.audited) {
      EXPECT_EQ(audit_->entries[0].action, c.action);
      EXPECT_EQ(audit_->entries[0].approver, c.approver);
      EXPECT_EQ(audit_->entries[0].previous, NotAssigned());
      EXPECT_EQ(audit_->entries[0].now, u"Auditors");
    }
  }
}

// With no manager there is no group list, so the name is stored with a zero GUID and the manager
// is never asked.
TEST_F(ApprovalGroupTest, WithoutManagerLoginOrSinkAPutIsStoredAlone) {
  ASSERT_EQ(object_->Initialize(nullptr, nullptr, nullptr, 0, 0), S_OK);
  GUID guid = kSentinelGuid;
  ASSERT_EQ(Put(2, 2, u"Staff"), S_OK);
  EXPECT_EQ(Cell(2, 2, &guid), u"Staff");
  EXPECT_EQ(guid, GUID{});
  EXPECT_EQ(manager_->calls, 0);
}

TEST_F(ApprovalGroupTest, InitializeTakesTheContextAndReplacesTheReferencesItHeld) {
  // AddRef followed by Release returns the count the object already had, without changing it.
  auto count = [](auto* object) {
    object->AddRef();
    return object->Release();
  };
  const ULONG manager_alone = count(manager_.Get());
  const ULONG login_alone = count(login_.Get());
  const ULONG audit_alone = count(audit_.Get());
  ASSERT_EQ(Initialize(1), S_OK);
  // A successful Initialize holds one more reference to each of the three objects.
  EXPECT_EQ(count(manager_.Get()), manager_alone + 1);
  EXPECT_EQ(count(login_.Get()), login_alone + 1);
  EXPECT_EQ(count(audit_.Get()), audit_alone + 1);

  // Any other context fails and keeps the level, with the references and flag taken.
  EXPECT_EQ(Initialize(2, 1), E_FAIL);
  Bstr text;
  EXPECT_EQ(object_->GetDefaultString(1, 1, text.Out()), S_OK);
  VARIANT_BOOL read_only = 0;
  object_->IsPropertyReadOnly(nullptr, 52, &read_only);
  EXPECT_EQ(read_only, VARIANT_TRUE);
  // The failed call neither released the references it held nor took more.
  EXPECT_EQ(count(manager_.Get()), manager_alone + 1);

  // An owner breaks its cycle this way; the cached groups go with the manager.
  ASSERT_EQ(object_->RefreshGroups(), S_OK);
  // RefreshGroups fills the cache, which holds one reference to each group. group_held measures
  // that reference so its release can be seen.
  const ULONG group_held = count(manager_->groups[0].Get());
  EXPECT_EQ(object_->Initialize(nullptr, nullptr, nullptr, 1, 0), S_OK);
  EXPECT_EQ(count(manager_.Get()), manager_alone);
  EXPECT_EQ(count(login_.Get()), login_alone);
  EXPECT_EQ(count(audit_.Get()), audit_alone);
  EXPECT_EQ(count(manager_->groups[0].Get()), group_held - 1);
  // With the references gone, the default string is no longer available and the call answers
  // S_FALSE.
  EXPECT_EQ(object_->GetDefaultString(1, 1, text.Out()), S_FALSE);
}

TEST_F(ApprovalGroupTest, TheCacheIsFetchedOnceAndKeptUntilRefreshed) {
  ASSERT_EQ(Initialize(0), S_OK);
  ASSERT_EQ(Put(1, 1, u"Staff"), S_OK);
  ASSERT_EQ(Put(1, 2, u"quality"), S_OK);
  // Two puts cost a single fetch, so the list is fetched on first use and then reused.
  EXPECT_EQ(manager_->calls, 1);

  // A group added later is not known until the groups are refreshed.
  constexpr GUID kLateGuid = {0x5A7E, 0, 0, {}};
  manager_->Add(u"Late", kLateGuid);
  GUID guid = kSentinelGuid;
  ASSERT_EQ(Put(2, 1, u"Late"), S_OK);
  EXPECT_EQ(Cell(2, 1, &guid), u"Late");
  // "Late" is not in the cached list, so it is stored with a zero GUID, and calls shows that no
  // fetch was made.
  EXPECT_EQ(guid, GUID{});
  EXPECT_EQ(manager_->calls, 1);

  ASSERT_EQ(object_->RefreshGroups(), S_OK);
  EXPECT_EQ(manager_->calls, 2);
  ASSERT_EQ(Put(2, 2, u"late"), S_OK);
  EXPECT_EQ(Cell(2, 2, &guid), u"late");
  // After the refresh, "late" finds the new group whatever its letter case.
  EXPECT_EQ(guid, kLateGuid);
}

TEST_F(ApprovalGroupTest, AGroupListThatCannotBeHadLeavesOnlyTheFixedEntries) {
  // A failing answer takes no group, and every one handed out with it is released.
  manager_->answer = E_FAIL;
  ASSERT_EQ(Initialize(0), S_OK);
  GUID guid = kSentinelGuid;
  ASSERT_EQ(Put(1, 1, u"Staff"), S_OK);
  EXPECT_EQ(Cell(1, 1, &guid), u"Staff");
  EXPECT_EQ(guid, GUID{});
  CALPOLESTR strings{};
  CADWORD cookies{};
  // The predefined strings for DISPID 49 shrink to the single not-assigned entry.
  ASSERT_EQ(object_->GetPredefinedStrings(49, &strings, &cookies), S_OK);
  ASSERT_EQ(strings.cElems, 1u);
  EXPECT_EQ(std::u16string(strings.pElems[0]), NotAssigned());
  // The caller owns the returned task memory: each string, then both arrays.
  CoTaskMemFree(strings.pElems[0]);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
}

TEST_F(ApprovalGroupTest, TheClassIsCreatedByItsClassIdAsADualObject) {
  ExtensionClasses classes;
  ComPtr<IZARGatrixESigApprovalGroupProperties> created;
  // The object is created from its class ID, and each interface in the list must answer
  // QueryInterface.
  ASSERT_EQ(CreateInProcess(CLSID_ZARGatrixESigApprovalGroupProperties, &created), S_OK);
  const IID answered[] = {IidOf<IDispatch>(),
                          IidOf<IZARDispatchNotify>(),
                          IidOf<IPersistStream>(),
                          IidOf<IPersist>(),
                          IidOf<IZARPropertyReadOnly>(),
                          IidOf<IZARPropertyChangeHook>(),
                          IidOf<IPerPropertyBrowsing>(),
                          IidOf<IZARPropertyVisibility>(),
                          IidOf<IZARPropertyInspectorCustomEdit>(),
                          IidOf<IZARPropertyInspectorCustomEdit2>(),
                          IidOf<IZARPropertyAutoExpand>()};
  for (const IID& iid : answered) {
    ComPtr<IUnknown> answer;
    EXPECT_EQ(created->QueryInterface(iid, answer.ReleaseAndGetVoidAddress()), S_OK);
  }

  // Members with GUID arguments stay off the dispatch table.
  DISPID id = 0;
  for (const char16_t* name : {u"GetApprovalGroup", u"SetDefaultGroup"}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(created->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  }
  LPOLESTR put[] = {const_cast<LPOLESTR>(u"PutApprovalGroup")};
  EXPECT_EQ(created->GetIDsOfNames(IID_NULL, put, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 44);
}

// IDs 38 and 53 lie outside the range and get E_INVALIDARG. IDs 39, 43 and 47 are inside it but
// answer DISP_E_MEMBERNOTFOUND, while 52, a cell, is read.
TEST_F(ApprovalGroupTest, GetPropertyReadsOnlyThePropertiesOfItsRange) {
  ASSERT_EQ(Initialize(0), S_OK);
  struct Case {
    LONG id;
    HRESULT expected;
  } cases[] = {{38, E_INVALIDARG}, {53, E_INVALIDARG}, {39, DISP_E_MEMBERNOTFOUND},
               {43, DISP_E_MEMBERNOTFOUND}, {47, DISP_E_MEMBERNOTFOUND}, {52, S_OK}};
  for (const Case& c : cases) {
    Variant value;
    EXPECT_EQ(object_->get_Property(c.id, value.Get()), c.expected) << c.id;
  }
}

}  // namespace
}  // namespace settings_test
