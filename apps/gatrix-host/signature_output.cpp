/*
 * Maps signature results to the words the signing commands print, and prints the signers of a
 * signature record. SignatureOutcomeText folds the re-verification's unknown-user code into the
 * plain one, looks the code up in the signature table and falls back to VerifyOutcomeText.
 * PrintSignatureOutcome prints that word and turns only S_OK into the done exit code. PrintSigners
 * runs one shared routine for each of the two signer slots, picking that slot's getters through
 * member-function pointers.
 */
#include "apps/gatrix-host/signature_output.h"

#include <cstdio>

#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/verify_outcome.h"
#include "idl/zar_esignature_results.h"
#include "idl/zar_password_results.h"
#include "platform/automation/bstr.h"
#include "platform/automation/utf.h"

namespace {

// Pairs a signature result with its word; the table is searched in order and the first match wins.
struct OutcomeWord {
  HRESULT hr;
  const char* word;
};

constexpr OutcomeWord kSignatureWords[] = {
    {ZAR_E_NO_GROUP_MEMBERS, "no members"},
    {ZAR_E_NOBODY_LEFT, "nobody left"},
    {ZAR_E_SIGNATURE_CANCELLED, "cancelled"},
    {ZAR_E_CANNOT_SIGN, "cannot sign"},
    {ZAR_E_SIGNERS_NOT_SATISFIED, "not satisfied"},
};

using Getter = HRESULT (IZARESignatureAuditProperties::*)(BSTR*);

void PrintSigner(IZARESignatureAuditProperties* record, const char* label, Getter name,
                 Getter short_comment, Getter long_comment) {
  // Index 0 holds the name, 1 the short comment and 2 the long comment.
  Bstr values[3];
  (record->*name)(values[0].Out());
  // An empty name marks an unused slot, so its comments are not read and no line is printed.
  if (values[0].Length() == 0) return;
  (record->*short_comment)(values[1].Out());
  (record->*long_comment)(values[2].Out());
  const std::string texts[3] = {Utf8FromBstr(values[0].Get()), Utf8FromBstr(values[1].Get()),
                                Utf8FromBstr(values[2].Get())};
  std::fputs(RecordLine({label, texts[0], texts[1], texts[2]}).c_str(), stdout);
}

}  // namespace

std::string SignatureOutcomeText(HRESULT hr) {
  // The re-verification has a code of its own for an unknown user; the word is the same.
  if (hr == ZAR_E_VERIFY_UNKNOWN_USER) hr = ZAR_E_UNKNOWN_USER;
  // Codes absent from the table, S_OK among them, fall through to the password check's words.
  for (const OutcomeWord& entry : kSignatureWords) {
    if (entry.hr == hr) return entry.word;
  }
  return VerifyOutcomeText(hr);
}

int PrintSignatureOutcome(HRESULT hr) {
  std::printf("%s\n", SignatureOutcomeText(hr).c_str());
  // Every other code gives exit failed, S_FALSE and other success codes included.
  return hr == S_OK ? kExitDone : kExitFailed;
}

void PrintSigners(IZARESignatureAuditProperties* record) {
  // Slot 1 is printed before slot 2, so signer1's line, when there is one, always comes first.
  PrintSigner(record, "signer1", &IZARESignatureAuditProperties::get_signee1Name,
              &IZARESignatureAuditProperties::get_signee1ShortComment,
              &IZARESignatureAuditProperties::get_signee1LongComment);
  PrintSigner(record, "signer2", &IZARESignatureAuditProperties::get_signee2Name,
              &IZARESignatureAuditProperties::get_signee2ShortComment,
              &IZARESignatureAuditProperties::get_signee2LongComment);
}
