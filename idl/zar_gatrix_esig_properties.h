// IZARGatrixESigProperties: the electronic-signature configuration as the settings object and
// the property inspector see it (approvers per approval, default signature type, the prompts of
// the signer and verification dialogs, the predefined comments per approver), in type-library
// order. Dual; implemented by ZARGatrixESigProperties, which the settings object embeds.
// IZARESigApprovalGroupAudit: the audit entry the approval-group configuration has written on
// its behalf when a cell changes. IZARESigValues: the settings object's raw access to the values
// it persists; neither of the last two is in the type library.
#pragma once

#include "hostapi/gdx_connect.h"
#include "platform/automation/idispatch.h"
#include "platform/automation/variant.h"

struct IZARGatrixESigProperties : IDispatch {
  GATRIX_IID(0xD4430508, 0x51B8, 0x4CFD, 0xA3, 0x58, 0x83, 0x20, 0xA4, 0x5B, 0xED, 0x0D);
  virtual HRESULT Initialize(IGdxConnect* login, LONG read_only) = 0;
  virtual HRESULT get_Property(LONG dispid, VARIANT* value) = 0;
  virtual HRESULT SetReadOnly(LONG read_only) = 0;
  virtual HRESULT get_ApprovalLevel(LONG* level) = 0;
  virtual HRESULT put_ApprovalLevel(LONG level) = 0;
  virtual HRESULT get_DefaultESigType(LONG* type) = 0;
  virtual HRESULT put_DefaultESigType(LONG type) = 0;
  virtual HRESULT get_ApprovalGroupProperties(VARIANT* value) = 0;
  virtual HRESULT put_ApprovalGroupProperties(VARIANT value) = 0;
  // The two lists' getters give the inspector's display text, not the list.
  virtual HRESULT get_ApprovalAuditList1(BSTR* text) = 0;
  virtual HRESULT put_ApprovalAuditList1(BSTR text) = 0;
  virtual HRESULT get_ApprovalAuditList2(BSTR* text) = 0;
  virtual HRESULT put_ApprovalAuditList2(BSTR text) = 0;
  virtual HRESULT get_ApprovalPrompt(BSTR* text) = 0;
  virtual HRESULT put_ApprovalPrompt(BSTR text) = 0;
  virtual HRESULT get_VerifyPrompt(BSTR* text) = 0;
  virtual HRESULT put_VerifyPrompt(BSTR text) = 0;
};

struct IZARESigApprovalGroupAudit : IUnknown {
  GATRIX_IID(0x46CA672D, 0xB788, 0x44B3, 0x8D, 0x02, 0x90, 0xA0, 0x1E, 0x71, 0x25, 0x98);
  // One audit entry for the change of the cell (action bit, approver bit) from one group name
  // to another; always S_OK.
  virtual HRESULT AuditApprovalGroupChange(LONG action_bit, LONG approver_bit,
                                           BSTR previous_group, BSTR new_group) = 0;
};

// The values the settings object writes to and reads from its stream, without the audit entries
// and dirty flag of the property setters.
struct IZARESigValues : IUnknown {
  GATRIX_IID(0xE6F0EF4D, 0xB6EE, 0x49C0, 0xA7, 0x14, 0x2C, 0xD2, 0xA1, 0xB0, 0x8B, 0xDE);
  // The values as held; each text a new BSTR, null when null and empty when empty.
  virtual HRESULT GetValues(LONG* level, LONG* type, BSTR* approval_prompt, BSTR* verify_prompt,
                            BSTR* audit_list1, BSTR* audit_list2) = 0;
  // Replaces every value; each text is stored as a copy that is never null (null becomes
  // empty). No audit entry; the dirty flag stays as it is.
  virtual HRESULT SetValues(LONG level, LONG type, BSTR approval_prompt, BSTR verify_prompt,
                            BSTR audit_list1, BSTR audit_list2) = 0;
  // The raw list of approver 1 for 1, of approver 2 for any other number (null when null).
  virtual HRESULT GetAuditList(LONG approver, BSTR* list) = 0;
  // Opens this object in the inspector the next time it asks (ShouldAutoExpand).
  virtual HRESULT SetAutoExpand() = 0;
};
