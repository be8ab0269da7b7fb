// The authentication prompt in its two modes: the defaults of each, the member list with one or
// several Windows authorities, what a second showing keeps and reselects, and names that hold
// format characters.
#include "manager/auth_prompt_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "module/extension_module.h"
#include "platform/resources/resource_types.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/manager/dialog_entries.h"
#include "tests/manager/user_doubles.h"
#include "tests/module/extension_language.h"

namespace manager_test {
namespace {

// Three parallel lists are kept. records_ owns the user doubles, names_ holds the strings handed
// to the dialog, and users_ holds raw pointers borrowed from records_. Index i of names_ pairs
// with index i of users_.
class AuthPromptDlgTest : public ExtensionLanguageTest {
 protected:
  // Members listed under their Windows login names, as the group prompt's caller lists them.
  void AddMember(std::u16string name, std::u16string login, std::u16string authority) {
    // login is copied, not moved, because the next line reads it again.
    records_.push_back(UserRecordDouble::Make(std::move(name), login, std::move(authority)));
    names_.push_back(Utf8FromBstr(Bstr(login).Get()));
    users_.push_back(static_cast<IZARACUserObj*>(records_.back().Get()));
  }

  ModuleStateScope module_scope_{ExtensionModuleState()};
  ScriptedPresenter presenter_;
  // Members initialise in declaration order, so presenter_ exists before scope_ binds to it.
  PresenterScope scope_{presenter_};
  std::vector<ComPtr<UserRecordDouble>> records_;
  std::vector<std::string> names_;
  std::vector<IZARACUserObj*> users_;
};

// The first dialog is given "bob", and typing into fields 1110 and 1112 is refused and logged as
// events. The second is built with an empty name, which leaves the name field open to typing and
// switches the prompt text.
TEST_F(AuthPromptDlgTest, SingleUserModeShowsAGivenNameReadOnlyAndLetsAnEmptyOneBeTyped) {
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Authentication");
        EXPECT_EQ(d.GetDlgItemText(1109), "Enter the password of this user.");
        EXPECT_EQ(d.GetDlgItemText(1110), "bob");
        EXPECT_EQ(d.GetDlgItemText(1112), "CORP");
        EXPECT_FALSE(d.IsWindowVisible(1113));
        EXPECT_FALSE(d.IsWindowEnabled(1113));
      })
      .Type(1110, "mallory")
      .Type(1112, "EVIL")
      .Type(1111, std::string(200, 'x'))
      .OK();
  AuthPromptDlg named(AuthPromptDlg::Mode::kSingleUser, true, "bob", nullptr);
  named.SetAuthority("CORP");
  EXPECT_EQ(named.DoModal(), IDOK);
  EXPECT_EQ(named.user_name(), "bob");
  EXPECT_EQ(named.authority(), "CORP");
  // Of the 200 typed 'x' characters, 127 come back, so the password is capped at 127 characters.
  EXPECT_EQ(named.password(), std::string(127, 'x'));
  // Single-user mode picks no group member, so no user object is returned.
  EXPECT_EQ(named.selected_user(), nullptr);
  const std::vector<std::string>& events = presenter_.dialogs()[0].events;
  // The presenter logs refused typing in the order it happened, so the two read-only fields come
  // first.
  EXPECT_EQ(events[0], "type 1110 \"mallory\": read-only");
  EXPECT_EQ(events[1], "type 1112 \"EVIL\": read-only");

  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Sign");
        EXPECT_EQ(d.GetDlgItemText(1109), "Enter your user name and password.");
      })
      .Type(1110, "carol%s")
      .Type(1111, "pw")
      .OK();
  AuthPromptDlg anyone(AuthPromptDlg::Mode::kSingleUser, false, "", nullptr);
  anyone.SetCaption("Sign");
  EXPECT_EQ(anyone.DoModal(), IDOK);
  // A "%s" inside a typed name is returned literally and not treated as a format.
  EXPECT_EQ(anyone.user_name(), "carol%s");
  EXPECT_EQ(anyone.password(), "pw");
  EXPECT_TRUE(presenter_.Problems().empty());
}

