// IZARGatrixESigApprovalGroupProperties: which user group provides each approver of an approval
// (a 2 x 2 matrix: check-in and destroy, first and second approver), at the data set's level
// (context 0) or as an override of it (context 1), in type-library order. Dual; implemented by
// ZARGatrixESigApprovalGroupProperties. Cells are addressed by an action bit (1 check-in,
// 2 destroy) and an approver bit (1, 2).
#pragma once

#include "hostapi/gdx_connect.h"
#include "idl/zar_gatrix_esig_properties.h"
#include "platform/automation/idispatch.h"
#include "platform/automation/variant.h"

struct IZARGatrix;

// The GUID of an override cell that says "the data set's group applies".
inline constexpr GUID DefaultApprovalGroupGuid = {
    0xEB87752E, 0x4A97, 0x4AC9, {0xAE, 0x23, 0x48, 0x17, 0xEC, 0xCB, 0x8C, 0x52}};

struct IZARGatrixESigApprovalGroupProperties : IDispatch {
  GATRIX_IID(0x1861A280, 0x1080, 0x42FD, 0xA0, 0x5A, 0xAF, 0x94, 0x0E, 0xAA, 0x46, 0x35);
  virtual HRESULT Initialize(IGdxConnect* login, IZARGatrix* manager,
                             IZARESigApprovalGroupAudit* audit, LONG read_only,
                             LONG context) = 0;
  virtual HRESULT RefreshGroups() = 0;
  virtual HRESULT get_Property(LONG dispid, VARIANT* value) = 0;
  virtual HRESULT AutoExpandNextTime() = 0;
  // S_FALSE for a cell that does not exist, outputs untouched.
  virtual HRESULT GetApprovalGroup(LONG action, LONG approver, BSTR* group, GUID* group_guid) = 0;
  virtual HRESULT PutApprovalGroup(LONG action, LONG approver, BSTR group,
                                   LONG initializing) = 0;
  virtual HRESULT SetDefaultGroup(LONG action, LONG approver, GUID group_guid) = 0;
  virtual HRESULT GetDefaultString(LONG action, LONG approver, BSTR* text) = 0;
  virtual HRESULT GetNotAssignedString(BSTR* text) = 0;
  virtual HRESULT SetReadOnly(LONG read_only) = 0;
  virtual HRESULT get_ApprovalGroupCheckin1(BSTR* group) = 0;
  virtual HRESULT put_ApprovalGroupCheckin1(BSTR group) = 0;
  virtual HRESULT get_ApprovalGroupCheckin2(BSTR* group) = 0;
  virtual HRESULT put_ApprovalGroupCheckin2(BSTR group) = 0;
  virtual HRESULT get_ApprovalGroupDestroy1(BSTR* group) = 0;
  virtual HRESULT put_ApprovalGroupDestroy1(BSTR group) = 0;
  virtual HRESULT get_ApprovalGroupDestroy2(BSTR* group) = 0;
  virtual HRESULT put_ApprovalGroupDestroy2(BSTR group) = 0;
};
