// IZARGatrix_Priv: the manager's private interface, through which the extension's own objects
// ask the manager for its state, its current user, the login-related settings and the users of
// the data set.
#pragma once

#include "platform/automation/variant.h"
#include "platform/com/unknown.h"

struct IZARACUserObj;

// Check-out states of the data set as the manager reports them.
inline constexpr LONG kCheckOutByCurrentUser = 1;
// The states of a hold elsewhere, by the manager's own numbers, never by the host's names for
// them: state 2 is the one a user may give up without the right to override a check-out.
inline constexpr LONG kCheckOutState2 = 2;
inline constexpr LONG kCheckOutState3 = 3;
inline constexpr LONG kCheckOutState4 = 4;
inline constexpr LONG kCheckOutNoState = 5;

// GetSecurityProvider2's answers: users of the own list, or Windows accounts.
inline constexpr int kAuthTypeOwnUserList = 1;
inline constexpr int kAuthTypeWindows = 2;

struct IZARGatrix_Priv : IUnknown {
  GATRIX_IID(0xB25F9CC6, 0xD1EF, 0x4580, 0x8E, 0xF3, 0xE0, 0x56, 0x0C, 0x68, 0x5E, 0x38);
  // Always S_OK: 1 checked out by the current user, 2 to 4 other source-control states of the
  // data set as the host reports them, 5 no state.
  virtual HRESULT IsCheckedOut(LONG* state) = 0;
  // A stream loader met data it cannot use.
  virtual HRESULT SetBadFile() = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  // 1 while an undo check-out or a forced reload rebuilds the nodes, else 0.
  virtual HRESULT InUndo(LONG* in_undo) = 0;
  // The login user's name as a new BSTR; null for "_Administrator".
  virtual HRESULT GetCurrentUser(BSTR* user) = 0;
  virtual HRESULT GetCheckinCommentRequired(VARIANT_BOOL* required) = 0;
  virtual HRESULT GetCheckoutCommentRequired(VARIANT_BOOL* required) = 0;
  virtual HRESULT GetMinimumPasswordLength(LONG* length) = 0;
  virtual HRESULT GetDefaultESigType(LONG* type) = 0;
  virtual HRESULT GetListAllUsers(VARIANT* users) = 0;
  virtual HRESULT GetZARUserObj(BSTR user, IZARACUserObj** found) = 0;
  virtual HRESULT GetUsersInGroup(BSTR group, VARIANT* users) = 0;
  virtual HRESULT GetSecurityProvider(BSTR* display_name) = 0;
  virtual HRESULT GetSecurityProvider2(int* auth_type) = 0;
  virtual HRESULT SaveGatrix() = 0;
  virtual HRESULT GetAutoLogin(LONG* auto_login) = 0;
  virtual HRESULT GetClearPrevious(LONG* clear_previous) = 0;
};
