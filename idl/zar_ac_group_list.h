// IZARACGroupList_Priv: how the manager drives the group list it owns (start-up, navigator,
// the "Groups" stream, permission queries); IZARACGroupListSink: what a group node asks of its
// list. Implemented by ZARACGroupList.
#pragma once

#include "hostapi/framework_sink.h"
#include "hostapi/gdx_extensions.h"
#include "hostapi/handles.h"
#include "idl/zar_list_results.h"
#include "platform/automation/idispatch.h"
#include "platform/storage/stream.h"

struct IZARACGroup_Priv;
struct IZARACGroupObj;

// The node's own dispatch interface: nothing beyond IDispatch.
struct IZARACGroupList : IDispatch {
  GATRIX_IID(0x1B3A3EDD, 0xC5CE, 0x497B, 0xB9, 0x7E, 0x09, 0x77, 0xD2, 0x81, 0x00, 0x70);
};

struct IZARACGroupList_Priv : IUnknown {
  GATRIX_IID(0x2622DF43, 0xC691, 0x4AF9, 0x91, 0xA1, 0xB8, 0xEF, 0xAA, 0xE3, 0x59, 0x72);
  virtual HRESULT Initialize(HWND window, IZARFrameWorkSink* sink, IGdxExtensions* extensions,
                             IUnknown* parent) = 0;
  virtual HRESULT Shutdown() = 0;
  virtual HRESULT AddGroup(IZARACGroup_Priv* group) = 0;
  virtual HRESULT AddToNavigator(LONG tab, LONG parent_node, LONG image_list) = 0;
  virtual HRESULT GetGroupList(LONG max_size, LONG* actual_size, IZARACGroupObj** groups) = 0;
  virtual HRESULT UserAddedToGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT UserRemovedFromGroup(GUID* group, GUID* user) = 0;
  virtual HRESULT GetPerms(BSTR user, GUID* perm_type, IUnknown** perms) = 0;
  virtual HRESULT GetPermsList(BSTR user, GUID* perm_type, LONG max_size, LONG* actual_size,
                               IUnknown** perms) = 0;
  virtual HRESULT GetPermsFromGroups(BSTR user, LONG size, IZARACGroupObj** groups, GUID* perm_type,
                                     IUnknown** perms) = 0;
  virtual HRESULT LoadGroups(IStream* stream) = 0;
  virtual HRESULT SaveGroups(IStream* stream) = 0;
  virtual HRESULT RemoveFromNavigator() = 0;
  virtual HRESULT CreateDefaultGroups() = 0;
  virtual HRESULT RefreshNodes(LONG check_out_state) = 0;
  virtual HRESULT GetGroupPriv(BSTR group, IZARACGroup_Priv** found) = 0;
  virtual HRESULT AddGroupInternal(BSTR group, IUnknown** created) = 0;
  // The set of the group named `group` (letter case aside) that answers `perm_type`.
  virtual HRESULT GetPermsForGroup(BSTR group, GUID* perm_type, IUnknown** perms) = 0;
};

struct IZARACGroupListSink : IUnknown {
  GATRIX_IID(0x6EBDDB8D, 0xFE2C, 0x49A4, 0xA8, 0x5F, 0x5C, 0x02, 0x34, 0x18, 0xA2, 0x29);
  // Removes the first group named exactly `group`; E_FAIL when there is none.
  virtual HRESULT Delete(BSTR group) = 0;
  // S_OK when a group may take `name`; otherwise E_FAIL after the list's warning.
  virtual HRESULT CanChangeName(GUID* group, BSTR name) = 0;
};

// Results of the group list beyond the common ones.
inline constexpr HRESULT ZAR_E_GROUP_LIMIT = MakeHresult(0x80040300);       // 1024 groups held
inline constexpr HRESULT ZAR_E_GROUP_NAME_CHARACTERS = MakeHresult(0x80040301);
inline constexpr HRESULT ZAR_E_GROUP_NAME_LENGTH = MakeHresult(0x80040302);  // over 20 characters
inline constexpr HRESULT ZAR_E_GROUP_EXISTS = MakeHresult(0x80040226);
inline constexpr HRESULT ZAR_E_NO_SUCH_GROUP_SET = MakeHresult(0x80040227);
