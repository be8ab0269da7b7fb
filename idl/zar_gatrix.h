// IZARGatrix to IZARGatrix6: the manager's public interfaces, each extending the one before.
// Host components and the extension's own objects ask the manager through them for users,
// groups, permissions, settings, password checks and signatures. Implemented by ZARGatrix.
#pragma once

#include "hostapi/handles.h"
#include "idl/zar_password_results.h"
#include "platform/automation/variant.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

// Only pointers to these types appear below, so forward declarations are enough to compile this
// header.
struct IZARACUserObj;
struct IZARACGroupObj;
struct IZARACWorkstnGroup;
struct IZARESignatureAuditProperties;

struct IZARGatrix : IUnknown {
  GATRIX_IID(0xFFE4D0DA, 0x59FC, 0x43FC, 0xBB, 0x53, 0x3E, 0x1F, 0xCA, 0xF1, 0x9A, 0x33);
  // Lists fill at most `max_size` counted entries; `actual_size` is the number available.
  virtual HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) = 0;
  virtual HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) = 0;
  virtual HRESULT GetPermsList(BSTR user, GUID* perm_type, LONG max_size, LONG* actual_size,
                               IUnknown** perms) = 0;
  // `groups` is a counted array of `size` group records, the shape GetGroupList fills.
  virtual HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups, GUID* perm_type,
                                     IUnknown** perms) = 0;
  virtual HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) = 0;
  // Both GUID getters write into storage the caller provides, so no reference or memory changes
  // hands.
  virtual HRESULT GetAdminGuid(GUID* admin) = 0;
  virtual HRESULT GetAdminGroupGuid(GUID* admin_group) = 0;
  virtual HRESULT GetPermsFromProject(BSTR user, BSTR project_key, BSTR project_name,
                                      GUID* perm_type, IUnknown** perms) = 0;
  virtual HRESULT IsUserValid(BSTR user, BSTR password) = 0;
  virtual HRESULT ChangePassword(BSTR user, BSTR old_password, BSTR new_password) = 0;
  virtual HRESULT IsPasswordExpired(BSTR user, BSTR password) = 0;
  virtual HRESULT IsUserExpired(BSTR user) = 0;
  virtual HRESULT CanLogonDisconnected(BSTR user) = 0;
  virtual HRESULT IsSSPIUserValid(BSTR user, BSTR password, BSTR domain) = 0;
  // `remote_user` is in and out: the Windows name in, the Gatrix user's name out.
  virtual HRESULT IsRemoteUserOnLocal(BSTR domain, BSTR* remote_user) = 0;
  virtual HRESULT GetSSPIError(BSTR* text) = 0;
};

struct IZARGatrix2 : IZARGatrix {
  GATRIX_IID(0x43534AE8, 0x5FB5, 0x42D4, 0x86, 0xB4, 0xAD, 0xDE, 0x22, 0x06, 0xD0, 0x41);
  virtual HRESULT IsUserAdministrator(BSTR user) = 0;
  virtual HRESULT IsUserInGroup(BSTR user, BSTR group) = 0;
};

struct IZARGatrix3 : IZARGatrix2 {
  GATRIX_IID(0x0D0B2704, 0x2312, 0x43C9, 0xB2, 0x80, 0xDC, 0xC6, 0x1C, 0x9A, 0xBA, 0x4B);
  // `text` is a COM out-string, so the caller frees it.
  virtual HRESULT GetAutoLockOutParams(LONG* timeout, LONG* speed, BSTR* text) = 0;
  virtual HRESULT GetPlantAreas(LONG max_size, LONG* actual_size, BSTR* plant_areas) = 0;
  // `comment` is in and out.
  virtual HRESULT VerifyUser(BSTR user, VARIANT_BOOL display_comment, BSTR* comment) = 0;
  // Writes the signers into `audit`, which holds at most two. It returns ZAR_E_ESIG_CANCELLED when
  // the signer prompt is cancelled, and ZAR_E_ESIG_NOT_GIVEN for a locked-out signer or a missing
  // group or signature record. It also passes on the password results of the signer checks.
  virtual HRESULT GetApprovalSignature(BSTR group1, BSTR group2, BSTR exclude_user,
                                       IZARESignatureAuditProperties* audit) = 0;
  // The two methods map in opposite directions: a group's name to its GUID here, and a GUID back
  // to the name in the next method.
  virtual HRESULT GroupNameToGUID(BSTR group, GUID* guid) = 0;
  virtual HRESULT GroupGUIDToName(GUID* guid, BSTR* group) = 0;
  virtual HRESULT ApprovalsEnabled(LONG* enabled) = 0;
};

