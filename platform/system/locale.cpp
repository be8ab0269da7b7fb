#include "platform/system/locale.h"
#include "platform/text/ascii_case.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The first row of each language is its main locale: a locale name that gives only the language,
// or a country this table does not know, resolves to it.
constexpr KnownLocale kLocales[] = {
    {0x0409, "en_US", "ENU"}, {0x0809, "en_GB", "ENG"}, {0x0C09, "en_AU", "ENA"},
    {0x1009, "en_CA", "ENC"}, {0x1409, "en_NZ", "ENZ"}, {0x1809, "en_IE", "ENI"},
    {0x1C09, "en_ZA", "ENS"},
    {0x0407, "de_DE", "DEU"}, {0x0807, "de_CH", "DES"}, {0x0C07, "de_AT", "DEA"},
    {0x040C, "fr_FR", "FRA"}, {0x080C, "fr_BE", "FRB"}, {0x0C0C, "fr_CA", "FRC"},
    {0x100C, "fr_CH", "FRS"},
    {0x0410, "it_IT", "ITA"}, {0x0810, "it_CH", "ITS"},
    // Spain's default is the modern sort (ESN); its primary language, 0x040A, is the
    // traditional sort (ESP), which a language library may be named after.
    {0x0C0A, "es_ES", "ESN"}, {0x040A, "es_ES_tradnl", "ESP"}, {0x080A, "es_MX", "ESM"},
    {0x2C0A, "es_AR", "ESS"},
    {0x0416, "pt_BR", "PTB"}, {0x0816, "pt_PT", "PTG"},
    {0x0413, "nl_NL", "NLD"}, {0x0813, "nl_BE", "NLB"},
    {0x041D, "sv_SE", "SVE"}, {0x081D, "sv_FI", "SVF"},
    {0x0406, "da_DK", "DAN"},
    {0x0414, "nb_NO", "NOR"}, {0x0814, "nn_NO", "NON"},
    {0x040B, "fi_FI", "FIN"},
    {0x040F, "is_IS", "ISL"},
    {0x0411, "ja_JP", "JPN"},
    // Chinese is odd: its primary language (sub-language 1) is Taiwan's, not the mainland's.
    {0x0804, "zh_CN", "CHS"}, {0x0404, "zh_TW", "CHT"}, {0x0C04, "zh_HK", "ZHH"},
    {0x1004, "zh_SG", "ZHI"},
    {0x0412, "ko_KR", "KOR"},
    {0x0419, "ru_RU", "RUS"}, {0x0422, "uk_UA", "UKR"}, {0x0402, "bg_BG", "BGR"},
    {0x0415, "pl_PL", "PLK"}, {0x0405, "cs_CZ", "CSY"}, {0x041B, "sk_SK", "SKY"},
    {0x040E, "hu_HU", "HUN"}, {0x0418, "ro_RO", "ROM"}, {0x0424, "sl_SI", "SLV"},
    {0x041A, "hr_HR", "HRV"},
    {0x0425, "et_EE", "ETI"}, {0x0426, "lv_LV", "LVI"}, {0x0427, "lt_LT", "LTH"},
    {0x0408, "el_GR", "ELL"}, {0x041F, "tr_TR", "TRK"},
    {0x040D, "he_IL", "HEB"}, {0x0401, "ar_SA", "ARA"},
    {0x041E, "th_TH", "THA"}, {0x042A, "vi_VN", "VIT"}, {0x0421, "id_ID", "IND"},
    {0x0439, "hi_IN", "HIN"},
    {0x0403, "ca_ES", "CAT"},
};

constexpr LCID kEnglishUs = 0x0409;
constexpr char kInvariantAbbreviation[] = "IVL";

// 0 means no override; no real locale has that identifier.
std::atomic<LCID> g_test_locale{0};

std::string_view LanguageOf(std::string_view name) { return name.substr(0, name.find('_')); }

const KnownLocale* FindByLcid(LCID lcid) {
  for (const KnownLocale& row : kLocales) {
    if (row.lcid == lcid) return &row;
  }
  return nullptr;
}

LCID LocaleFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return LcidFromPosixLocale(value);
  }
  return kEnglishUs;
}

// The special identifiers that mean "the user's locale" resolve to it; the sort order does not
// change any fact kept here, so it is dropped.
LCID ResolveLocale(LCID lcid) {
  const LANGID language = LANGIDFROMLCID(lcid);
  if (language == LOCALE_USER_DEFAULT || language == LOCALE_NEUTRAL) {
    return LANGIDFROMLCID(GetUserDefaultLCID());
  }
  if (language == LOCALE_SYSTEM_DEFAULT) return LANGIDFROMLCID(GetSystemDefaultLCID());
  return language;
}

int CopyInfo(std::string_view text, char* data, int size) {
  const int needed = static_cast<int>(text.size()) + 1;
  if (size == 0) return needed;
  if (data == nullptr || size < needed) return 0;
  std::memcpy(data, text.data(), text.size());
  data[text.size()] = '\0';
  return needed;
}

}  // namespace

std::span<const KnownLocale> KnownLocales() { return kLocales; }

LCID LcidFromPosixLocale(std::string_view name) {
  // "de_DE.UTF-8@euro": the codeset and the modifier say nothing about the language.
  name = name.substr(0, name.find_first_of(".@"));
  std::string normalized(name);
  for (char& c : normalized) {
    if (c == '-') c = '_';
  }
  if (normalized.empty()) return kEnglishUs;
  for (const KnownLocale& row : kLocales) {
    if (EqualsIgnoringAsciiCase(row.posix_name, normalized)) return row.lcid;
  }
  // "C" and "POSIX" fall through here too: no language in the table is called that.
  const std::string_view language = LanguageOf(normalized);
  for (const KnownLocale& row : kLocales) {
    if (EqualsIgnoringAsciiCase(LanguageOf(row.posix_name), language)) return row.lcid;
  }
  return kEnglishUs;
}

LCID GetUserDefaultLCID() {
  const LCID forced = g_test_locale.load(std::memory_order_relaxed);
  return forced != 0 ? forced : LocaleFromEnvironment();
}

LCID GetSystemDefaultLCID() { return GetUserDefaultLCID(); }

int GetLocaleInfoA(LCID lcid, LCTYPE type, char* data, int size) {
  if (size < 0) return 0;
  if ((type & ~LOCALE_NOUSEROVERRIDE) != LOCALE_SABBREVLANGNAME) return 0;
  const LCID resolved = ResolveLocale(lcid);
  if (resolved == LOCALE_INVARIANT) return CopyInfo(kInvariantAbbreviation, data, size);
  const KnownLocale* row = FindByLcid(resolved);
  if (row == nullptr) return 0;
  return CopyInfo(row->abbreviation, data, size);
}

void SetUserLocaleForTesting(LCID lcid) { g_test_locale.store(lcid, std::memory_order_relaxed); }

void ResetUserLocaleForTesting() { g_test_locale.store(0, std::memory_order_relaxed); }
