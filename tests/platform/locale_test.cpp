/*
 * Tests how the user's locale is taken from LC_ALL, LC_MESSAGES and LANG, and how LCIDs map to
 * three-letter abbreviations. It also covers primary-language derivation, the known-locale table
 * and GetLocaleInfoA's buffer rules. The UserLocale fixture records the three variables before
 * each test. Its teardown clears any test override first and then puts each variable back, set or
 * unset.
 */
#include "platform/system/locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

namespace {

// A failed lookup gives an empty string, so tests can compare failures against "".
std::string Abbreviation(LCID lcid) {
  char buffer[16] = {};
  return GetLocaleInfoA(lcid, LOCALE_SABBREVLANGNAME, buffer, sizeof buffer) > 0 ? buffer : "";
}

// Saves and restores the three variables the user's locale comes from.
class UserLocale : public testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value != nullptr) saved_[i] = value;
    }
  }
  void TearDown() override {
    ResetUserLocaleForTesting();
    // saved_ stays nullopt for a variable that was unset at the start, so Put unsets it rather
    // than leaving the test's value behind.
    for (size_t i = 0; i < 3; ++i) Put(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
  }
  static void Put(const char* name, const char* value) {
    if (value == nullptr) {
      unsetenv(name);
    } else {
      setenv(name, value, 1);
    }
  }
  void SetEnvironment(const char* lc_all, const char* lc_messages, const char* lang) {
    Put("LC_ALL", lc_all);
    Put("LC_MESSAGES", lc_messages);
    Put("LANG", lang);
  }

  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST_F(UserLocale, LocaleNamesGiveIdentifierAndAbbreviation) {
  struct Case {
    const char* lang;
    LCID lcid;
    const char* abbreviation;
  } cases[] = {
      {"en_US.UTF-8", 0x0409, "ENU"},  {"en_GB", 0x0809, "ENG"},
      {"de_DE@euro", 0x0407, "DEU"},   {"de-AT", 0x0C07, "DEA"},
      {"DE_de", 0x0407, "DEU"},        {"fr_FR.ISO-8859-1", 0x040C, "FRA"},
      {"fr_CA", 0x0C0C, "FRC"},        {"it_IT", 0x0410, "ITA"},
      {"es_ES", 0x0C0A, "ESN"},        {"es_MX", 0x080A, "ESM"},
      {"ja_JP.eucJP", 0x0411, "JPN"},  {"zh_CN.GB18030", 0x0804, "CHS"},
      {"zh_TW.Big5", 0x0404, "CHT"},   {"ko_KR.UTF-8", 0x0412, "KOR"},
      {"pt_BR", 0x0416, "PTB"},        {"pt_PT", 0x0816, "PTG"},
      {"nl_NL", 0x0413, "NLD"},        {"sv_SE", 0x041D, "SVE"},
      {"ru_RU.KOI8-R", 0x0419, "RUS"}, {"pl_PL", 0x0415, "PLK"},
      // A known language in an unknown country takes the language's main locale.
      {"de", 0x0407, "DEU"},           {"de_LU", 0x0407, "DEU"},
      {"C", 0x0409, "ENU"},            {"POSIX", 0x0409, "ENU"},
      {"C.UTF-8", 0x0409, "ENU"},      {"xx_YY", 0x0409, "ENU"},
      {".UTF-8", 0x0409, "ENU"},
  };
  // The lookups must not change the C library's own locale, so it is compared before and after the
  // loop.
  const std::string c_locale = std::setlocale(LC_ALL, nullptr);
  for (const Case& c : cases) {
    // Letter case, encoding suffixes, "@euro" and a dash separator are all accepted. A known
    // language with an unknown country falls back to the language's main locale. "C", "POSIX" and
    // unknown names give 0x0409.
    SetEnvironment(nullptr, nullptr, c.lang);
    EXPECT_EQ(GetUserDefaultLCID(), c.lcid) << c.lang;
    EXPECT_EQ(GetSystemDefaultLCID(), c.lcid) << c.lang;
    EXPECT_EQ(Abbreviation(LOCALE_USER_DEFAULT), c.abbreviation) << c.lang;
    EXPECT_EQ(Abbreviation(c.lcid), c.abbreviation) << c.lang;
  }
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), c_locale);
}

TEST_F(UserLocale, FirstNonEmptyVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    LCID expected;
  } cases[] = {
      {"de_DE", "fr_FR", "it_IT", 0x0407},
      {"", "fr_FR", "it_IT", 0x040C},
      {nullptr, "fr_FR", "it_IT", 0x040C},
      {nullptr, "", "it_IT", 0x0410},
      {"", "", "ja_JP", 0x0411},
      {nullptr, nullptr, nullptr, 0x0409},
      {"", "", "", 0x0409},
      // A set variable decides even when it names no language this table knows.
      {"C", "fr_FR", "it_IT", 0x0409},
      {nullptr, "xx_YY", "it_IT", 0x0409},
  };
  // The variables are consulted in the order LC_ALL, LC_MESSAGES, LANG. An empty value counts as
  // unset, but the first non-empty one decides even when it is unknown, which gives 0x0409 rather
  // than falling through to LANG.
  for (const Case& c : cases) {
    SetEnvironment(c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(GetUserDefaultLCID(), c.expected)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
        << (c.lang ? c.lang : "-");
  }
}

