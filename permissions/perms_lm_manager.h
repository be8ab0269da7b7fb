// ZARACPermsLMManager: a group's twenty rights in the environment manager, the set that every
// change check of the extension reads. Persisted as version 10 (older versions are read), shown
// and edited through the host's property inspector, cloned and merged by permission queries.
#pragma once

#include "idl/zar_ac_perms_lm_manager.h"
#include "permissions/perms_family.h"

class PermsLMManager final
    : public PermsSet<PermsLMManager, IZARACPermsLMManager, IZARPropertyVisibility> {
 public:
  // The rights in the order they are stored; each version only appended to the list.
  enum Right {
    kEditProjectList,
    kEditGatrix,
    kEditAuditTrail,
    kChangeAllPasswords,
    kChangePassword,
    kOverrideCheckout,
    kGet,
    kCheckInOut,
    kLabel,
    kEditEventList,
    kEditLayouts,
    kEditCustomSettings,
    kEditProjectApprovalList,
    kDestroyProject,
    kSetMaster,
    kUnlockClient,
    kCreateNonServerProjects,
    kEditVODNetworkList,
    kEditReports,
    kEditSystemConfig,
    kRightCount
  };
  static constexpr uint32_t kVersion = 10;
  static constexpr bool kAggregatable = false;

  PermsLMManager();

  static DispatchEntries<PermsLMManager> DispatchMembers();

  // IZARACPermsLMManager
  GATRIX_PERMS_BOOLEAN(CheckInOut, kCheckInOut)
  GATRIX_PERMS_BOOLEAN(Get, kGet)
  GATRIX_PERMS_BOOLEAN(OverrideCheckout, kOverrideCheckout)
  GATRIX_PERMS_BOOLEAN(ChangePassword, kChangePassword)
  GATRIX_PERMS_BOOLEAN(ChangeAllPasswords, kChangeAllPasswords)
  GATRIX_PERMS_BOOLEAN(EditAuditTrail, kEditAuditTrail)
  GATRIX_PERMS_BOOLEAN(EditGatrix, kEditGatrix)
  GATRIX_PERMS_BOOLEAN(EditProjectList, kEditProjectList)
  GATRIX_PERMS_BOOLEAN(Label, kLabel)
  GATRIX_PERMS_BOOLEAN(EditEventList, kEditEventList)
  GATRIX_PERMS_BOOLEAN(EditLayouts, kEditLayouts)
  GATRIX_PERMS_BOOLEAN(EditCustomSettings, kEditCustomSettings)
  GATRIX_PERMS_BOOLEAN(EditProjectApprovalList, kEditProjectApprovalList)
  GATRIX_PERMS_BOOLEAN(DestroyProject, kDestroyProject)
  GATRIX_PERMS_BOOLEAN(SetMaster, kSetMaster)
  GATRIX_PERMS_BOOLEAN(UnlockClient, kUnlockClient)
  GATRIX_PERMS_BOOLEAN(CreateNonServerProjects, kCreateNonServerProjects)
  GATRIX_PERMS_BOOLEAN(EditVODNetworkList, kEditVODNetworkList)
  GATRIX_PERMS_BOOLEAN(EditReports, kEditReports)
  GATRIX_PERMS_BOOLEAN(EditSystemConfig, kEditSystemConfig)

  // IZARPropertyVisibility
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;

 protected:
  void AfterLoad(uint32_t version, bool admin_group, std::span<LONG> rights) override;
};
