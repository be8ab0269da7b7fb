// The manager's undo of a check-out while other processes work on the data set: the audit
// names the holder whose check-out the store released, and says nothing when nothing was undone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "manager/gatrix_manager.h"
#include "platform/automation/utf.h"
#include "tests/manager/manager_fixture.h"

namespace manager_test {
namespace {

// The host's storage with a hook: other processes act when the source control is asked for
// after an item was read, which is where a caller that reads the holder before the undo stands.
class RacingStorage : public ForwardingStorage<RacingStorage> {
 public:
  std::function<void()> after_item_read;  // armed for the next source-control query
  bool item_read = false;                 // since the hook was set
  bool raced = false;

  IUnknown* QueryExtraInterface(REFIID riid) {
    const bool source_control = IsEqualIID(riid, IidOf<IGdxSourceControl>()) ||
                                IsEqualIID(riid, IidOf<IGdxSourceControl2>());
    if (source_control && item_read && after_item_read) {
      auto hook = std::move(after_item_read);
      after_item_read = nullptr;
      hook();
      raced = true;
    }
    return ForwardingStorage::QueryExtraInterface(riid);
  }

  HRESULT GetItem(BSTR folder, BSTR name, IGdxStorageItem** item) override {
    item_read = true;
    return local->GetItem(folder, name, item);
  }
};

class UndoAuditTest : public ManagerTest {
 protected:
  void TearDown() override {
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    if (login_) login_->local->Shutdown();
    login_.Reset();
    ManagerTest::TearDown();
  }

  // Starts alice's manager over `storage`; the first start-up creates the data set.
  void Start(RacingStorage* storage) {
    login_ = MakeLogin(kGdxLoggedInOnline, "alice");
    storage->local = login_->local;
    login_->storage = ComPtr<IGdxStorage>(static_cast<IGdxStorage*>(storage));
    ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
    framework_ = MakeFramework(login_.Get());
    HWND window = nullptr;
    framework_->main_window()->GetHwnd(&window);
    ASSERT_EQ(manager_->Initialize(framework_->sink(), nullptr, /*tab_id=*/1, window), S_OK);
    ASSERT_EQ(manager_->Initialize2(), S_OK);
  }

  std::vector<std::string> AuditMessages() { return AuditMessagesOf(login_->local.Get()); }

  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
};

TEST_F(UndoAuditTest, TheAuditNamesTheHolderReleasedAndNothingWhenNothingWasUndone) {
  struct Case {
    const char* name;
    const char* holder_before;  // "" nobody
    const char* holder_after;   // after the other processes acted
    bool undo_naming_holder;    // the host offers the undo that names the holder
  } cases[] = {
      {"bob holds; bob undoes and alice's other process checks out", "bob", "ALICE", true},
      {"nobody holds; alice's other process checks out", "", "ALICE", true},
      {"alice's other process holds; it undoes and bob checks out", "ALICE", "bob", true},
      {"alice's other process holds, nobody races", "ALICE", "ALICE", true},
      {"a host without the naming undo, nobody races", "ALICE", "ALICE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComPtr<RacingStorage> storage;
    ASSERT_EQ(RacingStorage::CreateObject(&storage), S_OK);
    storage->offers_undo_naming_holder = c.undo_naming_holder;
    Start(storage.Get());
    ComPtr<GdxLocal> before;
    if (*c.holder_before != 0) {
      before = OtherProcess(home_, c.holder_before);
      ASSERT_EQ(TakeDataSetCheckOut(before.Get()), S_OK);
    }
    if (std::string(c.holder_before) != c.holder_after) {
      storage->item_read = false;
      storage->after_item_read = [&] {
        if (before) {
          ASSERT_EQ(GiveDataSetBack(before.Get()), S_OK);
        }
        ComPtr<GdxLocal> after = OtherProcess(home_, c.holder_after);
        ASSERT_EQ(TakeDataSetCheckOut(after.Get()), S_OK);
        after->Shutdown();
      };
    }
    const size_t entries = AuditMessages().size();

    const HRESULT undone = manager_->UndoCheckOut();
    const std::string released = storage->raced ? c.holder_after : c.holder_before;
    std::vector<std::string> added = AuditMessages();
    added.erase(added.begin(), added.begin() + static_cast<ptrdiff_t>(entries));
    if (SUCCEEDED(undone)) {
      const std::string expected =
          "The check-out of the access-control data held by " + released + " was undone.";
      EXPECT_EQ(added, std::vector<std::string>{expected});
    } else {
      EXPECT_TRUE(added.empty()) << added.front();
    }
    if (std::string(c.holder_before) == c.holder_after) {
      EXPECT_EQ(undone, S_OK);
    }

    if (before) before->Shutdown();
    manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    login_->local->Shutdown();
    login_.Reset();
    std::filesystem::remove(home_ + "/store.db");
  }
}

}  // namespace
}  // namespace manager_test