TEST_F(UserLocale, TestOverrideWinsUntilReset) {
  SetEnvironment(nullptr, nullptr, "fr_FR");
  // The override also answers system-default and LOCALE_NEUTRAL queries. After the reset, the
  // environment's fr_FR gives 0x040C again.
  SetUserLocaleForTesting(0x0411);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
  EXPECT_EQ(GetSystemDefaultLCID(), 0x0411u);
  EXPECT_EQ(Abbreviation(LOCALE_USER_DEFAULT), "JPN");
  EXPECT_EQ(Abbreviation(LOCALE_SYSTEM_DEFAULT), "JPN");
  EXPECT_EQ(Abbreviation(LOCALE_NEUTRAL), "JPN");
  ResetUserLocaleForTesting();
  EXPECT_EQ(GetUserDefaultLCID(), 0x040Cu);
}

TEST(Locale, PrimaryLanguage) {
  struct Case {
    LCID lcid;
    LCID primary;
    const char* abbreviation;
  } cases[] = {
      {0x0809, 0x0409, "ENU"}, {0x0409, 0x0409, "ENU"}, {0x0C07, 0x0407, "DEU"},
      {0x0C0A, 0x040A, "ESP"}, {0x0804, 0x0404, "CHT"}, {0x0816, 0x0416, "PTB"},
      {0x0814, 0x0414, "NOR"}, {0x100C, 0x040C, "FRA"},
      {0x00010409, 0x0409, "ENU"},  // sort-order bits are dropped
  };
  // The primary LCID keeps the language's low 10 bits, sets the sublanguage to default and drops
  // the sort bits. For example, 0x0C07 has language 0x07 and sublanguage 3, which gives 0x0407.
  // 0x0804 gives 0x0404, whose abbreviation is CHT. The macro check shows the function equals this
  // composition.
  for (const Case& c : cases) {
    EXPECT_EQ(PrimaryLanguageLcid(c.lcid), c.primary) << std::hex << c.lcid;
    EXPECT_EQ(MAKELCID(MAKELANGID(PRIMARYLANGID(LANGIDFROMLCID(c.lcid)), SUBLANG_DEFAULT),
                       SORT_DEFAULT),
              c.primary);
    EXPECT_EQ(Abbreviation(PrimaryLanguageLcid(c.lcid)), c.abbreviation) << std::hex << c.lcid;
  }
}

// The language library falls back to the primary language, so every row needs one with an
// abbreviation; names and abbreviations must each pick one row.
TEST(Locale, TableIsConsistent) {
  // Each row's POSIX name must map back to its own LCID, and each abbreviation must be three
  // letters and unique, which the set insert checks. At least 30 distinct rows must exist.
  std::set<std::string> abbreviations;
  for (const KnownLocale& row : KnownLocales()) {
    EXPECT_EQ(LcidFromPosixLocale(row.posix_name), row.lcid) << row.posix_name;
    EXPECT_EQ(Abbreviation(row.lcid), row.abbreviation) << row.posix_name;
    EXPECT_NE(Abbreviation(PrimaryLanguageLcid(row.lcid)), "") << row.posix_name;
    EXPECT_EQ(std::string(row.abbreviation).size(), 3u) << row.posix_name;
    EXPECT_TRUE(abbreviations.insert(row.abbreviation).second) << row.abbreviation;
  }
  EXPECT_GE(abbreviations.size(), 30u);
}

TEST(Locale, GetLocaleInfoBufferRules) {
  char buffer[8];
  std::fill(std::begin(buffer), std::end(buffer), 'X');
  // A count of 0 returns the 4 characters needed, 3 letters plus the terminator, and writes
  // nothing. A count of 3 returns 0, and a count of 4 writes exactly four characters, leaving
  // buffer[4] untouched. LOCALE_NOUSEROVERRIDE is accepted. An unkept type, an LCID the table
  // lacks, a null buffer or a negative count all give 0.
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME, buffer, 0), 4);
  EXPECT_EQ(buffer[0], 'X');
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME, buffer, 3), 0);
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME, buffer, 4), 4);
  EXPECT_STREQ(buffer, "DEU");
  EXPECT_EQ(buffer[4], 'X');
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME | LOCALE_NOUSEROVERRIDE, buffer, 8), 4);
  EXPECT_EQ(GetLocaleInfoA(0x0407, 0x1001, buffer, 8), 0);  // a type not kept here
  EXPECT_EQ(GetLocaleInfoA(0x0499, LOCALE_SABBREVLANGNAME, buffer, 8), 0);
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME, nullptr, 8), 0);
  EXPECT_EQ(GetLocaleInfoA(0x0407, LOCALE_SABBREVLANGNAME, buffer, -1), 0);
  EXPECT_EQ(Abbreviation(LOCALE_INVARIANT), "IVL");
}

}  // namespace