struct IZARGatrix4 : IZARGatrix3 {
  GATRIX_IID(0x038F52F7, 0x8961, 0x4848, 0xBB, 0x67, 0xEC, 0x96, 0xB7, 0xAF, 0xD4, 0x48);
  // These two methods have the same signatures as IZARACWorkstationList's GetWorkstnGroupCount and
  // GetWorkstnGroupList.
  virtual HRESULT GetWorkstnGroupCount(LONG* count) = 0;
  virtual HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                                      IZARACWorkstnGroup** groups) = 0;
  virtual HRESULT GetWkstnGroupPermsFromProject(BSTR workstation, BSTR project_key,
                                                BSTR project_name, GUID* perm_type,
                                                IUnknown** perms) = 0;
};

struct IZARGatrix5 : IZARGatrix4 {
  GATRIX_IID(0x307DCF03, 0xA5D3, 0x49FA, 0x88, 0x84, 0x99, 0x49, 0x98, 0xF1, 0x96, 0xB6);
  virtual HRESULT get_Property(LONG dispid, VARIANT* value) = 0;
  // Takes the same parameters as IZARGatrixESigApprovalGroupProperties::GetApprovalGroup, which
  // addresses a cell by its action bit (1 check-in, 2 destroy) and its approver bit (1 or 2).
  virtual HRESULT GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                          GUID* group_guid) = 0;
  // `value` is a COM out-VARIANT, so the caller clears it.
  virtual HRESULT get_UserProperty(BSTR user, LONG dispid, VARIANT* value) = 0;
  virtual HRESULT GetUserSecurityInfo(BSTR manager_user, BSTR* secure_name,
                                      BSTR* secure_domain) = 0;
  virtual HRESULT VerifyUserPassword(BSTR user, BSTR password, BSTR authority,
                                     LONG auth_type_info_location) = 0;
  // Has the same result codes as GetApprovalSignature, and likewise writes the signers into
  // `audit`.
  virtual HRESULT GetApprovalSignatureEx(BSTR product_type, BSTR project, BSTR group1, BSTR group2,
                                         BSTR exclude_user,
                                         IZARESignatureAuditProperties* audit) = 0;
  virtual HRESULT SetESigExternalAuditInfo(BSTR product_type, BSTR project,
                                           IZARESignatureAuditProperties* audit) = 0;
  virtual HRESULT AuthUser(BSTR user, BSTR caption, BSTR prompt, LONG silent) = 0;
  // Besides the shared password results, it returns ZAR_E_NO_GROUP_MEMBERS when the group's
  // members cannot be listed. It returns ZAR_E_NOBODY_LEFT when no member remains after the
  // exclusions.
  virtual HRESULT AuthGroup(BSTR group, BSTR exclude_users, BSTR caption, BSTR prompt,
                            LONG silent) = 0;
  virtual HRESULT AuthGetSignee(BSTR* signee) = 0;
  virtual HRESULT GetESigStatus(LONG* status, LONG* level) = 0;
};

struct IZARGatrix6 : IZARGatrix5 {
  GATRIX_IID(0x241FDB55, 0xBC95, 0x46A6, 0xB2, 0xBB, 0x1A, 0xEF, 0x8E, 0xF9, 0x8A, 0x43);
  virtual HRESULT GetEMailAddress(BSTR user_list, BSTR* email_list) = 0;
  // Unlike ChangePasswordSilent below, this method takes no passwords, only a parent window
  // handle.
  virtual HRESULT ChangePassword2(BSTR user, BSTR domain, LONG flags, HWND parent) = 0;
  virtual HRESULT ChangePasswordSilent(BSTR user, BSTR domain, BSTR old_password, BSTR new_password,
                                       LONG flags) = 0;
};
