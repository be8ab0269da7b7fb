// What the manager passes on: property changes and deletions to the group, user and workstation
// lists and then to the host's notifier (lists that do not listen, a host without a notifier and
// a manager without a user interface skip their step), a list that shuts the manager down while
// it is told, and membership changes to the user list before the group list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/manager/list_doubles.h"
#include "tests/manager/manager_test_access.h"

namespace manager_test {
namespace {

const GUID kObject = {0x0BADF00D, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

using Calls = std::vector<std::string>;

class NotificationForwardingTest : public ListDoublesTest {
 protected:
  void SetUp() override {
    ListDoublesTest::SetUp();
    ASSERT_EQ(HostFrameworkDouble::CreateObject(&host_), S_OK);
    ASSERT_EQ(HostNotifierDouble::CreateObject(&host_->notifier), S_OK);
  }
  void TearDown() override {
    StopManager();
    host_.Reset();
    ListDoublesTest::TearDown();
  }

  // Starts the manager and gives it the host framework double.
  void Start(bool stand_alone = false, LONG login_state = kGdxLoggedInOnline) {
    ListDoublesTest::Start(login_state, stand_alone);
    ZARGatrixTestAccess::SetHostFramework(manager_.Get(), host_.Get());
  }

  // Both notifications, each with the calls it made.
  Calls Notify() {
    Calls calls;
    list_calls.clear();
    EXPECT_EQ(manager_->PropChanged(&kObject, 17), S_OK);
    calls = list_calls;
    list_calls.clear();
    EXPECT_EQ(manager_->ObjectDeleted(&kObject), S_OK);
    calls.insert(calls.end(), list_calls.begin(), list_calls.end());
    list_calls.clear();
    return calls;
  }


 public:
  // Reached from the case table's functions.
  ComPtr<HostFrameworkDouble> host_;
};

TEST_F(NotificationForwardingTest, ListsAreToldInOrderThenTheHost) {
  Start();
  EXPECT_EQ(Notify(), (Calls{"groups PropChanged 17", "users PropChanged 17",
                             "workstations PropChanged 17", "host PropChanged 17",
                             "groups ObjectDeleted", "users ObjectDeleted",
                             "workstations ObjectDeleted", "host ObjectDeleted"}));
}

TEST_F(NotificationForwardingTest, WhatIsAbsentOrDoesNotListenIsSkipped) {
  struct Case {
    const char* name;
    std::function<void(NotificationForwardingTest&)> before_start;
    std::function<void(NotificationForwardingTest&)> after_start;
    bool stand_alone;
    LONG login_state;
    Calls expected;
  } cases[] = {
      {"a user list that does not listen",
       [](NotificationForwardingTest&) {
         ReplaceClass(CLSID_ZARACUserList, &UserListDouble::CreateInstance);
       },
       nullptr, false, kGdxLoggedInOnline,
       {"groups PropChanged 17", "workstations PropChanged 17", "host PropChanged 17",
        "groups ObjectDeleted", "workstations ObjectDeleted", "host ObjectDeleted"}},
      {"a host without a notifier", nullptr,
       [](NotificationForwardingTest& t) { t.host_->notifier.Reset(); }, false,
       kGdxLoggedInOnline,
       {"groups PropChanged 17", "users PropChanged 17", "workstations PropChanged 17",
        "groups ObjectDeleted", "users ObjectDeleted", "workstations ObjectDeleted"}},
      {"a module without a host framework", nullptr,
       [](NotificationForwardingTest& t) {
         ZARGatrixTestAccess::SetHostFramework(t.manager_.Get(), nullptr);
       },
       false, kGdxLoggedInOnline,
       {"groups PropChanged 17", "users PropChanged 17", "workstations PropChanged 17",
        "groups ObjectDeleted", "users ObjectDeleted", "workstations ObjectDeleted"}},
      {"stand-alone, without a user interface", nullptr, nullptr, true, kGdxLoggedInOnline,
       {"groups PropChanged 17", "users PropChanged 17", "workstations PropChanged 17",
        "groups ObjectDeleted", "users ObjectDeleted", "workstations ObjectDeleted"}},
      {"inactive: no lists, the host still", nullptr, nullptr, false, kGdxLoggedOut,
       {"host PropChanged 17", "host ObjectDeleted"}},
      {"inactive stand-alone: nobody", nullptr, nullptr, true, kGdxLoggedOut, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before_start) c.before_start(*this);
    Start(c.stand_alone, c.login_state);
    if (c.after_start) c.after_start(*this);
    EXPECT_EQ(Notify(), c.expected);
    StopManager();
    ReplaceClass(CLSID_ZARACUserList, &CreateDerived<NotifiedUserList>);
    if (!host_->notifier) {
      ASSERT_EQ(HostNotifierDouble::CreateObject(&host_->notifier), S_OK);
    }
  }
}

TEST_F(NotificationForwardingTest, AListThatShutsTheManagerDownWhileToldLeavesTheOthersTold) {
  Start();
  // Shut-down lets go of the lists and the host framework: only the forwarding's own references
  // keep them alive until each has been told.
  GroupListDouble::answers.on_object_deleted = [this] { manager_->Shutdown(); };
  EXPECT_EQ(manager_->ObjectDeleted(&kObject), S_OK);
  EXPECT_EQ(list_calls, (Calls{"groups ObjectDeleted", "users ObjectDeleted",
                               "workstations ObjectDeleted", "host ObjectDeleted"}));
  list_calls.clear();
  EXPECT_EQ(manager_->ObjectDeleted(&kObject), S_OK);
  EXPECT_TRUE(list_calls.empty()) << "a shut-down manager has nobody left to tell";
}

TEST_F(NotificationForwardingTest, MembershipChangesGoToTheUsersThenTheGroups) {
  GUID group = kObject;
  GUID user = kObject;
  for (LONG login_state : {kGdxLoggedInOnline, kGdxLoggedOut}) {
    SCOPED_TRACE(login_state);
    Start(false, login_state);
    EXPECT_EQ(manager_->UserAddedToGroup(&group, &user), S_OK);
    EXPECT_EQ(manager_->UserRemovedFromGroup(&group, &user), S_OK);
    const Calls expected =
        login_state == kGdxLoggedOut
            ? Calls{}
            : Calls{"users UserAddedToGroup", "groups UserAddedToGroup",
                    "users UserRemovedFromGroup", "groups UserRemovedFromGroup"};
    EXPECT_EQ(list_calls, expected);
    StopManager();
  }
}

}  // namespace
}  // namespace manager_test
