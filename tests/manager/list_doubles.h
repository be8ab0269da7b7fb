// Doubles of the manager's lists for the tests of its group queries and notifications: a group
// list whose answers a test sets, and the stand-in lists made to answer IGdxExtPropNotify. Each
// writes what it is told into one shared log, so that a test sees the order across lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hostapi/gdx_extensions.h"
#include "hostapi/host_framework.h"
#include "idl/gatrix_classes.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_group_obj.h"
#include "idl/zar_list_results.h"
#include "manager/gatrix_manager.h"
#include "tests/manager/workstation_list_double.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/user_list_double.h"

namespace manager_test {

// Every call the doubles were told about, in order ("groups ObjectDeleted", ...).
inline std::vector<std::string> list_calls;

struct GroupListAnswers {
  std::vector<ComPtr<IZARACGroupObj>> groups;
  HRESULT perms_result = E_NOINTERFACE;
  ComPtr<IUnknown> perms;  // handed out (counted) by every permission query
  HRESULT add_result = S_OK;
  HRESULT delete_result = S_OK;
  bool answers_sink = true;
  std::function<void()> on_object_deleted;  // run inside ObjectDeleted
};

// The group list with the answers a test gives it. Its static answers are the test's to set and
// are cleared by Reset().
class GroupListDouble : public ComObject<GroupListDouble, IZARACGroupList_Priv, IGdxExtPropNotify> {
 public:
  static inline GroupListAnswers answers;
  static void Reset() { answers = GroupListAnswers(); }

  IUnknown* QueryExtraInterface(REFIID riid) {
    if (answers.answers_sink && IsEqualIID(riid, IidOf<IZARACGroupListSink>())) return &sink_;
    return nullptr;
  }

  HRESULT Initialize(HWND, IZARFrameWorkSink*, IGdxExtensions*, IUnknown*) override { return S_OK; }
  HRESULT Shutdown() override { return S_OK; }
  HRESULT AddGroup(IZARACGroup_Priv*) override { return E_NOTIMPL; }
  HRESULT AddToNavigator(LONG, LONG, LONG) override { return S_OK; }
  // The list queries' array contract: the count, and nothing written when it does not fit.
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) override {
    *actual_size = static_cast<LONG>(answers.groups.size());
    if (max_size < *actual_size) return ZAR_E_ARRAY_FULL;
    LONG count = 0;
    for (const ComPtr<IZARACGroupObj>& group : answers.groups) {
      groups[count++] = ComPtr<IZARACGroupObj>(group).Detach();
    }
    return S_OK;
  }
  HRESULT UserAddedToGroup(GUID*, GUID*) override {
    list_calls.push_back("groups UserAddedToGroup");
    return S_OK;
  }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override {
    list_calls.push_back("groups UserRemovedFromGroup");
    return S_OK;
  }
  HRESULT GetPerms(BSTR user, GUID*, IUnknown** perms) override {
    list_calls.push_back("groups GetPerms " + Utf8FromBstr(user));
    return HandPerms(perms);
  }
  HRESULT GetPermsList(BSTR, GUID*, LONG, LONG* actual_size, IUnknown**) override {
    list_calls.push_back("groups GetPermsList");
    *actual_size = 0;
    return answers.perms_result;
  }
  HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups, GUID*,
                             IUnknown** perms) override {
    std::string call = "groups GetPermsFromGroups " + Utf8FromBstr(user);
    for (LONG i = 0; i < size; ++i) {
      Bstr name;
      groups[i]->get_Name(name.Out());
      call += " " + Utf8FromBstr(name.Get());
    }
    list_calls.push_back(call);
    return HandPerms(perms);
  }
  HRESULT LoadGroups(IStream*) override { return S_OK; }
  HRESULT SaveGroups(IStream* stream) override {
    list_calls.push_back("groups SaveGroups");
    static const char kNoGroup[4] = {};
    return stream->Write(kNoGroup, sizeof kNoGroup, nullptr);
  }
  HRESULT RemoveFromNavigator() override { return S_OK; }
  HRESULT CreateDefaultGroups() override { return S_OK; }
  HRESULT RefreshNodes(LONG) override { return S_OK; }
  // No group is found by name, as the list answers for a name it does not hold.
  HRESULT GetGroupPriv(BSTR, IZARACGroup_Priv** found) override {
    *found = nullptr;
    return S_FALSE;
  }
  HRESULT AddGroupInternal(BSTR group, IUnknown** created) override {
    list_calls.push_back("groups AddGroupInternal " + Utf8FromBstr(group));
    if (created != nullptr) *created = nullptr;
    return answers.add_result;
  }
  HRESULT GetPermsForGroup(BSTR group, GUID*, IUnknown** perms) override {
    list_calls.push_back("groups GetPermsForGroup " + Utf8FromBstr(group));
    return HandPerms(perms);
  }

  HRESULT PropChanged(const GUID*, LONG property_id) override {
    list_calls.push_back("groups PropChanged " + std::to_string(property_id));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    list_calls.push_back("groups ObjectDeleted");
    if (answers.on_object_deleted) answers.on_object_deleted();
    return S_OK;
  }

 private:
  static HRESULT HandPerms(IUnknown** perms) {
    *perms = ComPtr<IUnknown>(answers.perms).Detach();
    return answers.perms_result;
  }

  // The list's sink, reached only through the list's QueryInterface.
  struct Sink final : IZARACGroupListSink {
    explicit Sink(GroupListDouble* owner) : owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override {
      return owner->QueryInterface(riid, object);
    }
    ULONG AddRef() override { return owner->AddRef(); }
    ULONG Release() override { return owner->Release(); }
    HRESULT Delete(BSTR group) override {
      list_calls.push_back("groups Delete " + Utf8FromBstr(group));
      return answers.delete_result;
    }
    HRESULT CanChangeName(GUID*, BSTR) override { return S_OK; }
    GroupListDouble* owner;
  };
  Sink sink_{this};
};

