// IZARACUserList_Priv and IZARACUserList_Priv2: how the manager drives the user list it owns
// (start-up, navigator, the "Users" stream, internal adds). One implementation in ZARACUserList
// answers both; the manager asks for the second in framework mode only. IZARACUserListSink is
// how a user node asks its list about names and to be deleted.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "platform/automation/idispatch.h"
#include "platform/com/hresult.h"
#include "platform/storage/stream.h"

struct IZARACUser_Priv;
struct IZARACUserObj;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACUserList : IDispatch {
  GATRIX_IID(0xAE197E5E, 0x2C2B, 0x4C79, 0x8F, 0x99, 0xE3, 0x6E, 0xEA, 0xDF, 0xB2, 0x00);
};

struct IZARACUserList_Priv : IUnknown {
  GATRIX_IID(0xD3C70628, 0xC2BD, 0x4F5D, 0xBF, 0x65, 0x17, 0x13, 0x26, 0x97, 0xDE, 0x07);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT AddUser(IZARACUser_Priv* user) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT GetUserList(LONG max_size, LONG* actual_size, IZARACUserObj** users) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT LoadUsers(IStream* stream) = 0;
  virtual HRESULT SaveUsers(IStream* stream) = 0;
  virtual HRESULT CreateDefaultUsers() = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
};

struct IZARACUserList_Priv2 : IZARACUserList_Priv {
  GATRIX_IID(0xF172F354, 0x01D0, 0x49DA, 0x81, 0xC6, 0x3D, 0x84, 0xEA, 0x12, 0x3C, 0x69);
  virtual HRESULT CanUseName(BSTR name) = 0;
  virtual HRESULT AddUserInternal(BSTR user, BSTR password, BSTR remote_user, BSTR domain,
                                  IUnknown** created) = 0;
};

struct IZARACUserListSink : IUnknown {
  GATRIX_IID(0x0BA04995, 0x2C2B, 0x4A3D, 0xAD, 0x3B, 0x54, 0xCE, 0xDA, 0x21, 0xB7, 0x3D);
  // Deletes the first user of that name (exact); E_FAIL when there is none.
  virtual HRESULT Delete(BSTR user) = 0;
  // S_OK when some user may be named `name`; otherwise its warning was shown and E_FAIL.
  virtual HRESULT CanChangeName(GUID* user, BSTR name) = 0;
};

// Results of AddUserInternal beyond the common ones.
inline constexpr HRESULT ZAR_E_USER_LIMIT = MakeHresult(0x80040300);  // 1024 users held
inline constexpr HRESULT ZAR_E_USER_NAME_CHARACTERS = MakeHresult(0x80040301);
inline constexpr HRESULT ZAR_E_USER_NAME_LENGTH = MakeHresult(0x80040302);  // over 20 characters
// The name is taken (or reserved), or the Windows account is mapped to a user already.
inline constexpr HRESULT ZAR_E_USER_EXISTS = MakeHresult(0x80040226);
// The password is refused: shorter than the minimum, or not one the user's record would store.
inline constexpr HRESULT ZAR_E_USER_PASSWORD = MakeHresult(0x80040216);
// No user of that name to delete.
inline constexpr HRESULT ZAR_E_NO_SUCH_USER = MakeHresult(0x80040227);
