// The "Access Control" root node's commands driven as the host drives them: the menu's enabling
// over the check-out states, rights and login, the commands keeping to that enabling, and what
// check in, check out, undo and reload do when another user, the store or the user interferes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "manager/gatrix_manager.h"
#include "module/name_tests.h"
#include "platform/automation/utf.h"
#include "platform/resources/menu.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/manager_fixture.h"

namespace manager_test {
namespace {

constexpr LONG kRootTab = 7;

// Host command IDs; their order in the root's context menu is checked at the end of this file.
constexpr LONG kReload = 49218;
constexpr LONG kProperties = 49229;
constexpr LONG kHelp = 49245;
constexpr LONG kCheckIn = 51200;
constexpr LONG kCheckOut = 51201;
constexpr LONG kUndo = 51202;
// Same order as the enabled array in each case row: reload, properties, check in, check out, undo.
constexpr std::array<LONG, 5> kStateCommands = {kReload, kProperties, kCheckIn, kCheckOut, kUndo};

// The expected message box texts are compared whole, so a change in wording fails these tests.
const char kCheckInLost[] =
    "The access-control data is no longer checked out to you: another user has taken it "
    "over.\nYour changes cannot be checked in. The data is loaded again.";
const char kCheckOutHeld[] =
    "The access-control data is checked out by another user and cannot be checked out now.";
// Besides being compared, this text is what the scripted Yes or No answer is registered against in
// the undo test.
const char kUndoConfirm[] =
    "Undo the check-out? Every change made since the access-control data was checked out will "
    "be lost.";

// The host's store with faults a test switches on, counting the documents the manager opens;
// the manager reaches its source control here, without the undo that names the holder.
class FaultyStorage : public ForwardingStorage<FaultyStorage, IGdxSourceControl> {
 public:
  FaultyStorage() { offers_undo_naming_holder = false; }

  // save_result is also switched on for a moment to leave a change unsaved, which is how
  // AddUnsavedGroup works.
  HRESULT save_result = S_OK;  // a failure fails every CreateDocument
  HRESULT check_in_result = S_OK;
  HRESULT undo_result = S_OK;
  // Tests compare this count before and after a command to tell whether the data set was read
  // again.
  int opens = 0;
  // Each entry is -1 when no manager is attached, which is the case during Initialize, before
  // Start sets manager.
  std::vector<LONG> in_undo_at_open;  // the manager's InUndo at each open
  // Not owned; Start sets it after Initialize2, and Stop clears it before the manager is released.
  IZARGatrix_Priv* manager = nullptr;

  HRESULT OpenDocument(BSTR folder, BSTR name, DWORD mode, LONG checkout_mode,
                       IGdxStorageDocument** document) override {
    // Counted and recorded before forwarding, so an open that the local store refuses still shows
    // up.
    ++opens;
    LONG in_undo = -1;
    if (manager != nullptr) manager->InUndo(&in_undo);
    in_undo_at_open.push_back(in_undo);
    return local->OpenDocument(folder, name, mode, checkout_mode, document);
  }
  HRESULT CreateDocument(BSTR folder, BSTR name, DWORD mode,
                         IGdxStorageDocument** document) override {
    if (FAILED(save_result)) {
      *document = nullptr;
      return save_result;
    }
    return local->CreateDocument(folder, name, mode, document);
  }
  HRESULT CheckIn(BSTR folder, BSTR name, LONG keep_checked_out, LONG record_version) override {
    // An injected fault returns before the local store is reached, so the local check-out stays as
    // it was.
    if (FAILED(check_in_result)) return check_in_result;
    return local->CheckIn(folder, name, keep_checked_out, record_version);
  }
  HRESULT UndoCheckOut(BSTR folder, BSTR name, LONG flags) override {
    if (FAILED(undo_result)) return undo_result;
    return local->UndoCheckOut(folder, name, flags);
  }
};

class RootCommandsTest : public ManagerTest {
 protected:
  void TearDown() override {
    // The manager stops first, then the other processes are shut down, so any check-out those
    // processes still hold goes away with them.
    Stop();
    for (ComPtr<GdxLocal>& other : others_) other->Shutdown();
    others_.clear();
    ManagerTest::TearDown();
  }

