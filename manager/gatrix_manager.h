// ZARGatrix, the access-control manager: the one object through which the host and the
// extension's other objects reach the access-control data set. It starts in framework mode
// (navigator root node, inspector, help) or stand-alone with only the login object, owns the
// three lists and the settings object while the user is logged in, and lets go of everything
// at Shutdown, which is safe after a failed or partial start-up and when called twice.
#pragma once

#include <string>
#include <vector>

#include "hostapi/command.h"
#include "hostapi/framework_sink.h"
#include "hostapi/gdx_audit.h"
#include "hostapi/gdx_connect.h"
#include "hostapi/gdx_extension.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/gdx_projects.h"
#include "hostapi/gdx_storage.h"
#include "hostapi/help.h"
#include "hostapi/host_framework.h"
#include "hostapi/host_windows.h"
#include "hostapi/inspector.h"
#include "hostapi/navigator.h"
#include "hostapi/navigator_node.h"
#include "idl/zar_ac_group_list.h"
#include "idl/zar_ac_user_list.h"
#include "idl/zar_ac_workstation_list.h"
#include "idl/zar_esignature_audit_properties.h"
#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_host_status.h"
#include "idl/zar_gatrix_priv.h"
#include "idl/zar_gatrix_properties.h"
#include "idl/zar_gatrix_sane.h"
#include "idl/zar_group_lookup.h"
#include "idl/zar_user_lookup.h"
#include "manager/failed_password_counter.h"
#include "manager/frame_work_sink_connection_point.h"
#include "platform/automation/bstr.h"
#include "platform/com/com_object.h"

class SignerDlgBase;

