// The "Groups" stream with the real group nodes and Permissions lists: one group written out by
// hand, every truncation of it, damage the load goes past, and saves that fail at each write.
#include "users_groups/group_list.h"

#include <gtest/gtest.h>

#include "idl/zar_ac_perms_lm_manager.h"
#include "permissions/perm_type_table.h"
#include "tests/support/users_node_double.h"
#include "tests/users_groups/group_list_fixture.h"

namespace group_list_test {
namespace {

constexpr GUID kOpsGuid = {
    0x0A0B0C0D, 0x0E0F, 0x1011, {0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19}};
constexpr GUID kDevGuid = {
    0x1A1B1C1D, 0x1E1F, 0x2021, {0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29}};

// A set's own stream as a group's set of the row's class writes it: named after its product
// area, with the preset's rights, in the form a load and save keep.
std::vector<uint8_t> SetPayload(const PermTypeEntry& row, eResetType preset) {
  std::vector<uint8_t> bytes;
  for (int pass = 0; pass < 2; ++pass) {
    ComPtr<IZARACPermsObj> set;
    if (FAILED(CreateInProcess(row.clsid, &set))) return {};
    set->put_Name(BstrFromUtf8(row.display_name).Get());
    set->Reset(preset);
    ComPtr<IPersistStream> persist;
    EXPECT_EQ(ComQuery(set.Get(), &persist), S_OK);
    if (pass == 1) {
      ComPtr<IStream> in = StreamOf(bytes);
      EXPECT_EQ(persist->Load(in.Get()), S_OK);
    }
    ComPtr<IStream> out = StreamOf({});
    EXPECT_EQ(persist->Save(out.Get(), TRUE), S_OK);
    bytes = BytesOf(out.Get());
  }
  return bytes;
}

// The Permissions list of a group: version 1, then one record per product area whose class is
// registered, in the table's order: CLSID, size = 16 + payload, payload.
Bytes& PermissionsList(Bytes& out, eResetType preset) {
  std::vector<std::pair<CLSID, std::vector<uint8_t>>> records;
  for (int i = 0; i < GetPermTypeCount(); ++i) {
    const PermTypeEntry& row = GetPermTypeEntry(i);
    ComPtr<IUnknown> probe;
    if (FAILED(CreateInProcess(row.clsid, &probe))) continue;  // an area without its class
    records.emplace_back(row.clsid, SetPayload(row, preset));
  }
  out.U32(1).U32(static_cast<uint32_t>(records.size()));
  for (const auto& [clsid, payload] : records) {
    out.Guid(clsid).U32(static_cast<uint32_t>(16 + payload.size())).Raw(payload);
  }
  return out;
}

// One group's record: leading GUID, version 1, name, description, GUID, then its Permissions list.
Bytes& Group(Bytes& out, const GUID& guid, std::u16string_view name, eResetType preset) {
  out.Guid(guid).U32(1).Text(name).Text(u"Run the plant").Guid(guid);
  return PermissionsList(out, preset);
}

class RealGroupsTest : public GroupListTest {
 protected:
  void SetUp() override {
    GroupListTest::SetUp();
    classes_.Replace(CLSID_ZARACUserListShadow, &UsersNodeDouble::CreateInstance);
    UsersNodeDouble::members.clear();
  }
  void TearDown() override {
    GroupListTest::TearDown();
    UsersNodeDouble::members.clear();
  }