  // Starts `user`'s manager in framework mode over a fresh FaultyStorage, as the host does.
  void Start(const std::string& user, LONG login_state = kGdxLoggedInOnline) {
    // A new FaultyStorage for each start resets the fault switches and counters; the data persists
    // in the login's local store, which the new storage wraps.
    storage_.Reset();
    ASSERT_EQ(FaultyStorage::CreateObject(&storage_), S_OK);
    login_ = MakeLogin(login_state, user);
    storage_->local = login_->local;
    // Installed as the login's storage, so every open, save, check-in and undo the manager makes
    // passes through the fault switches.
    login_->storage = ComPtr<IGdxStorage>(static_cast<IGdxStorage*>(storage_.Get()));
    ASSERT_EQ(ZARGatrix::CreateObject(&manager_), S_OK);
    // Registered as the login's extension before the framework is built over that login.
    login_->local->AddExtension(CLSID_ZARGatrix, static_cast<IZARGatrix*>(manager_.Get()));
    framework_ = MakeFramework(login_.Get());
    HWND window = nullptr;
    framework_->main_window()->GetHwnd(&window);
    ASSERT_EQ(manager_->Initialize(framework_->sink(), nullptr, kRootTab, window), S_OK);
    // Initialize must succeed before Initialize2; both have to run before the root node ID is
    // read.
    ASSERT_EQ(manager_->Initialize2(), S_OK);
    storage_->manager = manager_.Get();
    ASSERT_EQ(manager_->GetNodeID(&root_), S_OK);
    ASSERT_NE(root_, 0);
  }

  void Stop() {
    // Detached first, so an open made during Shutdown does not call InUndo on a manager that is
    // being released.
    if (storage_) storage_->manager = nullptr;
    if (manager_) manager_->Shutdown();
    manager_.Reset();
    framework_.reset();
    if (login_) login_->local->Shutdown();
    login_.Reset();
    storage_.Reset();
  }

  // The data set exists and is checked in: the first manager on a new store creates it.
  void CreateDataSet() {
    Start("Administrator");
    Stop();
  }

  GdxLocal* Other(const std::string& user, const std::string& machine = "WS1") {
    // Each other process works over the same home_ and is kept until TearDown; the same user under
    // a different machine name plays one's own check-out held elsewhere.
    others_.push_back(OtherProcess(home_, user, machine));
    return others_.back().Get();
  }

  LONG State() {
    // -1 is not a state or InUndo value, so a failed call cannot pass for a real one.
    LONG state = -1;
    EXPECT_EQ(manager_->IsCheckedOut(&state), S_OK);
    return state;
  }

  LONG InUndo() {
    LONG in_undo = -1;
    EXPECT_EQ(manager_->InUndo(&in_undo), S_OK);
    return in_undo;
  }

  // Enabled as the menu would show it; false when the node gives no state of its own.
  bool MenuEnables(LONG command) {
    bool enabled = false;
    // checked starts true, so the EXPECT below proves the node cleared it; the root's commands are
    // never shown checked.
    bool checked = true;
    if (framework_->navigator()->QueryCommand(root_, command, &enabled, &checked) != S_OK) {
      return false;
    }
    EXPECT_FALSE(checked);
    return enabled;
  }

  std::vector<std::string> GroupNames() { return GroupNamesOf(manager_.Get()); }

  // A change that is not saved: the store refuses the save that adding a group makes.
  void AddUnsavedGroup(const std::string& name) {
    // The refused save leaves the group in memory only; the test still expects AddGroupInternal to
    // return S_OK.
    storage_->save_result = STG_E_MEDIUMFULL;
    ComPtr<IUnknown> created;
    ASSERT_EQ(manager_->AddGroupInternal(BstrFromUtf8(name).Get(), created.GetAddressOf()), S_OK);
    // Reset at once, so that later saves and check-ins reach the store.
    storage_->save_result = S_OK;
  }

  // A change that is saved: committed into the holder's working copy, not checked in.
  void AddSavedGroup(const std::string& name) {
    ComPtr<IUnknown> created;
    ASSERT_EQ(manager_->AddGroupInternal(BstrFromUtf8(name).Get(), created.GetAddressOf()), S_OK);
  }

