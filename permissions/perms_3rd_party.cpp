/*
 * Defines the custom-project permission set: fifty level rights generated from one macro list, its
 * presets, and the hooks that name levels and route help through the custom-project ini file.
 * Initialize records the ini path before the family's own setup, and every name or help request
 * reads the file again. Each help request tries an address from the ini file first and falls back
 * to the family's help when the file gives none.
 */
#include "permissions/perms_3rd_party.h"

#include "hostapi/help.h"
#include "idl/gatrix_classes.h"
#include "module/resource_strings.h"
#include "permissions/custom_projects_ini.h"
#include "platform/automation/utf.h"
#include "resources/ids.h"

namespace {

using I = IZARACPerms3rdParty;

// Every level and the set itself share one help topic.
constexpr LONG kHelpTopic = 503;

// The audit message of level N; the id between the thirteenth and fourteenth is not used.
constexpr int MessageOf(int n) {
  // For example, MessageOf(13) is IDS_OC_PERMS1_CHANGED + 12, while MessageOf(14) is
  // IDS_OC_PERMS14_CHANGED itself.
  return static_cast<int>(n <= 13 ? IDS_OC_PERMS1_CHANGED + (n - 1)
                                  : IDS_OC_PERMS14_CHANGED + (n - 14));
}

// One entry per level, in the order GATRIX_OC_PERMS lists them. The assert below ties that count
// to kLevelCount.
constexpr PermsRight<I> kRights[] = {
#define GATRIX_OC_PERMS_RIGHT(N) \
  LevelRight(N, 1, MessageOf(N), 0, kHelpTopic, &I::get_OCPerms##N, &I::put_OCPerms##N),
    GATRIX_OC_PERMS(GATRIX_OC_PERMS_RIGHT)
#undef GATRIX_OC_PERMS_RIGHT
};
static_assert(std::size(kRights) == Perms3rdParty::kLevelCount);

// The two presets differ only in the value given to the levels, 0 or 65535. Deleted and everyone
// get kNone, and both administrator roles get kAll.
constexpr auto kNone = PresetOf(kRights, 0, 0);
constexpr auto kAll = PresetOf(kRights, 0, 65535);
constexpr PermsPreset kPresets[] = {
    {ertDeleted, kNone}, {ertAdmin, kAll}, {ert_Admin, kAll}, {ertEveryone, kNone}};

constexpr PermsFamily<I> kFamily = {.clsid = &CLSID_ZARACPerms3rdParty,
                                    .version = 1,
                                    .version_rule = VersionRule::kOnlyCurrent,
                                    .name_rule = NameRule::kReplace,
                                    .help_topic = kHelpTopic,
                                    .companion_help_topic = kHelpTopic,
                                    .dispid0_name = IDS_OC_PERMS_NAME_NAME,
                                    .rights = kRights,
                                    .presets = kPresets};

// The ini key of level N: the level key prefix followed by the number, and `suffix`.
std::string LevelKey(LONG n, const char* suffix) {
  // For example, LevelKey(7, "CHURL") is the prefix, then "7", then "CHURL". An empty suffix gives
  // the name key.
  return LoadResourceString(IDS_CPINI_LEVEL_KEY_PREFIX) + std::to_string(n) + suffix;
}

// Only 1 to 50 are levels, so kSetHelp (100) and kCompanionHelp (101) never pass this check.
bool IsLevel(LONG id) { return id >= 1 && id <= static_cast<LONG>(Perms3rdParty::kLevelCount); }

}  // namespace

// Unlike its presets, a new set grants level 1 everywhere.
Perms3rdParty::Perms3rdParty() : PermsSet(kFamily) {
  // Rows 0 to 49 are the levels 1 to 50.
  for (size_t row = 0; row < kLevelCount; ++row) Store(row, 1);
}

DispatchEntries<Perms3rdParty> Perms3rdParty::DispatchMembers() {
  using D = DispatchOf<Perms3rdParty>;
  using M = Perms3rdParty;
// Each level's dispatch id equals its number N, and its name is "OCPerms" followed by N, as a
// four-byte integer.
#define GATRIX_OC_PERMS_ENTRY(N) \
  {N, u"OCPerms" #N, D::Get<&M::get_OCPerms##N>, D::Put<&M::put_OCPerms##N>, nullptr, VT_I4},
  static constexpr DispatchEntry<Perms3rdParty> kTable[] = {
      GATRIX_OC_PERMS(GATRIX_OC_PERMS_ENTRY)};
#undef GATRIX_OC_PERMS_ENTRY
  static_assert(DispatchTableIsValid(kTable));
  return kTable;
}

HRESULT Perms3rdParty::Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) {
  ModuleStateScope scope(ExtensionModuleState());
  ini_path_ = CustomProjectsIniPath();
  return PermsSet::Initialize(framework_sink, gardix, parent);
}

HRESULT Perms3rdParty::ShowHelp(IUnknown* help) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::string url = GetHelpURL(kSetHelp);
  // An empty address means the ini file gives none, so the family's own help is shown instead.
  if (url.empty()) return PermsSet::ShowHelp(help);
  return ShowURL(help, url, false);
}

