// The manager's interfaces with every operation answering E_NOTIMPL, for fake managers in
// tests: a fake lists these as its interfaces and overrides only what the code under test asks.
//
//   class FakeManager : public ComObject<FakeManager, ZARGatrixStubs, ZARGatrixPrivStubs> {...};
#pragma once

#include "idl/zar_gatrix.h"
#include "idl/zar_gatrix_priv.h"

// The interface is a template parameter so that the same stubs serve both IZARGatrix and
// IZARGatrix6; because each method is marked override, any Interface used here must declare or
// inherit every one of these methods.
template <typename Interface>
struct ZARGatrixStubsOf : Interface {
  // The list queries leave the count and the array untouched, so a caller that reads them after
  // this failure sees only what it put there itself.
  HRESULT GetUserList(LONG, LONG*, IZARACUserObj**) override { return E_NOTIMPL; }
  HRESULT GetGroupList(LONG, LONG*, IZARACGroupObj**) override { return E_NOTIMPL; }
  HRESULT GetPermsList(BSTR, GUID*, LONG, LONG*, IUnknown**) override { return E_NOTIMPL; }
  // The group array and the permission type are not read, and *perms is not written, so a fake
  // that needs a permission set must override this.
  HRESULT GetPermsFromGroups(BSTR, LONG, IZARACGroupObj**, GUID*, IUnknown**) override {
    return E_NOTIMPL;
  }
  // Unlike the override in a fake manager, this stub leaves *perms unset, so a caller must not
  // rely on it being null after the failure.
  HRESULT GetPerms(BSTR, GUID*, IUnknown**) override { return E_NOTIMPL; }
  HRESULT GetAdminGuid(GUID*) override { return E_NOTIMPL; }
  HRESULT GetAdminGroupGuid(GUID*) override { return E_NOTIMPL; }
  HRESULT GetPermsFromProject(BSTR, BSTR, BSTR, GUID*, IUnknown**) override { return E_NOTIMPL; }
  // E_NOTIMPL is a failure HRESULT, so code that tests SUCCEEDED sees every validity, expiry and
  // password check here fail rather than pass.
  HRESULT IsUserValid(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT ChangePassword(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT IsPasswordExpired(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT IsUserExpired(BSTR) override { return E_NOTIMPL; }
  HRESULT CanLogonDisconnected(BSTR) override { return E_NOTIMPL; }
  HRESULT IsSSPIUserValid(BSTR, BSTR, BSTR) override { return E_NOTIMPL; }
  // The BSTR outputs of this and GetSSPIError are never written, so nothing is allocated that a
  // caller would have to free.
  HRESULT IsRemoteUserOnLocal(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSSPIError(BSTR*) override { return E_NOTIMPL; }
};

// Adds nothing to the template; a fake lists this when the code under test reaches only
// IZARGatrix.
struct ZARGatrixStubs : ZARGatrixStubsOf<IZARGatrix> {};

// The later manager interfaces too, for fakes that the password and signature calls reach: such
// a fake lists ZARGatrix6Stubs and Also<ZARGatrix6Stubs, IZARGatrix>.
struct ZARGatrix6Stubs : ZARGatrixStubsOf<IZARGatrix6> {
  // From here on are the members IZARGatrix6 adds on top of the base stubs, each failing in the
  // same way until a fake overrides it.
  HRESULT IsUserAdministrator(BSTR) override { return E_NOTIMPL; }
  HRESULT IsUserInGroup(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT GetAutoLockOutParams(LONG*, LONG*, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetPlantAreas(LONG, LONG*, BSTR*) override { return E_NOTIMPL; }
  // Like every stub here, it ignores its inputs and writes none of its outputs.
  HRESULT VerifyUser(BSTR, VARIANT_BOOL, BSTR*) override { return E_NOTIMPL; }
  // The audit properties object is passed in and never touched, so nothing is recorded on it.
  HRESULT GetApprovalSignature(BSTR, BSTR, BSTR, IZARESignatureAuditProperties*) override {
    return E_NOTIMPL;
  }
  HRESULT GroupNameToGUID(BSTR, GUID*) override { return E_NOTIMPL; }
  HRESULT GroupGUIDToName(GUID*, BSTR*) override { return E_NOTIMPL; }
  HRESULT ApprovalsEnabled(LONG*) override { return E_NOTIMPL; }
  HRESULT GetWorkstnGroupCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetWorkstnGroupList(LONG, LONG*, IZARACWorkstnGroup**) override { return E_NOTIMPL; }
  HRESULT GetWkstnGroupPermsFromProject(BSTR, BSTR, BSTR, GUID*, IUnknown**) override {
    return E_NOTIMPL;
  }
  // The VARIANT is left as the caller passed it, so a caller that clears it afterwards must have
  // initialised it first.
  HRESULT get_Property(LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetDefaultApprovalGroup(LONG, LONG, BSTR*, GUID*) override { return E_NOTIMPL; }
  HRESULT get_UserProperty(BSTR, LONG, VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetUserSecurityInfo(BSTR, BSTR*, BSTR*) override { return E_NOTIMPL; }
  HRESULT VerifyUserPassword(BSTR, BSTR, BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT GetApprovalSignatureEx(BSTR, BSTR, BSTR, BSTR, BSTR,
                                 IZARESignatureAuditProperties*) override {
    return E_NOTIMPL;
  }
  HRESULT SetESigExternalAuditInfo(BSTR, BSTR, IZARESignatureAuditProperties*) override {
    return E_NOTIMPL;
  }
  HRESULT AuthUser(BSTR, BSTR, BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT AuthGroup(BSTR, BSTR, BSTR, BSTR, LONG) override { return E_NOTIMPL; }
  HRESULT AuthGetSignee(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetESigStatus(LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT GetEMailAddress(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT ChangePassword2(BSTR, BSTR, LONG, HWND) override { return E_NOTIMPL; }
  HRESULT ChangePasswordSilent(BSTR, BSTR, BSTR, BSTR, LONG) override { return E_NOTIMPL; }
};

// Kept apart from the public stubs, so a fake lists this only when the code under test queries
// IZARGatrix_Priv.
struct ZARGatrixPrivStubs : IZARGatrix_Priv {
  HRESULT IsCheckedOut(LONG*) override { return E_NOTIMPL; }
  HRESULT SetBadFile() override { return E_NOTIMPL; }
  HRESULT UserAddedToGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT UserRemovedFromGroup(GUID*, GUID*) override { return E_NOTIMPL; }
  HRESULT InUndo(LONG*) override { return E_NOTIMPL; }
  HRESULT GetCurrentUser(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetCheckinCommentRequired(VARIANT_BOOL*) override { return E_NOTIMPL; }
  HRESULT GetCheckoutCommentRequired(VARIANT_BOOL*) override { return E_NOTIMPL; }
  // The LONG output is left unwritten, so a caller that reads it after the failure keeps whatever
  // value it started with.
  HRESULT GetMinimumPasswordLength(LONG*) override { return E_NOTIMPL; }
  HRESULT GetDefaultESigType(LONG*) override { return E_NOTIMPL; }
  HRESULT GetListAllUsers(VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetZARUserObj(BSTR, IZARACUserObj**) override { return E_NOTIMPL; }
  HRESULT GetUsersInGroup(BSTR, VARIANT*) override { return E_NOTIMPL; }
  HRESULT GetSecurityProvider(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetSecurityProvider2(int*) override { return E_NOTIMPL; }
  // Saving fails by default; a fake whose tests must see a successful save overrides this.
  HRESULT SaveGatrix() override { return E_NOTIMPL; }
  HRESULT GetAutoLogin(LONG*) override { return E_NOTIMPL; }
  HRESULT GetClearPrevious(LONG*) override { return E_NOTIMPL; }
};
