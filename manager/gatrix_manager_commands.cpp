// The "Access Control" root node's commands: reload, properties, help, check in, check out and
// undo check-out; which of them the menu enables, and their texts. A command runs only where
// the menu would enable it, so a caller that skips the menu update cannot do more than the menu.
#include "hostapi/framework_sink.h"
#include "idl/zar_ac_perms_lm_manager.h"
#include "manager/gatrix_manager.h"
#include "module/create_in_process.h"
#include "module/extension_module.h"
#include "module/resource_strings.h"
#include "platform/automation/utf.h"
#include "platform/resources/module_state.h"
#include "platform/ui/message_box.h"
#include "platform/ui/wait_cursor.h"
#include "resources/ids.h"

namespace {

constexpr LONG kReload = static_cast<LONG>(ID_CMD_RELOAD);
constexpr LONG kProperties = static_cast<LONG>(ID_CMD_PROPERTIES);
constexpr LONG kHelp = static_cast<LONG>(ID_CMD_HELP);
constexpr LONG kCheckIn = static_cast<LONG>(ID_CMD_CHECK_IN);
constexpr LONG kCheckOut = static_cast<LONG>(ID_CMD_CHECK_OUT);
constexpr LONG kUndoCheckOut = static_cast<LONG>(ID_CMD_UNDO_CHECK_OUT);

constexpr const char* kHelpFile = "VIZor.chm";
constexpr LONG kRootHelpTopic = 3100;
constexpr LONG kShowTopicCommand = 2;
constexpr LONG kCheckInOutHelpTopic = 1005;
constexpr LONG kHelpContentsTopic = 1000;

bool HasCommandText(LONG command) {
  return command == kCheckIn || command == kCheckOut || command == kUndoCheckOut;
}

// The commands whose state the manager decides; the host decides the help command's.
bool HasCommandState(LONG command) {
  return command == kReload || command == kProperties || HasCommandText(command);
}

// States after which the user no longer holds the check-out that his changes were made under.
bool CheckOutLost(LONG state) {
  return state == kGdxNotCheckedOut || state == kCheckOutState2 ||
         state == kCheckOutState3 || state == kCheckOutState4;
}

bool HeldElsewhere(LONG state) {
  return state == kCheckOutState2 || state == kCheckOutState3 ||
         state == kCheckOutState4;
}

// Raises the in-undo flag for its scope: the lists then drop and rebuild their nodes without
// asking to confirm each deletion.
class InUndoScope {
 public:
  explicit InUndoScope(bool* flag) : flag_(flag) { *flag_ = true; }
  ~InUndoScope() { *flag_ = false; }
  InUndoScope(const InUndoScope&) = delete;
  InUndoScope& operator=(const InUndoScope&) = delete;

 private:
  bool* flag_;
};

}  // namespace

// ---- Rights and enabling ----

HRESULT ZARGatrix::ReadRootNodeRights(RootNodeRights* rights) {
  *rights = {};
  if (current_user_.Length() == 0) {
    Bstr user;
    GetCurrentUser(user.Out());
  }
  // "_Administrator" is never named, so there is no rights set to ask for.
  if (current_user_.Length() == 0) return E_FAIL;
  GUID perm_type = IidOf<IZARACPermsLMManager>();
  ComPtr<IUnknown> perms;
  ComPtr<IZARACPermsLMManager> set;
  // A user whose set cannot be had holds no rights on the node.
  if (FAILED(GetPerms(current_user_.Get(), &perm_type, perms.GetAddressOf())) || !perms ||
      FAILED(ComQuery(perms.Get(), &set)) || !set) {
    return S_OK;
  }
  VARIANT_BOOL value = VARIANT_FALSE;
  if (SUCCEEDED(set->get_EditGatrix(&value))) rights->edit_gatrix = value != VARIANT_FALSE;
  value = VARIANT_FALSE;
  if (SUCCEEDED(set->get_OverrideCheckout(&value))) {
    rights->override_checkout = value != VARIANT_FALSE;
  }
  return S_OK;
}

bool ZARGatrix::RootCommandEnabled(LONG command, const RootNodeRights& rights) {
  // An update that comes without the context menu (a toolbar, the command line) finds the cache
  // empty after every check-in or reload: the flags below are the host's only once it is asked.
  QueryCheckOutState();
  const bool connected = QueryLoginState() == kGdxLoggedInOnline;
  const bool held_elsewhere = other_check_out_ || other_check_out_state3_;
  switch (command) {
    case kReload:
    case kProperties:
      return connected;
    case kCheckIn:
      return connected && !bad_file_ && checked_out_by_me_;
    case kCheckOut:
      return connected && !bad_file_ && !checked_out_by_me_ && !held_elsewhere &&
             rights.edit_gatrix;
    case kUndoCheckOut:
      return connected && !bad_file_ &&
             (checked_out_by_me_ || cached_check_out_state_ == kCheckOutState2 ||
              (rights.override_checkout && held_elsewhere));
    default:
      return false;
  }
}

HRESULT ZARGatrix::OnUpdateCommandUI(LONG command, IUnknown** state) {
  ModuleStateScope scope(ExtensionModuleState());
  if (state == nullptr) return E_POINTER;
  *state = nullptr;
  RootNodeRights rights;
  if (FAILED(ReadRootNodeRights(&rights))) return E_FAIL;
  if (!HasCommandState(command)) return S_FALSE;
  ComPtr<IZARCommandUI> command_ui;
  if (FAILED(CreateInProcess(CLSID_ZARCommandUI, &command_ui)) || !command_ui) return S_OK;
  // Every answered command is set either way: a new state object may start enabled.
  command_ui->SetEnabled(RootCommandEnabled(command, rights) ? 1 : 0);
  command_ui->SetChecked(0);
  command_ui->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(state));
  return S_OK;
}