// Changes made after construction but before DoModal decide the caption, the prompt, which
// controls show, and whether the name is read-only. Each case only cancels, so only the opening
// state is checked.
TEST_F(AuthPromptDlgTest, TheModeAndNameSetAfterConstructionDecideHowTheDialogStarts) {
  using Mode = AuthPromptDlg::Mode;
  struct Case {
    const char* what;
    Mode built;
    std::string text;
    std::function<void(AuthPromptDlg&)> set;
    std::string caption, prompt;
    bool members_shown, name_shown, name_read_only;
  };
  // In the third case, the group text is empty, which leaves a double space in the prompt ("group
  // and").
  const Case cases[] = {
      {"group made single-user with a name", Mode::kGroup, "Ops",
       [](AuthPromptDlg& d) {
         d.SetMode(Mode::kSingleUser);
         d.SetUserName("bob");
       },
       "Authentication", "Enter the password of this user.", false, true, true},
      {"a given name taken back", Mode::kSingleUser, "bob",
       [](AuthPromptDlg& d) { d.SetUserName(""); }, "Authentication",
       "Enter your user name and password.", false, true, false},
      {"single-user made group", Mode::kSingleUser, "", [](AuthPromptDlg& d) { d.SetMode(Mode::kGroup); },
       "Group Authentication", "Choose a member of the group  and enter the password.", true,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    presenter_.OnDialog(AuthPromptDlg::kTemplateId)
        .Inspect([&c](Dialog& d) {
          EXPECT_EQ(d.GetWindowText(), c.caption);
          EXPECT_EQ(d.GetDlgItemText(AuthPromptDlg::kPrompt), c.prompt);
          EXPECT_EQ(d.IsWindowVisible(AuthPromptDlg::kMembers), c.members_shown);
          EXPECT_EQ(d.IsWindowVisible(AuthPromptDlg::kUserName), c.name_shown);
          EXPECT_EQ(d.GetControl(AuthPromptDlg::kUserName)->Has(kControlReadOnly),
                    c.name_read_only);
        })
        .Cancel();
    AuthPromptDlg dialog(c.built, false, c.text, nullptr);
    c.set(dialog);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
  EXPECT_TRUE(presenter_.Problems().empty());
}

// "CORP" and "corp" differ only in case and count as one authority. So the list shows bare login
// names, and the authority field is filled once from the first member. It stays "CORP" after
// switching to bob.
TEST_F(AuthPromptDlgTest, OneAuthorityListsLoginNamesAndFillsTheAuthorityOnce) {
  AddMember(u"Alice", u"alice", u"CORP");
  AddMember(u"Bob", u"bob", u"corp");
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetWindowText(), "Group Authentication");
        // "100%d Ops" appears literally in the prompt, so the group text is not used as a format
        // string.
        EXPECT_EQ(d.GetDlgItemText(1109),
                  "Choose a member of the group 100%d Ops and enter the password.");
        EXPECT_EQ(EntriesOf(d, 1113), (std::vector<std::string>{"alice", "bob"}));
        EXPECT_EQ(d.GetDlgItemText(1113), "alice");
        EXPECT_EQ(d.GetDlgItemText(1112), "CORP");
        EXPECT_FALSE(d.IsWindowVisible(1110));
      })
      .SelectText(1113, "bob")
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1112), "CORP"); })
      .OK();
  AuthPromptDlg dialog(AuthPromptDlg::Mode::kGroup, true, "100%d Ops", nullptr);
  dialog.SetLists(&names_, &users_);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "bob");
  EXPECT_EQ(dialog.authority(), "CORP");
  EXPECT_EQ(dialog.selected_user(), users_[1]);
  EXPECT_TRUE(presenter_.Problems().empty());
}

