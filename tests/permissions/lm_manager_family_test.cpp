// The environment manager's set as permission queries use it: the presets of Reset, Clone
// through a new object of the class made by the extension itself, Merge, which only ever grants,
// and the class it reports to the permissions list.
#include <gtest/gtest.h>

#include "idl/gatrix_classes.h"
#include "permissions/new_set.h"
#include "permissions/perms_lm_manager.h"
#include "platform/com/class_factory.h"
#include "platform/com/runtime.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {
namespace {

using ManagerGetter = HRESULT (IZARACPermsLMManager::*)(VARIANT_BOOL*);
using ManagerSetter = HRESULT (IZARACPermsLMManager::*)(VARIANT_BOOL);
using I = IZARACPermsLMManager;

// In stream order.
const std::pair<ManagerGetter, ManagerSetter> kManagerRights[] = {
    {&I::get_EditProjectList, &I::put_EditProjectList},
    {&I::get_EditGatrix, &I::put_EditGatrix},
    {&I::get_EditAuditTrail, &I::put_EditAuditTrail},
    {&I::get_ChangeAllPasswords, &I::put_ChangeAllPasswords},
    {&I::get_ChangePassword, &I::put_ChangePassword},
    {&I::get_OverrideCheckout, &I::put_OverrideCheckout},
    {&I::get_Get, &I::put_Get},
    {&I::get_CheckInOut, &I::put_CheckInOut},
    {&I::get_Label, &I::put_Label},
    {&I::get_EditEventList, &I::put_EditEventList},
    {&I::get_EditLayouts, &I::put_EditLayouts},
    {&I::get_EditCustomSettings, &I::put_EditCustomSettings},
    {&I::get_EditProjectApprovalList, &I::put_EditProjectApprovalList},
    {&I::get_DestroyProject, &I::put_DestroyProject},
    {&I::get_SetMaster, &I::put_SetMaster},
    {&I::get_UnlockClient, &I::put_UnlockClient},
    {&I::get_CreateNonServerProjects, &I::put_CreateNonServerProjects},
    {&I::get_EditVODNetworkList, &I::put_EditVODNetworkList},
    {&I::get_EditReports, &I::put_EditReports},
    {&I::get_EditSystemConfig, &I::put_EditSystemConfig},
};

Rights ReadManager(IZARACPermsLMManager* set) {
  Rights rights;
  for (const auto& [get, put] : kManagerRights) {
    VARIANT_BOOL value = 7;
    EXPECT_EQ((set->*get)(&value), S_OK);
    rights.push_back(value);
  }
  return rights;
}

void WriteManager(IZARACPermsLMManager* set, const Rights& rights) {
  for (size_t i = 0; i < rights.size(); ++i) {
    ASSERT_EQ((set->*kManagerRights[i].second)(rights[i]), S_OK) << i;
  }
}

ComPtr<PermsLMManager> NewSet(const Rights& rights) {
  ComPtr<PermsLMManager> set;
  EXPECT_EQ(PermsLMManager::CreateObject(&set), S_OK);
  WriteManager(set.Get(), rights);
  return set;
}

// A set of another kind, registered under the manager set's class to show what Clone does with
// an object that lacks the set's own interface.
class OtherSet : public ComObject<OtherSet, IZARACPermsObj, Also<IZARACPermsObj, IDispatch>> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT Initialize(IUnknown*, IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT get_Name(BSTR* name) override {
    *name = nullptr;
    return S_OK;
  }
  HRESULT put_Name(BSTR) override { return S_OK; }
  HRESULT Reset(eResetType) override { return S_OK; }
  HRESULT Clone(IZARACPermsObj** copy) override {
    *copy = nullptr;
    return E_NOTIMPL;
  }
  HRESULT Merge(IZARACPermsObj*) override { return S_OK; }
  HRESULT ShowHelp(IUnknown*) override { return S_OK; }
  HRESULT ShowCompanionHelp(IUnknown*) override { return S_OK; }
  HRESULT ShowCompanionHelpProp(IUnknown*, LONG) override { return S_OK; }
};

class LMManagerFamily : public testing::Test {
 protected:
  // Puts a class of the test's own under the set's class identifier in the process's class
  // table, the way another component's registration could.
  template <typename Class>
  void RegisterAs() {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(
        CreateClassFactoryFor<Class>(IidOf<IClassFactory>(), factory.ReleaseAndGetVoidAddress()),
        S_OK);
    ASSERT_EQ(RegisterClassFactory(CLSID_ZARACPermsLMManager, factory.Get()), S_OK);
    registered_ = true;
  }
  void TearDown() override {
    if (registered_) RevokeClassFactory(CLSID_ZARACPermsLMManager);
  }
  bool registered_ = false;
};

TEST_F(LMManagerFamily, ResetGivesThePresetOrRefusesTheType) {
  const Rights start = {T, 0, 1, 0, 0, T, 0, T, 0, 0, T, 0, 0, T, 0, 0, T, 0, 0, T};
  Rights everyone(20, 0);
  everyone[4] = everyone[6] = T;  // ChangePassword and Get
  const struct {
    LONG type;
    HRESULT result;
    Rights expected;
  } cases[] = {
      {ertNone, E_FAIL, start},
      {ertDeleted, S_OK, Rights(20, 0)},
      {ertAdmin, S_OK, Rights(20, T)},
      {ert_Admin, E_FAIL, start},
      {ertEveryone, S_OK, everyone},
      {5, E_FAIL, start},
      {-1, E_FAIL, start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    ComPtr<PermsLMManager> set = NewSet(start);
    EXPECT_EQ(set->Reset(static_cast<eResetType>(c.type)), c.result);
    EXPECT_EQ(ReadManager(set.Get()), c.expected);
    EXPECT_EQ(set->IsDirty(), S_OK);  // a reset leaves the flag alone
  }
  // A new set holds the everyone group's rights.
  ComPtr<PermsLMManager> fresh;
  ASSERT_EQ(PermsLMManager::CreateObject(&fresh), S_OK);
  EXPECT_EQ(ReadManager(fresh.Get()), everyone);
}

TEST_F(LMManagerFamily, CloneIsANewUnattachedSetWithTheSameNameAndRights) {
  const Rights rights = {0, T, 1, 0, T, 0, 0, T, 0, T, 0, 0, T, 0, 0, T, T, 0, T, 0};
  ComPtr<PermsLMManager> set = NewSet(rights);
  Bstr name(u"Melcor");
  ASSERT_EQ(set->put_Name(name.Get()), S_OK);
  // Attached to a group, without a manager: a change of the set itself would be refused.
  ComPtr<TestParent> parent;
  ASSERT_EQ(TestParent::CreateObject(&parent), S_OK);
  ASSERT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())), S_OK);
  EXPECT_EQ(set->put_Label(T), E_FAIL);

  // Nothing registers the class in this process: the extension makes its clone itself.
  ComPtr<IUnknown> registered;
  ASSERT_EQ(CoCreateInstance(CLSID_ZARACPermsLMManager, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IUnknown, registered.ReleaseAndGetVoidAddress()),
            REGDB_E_CLASSNOTREG);
  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
  ComPtr<IZARACPermsLMManager> copied;
  ASSERT_EQ(ComQuery(copy.Get(), &copied), S_OK);
  EXPECT_NE(static_cast<IZARACPermsLMManager*>(set.Get()), copied.Get());
  EXPECT_EQ(ReadManager(copied.Get()), rights);
  Bstr copied_name;
  ASSERT_EQ(copy->get_Name(copied_name.Out()), S_OK);
  EXPECT_EQ(copied_name.View(), u"Melcor");
  // The clone takes every value unchecked.
  EXPECT_EQ(copied->put_Label(T), S_OK);
  set->Shutdown();
}

