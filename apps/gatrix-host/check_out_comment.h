// The comment that the settings may require of a check-out or a check-in, as a host honours
// them: whether it is required is asked of the manager (which reads the data set the command
// sees), a missing one is asked on the terminal, and the comment is kept in an audit record of
// the host's own beside the manager's record of the check-out or check-in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "apps/gatrix-host/command.h"
#include "idl/zar_gatrix_priv.h"

struct CommentRule {
  const char* what;         // "check-in comment", for messages and the prompt
  const char* audit_title;  // the title of the host's audit record
  HRESULT (IZARGatrix_Priv::*required)(VARIANT_BOOL* required);
};

inline constexpr CommentRule kCheckOutComment{"check-out comment", "Check-out comment",
                                              &IZARGatrix_Priv::GetCheckoutCommentRequired};
inline constexpr CommentRule kCheckInComment{"check-in comment", "Check-in comment",
                                             &IZARGatrix_Priv::GetCheckinCommentRequired};

// Whether the started manager's settings require the comment; false after a message when the
// manager cannot tell.
bool CommentRequired(IUnknown* manager, const char* command, const CommentRule& rule,
                     bool* required);

// Whether a comment can be asked on the terminal: standard input is one.
bool CanAskForComment();

// Asks for the comment on the terminal of standard input; nothing when the person gave none
// (an empty line, or the input ended).
std::optional<std::string> AskForComment(const CommentRule& rule);

// Whether `text` holds something besides white space.
bool HasCommentText(std::string_view text);

// Posts the host's audit record of the comment (when the host audits); false after a message.
bool AuditComment(const HostOptions& options, const char* command, const CommentRule& rule,
                  const std::string& comment);
