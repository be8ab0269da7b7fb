// The password rules: where each rule's boundary lies, which characters the set holds, and what
// a rule that fails shows.
#include "manager/password_policy.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/automation/utf.h"
#include "platform/ui/scripted_presenter.h"
#include "tests/module/extension_language.h"

namespace {

class PasswordPolicyTest : public ExtensionLanguageTest {};

TEST_F(PasswordPolicyTest, RulesAndTheirBoundaries) {
  // Each candidate is UTF-8 and carries the expected result of the length rule, the character rule
  // and a minimum of 6.
  const struct {
    std::string candidate;
    bool too_long;
    bool invalid;
    bool too_short_of_6;
  } cases[] = {
      {std::string(127, 'a'), false, false, false},
      {std::string(128, 'a'), true, false, false},
      {"", false, false, true},
      {"abc12", false, false, true},
      {"abc123", false, false, false},
      {"with blank", false, true, false},
      {"co:lon", false, true, false},
      {"\"\\|;`~{}[]<>?,./'", false, false, false},
      {"tab\there", false, true, false},
      {"caf\xC3\xA9!!", false, true, false},  // a letter outside ASCII: two bytes, both refused
      {"del\x7F", false, true, true},
  };
  // The rows fix the length limit between 127 and 128 bytes, and accept ASCII punctuation. Blanks,
  // colons, tabs, DEL and bytes outside ASCII are refused. "del\x7F" has 4 characters, so it fails
  // two rules.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.candidate);
    const PasswordPolicy policy(Utf8ToUtf16(c.candidate));
    EXPECT_EQ(policy.ExceedsMaxLength(false, nullptr), c.too_long);
    EXPECT_EQ(policy.HasInvalidCharacters(false, nullptr), c.invalid);
    // A minimum of 0 never rejects, not even the empty candidate.
    EXPECT_EQ(policy.IsTooShort(6, false, nullptr), c.too_short_of_6);
    EXPECT_FALSE(policy.IsTooShort(0, false, nullptr));
  }
}

TEST_F(PasswordPolicyTest, UnitsThatAreNoTextFailTheCharacterRule) {
  auto invalid = [](std::u16string_view units) {
    return PasswordPolicy(units).HasInvalidCharacters(false, nullptr);
  };
  EXPECT_FALSE(invalid(u"S3cret!"));
  // The literal is split so the hex escape stops at D800; otherwise "cd" would be read as more hex
  // digits. The explicit length keeps all five units.
  EXPECT_TRUE(invalid(std::u16string_view(u"ab\xD800" u"cd", 5)));  // a lone surrogate
  // The length 5 is needed, or the view would end at the zero unit and see only "ab".
  EXPECT_TRUE(invalid(std::u16string_view(u"ab\0cd", 5)));
  // Lengths are UTF-8 bytes: 64 letters outside ASCII are 128 bytes.
  EXPECT_TRUE(PasswordPolicy(std::u16string(64, u'\u00E9')).ExceedsMaxLength(false, nullptr));
}

TEST_F(PasswordPolicyTest, AFailingRuleWarnsOnlyWhenAsked) {
  ScriptedPresenter presenter;
  PresenterScope scope(presenter);
  const PasswordPolicy policy(u"a b");
  EXPECT_TRUE(policy.HasInvalidCharacters(false, nullptr));
  EXPECT_TRUE(presenter.boxes().empty());
  // A rule that passes shows nothing even when asked to show.
  EXPECT_FALSE(policy.ExceedsMaxLength(true, nullptr));
  EXPECT_TRUE(presenter.boxes().empty());
  EXPECT_TRUE(policy.HasInvalidCharacters(true, nullptr));
  EXPECT_TRUE(policy.IsTooShort(8, true, nullptr));
  // Only the two failing calls made with show set to true produced boxes. The second box's text
  // carries the minimum passed in, 8.
  ASSERT_EQ(presenter.boxes().size(), 2u);
  EXPECT_EQ(presenter.boxes()[0].caption, "Password");
  EXPECT_EQ(presenter.boxes()[0].icon, "warning");
  EXPECT_EQ(presenter.boxes()[1].text, "The password must have at least 8 characters.");
}

}  // namespace
