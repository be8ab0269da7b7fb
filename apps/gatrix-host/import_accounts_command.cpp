// `import-accounts`: the Users node's import command, whose account picker a person answers on
// the terminal or --answers answers. Prints one NAME<TAB>AUTHORITY<TAB>LOGIN line for every
// user the import added, in list order; the output pane says which accounts were renamed or
// skipped.
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/forwarding_presenter.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/list_names.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/record_text.h"
#include "idl/zar_ac_user_obj.h"
#include "platform/automation/bstr.h"
#include "platform/ui/dialog.h"

namespace {

constexpr char kName[] = "import-accounts";
constexpr LONG kCommandImportUsers = 51221;
constexpr UINT kAccountPickerDialog = 208;

// Passes everything on, and tells how the account picker ended: it is not shown at all when
// the account service is missing.
class PickerOutcome : public ForwardingPresenter {
 public:
  void RunDialog(Dialog& dialog) override {
    ForwardingPresenter::RunDialog(dialog);
    if (dialog.GetTemplateId() != kAccountPickerDialog) return;
    outcome_ = dialog.IsEnded() && dialog.GetEndCode() == IDOK ? DialogOutcome::kAccepted
                                                                : DialogOutcome::kCancelled;
  }
  DialogOutcome outcome() const { return outcome_; }

 private:
  DialogOutcome outcome_ = DialogOutcome::kNotShown;
};

std::string Field(IZARACUserObj* user, HRESULT (IZARACUserObj::*get)(BSTR*)) {
  Bstr text;
  (user->*get)(text.Out());
  return EscapeField(text.View());
}

bool ReadUsers(FrameworkView& view, std::vector<ComPtr<IZARACUserObj>>* users) {
  return ReadListRecords<IZARACUserObj>(view.manager, kName, "user list",
                                        &IZARGatrix::GetUserList, users);
}

int ImportAccounts(FrameworkView& view) {
  const LONG users = FindUsersNode(view, kName);
  if (users == 0) return kExitFailed;
  // The node offers the command only beside a Windows provider; otherwise it gives no state.
  bool enabled = false;
  bool checked = false;
  if (view.navigator.QueryCommand(users, kCommandImportUsers, &enabled, &checked) != S_OK) {
    // Without a state from the node only the provider counts.
    OfferNeeds needs;
    needs.windows_accounts = true;
    needs.check_out = CheckOutNeed::kNone;
    needs.right.name = nullptr;
    ReportNotOffered(kName, "", needs);
    return kExitFailed;
  }
  std::vector<ComPtr<IZARACUserObj>> before;
  if (!ReadUsers(view, &before)) return kExitFailed;
  std::set<std::u16string> known;
  for (const ComPtr<IZARACUserObj>& user : before) {
    Bstr name;
    if (user) user->get_Name(name.Out());
    known.insert(std::u16string(name.View()));
  }

  PickerOutcome picker;
  HRESULT hr = S_OK;
  {
    PresenterScope scope(picker);
    if (!ClickEnabled(view, kName, users, kCommandImportUsers, std::optional<std::u16string>(),
                      "the Users node", &hr)) {
      return kExitFailed;
    }
  }
  if (picker.outcome() == DialogOutcome::kNotShown) {
    std::fprintf(stderr, "gatrix-host: %s: the Windows account service is not available\n",
                 kName);
    return kExitFailed;
  }
  if (picker.outcome() != DialogOutcome::kAccepted) {
    std::fprintf(stderr, "gatrix-host: %s: the account picker was cancelled\n", kName);
    return kExitFailed;
  }

  std::vector<ComPtr<IZARACUserObj>> after;
  if (!ReadUsers(view, &after)) return kExitFailed;
  for (const ComPtr<IZARACUserObj>& user : after) {
    if (!user) continue;
    Bstr name;
    user->get_Name(name.Out());
    if (known.count(std::u16string(name.View())) != 0) continue;
    std::printf("%s\t%s\t%s\n", EscapeField(name.View()).c_str(),
                Field(user.Get(), &IZARACUserObj::get_SecureAuthority).c_str(),
                Field(user.Get(), &IZARACUserObj::get_SecureLoginName).c_str());
  }
  return kExitDone;
}

}  // namespace

int RunImportAccountsCommand(const HostOptions& options, const CommandArgs&) {
  return RunInFramework(options, {kName, true, true},
                        [](FrameworkView& view) { return ImportAccounts(view); });
}