class ZARGatrix final
    : public ComObject<ZARGatrix, IZARGatrix6, Also<IZARGatrix6, IZARGatrix5>,
                       Also<IZARGatrix6, IZARGatrix4>, Also<IZARGatrix6, IZARGatrix3>,
                       Also<IZARGatrix6, IZARGatrix2>, Also<IZARGatrix6, IZARGatrix>,
                       IZARGatrix_Priv, IZARGatrix_Sane, IConnectionPointContainer, IZARCommand,
                       IZARNavigatorNode, IZARNavigatorNodeEvents, IGdxExtPropNotify, IGdxExtension,
                       IGdxExtensionNoTQ, IZARUserLookup, IZARGroupLookup,
                       IZARGatrixHostStatus> {
 public:
  static constexpr bool kAggregatable = false;

  ZARGatrix();

  // Writes `message` to the host's audit trail under the manager's title, through the login
  // object; E_FAIL when the manager holds none.
  HRESULT ManagerAuditWriter(std::string_view message);

  // IDispatch of the node interfaces: the navigator binds early.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argument_error) override;

  // IZARGatrix
  HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) override;
  HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) override;
  HRESULT GetPermsList(BSTR user, GUID* perm_type, LONG max_size, LONG* actual_size,
                       IUnknown** perms) override;
  HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups, GUID* perm_type,
                             IUnknown** perms) override;
  HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) override;
  HRESULT GetAdminGuid(GUID* admin) override;
  HRESULT GetAdminGroupGuid(GUID* admin_group) override;
  HRESULT GetPermsFromProject(BSTR user, BSTR project_key, BSTR project_name, GUID* perm_type,
                              IUnknown** perms) override;
  HRESULT IsUserValid(BSTR user, BSTR password) override;
  HRESULT ChangePassword(BSTR user, BSTR old_password, BSTR new_password) override;
  HRESULT IsPasswordExpired(BSTR user, BSTR password) override;
  HRESULT IsUserExpired(BSTR user) override;
  HRESULT CanLogonDisconnected(BSTR user) override;
  HRESULT IsSSPIUserValid(BSTR user, BSTR password, BSTR domain) override;
  HRESULT IsRemoteUserOnLocal(BSTR domain, BSTR* remote_user) override;
  HRESULT GetSSPIError(BSTR* text) override;
  // IZARGatrix2
  HRESULT IsUserAdministrator(BSTR user) override;
  HRESULT IsUserInGroup(BSTR user, BSTR group) override;
  // IZARGatrix3
  HRESULT GetAutoLockOutParams(LONG* timeout, LONG* speed, BSTR* text) override;
  HRESULT GetPlantAreas(LONG max_size, LONG* actual_size, BSTR* plant_areas) override;
  HRESULT VerifyUser(BSTR user, VARIANT_BOOL display_comment, BSTR* comment) override;
  HRESULT GetApprovalSignature(BSTR group1, BSTR group2, BSTR exclude_user,
                               IZARESignatureAuditProperties* audit) override;
  HRESULT GroupNameToGUID(BSTR group, GUID* guid) override;
  HRESULT GroupGUIDToName(GUID* guid, BSTR* group) override;
  HRESULT ApprovalsEnabled(LONG* enabled) override;
  // IZARGatrix4
  HRESULT GetWorkstnGroupCount(LONG* count) override;
  HRESULT GetWorkstnGroupList(LONG max_size, LONG* actual_size,
                              IZARACWorkstnGroup** groups) override;
  HRESULT GetWkstnGroupPermsFromProject(BSTR workstation, BSTR project_key, BSTR project_name,
                                        GUID* perm_type, IUnknown** perms) override;
  // IZARGatrix5
  HRESULT get_Property(LONG dispid, VARIANT* value) override;
  HRESULT GetDefaultApprovalGroup(LONG action, LONG approver, BSTR* group,
                                  GUID* group_guid) override;
  HRESULT get_UserProperty(BSTR user, LONG dispid, VARIANT* value) override;
  HRESULT GetUserSecurityInfo(BSTR manager_user, BSTR* secure_name, BSTR* secure_domain) override;
  HRESULT VerifyUserPassword(BSTR user, BSTR password, BSTR authority,
                             LONG auth_type_info_location) override;
  HRESULT GetApprovalSignatureEx(BSTR product_type, BSTR project, BSTR group1, BSTR group2,
                                 BSTR exclude_user, IZARESignatureAuditProperties* audit) override;
  HRESULT SetESigExternalAuditInfo(BSTR product_type, BSTR project,
                                   IZARESignatureAuditProperties* audit) override;
  HRESULT AuthUser(BSTR user, BSTR caption, BSTR prompt, LONG silent) override;
  HRESULT AuthGroup(BSTR group, BSTR exclude_users, BSTR caption, BSTR prompt,
                    LONG silent) override;
  HRESULT AuthGetSignee(BSTR* signee) override;
  HRESULT GetESigStatus(LONG* status, LONG* level) override;
  // IZARGatrix6
  HRESULT GetEMailAddress(BSTR user_list, BSTR* email_list) override;
  HRESULT ChangePassword2(BSTR user, BSTR domain, LONG flags, HWND parent) override;
  HRESULT ChangePasswordSilent(BSTR user, BSTR domain, BSTR old_password, BSTR new_password,
                               LONG flags) override;

  // IZARGatrix_Priv
  HRESULT IsCheckedOut(LONG* state) override;
  HRESULT SetBadFile() override;
  HRESULT UserAddedToGroup(GUID* group, GUID* user) override;
  HRESULT UserRemovedFromGroup(GUID* group, GUID* user) override;
  HRESULT InUndo(LONG* in_undo) override;
  HRESULT GetCurrentUser(BSTR* user) override;
  HRESULT GetCheckinCommentRequired(VARIANT_BOOL* required) override;
  HRESULT GetCheckoutCommentRequired(VARIANT_BOOL* required) override;
  HRESULT GetMinimumPasswordLength(LONG* length) override;
  HRESULT GetDefaultESigType(LONG* type) override;
  HRESULT GetListAllUsers(VARIANT* users) override;
  HRESULT GetZARUserObj(BSTR user, IZARACUserObj** found) override;
  HRESULT GetUsersInGroup(BSTR group, VARIANT* users) override;
  HRESULT GetSecurityProvider(BSTR* display_name) override;
  HRESULT GetSecurityProvider2(int* auth_type) override;
  HRESULT SaveGatrix() override;
  HRESULT GetAutoLogin(LONG* auto_login) override;
  HRESULT GetClearPrevious(LONG* clear_previous) override;

  // IZARGatrix_Sane
  HRESULT CheckOut() override;
  HRESULT CheckIn() override;
  HRESULT UndoCheckOut() override;
  HRESULT GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) override;
  HRESULT GetUserList(VARIANT* users) override;
  HRESULT GetGroupList(VARIANT* groups) override;
  HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                          IUnknown** created) override;
  HRESULT DeleteUserInternal(BSTR user) override;
  HRESULT AddGroupInternal(BSTR group, IUnknown** created) override;
  HRESULT DeleteGroupInternal(BSTR group) override;
  HRESULT GetAllSupportedPerms(VARIANT* perms) override;

  // IConnectionPointContainer: one point, for IZARFrameWorkSink, through which nothing is sent.
  // EnumConnectionPoints lists it alone.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // IZARCommand
  HRESULT OnCommand(LONG command) override;
  HRESULT OnUpdateCommandUI(LONG command, IUnknown** state) override;
  HRESULT OnGetCommandText(LONG command, BSTR* text) override;

  // IZARNavigatorNode: the "Access Control" root node.
  HRESULT GetTabID(LONG* tab) override;
  HRESULT GetImageList(LONG* first_image) override;
  HRESULT GetImageIndex(LONG* image) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT GetParentNodeID(LONG* parent_id) override;
  HRESULT GetNodeID(LONG* node_id) override;
  HRESULT SetNodeID(LONG node_id) override;
  HRESULT HasChildren(LONG* has_children) override;

  // IZARNavigatorNodeEvents
  HRESULT OnExpand(LONG node_id, LONG expanding) override;
  HRESULT OnExpanded(LONG node_id, LONG expanding) override;
  HRESULT OnSelect(LONG node_id) override;
  HRESULT OnSelChanging(LONG node_id, LONG new_node_id) override;
  HRESULT OnContextMenu(LONG node_id, LONG x, LONG y) override;
  HRESULT OnDrop(LONG node_id, IUnknown* data, LONG x, LONG y) override;

  // IGdxExtPropNotify
  HRESULT PropChanged(const GUID* object, LONG property_id) override;
  HRESULT ObjectDeleted(const GUID* object) override;

  // IGdxExtension; Initialize2 and Shutdown serve IGdxExtensionNoTQ as well.
  HRESULT Initialize(IUnknown* framework_sink, IUnknown* extensions, LONG tab_id,
                     wireHWND window) override;
  HRESULT Initialize2() override;
  HRESULT Shutdown() override;
  // IGdxExtensionNoTQ
  HRESULT Initialize(IUnknown* gdx_local) override;

  // IZARUserLookup: the user list's own answers; an inactive manager finds nobody.
  HRESULT FindUserByName(BSTR name, IZARACUserObj** user) override;
  HRESULT FindUserByGuid(const GUID* guid, IZARACUserObj** user) override;
  HRESULT FindUserByAccount(BSTR domain, BSTR account, IZARACUserObj** user) override;
  HRESULT GetUserCount(LONG* count) override;

  // IZARGroupLookup: the group list's own answer; an inactive manager finds none.
  HRESULT FindGroupByGuid(const GUID* guid, IZARACGroupObj** group) override;

  // IZARGatrixHostStatus: kept through Shutdown for the host that asks afterwards.
  HRESULT GetLastSaveResult(HRESULT* result) override;
  HRESULT GetDamageFound(LONG* found) override;

 private:
  // The tests reach the data-set operations that only the manager's own commands call.
  friend class ZARGatrixTestAccess;

  HRESULT StartFrameworkMode(IUnknown* framework_sink, LONG tab_id);
  HRESULT StartStandAlone(IUnknown* gdx_local);
  HRESULT CreateLists(bool framework_mode);
  HRESULT FindFrameworkServices(LONG tab_id);
  HRESULT CreateSettings();
  void AddListsToNavigator();
  HRESULT AddRootNode(LONG tab_id);
  void RemoveRootNode();
  void ReleaseServices();

  // The login state, and the server's name when `server` is given; 0 without a login object.
  LONG QueryLoginState(std::string* server = nullptr);
  void RecordConnectionDate(const std::string& server);

  // The data set in the host's store: read into the lists, written from them, and its
  // check-out state as the host reports it.
  HRESULT LoadDataSet();
  HRESULT LoadDataSetNow();
  HRESULT CreateNewDataSet();
  void ReadStreams(IGdxStorageDocument* document);
  HRESULT SaveDataSet();
  HRESULT SaveDataSetNow();
  HRESULT ReloadDataSet();
  void RefreshCheckOutState();
  LONG QueryCheckOutState();
  HRESULT CheckOutNow();
  void ShowSettingsInInspector();
  void RefreshNodeImages();

  // The root node's commands: the current user's rights on it, the enabling that the menu
  // shows and that the commands themselves keep to, and the steps of each command.
  struct RootNodeRights {
    bool edit_gatrix = false;
    bool override_checkout = false;
  };
  HRESULT ReadRootNodeRights(RootNodeRights* rights);
  bool RootCommandEnabled(LONG command, const RootNodeRights& rights);
  HRESULT RunRootCommand(LONG command);
  HRESULT ReloadCommand();
  HRESULT CheckInCommand();
  HRESULT CheckOutCommand();
  HRESULT UndoCheckOutCommand();
  HRESULT ShowHelpCommand();
  void ShowCheckInOutHelpMessage();
  // Another user took the check-out: says so, then reads the stored data set again while the
  // lists drop the nodes of what was changed without asking to confirm each deletion.
  HRESULT ReloadAfterLostCheckOut(UINT message_id);

  IUnknown* SelfUnknown();

  // The group list unless the manager is inactive or shut down.
  IZARACGroupList_Priv* ActiveGroupList() const;
  // The user list, and its look-up, on the same terms.
  IZARACUserList_Priv* ActiveUserList() const;
  ComPtr<IZARUserLookup> ActiveUserLookup() const;
  // The settings object and the workstation list on the same terms.
  IZARGatrixProperties* ActiveSettings() const;
  IZARACWorkstationList* ActiveWorkstationList() const;
  // The settings' security provider index as the host's login knows it; E_FAIL without a
  // settings object.
  HRESULT ConfiguredSecurityProvider(LONG* provider) const;
  // Every group of the manager's own GetGroupList, each a counted reference.
  HRESULT CollectGroups(std::vector<ComPtr<IZARACGroupObj>>* groups);
  // The first group named exactly like the administrators group: S_OK, or S_FALSE when there
  // is none; the list query's failure.
  HRESULT FindAdminGroup(ComPtr<IZARACGroupObj>* found);
  // E_ACCESSDENIED for a name that no delete command lets go: the user logged in, the built-in
  // and reserved users, "_Administrator", the built-in groups; S_OK otherwise.
  HRESULT CanDeleteUser(BSTR user);
  static HRESULT CanDeleteGroup(BSTR group);
  // After an internal delete's call to its list: E_FAIL (no such name) becomes `no_such_name`
  // and nothing is saved; after a success the host's extensions are told that the object with
  // `guid` (when known) is gone, as a delete command tells them; the data set is saved.
  HRESULT FinishInternalDelete(HRESULT deleted, const GUID* guid, HRESULT no_such_name);
  // The members' e-mail addresses of the group named `group`, joined by commas, every member
  // counted; S_FALSE when there is no such group.
  HRESULT GroupEMailAddresses(BSTR group, std::string* addresses);
  // Calls `notify` on each list's IGdxExtPropNotify, then on the host's notifier.
  template <typename Notify>
  void ForwardNotification(Notify notify);

  // Passwords (gatrix_manager_passwords.cpp, password_change_core.cpp).
  HRESULT VerifyUserPasswordNow(BSTR user, BSTR password, BSTR authority, LONG location);
  // The test that ends a check without authority before any user is looked at: S_OK to go
  // on, else the call's result.
  HRESULT ProviderTest(LONG location);
  bool PasswordExpiryTest(BSTR user);
  // The internal password change: checks the data set out unless it is so already, sets the
  // user's password (`show`: the record may show its refusals), saves, and checks in what it
  // checked out itself.
  HRESULT SetUserPassword(BSTR user, BSTR password, bool show);
  // The settings' minimum password length; 0 when it cannot be read.
  LONG MinimumPasswordLength();

  // Password changes with and without the dialog (gatrix_manager_password_change.cpp).
  struct PasswordRights {
    bool change = false;
    bool change_all = false;
  };
  HRESULT ChangePasswordWithDialog(BSTR user, BSTR domain, LONG flags, HWND parent);
  HRESULT ChangePasswordWithoutDialog(BSTR user, BSTR domain, BSTR old_password,
                                      BSTR new_password, LONG flags);
  // The silent change of an own-list user's password once his old one is known to be needed:
  // the user, the new password's policy, then the old password, each with its own result.
  HRESULT CheckOwnListPasswordChange(BSTR user, BSTR old_password, BSTR new_password);
  // The silent change of a Windows account's password: the account service checks the old one.
  HRESULT ChangeWindowsPasswordSilently(BSTR user, BSTR domain, BSTR old_password,
                                        BSTR new_password);
  // The authentication type in force; the own user list when it cannot be read.
  int PasswordAuthenticationType();
  // Whether the host last said that another user, or this one elsewhere, holds the data set.
  bool DataSetHeldElsewhere();
  // Who acts: the login user, or with `acting` the given user (by his Gatrix name, which a
  // Windows account is mapped to). ZAR_E_UNKNOWN_USER, told with `show`, when there is none.
  HRESULT ResolveActingUser(BSTR user, BSTR domain, const std::string& server, bool acting,
                            bool show, int auth_type, Bstr* name);
  // The acting user's password rights: ZAR_E_UNKNOWN_USER without a permission set,
  // ZAR_E_NO_PASSWORD_RIGHT without the right to change his own; each told with `show`.
  HRESULT CheckPasswordRights(BSTR name, const std::string& server, bool show,
                              PasswordRights* rights);
  // A warning of a password change under the owner window, only with `show`.
  void WarnOfPasswordChange(bool show, const std::string& text);

  // What a workstation, or this computer, may do in a project
  // (gatrix_manager_workstation_perms.cpp).
  HRESULT NamedWorkstationPerms(BSTR workstation, BSTR project_key, BSTR project_name,
                                GUID* perm_type, IUnknown** perms);
  HRESULT LocalComputerPerms(BSTR project_key, BSTR project_name, GUID* perm_type,
                             IUnknown** perms);

  // Electronic signatures (gatrix_manager_esig*.cpp). While the configured security provider
  // is not the own user list, users are presented and checked by their Windows account.
  bool UsesWindowsIdentity();
  // One line of the resource text `string_id` in the host's output pane; nothing without the
  // host's services.
  void WriteESigOutputLine(UINT string_id);
  // Forgets what SetESigExternalAuditInfo handed in.
  void ClearExternalAuditInfo();

  // Approvals (gatrix_manager_esig_approval.cpp) and the group answers they use
  // (gatrix_manager_esig_groups.cpp).
  HRESULT ApprovalSignature(BSTR product_type, BSTR project, BSTR group1, BSTR group2,
                            BSTR exclude_user, IZARESignatureAuditProperties* audit);
  HRESULT ExternalApproval(LONG level, BSTR product_type, BSTR project, BSTR group1, BSTR group2,
                           BSTR exclude_user, IZARESignatureAuditProperties* audit);
  HRESULT DialogApproval(IZARGatrixProperties* settings, LONG level, bool windows_identity,
                         BSTR group1, BSTR group2, BSTR exclude_user,
                         IZARESignatureAuditProperties* audit);
  // The box and output line of a signer dialog that ended without signatures; its result.
  HRESULT ReportUnsignedApproval(const SignerDlgBase& dialog);
  // Whether a signer a host collected may sign for members of `group`.
  bool AcceptsExternalSigner(BSTR name, BSTR long_comment, BSTR group, BSTR exclude_user);
  // Whether the signers handed in were handed in for this product type and project.
  bool StoredApprovalIs(BSTR product_type, BSTR project) const;
  // The approval's error box, unless the manager shows no user interface.
  void ShowApprovalError(const std::string& reason);
  // The first group named `name` ignoring case: S_OK, or S_FALSE when there is none.
  HRESULT FindGroupByName(BSTR name, ComPtr<IZARACGroupObj>* found);
  bool GroupExists(BSTR name);
  HRESULT ReadESigSettings(LONG* status, LONG* level);

  HWND owner_window_ = nullptr;
  LONG tab_id_ = 0;
  LONG first_image_ = 0;
  LONG root_node_id_ = 0;
  bool in_undo_ = false;
  bool inactive_ = false;
  bool no_ui_ = true;
  bool read_only_ = false;
  bool bad_file_ = false;
  // Set with bad_file_ and never cleared: a reload that reads the data set whole again does not
  // make what was shown before it complete.
  bool damage_found_ = false;
  HRESULT last_save_result_ = S_OK;
  bool loaded_ = false;
  bool checked_out_by_me_ = false;
  // The last query found the item held elsewhere: states 2 and 4, and state 3.
  bool other_check_out_ = false;
  bool other_check_out_state3_ = false;
  LONG cached_check_out_state_ = -1;

  ComPtr<IZARACGroupList_Priv> group_list_;
  // Asked for IZARACUserList_Priv2 in framework mode and IZARACUserList_Priv stand-alone; both
  // answer one table, so the narrower interface is what is held.
  ComPtr<IZARACUserList_Priv> user_list_;
  ComPtr<IZARACWorkstationList> workstation_list_;
  ComPtr<IZARGatrixProperties> settings_;
  // The signers a host collected itself, kept until the next approval.
  struct ExternalAuditInfo {
    Bstr product_type;
    Bstr project;
    ComPtr<IZARESignatureAuditProperties> audit;
  } external_audit_info_;
  // The user the last successful AuthGroup authenticated.
  Bstr signee_;

  ComPtr<IGdxStorage> storage_;
  ComPtr<IGdxConnect> connect_;
  ComPtr<IGdxExtensions> extensions_;
  ComPtr<IGdxManagerExtension> manager_extension_;
  ComPtr<IGdxProjects> projects_;
  ComPtr<IZARFrameWorkSink> sink_;
  ComPtr<IZARPropertyDispatch> inspector_;
  ComPtr<IZARNavigator> navigator_;
  ComPtr<IZARRequiredTool> required_tool_;
  ComPtr<IZARHelp> help_;
  ComPtr<IZARToolManager> tool_manager_;
  // The module's host framework object, taken at framework start-up: where the host's
  // extension notifier is found.
  ComPtr<IHostFramework> host_framework_;

  Bstr current_user_;
  FrameWorkSinkConnectionPoint sink_point_;
  // Kept from construction to destruction, whatever Shutdown does.
  FailedPasswordCounter failed_passwords_;
  // The Windows account service's text of the last failed password check.
  Bstr sspi_error_text_;
};