TEST_F(LMManagerFamily, CloneIgnoresWhatTheRegistrationHolds) {
  RegisterAs<OtherSet>();
  ComPtr<PermsLMManager> set = NewSet(Rights(20, T));
  ComPtr<IZARACPermsObj> copy;
  ASSERT_EQ(set->Clone(copy.GetAddressOf()), S_OK);
  ComPtr<IZARACPermsLMManager> copied;
  ASSERT_EQ(ComQuery(copy.Get(), &copied), S_OK);
  EXPECT_EQ(ReadManager(copied.Get()), Rights(20, T));
}

HRESULT FailingCreator(IUnknown*, REFIID, void** object) {
  *object = nullptr;
  return E_OUTOFMEMORY;
}

HRESULT NothingCreator(IUnknown*, REFIID, void** object) {
  *object = nullptr;
  return S_OK;
}

TEST_F(LMManagerFamily, ACloneThatCannotBeMadeLeavesBothResultsNull) {
  const struct {
    ClassCreator create;
    HRESULT result;
  } cases[] = {
      {&FailingCreator, E_OUTOFMEMORY},  // the creator's own failure
      {&NothingCreator, E_NOINTERFACE},
      {&OtherSet::CreateInstance, E_NOINTERFACE},  // the object made is released (leak check)
      {nullptr, CLASS_E_CLASSNOTAVAILABLE},
  };
  Bstr name(u"Melcor");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    ComPtr<IZARACPermsObj> copy;
    ComPtr<IZARACPermsLMManager> rights;
    EXPECT_EQ(CreateNamedSet(c.create, name.Get(), &copy, &rights), c.result);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(rights);
  }
}

