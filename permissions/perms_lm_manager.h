// ZARACPermsLMManager: a group's twenty rights in the environment manager, the set that every
// change check of the extension reads. Persisted as version 10 (older versions are read), shown
// and edited through the host's property inspector, cloned and merged by permission queries.
#pragma once

#include <array>

#include "idl/zar_ac_perms_lm_manager.h"
#include "permissions/perms_object_base.h"
#include "platform/storage/stream.h"

class PermsLMManager final
    : public PermsObjectBase,
      public PermsComObject<PermsLMManager, IZARACPermsLMManager, IZARPropertyVisibility> {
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

  // The set's IUnknown is ComObject's, for the base's interfaces too.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return ComObject::QueryInterface(riid, object);
  }
  ULONG AddRef() override { return ComObject::AddRef(); }
  ULONG Release() override { return ComObject::Release(); }

  static DispatchEntries<PermsLMManager> DispatchMembers();

  // IZARACPermsObj
  HRESULT Reset(eResetType type) override;
  HRESULT Clone(IZARACPermsObj** copy) override;
  HRESULT Merge(IZARACPermsObj* target) override;

  // IZARACPermsLMManager
#define GATRIX_LM_RIGHT(Name)                                                           \
  HRESULT get_##Name(VARIANT_BOOL* value) override { return GetRight(k##Name, value); } \
  HRESULT put_##Name(VARIANT_BOOL value) override { return PutRight(k##Name, value); }
  GATRIX_LM_RIGHT(CheckInOut)
  GATRIX_LM_RIGHT(Get)
  GATRIX_LM_RIGHT(OverrideCheckout)
  GATRIX_LM_RIGHT(ChangePassword)
  GATRIX_LM_RIGHT(ChangeAllPasswords)
  GATRIX_LM_RIGHT(EditAuditTrail)
  GATRIX_LM_RIGHT(EditGatrix)
  GATRIX_LM_RIGHT(EditProjectList)
  GATRIX_LM_RIGHT(Label)
  GATRIX_LM_RIGHT(EditEventList)
  GATRIX_LM_RIGHT(EditLayouts)
  GATRIX_LM_RIGHT(EditCustomSettings)
  GATRIX_LM_RIGHT(EditProjectApprovalList)
  GATRIX_LM_RIGHT(DestroyProject)
  GATRIX_LM_RIGHT(SetMaster)
  GATRIX_LM_RIGHT(UnlockClient)
  GATRIX_LM_RIGHT(CreateNonServerProjects)
  GATRIX_LM_RIGHT(EditVODNetworkList)
  GATRIX_LM_RIGHT(EditReports)
  GATRIX_LM_RIGHT(EditSystemConfig)
#undef GATRIX_LM_RIGHT

  // IPersistStream
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clear_dirty) override;
  HRESULT GetSizeMax(ULARGE_INTEGER* size) override;

  // IZARPropertyVisibility
  HRESULT IsPropertyHidden(IDispatch* object, DISPID id, LONG* hidden) override;

  // IZARPropertyInspectorCustomEdit: the rights' display names.
  HRESULT GetCustomPropertyName(IDispatch* object, DISPID id, BSTR* text, LONG* result) override;

  LONG GetHelpTopic() const override;
  LONG GetCompanionHelpTopic() const override;
  LONG GetPropertyHelpTopic(DISPID id) const override;

 private:
  HRESULT GetRight(Right right, VARIANT_BOOL* value);
  HRESULT PutRight(Right right, VARIANT_BOOL value);

  LONG dirty_ = 1;
  uint32_t version_ = kVersion;
  std::array<VARIANT_BOOL, kRightCount> rights_{};
};