  size_t HelpMessages() {
    size_t count = 0;
    for (const auto& request : framework_->help()->requests()) {
      // Only message requests are counted; topic requests from the Help command are not.
      if (request.kind == HelpService::Kind::kMessage) ++count;
    }
    return count;
  }

  ScriptedPresenter presenter_;
  PresenterScope presenter_scope_{presenter_};
  ComPtr<FaultyStorage> storage_;
  ComPtr<TestLogin> login_;
  std::unique_ptr<Framework> framework_;
  ComPtr<ZARGatrix> manager_;
  LONG root_ = 0;
  std::vector<ComPtr<GdxLocal>> others_;
};

TEST_F(RootCommandsTest, TheMenuEnablesByStateRightsAndLoginAndTheCommandsKeepToIt) {
  enum class Holder { kNobody, kMe, kBob, kMeElsewhere };
  struct Case {
    const char* name;
    const char* user;  // "Administrator" holds every right, alice none
    LONG login_state;
    Holder holder;
    bool bad_file;
    // Written as 0 and 1 for short rows; each row is compared against MenuEnables in
    // kStateCommands order.
    std::array<bool, 5> enabled;  // reload, properties, check in, check out, undo
  } cases[] = {
      {"free", "Administrator", 2, Holder::kNobody, false, {1, 1, 0, 1, 0}},
      {"held by me", "Administrator", 2, Holder::kMe, false, {1, 1, 1, 0, 1}},
      {"held by bob", "Administrator", 2, Holder::kBob, false, {1, 1, 0, 0, 1}},
      {"held by me elsewhere", "Administrator", 2, Holder::kMeElsewhere, false, {1, 1, 0, 0, 1}},
      {"held by me, damaged", "Administrator", 2, Holder::kMe, true, {1, 1, 0, 0, 0}},
      {"offline", "Administrator", 3, Holder::kNobody, false, {0, 0, 0, 0, 0}},
      {"no rights, free", "alice", 2, Holder::kNobody, false, {1, 1, 0, 0, 0}},
      {"no rights, held by me", "alice", 2, Holder::kMe, false, {1, 1, 1, 0, 1}},
      // Only one's own hold on another machine is given up without the override right.
      {"no rights, held by bob", "alice", 2, Holder::kBob, false, {1, 1, 0, 0, 0}},
      {"no rights, held by me elsewhere", "alice", 2, Holder::kMeElsewhere, false,
       {1, 1, 0, 0, 1}},
  };
  // Created once; every case gives back whatever it took, so each later case starts from a free
  // data set.
  CreateDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GdxLocal* other = nullptr;
    if (c.holder == Holder::kBob) other = Other("bob");
    if (c.holder == Holder::kMeElsewhere) other = Other(c.user, "WS2");
    if (other != nullptr) {
      // The other process takes the check-out before this user's manager starts, so the manager
      // sees the hold at start-up.
      ASSERT_EQ(TakeDataSetCheckOut(other), S_OK);
    }
    Start(c.user, c.login_state);
    if (c.holder == Holder::kMe) {
      ASSERT_EQ(manager_->CheckOut(), S_OK);
    }
    if (c.bad_file) {
      // SetBadFile shows a box, answered with OK ahead of time so that the box does not count as a
      // problem.
      presenter_.AnswerBox(IDOK, "damaged");
      manager_->SetBadFile();
    }
    for (size_t i = 0; i < kStateCommands.size(); ++i) {
      EXPECT_EQ(MenuEnables(kStateCommands[i]), c.enabled[i]) << kStateCommands[i];
    }
    // A command the menu would not offer does nothing, whoever calls it.
    const LONG state = State();
    const size_t boxes = presenter_.boxes().size();
    const int opens = storage_->opens;
    for (size_t i = 0; i < kStateCommands.size(); ++i) {
      if (c.enabled[i]) continue;
      // A disabled command returns S_FALSE from OnCommand even when called directly, not only
      // through the menu.
      EXPECT_EQ(manager_->OnCommand(kStateCommands[i]), S_FALSE) << kStateCommands[i];
    }
    EXPECT_EQ(State(), state);
    EXPECT_EQ(presenter_.boxes().size(), boxes);
    EXPECT_EQ(storage_->opens, opens);
    EXPECT_EQ(HelpMessages(), 0u);
    EXPECT_TRUE(framework_->tool_manager()->shown().empty());
    if (c.holder == Holder::kMe) {
      // One's own hold is undone before Stop; holds taken by other processes are given back after
      // Stop.
      manager_->UndoCheckOut();
    }
    Stop();
    if (other != nullptr) {
      ASSERT_EQ(GiveDataSetBack(other), S_OK);
    }
  }
  // The scripted presenter reports no problems over all the cases.
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(RootCommandsTest, TheBuiltInAdministratorIsOfferedTheCommandsByTheHostAndChecksOut) {
  CreateDataSet();
  Start(kSpecialAdministratorName);
  ComPtr<IUnknown> state;
  // The built-in administrator gets E_FAIL and no state object, which leaves the menu's enabling
  // to the host.
  EXPECT_EQ(manager_->OnUpdateCommandUI(kCheckOut, state.GetAddressOf()), E_FAIL);
  EXPECT_EQ(state, nullptr);
  // Although the root gives no state, the command itself still runs and checks the data set out.
  EXPECT_EQ(manager_->OnCommand(kCheckOut), S_OK);
  EXPECT_EQ(State(), kCheckOutByCurrentUser);
}

TEST_F(RootCommandsTest, ReloadWhileStillHoldingTheCheckOutReadsNothingAndKeepsTheChanges) {
  CreateDataSet();
  Start("Administrator");
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  AddUnsavedGroup("Operators");
  // Taken after the unsaved change, so only reads made by Reload itself would raise the count.
  const int opens = storage_->opens;

  EXPECT_EQ(manager_->OnCommand(kReload), S_OK);
  // No open at all: while the user still holds the check-out, Reload reads nothing, and the
  // unsaved group is still last.
  EXPECT_EQ(storage_->opens, opens);
  EXPECT_EQ(State(), kCheckOutByCurrentUser);
  EXPECT_EQ(GroupNames().back(), "Operators");
  EXPECT_TRUE(presenter_.boxes().empty());
}

TEST_F(RootCommandsTest, LosingTheCheckOutReloadsInUndoWithItsMessage) {
  struct Case {
    LONG command;
    const char* message;
  } cases[] = {
      {kCheckIn, kCheckInLost},
      {kReload,
       "The access-control data is no longer checked out to you: another user has taken it "
       "over.\nYour changes are lost. The data is loaded again."},
  };
  CreateDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Start("Administrator");
    ASSERT_EQ(manager_->CheckOut(), S_OK);
    AddUnsavedGroup("Operators");
    // Another process of the same user gives the check-out back and bob takes it over.
    GdxLocal* mine = Other("Administrator");
    // The same user's other process gives the check-out back, so the store no longer holds it for
    // this manager, while the manager still thinks it does.
    ASSERT_EQ(GiveDataSetBack(mine), S_OK);
    GdxLocal* bob = Other("bob");
    ASSERT_EQ(TakeDataSetCheckOut(bob), S_OK);
    // Cleared so that only the opens caused by the command are recorded.
    storage_->in_undo_at_open.clear();
    const size_t boxes = presenter_.boxes().size();

    // The command is refused with S_FALSE; the warning box and the forced reload are its only
    // effects.
    EXPECT_EQ(manager_->OnCommand(c.command), S_FALSE);
    ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
    EXPECT_EQ(presenter_.boxes().back().text, c.message);
    EXPECT_EQ(presenter_.boxes().back().caption, "");
    EXPECT_EQ(presenter_.boxes().back().icon, "warning");
    // Exactly one open, made while InUndo was 1, and the flag is back to 0 after the command.
    EXPECT_EQ(storage_->in_undo_at_open, std::vector<LONG>{1}) << "one forced reload";
    EXPECT_EQ(InUndo(), 0);
    EXPECT_EQ(State(), kGdxCheckedOutByOther);
    EXPECT_EQ(GroupNames().size(), 2u) << "the unsaved group was dropped";
    Stop();
    // bob gives the data set back so the next case can check it out again.
    ASSERT_EQ(GiveDataSetBack(bob), S_OK);
  }
}

TEST_F(RootCommandsTest, CheckOutRefusedBecauseBobHoldsTheDataSetSaysSoAfterTheReload) {
  CreateDataSet();
  Start("Administrator");
  ASSERT_EQ(State(), kGdxNotCheckedOut);
  // bob takes the check-out after this manager has started, so the manager still sees the data set
  // as not checked out.
  ASSERT_EQ(TakeDataSetCheckOut(Other("bob")), S_OK);
  const int opens = storage_->opens;

  EXPECT_EQ(manager_->OnCommand(kCheckOut), S_FALSE);
  // The refusal comes after at least one read, which is how the state below becomes checked out by
  // another user.
  EXPECT_GT(storage_->opens, opens);
  ASSERT_EQ(presenter_.boxes().size(), 1u);
  EXPECT_EQ(presenter_.boxes()[0].text, kCheckOutHeld);
  EXPECT_EQ(presenter_.boxes()[0].icon, "warning");
  EXPECT_EQ(State(), kGdxCheckedOutByOther);
  // The check-in and check-out help comes first, with both of its topics.
  ASSERT_EQ(HelpMessages(), 1u);
  // The help message is the last help request; file and topic go with it twice, once for each
  // topic.
  const HelpService::Request& help = framework_->help()->requests().back();
  EXPECT_EQ(help.text, "Changes to the access control take effect for everyone when they are "
                       "checked in.");
  EXPECT_EQ(help.file, "VIZor.chm");
  EXPECT_EQ(help.topic, 1005);
  EXPECT_EQ(help.file2, "VIZor.chm");
  EXPECT_EQ(help.topic2, 1000);
}

TEST_F(RootCommandsTest, CheckOutTakesTheDataSetAndTheNodeImagesFollow) {
  CreateDataSet();
  Start("Administrator");
  // Refreshes from before the command are skipped, so only refreshes caused by the check-out are
  // searched.
  const size_t refreshes = framework_->navigator()->refreshes().size();

  EXPECT_EQ(manager_->OnCommand(kCheckOut), S_OK);
  EXPECT_EQ(State(), kCheckOutByCurrentUser);
  EXPECT_TRUE(presenter_.boxes().empty());
  const auto& seen = framework_->navigator()->refreshes();
  EXPECT_NE(std::find(seen.begin() + static_cast<ptrdiff_t>(refreshes), seen.end(),
                      std::pair<LONG, LONG>(root_, 3)),
            seen.end());
  EXPECT_EQ(framework_->navigator()->Find(root_)->image, 10) << "the checked-out block";
  // The lists' nodes follow as well.
  for (LONG child : framework_->navigator()->Children(kRootTab, root_)) {
    EXPECT_GE(framework_->navigator()->Find(child)->image, 10) << child;
    EXPECT_LT(framework_->navigator()->Find(child)->image, 20) << child;
  }
}

TEST_F(RootCommandsTest, UndoCheckOut) {
  struct Case {
    const char* name;
    int answer;
    HRESULT undo_result;
    HRESULT expected;
    LONG state_after;
    // Counts the groups after the command: 3 while Operators stays, 2 once the undo has thrown it
    // away.
    size_t groups_after;
  } cases[] = {
      {"answered No: nothing changes", IDNO, S_OK, S_FALSE, kCheckOutByCurrentUser, 3},
      {"answered Yes: the checked-in data set comes back", IDYES, S_OK, S_OK, kGdxNotCheckedOut,
       2},
      {"the store refuses the undo", IDYES, STG_E_ACCESSDENIED, STG_E_ACCESSDENIED,
       kCheckOutByCurrentUser, 3},
  };
  CreateDataSet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start("Administrator");
    ASSERT_EQ(manager_->CheckOut(), S_OK);
    // Saved, not left unsaved, so the undo must throw away the working copy in the store and not
    // only memory.
    AddSavedGroup("Operators");
    storage_->undo_result = c.undo_result;
    storage_->in_undo_at_open.clear();
    // The answer is registered before the command, which shows the confirmation box.
    presenter_.AnswerBox(c.answer, kUndoConfirm);
    const size_t boxes = presenter_.boxes().size();

    EXPECT_EQ(manager_->OnCommand(kUndo), c.expected);
    ASSERT_EQ(presenter_.boxes().size(), boxes + 1);
    // The box offers Yes and No in every case, including the one where the store then refuses.
    EXPECT_EQ(presenter_.boxes().back().buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(presenter_.boxes().back().icon, "warning");
    EXPECT_EQ(InUndo(), 0);
    EXPECT_EQ(State(), c.state_after);
    EXPECT_EQ(GroupNames().size(), c.groups_after);
    if (c.answer == IDNO) {
      // Answered No, the store is never read again.
      EXPECT_TRUE(storage_->in_undo_at_open.empty());
    } else {
      // Every read of the undo runs with the nodes' confirmations off.
      EXPECT_FALSE(storage_->in_undo_at_open.empty());
      for (LONG in_undo : storage_->in_undo_at_open) EXPECT_EQ(in_undo, 1);
    }
    // The fault is cleared before the leftover hold is undone, so that undo reaches the store and
    // the next Start finds the data set free.
    storage_->undo_result = S_OK;
    if (State() == kCheckOutByCurrentUser) manager_->UndoCheckOut();
    Stop();
    // The saved change was never checked in: once undone, nobody reads it.
    Start("Administrator");
    // A new session reads the two default groups again, so the saved working copy did not survive
    // the undo.
    EXPECT_EQ(GroupNames().size(), 2u);
    Stop();
  }
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(RootCommandsTest, ACheckInWhoseSaveFailsKeepsTheCheckOutAndTheChange) {
  CreateDataSet();
  Start("Administrator");
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  AddUnsavedGroup("Operators");
  // Switched on only now, so the check-in's own save is what fails.
  storage_->save_result = STG_E_MEDIUMFULL;
  const int opens = storage_->opens;

  // The save's HRESULT comes back unchanged, and since the data is not read back, the unsaved
  // change stays in memory.
  EXPECT_EQ(manager_->OnCommand(kCheckIn), STG_E_MEDIUMFULL);
  EXPECT_EQ(storage_->opens, opens) << "nothing read back";
  EXPECT_EQ(State(), kCheckOutByCurrentUser);
  EXPECT_EQ(GroupNames().back(), "Operators");

  // Once the store takes the save, the same change is checked in.
  storage_->save_result = S_OK;
  EXPECT_EQ(manager_->OnCommand(kCheckIn), S_OK);
  EXPECT_EQ(State(), kGdxNotCheckedOut);
  Stop();
  // Another user now reads the group, so the check-in reached the store.
  Start("bob");
  EXPECT_EQ(GroupNames().back(), "Operators");
}

TEST_F(RootCommandsTest, AFailingCheckInIsAnsweredAfterTheSavedDataSetIsReadAgain) {
  CreateDataSet();
  Start("Administrator");
  ASSERT_EQ(manager_->CheckOut(), S_OK);
  AddUnsavedGroup("Operators");
  // The save goes through but the store refuses the check-in itself.
  storage_->check_in_result = STG_E_ACCESSDENIED;
  const int opens = storage_->opens;

  EXPECT_EQ(manager_->OnCommand(kCheckIn), STG_E_ACCESSDENIED);
  // The data set is read again before the error is returned, unlike a failed save.
  EXPECT_GT(storage_->opens, opens);
  EXPECT_EQ(State(), kCheckOutByCurrentUser);
  EXPECT_EQ(GroupNames().back(), "Operators");
  // Cleared before Stop, so nothing left over reaches later sessions.
  storage_->check_in_result = S_OK;
  Stop();
  // Committed into the holder's working copy: the holder's next session reads it, nobody else.
  Start("bob");
  // Everyone is the last default group: bob does not see the Operators group.
  EXPECT_EQ(GroupNames().back(), "Everyone");
  Stop();
  Start("Administrator");
  EXPECT_EQ(GroupNames().back(), "Operators") << "the save was committed";
}

TEST_F(RootCommandsTest, HelpAndPropertiesGoToTheHost) {
  CreateDataSet();
  Start("alice");
  // With a working help service, Help makes one topic request.
  EXPECT_EQ(manager_->OnCommand(kHelp), S_OK);
  const HelpService::Request& topic = framework_->help()->requests().back();
  EXPECT_EQ(topic.kind, HelpService::Kind::kTopic);
  EXPECT_EQ(topic.file, "VIZor.chm");
  EXPECT_EQ(topic.topic, 3100);
  EXPECT_EQ(topic.command, 2);
  framework_->help()->set_failing(true);
  // A help service that fails turns the command's result into S_FALSE.
  EXPECT_EQ(manager_->OnCommand(kHelp), S_FALSE);
  // The host decides the help command's state; commands of other nodes are not the root's.
  ComPtr<IUnknown> state;
  EXPECT_EQ(manager_->OnUpdateCommandUI(kHelp, state.GetAddressOf()), S_FALSE);
  EXPECT_EQ(manager_->OnUpdateCommandUI(51210, state.GetAddressOf()), S_FALSE);
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(manager_->OnCommand(51210), S_FALSE);

  EXPECT_EQ(manager_->OnCommand(kProperties), S_OK);
  ASSERT_EQ(framework_->tool_manager()->shown().size(), 1u);
  // Properties opens the property inspector tool once.
  EXPECT_EQ(framework_->tool_manager()->shown()[0], kToolPropertyInspector);
}

TEST_F(RootCommandsTest, CommandTexts) {
  CreateDataSet();
  Start("alice");
  const struct {
    LONG command;
    HRESULT expected;
    const char* text;
  } cases[] = {
      {kCheckIn, S_OK, "Check In"},     {kCheckOut, S_OK, "Check Out"},
      {kUndo, S_OK, "Undo Check Out"},  {kReload, S_FALSE, nullptr},
      {kProperties, S_FALSE, nullptr},  {kHelp, S_FALSE, nullptr},
  };
  for (const auto& c : cases) {
    // The out-parameter starts as a stale string that the Bstr owns, so the test can see whether
    // the method replaces it; only strings that come back are freed below.
    Bstr text(u"stale");
    BSTR out = text.Get();
    EXPECT_EQ(manager_->OnGetCommandText(c.command, &out), c.expected) << c.command;
    if (c.text == nullptr) {
      // Commands whose text the root does not give return S_FALSE with the output set to null.
      EXPECT_EQ(out, nullptr) << c.command;
    } else {
      EXPECT_EQ(Utf8FromBstr(out), c.text);
      SysFreeString(out);
    }
  }
}

TEST_F(RootCommandsTest, TheContextMenuIsTrackedForTheManagerAndItsPickRuns) {
  CreateDataSet();
  Start("Administrator");
  std::vector<UINT> items;
  IUnknown* target = nullptr;
  // The chooser stands in for the user: it records what the menu was shown for and its items, then
  // picks Check Out.
  framework_->navigator()->SetMenuChooser([&](IUnknown* shown_for, HMENU menu, LONG x, LONG y) {
    target = shown_for;
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 50);
    // Separators give ID 0, which is why zeros appear in the expected items.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) items.push_back(GetMenuItemID(menu, i));
    return kCheckOut;
  });

  EXPECT_EQ(framework_->navigator()->RightClick(root_, 40, 50), S_OK);
  // The menu's owner is the manager, compared through its IZARGatrix6 pointer turned into
  // IUnknown.
  EXPECT_EQ(target, static_cast<IUnknown*>(static_cast<IZARGatrix6*>(manager_.Get())));
  // Reload, then the three check-out commands, then Properties and Help, with separators between
  // the groups.
  EXPECT_EQ(items, (std::vector<UINT>{49218, 0, 51200, 51201, 51202, 0, 49229, 49245}));
  // The chosen item ran through the manager, so the data set is now checked out.
  EXPECT_EQ(State(), kCheckOutByCurrentUser) << "the pick ran";
}

}  // namespace
}  // namespace manager_test