  std::vector<uint8_t> OneGroup() {
    Bytes out;
    out.U32(1);
    // Some rights stay with the administrators group alone: only it keeps all of them.
    return Group(out, kOpsGuid, u"Administrators", ertAdmin).bytes;
  }
  HRESULT Load(const std::vector<uint8_t>& bytes) {
    ComPtr<IStream> in = StreamOf(bytes);
    return list_->LoadGroups(in.Get());
  }
  std::vector<uint8_t> Saved() {
    ComPtr<IStream> out = StreamOf({});
    EXPECT_EQ(list_->SaveGroups(out.Get()), S_OK);
    return BytesOf(out.Get());
  }
};

TEST_F(RealGroupsTest, OneGroupWrittenByHandLoadsAndSavesAsWritten) {
  Attach();
  const std::vector<uint8_t> stream = OneGroup();
  ASSERT_EQ(Load(stream), S_OK);
  EXPECT_TRUE(host_->Entries("SetBadFile").empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Administrators"}));
  // Its sets came from the stream: the administrators' rights, so a member may edit.
  UsersNodeDouble::members[u"Administrators"] = {u"alice"};
  GUID type = IZARACPermsLMManager::kIID;
  ComPtr<IUnknown> perms;
  ASSERT_EQ(list_->GetPerms(Bstr(u"ALICE").Get(), &type, perms.GetAddressOf()), S_OK);
  ComPtr<IZARACPermsLMManager> manager;
  ASSERT_EQ(ComQuery(perms.Get(), &manager), S_OK);
  VARIANT_BOOL edit = VARIANT_FALSE;
  manager->get_EditGatrix(&edit);
  EXPECT_NE(edit, VARIANT_FALSE);
  EXPECT_EQ(Saved(), stream);
}

TEST_F(RealGroupsTest, EveryTruncationStopsTheLoadAndMarksTheDataSet) {
  const std::vector<uint8_t> stream = OneGroup();
  for (size_t cut = 0; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    TearDown();
    SetUp();
    Attach();
    const HRESULT hr = Load(std::vector<uint8_t>(stream.begin(), stream.begin() + cut));
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_EQ(host_->Entries("SetBadFile").size(), 1u);
    if (HasFailure()) break;  // the first offset that fails tells enough
  }
}

TEST_F(RealGroupsTest, DamageAndStops) {
  auto with_group_version = [](uint32_t version) {
    Bytes out;
    out.U32(1).Guid(kOpsGuid).U32(version);
    return out.bytes;
  };
  // A second group whose Permissions list carries a set record two bytes longer than its payload.
  auto with_long_record = [] {
    Bytes out;
    out.U32(2);
    Group(out, kOpsGuid, u"Ops", ertAdmin);
    out.Record(kDevGuid, u"Dev");
    const CLSID& clsid = GetPermTypeEntry(0).clsid;
    const auto payload = SetPayload(GetPermTypeEntry(0), ertEveryone);
    out.U32(1).U32(1).Guid(clsid).U32(static_cast<uint32_t>(16 + payload.size() + 2)).Raw(payload);
    out.bytes.push_back(0);
    out.bytes.push_back(0);
    return out.bytes;
  };
  auto with_list_version = [](uint32_t version) {
    Bytes out;
    out.U32(1).Record(kOpsGuid, u"Ops").U32(version).U32(0);
    return out.bytes;
  };
  // A group whose Permissions list holds one record of an area whose class is not registered.
  auto with_record_without_set = [] {
    Bytes out;
    out.U32(1).Record(kOpsGuid, u"Ops").U32(1).U32(1);
    for (int i = 0; i < GetPermTypeCount(); ++i) {
      ComPtr<IUnknown> probe;
      if (SUCCEEDED(CreateInProcess(GetPermTypeEntry(i).clsid, &probe))) continue;
      out.Guid(GetPermTypeEntry(i).clsid).U32(20).U32(7);
      break;
    }
    return out.bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    HRESULT expected;
    std::vector<std::string> names;
  } cases[] = {
      {"a record without a set", with_record_without_set(), S_OK, {"Ops"}},
      {"group record of version 2", with_group_version(2), STG_E_DOCFILECORRUPT, {}},
      {"Permissions list of version 2", with_list_version(2), STG_E_DOCFILECORRUPT, {}},
      {"a set record off by two", with_long_record(), S_OK, {"Ops", "Dev"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Attach();
    EXPECT_EQ(Load(c.bytes), c.expected);
    EXPECT_EQ(host_->Entries("SetBadFile").size(), 1u);
    EXPECT_EQ(Names(), c.names);
  }
}

TEST_F(RealGroupsTest, UnionsOverTheGroupsAUserBelongsTo) {
  Attach();
  IZARACGroupObj* records[26] = {};
  for (int i = 0; i < 26; ++i) {
    const std::u16string name(BstrFromUtf8("G" + std::to_string(i)).View());
    ComPtr<IUnknown> made;
    ASSERT_EQ(list_->AddGroupInternal(Bstr(name).Get(), made.GetAddressOf()), S_OK);
    ASSERT_EQ(made->QueryInterface(IZARACGroupObj::kIID, reinterpret_cast<void**>(&records[i])),
              S_OK);
    UsersNodeDouble::members[name] = {u"alice"};
  }
  GUID type = IZARACPermsLMManager::kIID;
  IUnknown* sets[27] = {};
  LONG size = 0;
  EXPECT_EQ(list_->GetPermsList(Bstr(u"alice").Get(), &type, 27, &size, sets), S_OK);
  EXPECT_EQ(size, 26);  // one set of the area per group
  for (LONG i = 0; i < size; ++i) sets[i]->Release();
  ComPtr<IUnknown> perms;
  EXPECT_EQ(list_->GetPerms(Bstr(u"alice").Get(), &type, perms.GetAddressOf()), S_OK);
  EXPECT_EQ(list_->GetPermsFromGroups(Bstr(u"alice").Get(), 24, records, &type,
                                      perms.ReleaseAndGetAddressOf()),
            S_OK);
  EXPECT_EQ(list_->GetPermsFromGroups(Bstr(u"alice").Get(), 25, records, &type,
                                      perms.ReleaseAndGetAddressOf()),
            E_FAIL);
  EXPECT_EQ(perms, nullptr);
  EXPECT_EQ(list_->GetPerms(Bstr(u"bob").Get(), &type, perms.ReleaseAndGetAddressOf()),
            E_NOINTERFACE);
  for (IZARACGroupObj* record : records) record->Release();
}

TEST_F(RealGroupsTest, AStaleGroupIsDeletedAndAnnounced) {
  Attach();
  Bytes two;
  two.U32(2);
  Group(two, kOpsGuid, u"Ops", ertAdmin);
  Group(two, kDevGuid, u"Dev", ertEveryone);
  ASSERT_EQ(Load(two.bytes), S_OK);
  host_->log.clear();
  ASSERT_EQ(Load(OneGroup()), S_OK);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Administrators"}));
  EXPECT_EQ(host_->Entries("audit"), (std::vector<std::string>{"audit Group \"Dev\" was deleted."}));
  EXPECT_EQ(host_->Entries("ObjectDeleted").size(), 1u);
}

TEST_F(RealGroupsTest, ASaveFailingAtAnyWriteAnswersFailure) {
  Attach();
  ASSERT_EQ(Load(OneGroup()), S_OK);
  for (auto action : {StreamFault::Action::kFail, StreamFault::Action::kShort}) {
    StreamFault fault;
    fault.action = action;
    fault.error = STG_E_MEDIUMFULL;
    const uint64_t writes = users_groups_test::ForEachWriteFault(
        [&](IStream* stream) { return list_->SaveGroups(stream); }, fault,
        [](uint64_t after, HRESULT hr) { EXPECT_TRUE(FAILED(hr)) << after; });
    EXPECT_GT(writes, 10u);
  }
}

}  // namespace
}  // namespace group_list_test
