// The remembered answer to the security-update warning: which registry values count as an
// answer, and what the warning remembers after OK and Cancel with its box ticked or not.
#include "manager/security_update_warning.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "manager/security_update_warning_dialog.h"
#include "module/extension_module.h"
#include "platform/registry/registry.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"

namespace manager_test {
namespace {

// The tree each test deletes in SetUp, in TearDown and before each case, so every check starts
// with no value.
constexpr char kWarningVendorKey[] = "SOFTWARE\\Corvel";

// Writes raw bytes of any registry type as the warning's value, creating its key when needed, so a
// case can store sizes and types that are not a four-byte DWORD.
void PutValue(DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key = nullptr;
  // An ASSERT in a void helper returns only from the helper; the test is still marked failed.
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, kSecurityUpdateWarningKey, 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueEx(key, kSecurityUpdateWarningValue, 0, type, bytes.data(),
                          static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// The answer remembered now: empty when none is.
std::optional<bool> RememberedAnswer() {
  // Starts true so the check below proves that a read finding no answer clears the flag rather
  // than leaving it.
  bool use_account = true;
  if (!ReadSuppressSecurityUpdateWarning(&use_account)) {
    EXPECT_FALSE(use_account) << "no answer leaves the flag clear";
    return std::nullopt;
  }
  return use_account;
}

// Shows the real dialog through a scripted presenter; the scopes are members so they are in force
// for the whole test body.
class SecurityUpdateWarningTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    RegDeleteTree(HKEY_LOCAL_MACHINE, kWarningVendorKey);
  }
  void TearDown() override { RegDeleteTree(HKEY_LOCAL_MACHINE, kWarningVendorKey); }

  // Declaration order matters: presenter_ is built before scope_, which takes it by reference, and
  // scope_ is destroyed first.
  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
};

// Only a REG_DWORD of four bytes counts: 0xFFFFFFFF means ask again and reads as no answer, 1
// means use the account, and 0 or any other number, such as 2, means refuse. Text and binary
// values, even a binary 1, read as no answer.
TEST_F(SecurityUpdateWarningTest, OnlyAFourByteDwordOtherThanAskIsAnAnswer) {
  struct Case {
    const char* name;
    std::optional<DWORD> type;  // none: the value is missing
    std::vector<BYTE> bytes;
    std::optional<bool> expected;
  } cases[] = {
      {"missing", std::nullopt, {}, std::nullopt},
      {"ask", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, std::nullopt},
      {"refuse", REG_DWORD, {0, 0, 0, 0}, false},
      {"use", REG_DWORD, {1, 0, 0, 0}, true},
      {"another number refuses", REG_DWORD, {2, 0, 0, 0}, false},
      {"a text", REG_SZ, {'1', 0}, std::nullopt},
      {"four bytes of binary", REG_BINARY, {1, 0, 0, 0}, std::nullopt},
      {"eight bytes of binary", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Clearing before each case keeps the previous case's value from leaking in; "missing" then
    // writes nothing.
    RegDeleteTree(HKEY_LOCAL_MACHINE, kWarningVendorKey);
    if (c.type) PutValue(*c.type, c.bytes);
    EXPECT_EQ(RememberedAnswer(), c.expected) << c.name;
  }
}

// Ticked, OK stores true and Cancel stores false, whatever was stored before, even nothing.
// Unticked, nothing is written, so the earlier answer stays: 0 then OK reads false, 1 then Cancel
// reads true, and none stays none.
TEST_F(SecurityUpdateWarningTest, ATickedBoxRemembersTheButtonAndAnUntickedOneNothing) {
  struct Case {
    std::optional<uint32_t> before;
    bool tick;
    bool ok;
    std::optional<bool> after;
  } cases[] = {
      {0, true, true, true},
      {1, true, false, false},
      {std::nullopt, true, false, false},
      {0, false, true, false},
      {1, false, false, true},
      {std::nullopt, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    RegDeleteTree(HKEY_LOCAL_MACHINE, kWarningVendorKey);
    if (c.before) WriteSuppressSecurityUpdateWarning(*c.before);
    // The script is queued for the next showing of this template, which DoModal below performs.
    DialogScript& script = presenter_.OnDialog(SecurityUpdateWarningDlg::kTemplateId);
    script.SetCheck(SecurityUpdateWarningDlg::kRemember, c.tick);
    if (c.ok) {
      script.OK();
    } else {
      script.Cancel();
    }
    SecurityUpdateWarningDlg dialog;
    EXPECT_EQ(dialog.DoModal(), c.ok ? IDOK : IDCANCEL);
    EXPECT_EQ(RememberedAnswer(), c.after)
        << "before " << (c.before ? static_cast<int>(*c.before) : -1) << ", ticked " << c.tick
        << ", OK " << c.ok;
  }
  // Checked once after all six showings, so a mismatch in any of them fails the test.
  EXPECT_TRUE(presenter_.Problems().empty());
}

// Two scripts are queued for two showings: the first ticks the box and cancels, storing a refusal;
// the second checks that the box starts unticked and presses OK, which, unticked, writes nothing,
// so the refusal stays.
TEST_F(SecurityUpdateWarningTest, TheBoxIsClearAtEveryShowing) {
  presenter_.OnDialog(SecurityUpdateWarningDlg::kTemplateId)
      .SetCheck(SecurityUpdateWarningDlg::kRemember, true)
      .Cancel();
  presenter_.OnDialog(SecurityUpdateWarningDlg::kTemplateId)
      .Inspect([](Dialog& dialog) {
        EXPECT_EQ(dialog.IsDlgButtonChecked(SecurityUpdateWarningDlg::kRemember), BST_UNCHECKED);
      })
      .OK();
  SecurityUpdateWarningDlg dialog;
  // The DoModal calls take the queued scripts in order, so the first returns IDCANCEL and the
  // second IDOK.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(RememberedAnswer(), false) << "the second showing, unticked, kept the refusal";
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
