/*
 * Implements the comment helpers. CommentRequired calls the rule's member-function pointer on the
 * manager's private interface, and AskForComment reads one line from standard input with its
 * prompt on stderr. HasCommentText treats white-space-only text as no comment, and AuditComment
 * posts the comment under the rule's audit title to the store opened as the logged-in user.
 */
#include "apps/gatrix-host/check_out_comment.h"

#include <unistd.h>

#include <cstdio>

#include "apps/gatrix-host/host_audit_entry.h"
#include "apps/gatrix-host/host_settings.h"
#include "apps/gatrix-host/manager_session.h"
#include "apps/gatrix-host/result_text.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/input_lines.h"

bool CommentRequired(IUnknown* manager, const char* command, const CommentRule& rule,
                     bool* required) {
  ComPtr<IZARGatrix_Priv> priv;
  VARIANT_BOOL value = VARIANT_FALSE;
  HRESULT hr = ComQuery(manager, &priv);
  // The rule's member pointer is called only when the query succeeded, so hr holds the result of
  // whichever step failed first.
  if (SUCCEEDED(hr)) hr = (priv.Get()->*rule.required)(&value);
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the settings do not tell whether a %s is required: %s\n",
                 command, rule.what, ResultText(hr).c_str());
    return false;
  }
  *required = value != VARIANT_FALSE;
  return true;
}

bool CanAskForComment() { return isatty(STDIN_FILENO) == 1; }

std::optional<std::string> AskForComment(const CommentRule& rule) {
  // The prompt goes where boxes and password prompts go, so standard output keeps only records.
  std::fprintf(stderr, "The settings require a %s: ", rule.what);
  std::fflush(stderr);
  std::optional<std::string> line = ReadInputLine(STDIN_FILENO);
  // A line of only white space is treated like the end of input: no comment.
  if (!line || !HasCommentText(*line)) return std::nullopt;
  return line;
}

bool HasCommentText(std::string_view text) {
  // For example, " \t" finds nothing and answers false, while " a" answers true.
  return text.find_first_not_of(" \t\r\n\v\f") != std::string_view::npos;
}

bool AuditComment(const HostOptions& options, const char* command, const CommentRule& rule,
                  const std::string& comment) {
  // With host auditing off, nothing is posted and the comment counts as kept.
  if (!HostAuditEnabled()) return true;
  ComPtr<GdxLocal> local;
  if (!OpenStoreAsLoggedIn(options, StoreUse::kWrite, &local)) return false;
  const HRESULT hr = local->audit_log().Post(HostAuditEntry(rule.audit_title, comment));
  // The store is shut down before the result is checked, so it is closed on failure too.
  local->Shutdown();
  if (FAILED(hr)) {
    std::fprintf(stderr, "gatrix-host: %s: the %s was not written into the audit log: %s\n",
                 command, rule.what, ResultText(hr).c_str());
    return false;
  }
  return true;
}