// A stand-in list that also answers IGdxExtPropNotify, logging under `Name()`.
template <typename Base, const char* kName>
class Notified : public Base, public IGdxExtPropNotify {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object != nullptr && IsEqualIID(riid, IidOf<IGdxExtPropNotify>())) {
      *object = static_cast<IGdxExtPropNotify*>(this);
      AddRef();
      return S_OK;
    }
    return Base::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return Base::AddRef(); }
  ULONG Release() override { return Base::Release(); }
  HRESULT PropChanged(const GUID*, LONG property_id) override {
    list_calls.push_back(std::string(kName) + " PropChanged " + std::to_string(property_id));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    list_calls.push_back(std::string(kName) + " ObjectDeleted");
    return S_OK;
  }
};

inline constexpr char kUsersName[] = "users";
inline constexpr char kWorkstationsName[] = "workstations";

class NotifiedUserList : public Notified<UserListDouble, kUsersName> {
 public:
  HRESULT UserAddedToGroup(GUID*, GUID*) override {
    list_calls.push_back("users UserAddedToGroup");
    return S_OK;
  }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override {
    list_calls.push_back("users UserRemovedFromGroup");
    return S_OK;
  }
};
using NotifiedWorkstationList = Notified<WorkstationListDouble, kWorkstationsName>;

// The host's notifier as the host framework object hands it out.
class HostNotifierDouble : public ComObject<HostNotifierDouble, IGdxExtPropNotify> {
 public:
  HRESULT PropChanged(const GUID*, LONG property_id) override {
    list_calls.push_back("host PropChanged " + std::to_string(property_id));
    return S_OK;
  }
  HRESULT ObjectDeleted(const GUID*) override {
    list_calls.push_back("host ObjectDeleted");
    return S_OK;
  }
};

// A host framework object with nothing but the extension notifier (or not even that).
class HostFrameworkDouble : public ComObject<HostFrameworkDouble, IHostFramework> {
 public:
  ComPtr<HostNotifierDouble> notifier;  // null: the host has none

  HRESULT GetFrameWorkSink(IZARFrameWorkSink** sink) override { return None(sink); }
  HRESULT GetNavigator(IZARNavigator** navigator) override { return None(navigator); }
  HRESULT GetNavigatorMenu(IZARNavigatorMenu** menu) override { return None(menu); }
  HRESULT GetPropertyInspector(IZARPropertyDispatch** inspector) override {
    return None(inspector);
  }
  HRESULT GetHelp(IZARHelp** help) override { return None(help); }
  HRESULT GetToolManager(IZARToolManager** tools) override { return None(tools); }
  HRESULT GetOutputWindow(IZAROutputWindow** output) override { return None(output); }
  HRESULT GetMainWindow(IZARMainWindow** window) override { return None(window); }
  HRESULT GetBusyIndicator(IZARBusyIndicator** busy) override { return None(busy); }
  HRESULT GetExtensionNotifier(IUnknown** out) override {
    *out = notifier ? static_cast<IUnknown*>(static_cast<IGdxExtPropNotify*>(notifier.Get()))
                    : nullptr;
    return notifier ? S_OK : S_FALSE;
  }
  HRESULT GetLoginObject(IUnknown** login) override { return None(login); }

 private:
  template <typename T>
  static HRESULT None(T** out) {
    *out = nullptr;
    return S_FALSE;
  }
};

// A manager over the list doubles: the group list double, and the user list double
// and the workstation stand-in that listen to notifications.
class ListDoublesTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    list_calls.clear();
    GroupListDouble::Reset();
    ReplaceClass(CLSID_ZARACGroupList, &GroupListDouble::CreateInstance);
    ReplaceClass(CLSID_ZARACUserList, &CreateDerived<NotifiedUserList>);
    ReplaceClass(CLSID_ZARACWorkstationList, &CreateDerived<NotifiedWorkstationList>);
  }
  void TearDown() override {
    StopManager();
    GroupListDouble::Reset();
    list_calls.clear();
    ManagerTest::TearDown();
  }

  // Starts the manager as a host does (Initialize, then Initialize2), in framework mode unless
  // `stand_alone`; at login state 0 it is inactive. The log starts empty afterwards.
  void Start(LONG login_state = kGdxLoggedInOnline, bool stand_alone = false) {
    login_ = MakeLogin(login_state);
    login_->projects = projects_;
    ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
    if (stand_alone) {
      ASSERT_TRUE(SUCCEEDED(manager_->Initialize(static_cast<IGdxConnect*>(login_.Get()))));
    } else {
      framework_ = MakeFramework(login_.Get());
      HWND window = nullptr;
      framework_->main_window()->GetHwnd(&window);
      ASSERT_EQ(manager_->Initialize(framework_->sink(), nullptr, 1, window), S_OK);
    }
    ASSERT_EQ(manager_->Initialize2(), S_OK);
    list_calls.clear();
  }

  void StopManager() {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_.Reset();
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<IUnknown> projects_;  // the host's projects extension for the next Start, when set

 public:
  // Reached from tests' case tables.
  ComPtr<ZARGatrix> manager_;
};

}  // namespace manager_test
