// `checkout`, `checkin`, `undo-checkout` and `reload`: the root node's commands, picked from its
// menu as a person does once the menu enables them, then the check-out state the manager knows
// afterwards. Exit 0 only when the node reports the command done. A check-out or check-in whose
// comment the settings require asks for it first, with the home's lock let go while it waits.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "apps/gatrix-host/check_out_comment.h"
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/framework_session.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/navigator_walk.h"
#include "apps/gatrix-host/offer_reason.h"
#include "apps/gatrix-host/result_text.h"
#include "idl/zar_gatrix_priv.h"
#include "platform/automation/utf.h"
#include "platform/com/com_ptr.h"

namespace {

struct RootCommand {
  const char* name;
  LONG id;
  const CommentRule* comment = nullptr;  // the comment the settings may require
};

// The command on a started manager. With `ask` set, a comment that the settings require and
// that is missing is left to the caller to ask for: the job then stops before the click.
int RunRootCommandOn(FrameworkView& view, const HostOptions& options, const RootCommand& command,
                     const std::string& comment, bool* ask) {
  const char* name = command.name;
  const LONG root = FindSettingsNode(view, name);
  if (root == 0) return kExitFailed;
  // Asked only of a command the menu offers: a refusal needs no comment.
  if (command.comment != nullptr && !HasCommentText(comment) &&
      CommandEnabled(view.navigator, root, command.id)) {
    bool required = false;
    if (!CommentRequired(view.manager, name, *command.comment, &required)) return kExitFailed;
    if (required && ask != nullptr) {
      *ask = true;
      return kExitDone;
    }
    if (required) {
      std::fprintf(stderr,
                   "gatrix-host: %s: the settings require a %s: give it with --comment TEXT"
                   " (standard input is no terminal to ask it on)\n",
                   name, command.comment->what);
      return kExitUsage;
    }
  }
  bool enabled = false;
  const HRESULT hr = ClickCommand(view.navigator, view.tab, root, command.id, &enabled);
  if (!enabled) {
    ReportNotOffered(name, "", RootCommandNeeds(command.id));
  } else if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s failed: %s\n", name, ResultText(hr).c_str());
  } else if (hr != S_OK) {
    ReportNotDone(name, RootCommandNeeds(command.id));
  }
  ComPtr<IZARGatrix_Priv> priv;
  LONG state = kCheckOutNoState;
  if (SUCCEEDED(ComQuery(view.manager, &priv))) priv->IsCheckedOut(&state);
  std::printf("check-out state: %ld\n", static_cast<long>(state));
  if (!enabled || hr != S_OK) return kExitFailed;
  if (command.comment != nullptr && HasCommentText(comment) &&
      !AuditComment(options, name, *command.comment, comment)) {
    return kExitFailed;
  }
  return kExitDone;
}

int RunRootCommand(const HostOptions& options, const RootCommand& command) {
  return RunInFramework(options, {command.name, true, false}, [&](FrameworkView& view) {
    return RunRootCommandOn(view, options, command, "", nullptr);
  });
}

// The manager tells whether the comment is required only once it has started, after the login,
// and the home's lock is held from before then; nobody else should wait while a person types.
// So a first start that finds the comment missing ends before the click, the lock is let go
// while the comment is asked, and the command starts again under the lock taken anew.
int RunCommentedRootCommand(const HostOptions& options, const CommandArgs& args,
                            const RootCommand& command) {
  if (options.standalone) return RefuseStandalone(command.name);
  std::string comment;
  if (const std::string* given = args.Option("--comment")) comment = *given;
  if (!Utf8ToUtf16Strict(comment)) {
    std::fprintf(stderr, "gatrix-host: %s: --comment: the comment is not UTF-8 text\n",
                 command.name);
    return kExitUsage;
  }
  const FrameworkCommand framework{command.name, true, false};
  bool ask = false;
  const auto first = [&](FrameworkView& view) {
    return RunRootCommandOn(view, options, command, comment, CanAskForComment() ? &ask : nullptr);
  };
  return RunInFramework(options, framework, first, [&](const HostOptions& logged_in, int done) {
    if (!ask || done != kExitDone) return done;
    HomeLock* lock = logged_in.home_lock;
    if (lock != nullptr) lock->Release();
    const std::optional<std::string> typed = AskForComment(*command.comment);
    std::string error;
    if (lock != nullptr && !lock->Change(HomeLockKind::kExclusive, &error)) {
      std::fprintf(stderr, "gatrix-host: %s\n", error.c_str());
      return kExitFailed;
    }
    if (!typed) {
      std::fprintf(stderr, "gatrix-host: %s: the settings require a %s, and none was given\n",
                   command.name, command.comment->what);
      return kExitUsage;
    }
    if (!Utf8ToUtf16Strict(*typed)) {
      std::fprintf(stderr, "gatrix-host: %s: the comment is not UTF-8 text\n", command.name);
      return kExitUsage;
    }
    return RunInFrameworkLoggedIn(logged_in, framework, [&](FrameworkView& view) {
      return RunRootCommandOn(view, logged_in, command, *typed, nullptr);
    });
  });
}

}  // namespace

int RunCheckOutCommand(const HostOptions& options, const CommandArgs& args) {
  return RunCommentedRootCommand(options, args,
                                 {"checkout", kCommandCheckOut, &kCheckOutComment});
}

int RunCheckInCommand(const HostOptions& options, const CommandArgs& args) {
  return RunCommentedRootCommand(options, args, {"checkin", kCommandCheckIn, &kCheckInComment});
}

int RunUndoCheckOutCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, {"undo-checkout", kCommandUndoCheckOut});
}

int RunReloadCommand(const HostOptions& options, const CommandArgs&) {
  return RunRootCommand(options, {"reload", kCommandReload});
}
