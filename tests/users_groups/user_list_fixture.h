// What the user list tests share: the group list tests' host (extension list, manager, audit
// log and notifications in one object) with the manager's user-related answers added, the user
// node and record doubles in the places of their classes, the host's output window for pane
// lines, and the user list under test, attached as the manager attaches it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/framework.h"
#include "host/framework_host_object.h"
#include "idl/zar_ac_group_obj.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/users_groups/group_list_fixture.h"
#include "tests/users_groups/user_doubles.h"
#include "users_groups/user_list.h"

namespace users_groups_test {

class UserTestHost : public group_list_test::TestHost {
 public:
  std::vector<ComPtr<IZARACGroupObj>> groups;
  // "domain\account" pairs mapped to some user; `mapping_answer` overrides the answer when set.
  std::set<std::u16string> mapped;
  HRESULT mapping_answer = S_OK;
  LONG minimum_password = 0;
  std::u16string provider = u"Access Control Users";
  ComPtr<IZARUserLookup> lookup;  // asked by UserAddedToGroup, as a group's Users node asks

  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** out) override {
    LONG count = 0;
    for (const auto& group : groups) {
      if (count == max_size) break;
      out[count++] = ComPtr<IZARACGroupObj>(group).Detach();
    }
    *actual_size = count;
    return S_OK;
  }
  HRESULT IsRemoteUserOnLocal(BSTR domain, BSTR* user) override {
    if (mapping_answer != S_OK) return mapping_answer;
    const std::u16string key = std::u16string(Bstr(domain).View()) + u"\\" +
                               std::u16string(std::u16string_view(
                                   *user ? *user : u"", SysStringLen(*user)));
    return mapped.count(key) != 0 ? S_OK : S_FALSE;
  }
  HRESULT GetMinimumPasswordLength(LONG* length) override {
    *length = minimum_password;
    return S_OK;
  }
  HRESULT GetSecurityProvider(BSTR* name) override {
    *name = Bstr(provider).Detach();
    return S_OK;
  }
  HRESULT SaveGatrix() override {
    log.push_back("SaveGatrix");
    return S_OK;
  }
  HRESULT UserAddedToGroup(GUID*, GUID* user) override {
    ComPtr<IZARACUserObj> found;
    const bool known = lookup && lookup->FindUserByGuid(user, found.GetAddressOf()) == S_OK;
    log.push_back(known ? "joined, user found" : "joined, user missing");
    return S_OK;
  }
};

class UserListTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    UserNodeDouble::Clear();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    classes_.Replace(CLSID_ZARACUser, &UserNodeDouble::CreateInstance);
    classes_.Replace(CLSID_ZARACUserObj, &UserRecordDouble::CreateInstance);
    auto* host = new UserTestHost();
    host->InternalAddRef();
    host_.Attach(host);
    ASSERT_EQ(TestFrameworkSink::CreateObject(&sink_), S_OK);
    ASSERT_EQ(ZARACUserList::CreateObject(&list_), S_OK);
    host_->lookup = static_cast<IZARUserLookup*>(list_.Get());
    ComPtr<IZARACGroupObj> everyone;
    ASSERT_EQ(CreateInProcess(CLSID_ZARACGroupObj, &everyone), S_OK);
    everyone->Reset(ertEveryone);
    host_->groups.push_back(everyone);
  }
  void TearDown() override {
    if (list_) list_->Shutdown();
    host_->lookup = nullptr;
    host_->groups.clear();
    list_.Reset();
    if (framework_) {
      SetCurrentFramework(nullptr);
      framework_->Shutdown();
    }
    host_framework_.Reset();
    framework_.reset();
    UserNodeDouble::Clear();
    RevokeHostClasses();
  }

  // Attached as the manager attaches it; with a framework sink (messages shown) only when asked.
  void Attach(bool with_sink = false) {
    ASSERT_EQ(list_->Initialize(nullptr, with_sink ? sink_.Get() : nullptr, host_->extensions(),
                                nullptr),
              S_OK);
    // Checked out here: the commands that edit are enabled.
    list_->RefreshNodes(kCheckOutByCurrentUser);
  }
  // Gives the list a host whose output window takes the pane lines.
  void WithOutputPane() {
    ASSERT_EQ(Framework::Create(FrameworkConfig{}, &framework_), S_OK);
    SetCurrentFramework(framework_.get());
    ASSERT_EQ(CreateHostFramework(nullptr, IHostFramework::kIID,
                                  host_framework_.ReleaseAndGetVoidAddress()),
              S_OK);
    list_->SetHostFramework(host_framework_.Get());
  }
  std::vector<std::string> PaneLines() const {
    if (!framework_) return {};
    for (const auto& tab : framework_->output_window()->tabs()) return tab.lines;
    return {};
  }

  HRESULT AddNamed(std::u16string_view name, std::u16string_view password = u"") {
    ComPtr<IUnknown> record;
    return list_->AddUserInternal(Bstr(name).Get(), Bstr(password).Get(), nullptr, nullptr,
                                  record.GetAddressOf());
  }

  // The users' names in list order.
  std::vector<std::string> Names() {
    LONG size = 0;
    list_->GetUserList(0, &size, nullptr);
    std::vector<IZARACUserObj*> records(static_cast<size_t>(size));
    EXPECT_EQ(list_->GetUserList(size, &size, records.data()), S_OK);
    std::vector<std::string> names;
    for (IZARACUserObj* record : records) {
      Bstr name;
      record->get_Name(name.Out());
      names.push_back(Utf8FromBstr(name.Get()));
      record->Release();
    }
    return names;
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ExtensionClasses classes_;
  ComPtr<UserTestHost> host_;
  ComPtr<TestFrameworkSink> sink_;
  ComPtr<ZARACUserList> list_;
  std::unique_ptr<Framework> framework_;
  ComPtr<IHostFramework> host_framework_;
};

}  // namespace users_groups_test