// With two authorities, each entry reads "AUTHORITY\login". Picking one fills the authority (1112)
// and the user name (1110) from that member.
TEST_F(AuthPromptDlgTest, SeveralAuthoritiesShowEachAndTheAuthorityFollowsTheChoice) {
  AddMember(u"Alice", u"alice", u"CORP");
  AddMember(u"Bob", u"bob", u"LAB");
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, 1113), (std::vector<std::string>{"CORP\\alice", "LAB\\bob"}));
        EXPECT_EQ(d.GetDlgItemText(1112), "CORP");
      })
      .SelectText(1113, "LAB\\bob")
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1112), "LAB");
        EXPECT_EQ(d.GetDlgItemText(1110), "bob");
      })
      .Type(1111, "pw")
      .OK();
  // Shown again, as after a wrong password: the choice and the typed password are kept.
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(d.GetDlgItemText(1113), "LAB\\bob");
        EXPECT_EQ(d.GetDlgItemText(1111), "pw");
      })
      .OK();
  AuthPromptDlg dialog(AuthPromptDlg::Mode::kGroup, true, "Ops", nullptr);
  dialog.SetLists(&names_, &users_);
  // The two DoModal calls consume the two scripted dialogs in order. The second checks that state
  // survives between showings.
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "bob");
  EXPECT_EQ(dialog.authority(), "LAB");
  EXPECT_EQ(dialog.selected_user(), users_[1]);
  EXPECT_TRUE(presenter_.Problems().empty());
}

// The members have empty login names, so names_ is replaced with their display names, and those
// become the listed strings.
TEST_F(AuthPromptDlgTest, ASecondShowingReselectsTheExactNameBeforeAPrefix) {
  // Own-list members, listed by their names; a member without a user is not offered.
  AddMember(u"bobby", u"", u"");
  AddMember(u"Bob", u"", u"");
  AddMember(u"pct%s", u"", u"");
  names_ = {"bobby", "Bob", "pct%s"};
  names_.push_back("ghost");
  // "ghost" has a null user and is left out of the list, as the first inspection confirms.
  users_.push_back(nullptr);
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) {
        EXPECT_EQ(EntriesOf(d, 1113), (std::vector<std::string>{"bobby", "Bob", "pct%s"}));
        // No member has an authority, so the field stays empty.
        EXPECT_EQ(d.GetDlgItemText(1112), "");
      })
      .SelectText(1113, "Bob")
      .OK();
  // Reselecting "Bob" must not land on "bobby", which starts with the same letters ignoring case.
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Inspect([](Dialog& d) { EXPECT_EQ(d.GetDlgItemText(1113), "Bob"); })
      .SelectText(1113, "pct%s")
      .OK();
  AuthPromptDlg dialog(AuthPromptDlg::Mode::kGroup, false, "Ops", nullptr);
  dialog.SetLists(&names_, &users_);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "Bob");
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.user_name(), "pct%s");
  // selected_user follows the last choice, and "pct%s" is at index 2.
  EXPECT_EQ(dialog.selected_user(), users_[2]);
  EXPECT_TRUE(presenter_.Problems().empty());
}

// While focus is on control 1, the password has an empty selection. Once focus returns to 1111,
// all six characters of "secret" are selected, from 0 to 6.
TEST_F(AuthPromptDlgTest, ThePasswordIsSelectedWhileItHasTheFocus) {
  presenter_.OnDialog(AuthPromptDlg::kTemplateId)
      .Type(1111, "secret")
      .Focus(1)
      .Inspect([](Dialog& d) {
        int start = -1;
        int end = -1;
        d.GetSel(1111, &start, &end);
        EXPECT_EQ(end - start, 0);
      })
      .Focus(1111)
      .Inspect([](Dialog& d) {
        int start = -1;
        int end = -1;
        d.GetSel(1111, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 6);
      })
      .Cancel();
  AuthPromptDlg dialog(AuthPromptDlg::Mode::kSingleUser, false, "bob", nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(presenter_.Problems().empty());
}

}  // namespace
}  // namespace manager_test