HRESULT ZARGatrix::OnGetCommandText(LONG command, BSTR* text) {
  ModuleStateScope scope(ExtensionModuleState());
  if (text == nullptr) return E_POINTER;
  *text = nullptr;
  if (!HasCommandText(command)) return S_FALSE;
  *text = BstrFromUtf8(LoadResourceString(static_cast<UINT>(command))).Detach();
  return S_OK;
}

// ---- Commands ----

HRESULT ZARGatrix::OnCommand(LONG command) {
  ModuleStateScope scope(ExtensionModuleState());
  // A reload may release the lists' nodes, and with them the last references to the manager.
  ComPtr<ZARGatrix> hold(this);
  try {
    return RunRootCommand(command);
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT ZARGatrix::RunRootCommand(LONG command) {
  if (command == kHelp) return ShowHelpCommand();
  if (!HasCommandState(command)) return S_FALSE;
  RootNodeRights rights;
  // "_Administrator" has no rights set; the host offers him the commands, and the data-set
  // commands need him to check out, so his rights count as granted.
  if (FAILED(ReadRootNodeRights(&rights))) rights = {true, true};
  if (!RootCommandEnabled(command, rights)) return S_FALSE;
  switch (command) {
    case kReload:
      return ReloadCommand();
    case kProperties:
      if (tool_manager_) tool_manager_->ShowTool(kToolPropertyInspector, 1);
      return S_OK;
    case kCheckIn:
      return CheckInCommand();
    case kCheckOut:
      return CheckOutCommand();
    default:
      return UndoCheckOutCommand();
  }
}

HRESULT ZARGatrix::ShowHelpCommand() {
  if (!help_) return S_FALSE;
  return SUCCEEDED(help_->ShowTopic(BstrFromUtf8(kHelpFile).Get(), kRootHelpTopic,
                                    kShowTopicCommand))
             ? S_OK
             : S_FALSE;
}

HRESULT ZARGatrix::ReloadCommand() {
  // Without a check-out there is nothing of the user's to lose; with one, unsaved changes stay
  // for as long as the check-out does.
  if (!checked_out_by_me_) {
    ReloadDataSet();
    return S_OK;
  }
  RefreshCheckOutState();
  if (CheckOutLost(QueryCheckOutState())) {
    return ReloadAfterLostCheckOut(IDS_RELOAD_CHECK_OUT_LOST);
  }
  return S_OK;
}

HRESULT ZARGatrix::CheckInCommand() {
  ShowCheckInOutHelpMessage();
  LONG state = kCheckOutNoState;
  {
    CWaitCursor wait;
    RefreshCheckOutState();
    state = QueryCheckOutState();
    wait.Restore();
  }
  if (CheckOutLost(state)) return ReloadAfterLostCheckOut(IDS_CHECK_IN_CHECK_OUT_LOST);
  CWaitCursor wait;
  // A failed save committed nothing: checking in would drop the changes, which stay checked out.
  const HRESULT saved = SaveDataSet();
  HRESULT checked_in = S_OK;
  if (SUCCEEDED(saved)) {
    checked_in = CheckIn();
    // The save was committed, so the stored data set is read again even when the check-in
    // failed.
    ReloadDataSet();
  }
  wait.Restore();
  if (FAILED(saved)) return saved;
  return FAILED(checked_in) ? checked_in : S_OK;
}

HRESULT ZARGatrix::CheckOutCommand() {
  ShowCheckInOutHelpMessage();
  LONG state = kCheckOutNoState;
  {
    CWaitCursor wait;
    ReloadDataSet();
    // Whether it was taken is read back from the host below.
    CheckOut();
    RefreshCheckOutState();
    state = QueryCheckOutState();
    wait.Restore();
  }
  if (HeldElsewhere(state)) {
    MessageBox(owner_window_, LoadResourceString(IDS_CHECK_OUT_HELD_ELSEWHERE), nullptr,
               MB_OK | MB_ICONWARNING);
  }
  return state == kCheckOutByCurrentUser ? S_OK : S_FALSE;
}

HRESULT ZARGatrix::UndoCheckOutCommand() {
  ShowCheckInOutHelpMessage();
  if (MessageBox(owner_window_, LoadResourceString(IDS_UNDO_CHECK_OUT_CONFIRM), nullptr,
                 MB_YESNO | MB_ICONWARNING) != IDYES) {
    return S_FALSE;
  }
  InUndoScope undoing(&in_undo_);
  CWaitCursor wait;
  ReloadDataSet();
  const HRESULT undone = UndoCheckOut();
  loaded_ = false;
  if (undone == S_OK) ReloadDataSet();
  wait.Restore();
  return FAILED(undone) ? undone : S_OK;
}

HRESULT ZARGatrix::ReloadAfterLostCheckOut(UINT message_id) {
  MessageBox(owner_window_, LoadResourceString(message_id), nullptr, MB_OK | MB_ICONWARNING);
  loaded_ = false;
  InUndoScope undoing(&in_undo_);
  ReloadDataSet();
  return S_FALSE;
}

void ZARGatrix::ShowCheckInOutHelpMessage() {
  ComPtr<IZARHelpMessage> message;
  if (!help_ || FAILED(ComQuery(help_.Get(), &message)) || !message) return;
  const Bstr file = BstrFromUtf8(kHelpFile);
  message->ShowHelpMessage(BstrFromUtf8(LoadResourceString(IDS_CHECK_IN_OUT_HELP_TEXT)).Get(),
                           BstrFromUtf8(LoadResourceString(IDS_CHECK_IN_OUT_HELP_DETAIL)).Get(),
                           file.Get(), kCheckInOutHelpTopic, file.Get(), kHelpContentsTopic);
}
