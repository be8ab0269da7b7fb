// IZARACPermsLMManager: a group's rights in the environment manager, twenty booleans (0 not
// granted, any other value granted). Every change check of the extension reads EditGatrix here.
#pragma once

#include "platform/automation/idispatch.h"

// Twenty get_/put_ pairs fill forty vtable slots after IDispatch. Moving or inserting a pair
// shifts every later slot for callers compiled against this layout, while late-bound callers go by
// the dispatch ids instead.
struct IZARACPermsLMManager : IDispatch {
  GATRIX_IID(0xC6A2A891, 0x8848, 0x11D1, 0xBD, 0x42, 0x00, 0x60, 0x08, 0x2A, 0xE1, 0xA0);
  // Properties in dispatch-id order, 1 to 20.
  virtual HRESULT get_CheckInOut(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_CheckInOut(VARIANT_BOOL value) = 0;
  // By the file's rule only 0 means not granted, so a caller testing a getter's result should
  // compare with 0 rather than with VARIANT_TRUE (-1), which a stored value such as 1 would not
  // equal.
  virtual HRESULT get_Get(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Get(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OverrideCheckout(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OverrideCheckout(VARIANT_BOOL value) = 0;
  // ChangePassword (id 4) and ChangeAllPasswords (id 5) are separate properties, each with its own
  // pair of accessors.
  virtual HRESULT get_ChangePassword(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ChangePassword(VARIANT_BOOL value) = 0;
  virtual HRESULT get_ChangeAllPasswords(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ChangeAllPasswords(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditAuditTrail(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditAuditTrail(VARIANT_BOOL value) = 0;
  // EditGatrix is the seventh property, dispatch id 7: CheckInOut 1, Get 2, OverrideCheckout 3,
  // ChangePassword 4, ChangeAllPasswords 5, EditAuditTrail 6.
  virtual HRESULT get_EditGatrix(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditGatrix(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditProjectList(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditProjectList(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Label(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Label(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditEventList(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditEventList(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditLayouts(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditLayouts(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditCustomSettings(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditCustomSettings(VARIANT_BOOL value) = 0;
  // EditProjectApprovalList is dispatch id 13, and the count runs on to EditSystemConfig at 20
  // with no gap.
  virtual HRESULT get_EditProjectApprovalList(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditProjectApprovalList(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DestroyProject(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DestroyProject(VARIANT_BOOL value) = 0;
  virtual HRESULT get_SetMaster(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_SetMaster(VARIANT_BOOL value) = 0;
  virtual HRESULT get_UnlockClient(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_UnlockClient(VARIANT_BOOL value) = 0;
  virtual HRESULT get_CreateNonServerProjects(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_CreateNonServerProjects(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditVODNetworkList(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditVODNetworkList(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditReports(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditReports(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditSystemConfig(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditSystemConfig(VARIANT_BOOL value) = 0;
};
