// The new-password dialog: the checks of OK in their order, each leaving the dialog open with
// its warning, and what the caller reads after OK.
#include "manager/new_password_dialog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "module/extension_module.h"
#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/user_list_double.h"
#include "tests/module/extension_language.h"

namespace manager_test {
namespace {

// A user list that refuses the names in `taken` and notes every name it was asked about.
class NameChecker : public UserListDouble {
 public:
  std::set<std::string> taken;
  std::vector<std::string> asked;
  HRESULT CanUseName(BSTR name) override {
    asked.push_back(Utf8FromBstr(name));
    return taken.count(asked.back()) != 0 ? S_FALSE : S_OK;
  }
};

class NewPasswordDlgTest : public ExtensionLanguageTest {
 protected:
  void SetUp() override {
    ExtensionLanguageTest::SetUp();
    checker_.Attach(new NameChecker());
    checker_->InternalAddRef();
  }

  // The template comes from the extension's language library, as under every caller's scope.
  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  PresenterScope scope_{presenter_};
  ComPtr<NameChecker> checker_;
};

TEST_F(NewPasswordDlgTest, OkChecksNameCharactersEqualityAndLengthInThatOrder) {
  checker_->taken = {"taken"};
  presenter_.OnDialog(NewPasswordDlg::kTemplateId)
      .Type(1013, "")
      .OK()
      .Type(1013, "taken")
      .OK()
      .Type(1013, "newbie")
      .Type(1042, "abc-def")
      .Type(1038, "abc-def")
      .OK()
      .Type(1042, "abcdef1")
      .Type(1038, "abcdef2")
      .OK()
      .Type(1042, "abc")
      .Type(1038, "abc")
      .OK()
      .Type(1042, "abcdef")
      .Type(1038, "abcdef")
      .OK();
  NewPasswordDlg dialog("User1", true, 6, "Please enter a password.", checker_.Get(), nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "newbie");
  EXPECT_EQ(dialog.password(), "abcdef");
  std::vector<std::string> texts;
  for (const ShownBox& box : presenter_.boxes()) {
    EXPECT_EQ(box.caption, "New Password");
    texts.push_back(box.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "A user name must have from 1 to 20 characters.",
                       "A new password may contain only the letters A to Z, the digits 0 to 9 "
                       "and the underscore.",
                       "The password and its confirmation differ.",
                       "The password must have at least 6 characters.",
                   }));
  // The name was asked about at every OK once it was given.
  EXPECT_EQ(checker_->asked, (std::vector<std::string>{"taken", "newbie", "newbie", "newbie",
                                                       "newbie"}));
  EXPECT_TRUE(presenter_.Problems().empty());
}

TEST_F(NewPasswordDlgTest, WithoutTheNameFlagTheNameIsOnlyShownAndNoMinimumTakesEmpty) {
  presenter_.OnDialog(NewPasswordDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1012), "Your password has expired.");
        EXPECT_EQ(d.GetDlgItemText(1013), "alice");
        EXPECT_FALSE(d.IsWindowEnabled(1013));
      })
      .OK();
  NewPasswordDlg dialog("alice", false, 0, "Your password has expired.", nullptr, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "alice");
  EXPECT_EQ(dialog.password(), "");
  EXPECT_TRUE(presenter_.boxes().empty());
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
