// `esig-external T P GROUP1 [GROUP2] --signer1 NAME --comment1 LONG [--short1 S]
// [--signer2 NAME --comment2 LONG [--short2 S]] [--exclude USER]`: an approval whose signers
// the host collected itself. The host answers for them, so each one's password is checked here
// before the manager is handed the filled signature record; the manager then judges the signers
// against the groups.
#include <cstdio>
#include <string>

#include "apps/gatrix-host/approval_call.h"
#include "apps/gatrix-host/command.h"
#include "apps/gatrix-host/record_text.h"
#include "apps/gatrix-host/result_text.h"
#include "apps/gatrix-host/signature_output.h"
#include "apps/gatrix-host/signature_session.h"
#include "host/esignature_audit_record.h"
#include "platform/automation/utf.h"
#include "platform/ui/password_source.h"

namespace {

constexpr char kName[] = "esig-external";
// The check reads the provider from the data set's settings.
constexpr LONG kProviderFromSettings = 0;

using Putter = HRESULT (IZARESignatureAuditProperties::*)(BSTR);

// The options that give one signer, and where the signature record holds them.
struct SignerOptions {
  int number;
  const char* name;
  const char* long_comment;
  const char* short_comment;
  Putter put_name;
  Putter put_long;
  Putter put_short;
};

constexpr SignerOptions kSigners[] = {
    {1, "--signer1", "--comment1", "--short1", &IZARESignatureAuditProperties::put_signee1Name,
     &IZARESignatureAuditProperties::put_signee1LongComment,
     &IZARESignatureAuditProperties::put_signee1ShortComment},
    {2, "--signer2", "--comment2", "--short2", &IZARESignatureAuditProperties::put_signee2Name,
     &IZARESignatureAuditProperties::put_signee2LongComment,
     &IZARESignatureAuditProperties::put_signee2ShortComment},
};

// Empty when the signers' options fit together, else what is wrong with them.
std::string SignerUsageProblem(const CommandArgs& args) {
  if (!args.Has("--signer1") || !args.Has("--comment1")) {
    return "--signer1 NAME and --comment1 LONG are required";
  }
  const SignerOptions& second = kSigners[1];
  if ((args.Has(second.long_comment) || args.Has(second.short_comment)) &&
      !args.Has(second.name)) {
    return "--comment2 and --short2 need --signer2";
  }
  if (args.Has(second.name) && !args.Has(second.long_comment)) {
    return "--signer2 NAME needs --comment2 LONG";
  }
  return {};
}

// Reads the signer's password and checks it with the manager's own check, by the Windows
// account when the signer has one in force; answers the exit code.
int CheckSignerPassword(const HostOptions& options, IZARGatrix5* manager, int number,
                        const std::string& name) {
  SecretText password;
  const std::string prompt = "Password for " + EscapeField(name) + ": ";
  if (!options.passwords->Read(prompt.c_str(), &password)) {
    // Nobody to ask: main says how to give the password.
    if (!options.passwords->missed()) {
      std::fprintf(stderr, "gatrix-host: %s: signer %d needs a password on standard input\n",
                   kName, number);
    }
    return kExitUsage;
  }
  const Bstr given = BstrFromUtf8(name);
  Bstr login;
  Bstr authority;
  if (manager->GetUserSecurityInfo(given.Get(), login.Out(), authority.Out()) != S_OK) {
    login = given;
    authority.Reset();
  }
  const HRESULT hr = manager->VerifyUserPassword(
      login.Get(), BstrFromUtf8(password.text).Get(), authority.Get(), kProviderFromSettings);
  password.Wipe();
  if (hr == S_OK) return kExitDone;
  std::fprintf(stderr, "gatrix-host: signer %d: %s\n", number, SignatureOutcomeText(hr).c_str());
  return kExitFailed;
}

}  // namespace

int RunESigExternalCommand(const HostOptions& options, const CommandArgs& args) {
  if (const std::string problem = SignerUsageProblem(args); !problem.empty()) {
    return SignatureUsageError(kName, problem);
  }
  return RunWithSignatures(options, kName, [&](IZARGatrix5* manager) {
    ComPtr<ESignatureAuditRecord> signers;
    if (HRESULT hr = ESignatureAuditRecord::CreateObject(&signers); FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: cannot create the signature record: %s\n",
                   ResultText(hr).c_str());
      return kExitFailed;
    }
    for (const SignerOptions& signer : kSigners) {
      const std::string* name = args.Option(signer.name);
      if (name == nullptr) continue;
      if (int checked = CheckSignerPassword(options, manager, signer.number, *name);
          checked != kExitDone) {
        return checked;
      }
      (signers.Get()->*signer.put_name)(BstrFromUtf8(*name).Get());
      (signers.Get()->*signer.put_long)(OptionBstr(args, signer.long_comment).Get());
      (signers.Get()->*signer.put_short)(OptionBstr(args, signer.short_comment).Get());
    }
    const Bstr product_type = BstrFromUtf8(args.at(0));
    const Bstr project = BstrFromUtf8(args.at(1));
    if (HRESULT hr = manager->SetESigExternalAuditInfo(product_type.Get(), project.Get(),
                                                       signers.Get());
        FAILED(hr)) {
      std::fprintf(stderr, "gatrix-host: %s: %s\n", kName, ResultText(hr).c_str());
      return kExitFailed;
    }
    const ApprovalName approval = {product_type.Get(), project.Get()};
    return CallApproval(manager, &approval, args, 2, nullptr);
  });
}