HRESULT Perms3rdParty::ShowCompanionHelp(IUnknown* help) {
  ModuleStateScope scope(ExtensionModuleState());
  const std::string url = GetHelpURL(kCompanionHelp);
  if (url.empty()) return PermsSet::ShowCompanionHelp(help);
  return ShowURL(help, url, true);
}

HRESULT Perms3rdParty::ShowCompanionHelpProp(IUnknown* help, LONG property_id) {
  ModuleStateScope scope(ExtensionModuleState());
  // Only the levels have help pages.
  if (!IsLevel(property_id)) return S_OK;
  const std::string url = GetHelpURL(property_id);
  if (url.empty()) return PermsSet::ShowCompanionHelpProp(help, property_id);
  return ShowURL(help, url, true);
}

HRESULT Perms3rdParty::GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text,
                                             LONG* result) {
  ModuleStateScope scope(ExtensionModuleState());
  // Ids that are not levels are named by the family.
  if (!IsLevel(id)) return PermsSet::GetCustomPropertyName(object, id, text, result);
  if (text != nullptr) *text = nullptr;
  if (result != nullptr) *result = 0;
  // If either out pointer is null, the other is cleared and S_OK returns without naming anything.
  if (text == nullptr || result == nullptr) return S_OK;
  const std::string key = LevelKey(id, "");
  std::string name =
      ReadCustomProjectsIni(ini_path_, LoadResourceString(IDS_CPINI_NAMES_SECTION), key);
  // A level the installation does not name is shown by its key.
  if (name.empty()) name = key;
  *text = BstrFromUtf8(name).Detach();
  *result = 1;
  return S_OK;
}

std::string Perms3rdParty::GetHelpFile() const { return "lmCustomProjects.chm"; }

std::string Perms3rdParty::GetCompanionHelpFile() const { return "CHlmCustomProjects.chm"; }

std::string Perms3rdParty::GetHelpURL(LONG index) const {
  std::string key;
  if (IsLevel(index)) {
    key = LevelKey(index, "CHURL");
  } else if (index == kSetHelp) {
    key = LoadResourceString(IDS_CPINI_HELP_URL_KEY);
  } else if (index == kCompanionHelp) {
    key = LoadResourceString(IDS_CPINI_COMPANION_HELP_URL_KEY);
  } else {
    return {};
  }
  // All three kinds of key are read from the same help section of the ini file.
  return ReadCustomProjectsIni(ini_path_, LoadResourceString(IDS_CPINI_HELP_SECTION), key);
}

HRESULT Perms3rdParty::ShowURL(IUnknown* help, const std::string& url, bool companion) {
  ComPtr<IZARHelpURL> shown;
  // The result of the show call is not checked, so any help object with the address interface gets
  // S_OK.
  if (help == nullptr || FAILED(ComQuery(help, &shown))) return E_FAIL;
  const Bstr text = BstrFromUtf8(url);
  if (companion) {
    shown->ShowCompanionURL(text.Get());
  } else {
    shown->ShowURL(text.Get());
  }
  return S_OK;
}