TEST_F(LMManagerFamily, ASetReportsItsClassThroughIPersist) {
  ComPtr<PermsLMManager> set = NewSet(Rights(20, 0));
  ComPtr<IPersist> persist;
  ASSERT_EQ(ComQuery(static_cast<IZARACPermsObj*>(set.Get()), &persist), S_OK);
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
  EXPECT_EQ(FormatGuid(clsid), "{C6A2A892-8848-11D1-BD42-0060082AE1A0}");
  // One object: IPersist, IPersistStream and the set's identity agree.
  ComPtr<IUnknown> from_persist, from_set;
  ASSERT_EQ(ComQuery(persist.Get(), &from_persist), S_OK);
  ASSERT_EQ(ComQuery(static_cast<IZARACPermsObj*>(set.Get()), &from_set), S_OK);
  EXPECT_EQ(from_persist.Get(), from_set.Get());
  ComPtr<IPersistStream> stream;
  ASSERT_EQ(ComQuery(persist.Get(), &stream), S_OK);
  EXPECT_EQ(persist->GetClassID(nullptr), E_POINTER);
}

TEST_F(LMManagerFamily, MergeGrantsWhatTheSourceGrantsAndNeverClears) {
  ComPtr<PermsLMManager> source =
      NewSet({T, T, 0, 0, 1, 0, T, 0, 0, 0, T, 0, 0, 0, 0, 0, 0, 0, 0, T});
  ComPtr<PermsLMManager> target =
      NewSet({0, T, T, 0, 0, 0, 0, 0, T, 0, 0, 0, 0, 0, T, 0, 0, 0, 0, 0});
  ASSERT_EQ(source->Merge(static_cast<IZARACPermsObj*>(target.Get())), S_OK);
  EXPECT_EQ(ReadManager(target.Get()),
            (Rights{T, T, T, 0, 1, 0, T, 0, T, 0, T, 0, 0, 0, T, 0, 0, 0, 0, T}));

  ComPtr<OtherSet> other;
  ASSERT_EQ(OtherSet::CreateObject(&other), S_OK);
  EXPECT_EQ(source->Merge(other.Get()), S_OK);  // a target of another kind is left alone
  EXPECT_EQ(source->Merge(nullptr), S_OK);
}

}  // namespace
}  // namespace perms_test
