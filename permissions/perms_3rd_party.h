// ZARACPerms3rdParty: a group's fifty custom-project levels, OCPerms1 to OCPerms50, whose meaning
// each installation gives in its custom-project ini file. The file names the levels in the
// property inspector and may point the help at pages of its own; it is found when the set is
// attached and read again at every request.
#pragma once

#include <string>

#include "idl/zar_ac_perms_3rd_party.h"
#include "permissions/perms_family.h"

class Perms3rdParty final : public PermsSet<Perms3rdParty, IZARACPerms3rdParty> {
 public:
  static constexpr size_t kLevelCount = 50;

  Perms3rdParty();

  static DispatchEntries<Perms3rdParty> DispatchMembers();

  // IZARACPermsObj: the ini file is found first, so the set names its levels once attached.
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* gardix, IUnknown* parent) override;
  HRESULT ShowHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelp(IUnknown* help) override;
  HRESULT ShowCompanionHelpProp(IUnknown* help, LONG property_id) override;

  // IZARACPerms3rdParty
#define GATRIX_OC_PERMS_LEVEL(N) GATRIX_PERMS_LEVEL(OCPerms##N, N - 1)
  GATRIX_OC_PERMS(GATRIX_OC_PERMS_LEVEL)
#undef GATRIX_OC_PERMS_LEVEL

  // IZARPropertyInspectorCustomEdit: the levels' names from the ini file.
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;

  std::string GetHelpFile() const override;
  std::string GetCompanionHelpFile() const override;

 private:
  // The help address of level 1 to 50, of the set (kSetHelp) or of its companion page
  // (kCompanionHelp); empty when the ini file gives none.
  static constexpr LONG kSetHelp = 100;
  static constexpr LONG kCompanionHelp = 101;
  std::string GetHelpURL(LONG index) const;
  // Shows `url` through the help object's address interface; E_FAIL when it has none.
  static HRESULT ShowURL(IUnknown* help, const std::string& url, bool companion);

  std::string ini_path_;
};
