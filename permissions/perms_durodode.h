// ZARACPermsDurodode: a group's eight rights in Durodode. Stored as version 3; older records lack
// the rights added since, which a load then derives from the owning group. Every change is
// audited with one pair of messages, and each load is noted in the trace.
#pragma once

#include "idl/zar_ac_perms_durodode.h"
#include "permissions/perms_family.h"

class PermsDurodode final : public PermsSet<PermsDurodode, IZARACPermsDurodode> {
 public:
  // The rights in the order they are stored; each version only appended to the list.
  enum Right {
    kDownload,
    kFileAccess,
    kForces,
    kGoOnline,
    kUpload,
    kLogicEdit,
    kDataEdit,
    kPassword,
    kRightCount
  };
  static constexpr uint32_t kVersion = 3;
  static constexpr bool kAggregatable = false;

  PermsDurodode();

  static DispatchEntries<PermsDurodode> DispatchMembers();

  // IZARACPermsDurodode
  GATRIX_PERMS_BOOLEAN(Upload, kUpload)
  GATRIX_PERMS_BOOLEAN(Download, kDownload)
  GATRIX_PERMS_BOOLEAN(GoOnline, kGoOnline)
  GATRIX_PERMS_BOOLEAN(Forces, kForces)
  GATRIX_PERMS_BOOLEAN(FileAccess, kFileAccess)
  GATRIX_PERMS_BOOLEAN(LogicEdit, kLogicEdit)
  GATRIX_PERMS_BOOLEAN(DataEdit, kDataEdit)
  GATRIX_PERMS_BOOLEAN(Password, kPassword)

  // IPersistStream: the family's load, then its trace line.
  HRESULT Load(IStream* stream) override;

 protected:
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
