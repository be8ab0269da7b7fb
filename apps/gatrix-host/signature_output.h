// What the signing commands print: the outcome word first (the password check's words, and the
// signature operations' own), then the signers an approval wrote into its signature record.
#pragma once

#include <string>

#include "idl/zar_esignature_audit_properties.h"
#include "platform/com/hresult.h"

// VerifyOutcomeText's words, and "no members", "nobody left", "cancelled", "cannot sign" and
// "not satisfied" for the signature operations' results.
std::string SignatureOutcomeText(HRESULT hr);

// Prints the outcome word as a line of standard output; answers the exit code (0 only for ok).
int PrintSignatureOutcome(HRESULT hr);

// One "signerN<TAB>NAME<TAB>SHORT<TAB>LONG" line for each signer whose name is not empty.
void PrintSigners(IZARESignatureAuditProperties* record);
