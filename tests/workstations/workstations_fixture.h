// What the workstation tests share: the host double of the group-list tests (extension list,
// manager, audit log and notifications noted in one log), the extension's classes registered in
// process, a scripted presenter for the boxes, and the workstation list under test, attached as
// the manager attaches it (with or without a window).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/zar_ac_workstation.h"
#include "platform/ui/presenter.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/support/memory_streams.h"
#include "tests/users_groups/group_list_fixture.h"
#include "workstations/workstation_list.h"
#include "workstations/workstn_group.h"

namespace workstations_test {

using group_list_test::Bytes;
using group_list_test::BytesOf;
using group_list_test::TestHost;

inline const HWND kWindow = reinterpret_cast<HWND>(0x5150);

inline std::string NameOf(IUnknown* object) {
  ComPtr<IZARACWorkstnGroup> group;
  ComPtr<IZARACWorkstation> workstation;
  Bstr name;
  if (SUCCEEDED(ComQuery(object, &group))) group->get_Name(name.Out());
  if (SUCCEEDED(ComQuery(object, &workstation))) workstation->get_Name(name.Out());
  return name.IsNull() ? "(null)" : Utf8FromBstr(name.Get());
}

class WorkstationsTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    ASSERT_EQ(RegisterHostClasses(), S_OK);
    ASSERT_EQ(TestHost::CreateObject(&host_), S_OK);
    ASSERT_EQ(ZARACWorkstationList::CreateObject(&list_), S_OK);
  }
  void TearDown() override {
    if (list_) list_->Shutdown();
    list_.Reset();
    RevokeHostClasses();
    EXPECT_EQ(presenter_.Problems(), std::vector<std::string>{});
  }

  void Attach(HWND window = nullptr) {
    ASSERT_EQ(list_->Initialize(window, host_->extensions()), S_OK);
    list_->RefreshNodes(1);
  }

  // The groups in list order, each counted.
  std::vector<ComPtr<IZARACWorkstnGroup>> Groups() {
    LONG size = 0;
    list_->GetWorkstnGroupList(0, &size, nullptr);
    std::vector<IZARACWorkstnGroup*> raw(static_cast<size_t>(size));
    EXPECT_EQ(list_->GetWorkstnGroupList(size, &size, raw.data()), S_OK);
    std::vector<ComPtr<IZARACWorkstnGroup>> groups;
    for (IZARACWorkstnGroup* group : raw) {
      groups.emplace_back(group);
      group->Release();
    }
    return groups;
  }
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    for (const auto& group : Groups()) names.push_back(NameOf(group.Get()));
    return names;
  }

  // A new group through the list's command, renamed to `name` (kept when empty).
  ComPtr<IZARACWorkstnGroup> NewGroup(std::u16string_view name = {}) {
    ComPtr<IZARCommand> command;
    EXPECT_EQ(ComQuery(static_cast<IZARACWorkstationList*>(list_.Get()), &command), S_OK);
    EXPECT_EQ(command->OnCommand(ZARACWorkstationList::kCommandNewGroup), S_OK);
    ComPtr<IZARACWorkstnGroup> group = Groups().back();
    group->RefreshNodes(1);
    if (!name.empty()) {
      EXPECT_EQ(group->put_Name(Bstr(name).Get()), S_OK);
    }
    return group;
  }
  // A new workstation of `group` through its command, renamed to `name`.
  ComPtr<IZARACWorkstation> NewWorkstation(IZARACWorkstnGroup* group, std::u16string_view name) {
    ComPtr<IZARCommand> command;
    EXPECT_EQ(ComQuery(group, &command), S_OK);
    EXPECT_EQ(command->OnCommand(51212), S_OK);
    ComPtr<IZARACWorkstation> found = FindWorkstation(group, u"");
    if (found && !name.empty()) found->put_Name(Bstr(name).Get());
    return found;
  }
  // The workstation of that name, or with an empty name the last one made.
  static ComPtr<IZARACWorkstation> FindWorkstation(IZARACWorkstnGroup* group,
                                                   std::u16string_view name) {
    const auto nodes = static_cast<ZARACWorkstnGroup*>(group)->WorkstationNodes();
    if (nodes.empty()) return nullptr;
    if (name.empty()) return nodes.back();
    for (const auto& node : nodes) {
      if (NameOf(node.Get()) == Utf16ToUtf8(name)) return node;
    }
    return nullptr;
  }
  static std::vector<std::string> WorkstationNames(IZARACWorkstnGroup* group) {
    std::vector<std::string> names;
    for (const auto& node : static_cast<ZARACWorkstnGroup*>(group)->WorkstationNodes()) {
      names.push_back(NameOf(node.Get()));
    }
    return names;
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ExtensionClasses classes_;
  ComPtr<TestHost> host_;
  ComPtr<ZARACWorkstationList> list_;
};

}  // namespace workstations_test
