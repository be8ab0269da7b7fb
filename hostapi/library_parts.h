// The host's library parts: a part (and each of its group items) is an extension object shown
// in the host's part tree; the host's part site takes the part's data block back, and the part
// container holds the items shown below a part. Operations whose purpose the extension does
// not use keep their slots so that the numbering the host relies on stays intact.
#pragma once

#include <cstdint>

#include "hostapi/handles.h"
#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"
#include "platform/system/global_memory.h"

// The format of a part's group data block, named in the descriptor and in CheckPartData.
inline constexpr GUID PartDataFormat = {
    0x9BE259D8, 0x915D, 0x4427, {0xA1, 0x3F, 0x63, 0xB5, 0xF1, 0xF2, 0x1E, 0xEE}};

// Handed to the site with a data block; the fields in this order, naturally aligned.
struct PartDataDescriptor {
  GUID format;
  uint32_t kind;  // 258 for a group data block, passed through unchanged
  BSTR description;
  uint32_t reserved1;
  HGLOBAL data;
  uint32_t reserved2;
  uint32_t reserved3;
};

inline constexpr uint32_t kPartDataKind = 258;

struct IZARPartNode : IUnknown {
  GATRIX_IID(0xB8AEF7A9, 0x3A25, 0x11D3, 0x8C, 0x81, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  virtual HRESULT GetImageIndex(LONG* index) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT GetNodeId(LONG* node_id) = 0;
  virtual HRESULT SetNodeId(LONG node_id) = 0;
  virtual HRESULT HasChildren(VARIANT_BOOL* has_children) = 0;
  // S_OK with a menu the caller destroys, S_FALSE without one.
  virtual HRESULT GetContextMenu(LONG unused, HMENU* menu) = 0;
  virtual HRESULT NodeOperation7(LONG unused) = 0;
  virtual HRESULT NodeOperation8(LONG unused1, LONG unused2) = 0;
};

struct IZARPart : IUnknown {
  GATRIX_IID(0xB8AEF7AB, 0x3A25, 0x11D3, 0x8C, 0x81, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  virtual HRESULT GetPartFlags(LONG* flags) = 0;
  // `data` stays the caller's.
  virtual HRESULT Initialize(LONG part_id, GUID library, GUID unused1, GUID part, LONG unused2,
                             IUnknown* site, LONG unused3, HGLOBAL data) = 0;
  virtual HRESULT ReleaseItems() = 0;
  virtual HRESULT Refresh() = 0;
  virtual HRESULT PartOperation5() = 0;
  virtual HRESULT PartOperation6() = 0;
  virtual HRESULT PartOperation7() = 0;
  virtual HRESULT PartOperation8(LONG unused, VARIANT_BOOL* answer) = 0;
  virtual HRESULT PartOperation9() = 0;
  virtual HRESULT PartOperation10() = 0;
};

struct IZARPartItem : IUnknown {
  GATRIX_IID(0x9AFCEFE7, 0x26E9, 0x4267, 0xB2, 0x9F, 0xFF, 0xBE, 0xEB, 0x44, 0x99, 0x93);
  virtual HRESULT InitItem(LONG part_id, BSTR name, GUID* group, IUnknown* owner, LONG fixed,
                           GUID* library) = 0;
  virtual HRESULT ClearCommands() = 0;
  virtual HRESULT IsEqualGUID(GUID* group) = 0;
  virtual HRESULT GetGUID(GUID* group) = 0;
  virtual HRESULT IsFixed() = 0;
  virtual HRESULT RemoveGroup(GUID* group) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
};

struct IZARPartCreate : IUnknown {
  GATRIX_IID(0x93AF6631, 0x6D84, 0x439C, 0x99, 0x51, 0x0A, 0x62, 0x06, 0xAE, 0xBF, 0x56);
  // `data` stays the caller's.
  virtual HRESULT EvaluatePart(GUID part, IUnknown* container, HGLOBAL data, LONG* rights) = 0;
};

// The host's part site: operations 3 to 10 after IUnknown's three.
struct IZARPartSite : IUnknown {
  GATRIX_IID(0x28E405B1, 0x3B06, 0x11D3, 0x8C, 0x81, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  virtual HRESULT SiteOperation3() = 0;
  virtual HRESULT SiteOperation4() = 0;
  virtual HRESULT SiteOperation5() = 0;
  // Takes a copy of the block during the call; the caller frees its own.
  virtual HRESULT SetPartData(GUID part, PartDataDescriptor* descriptor) = 0;  // operation 6
  virtual HRESULT SiteOperation7() = 0;
  virtual HRESULT SiteOperation8() = 0;
  virtual HRESULT SiteOperation9() = 0;
  // S_OK when data of `format` may be set for `part`.
  virtual HRESULT CheckPartData(GUID unused1, GUID unused2, GUID part,
                                GUID format) = 0;  // operation 10
};

// The items shown below a part: operations 3 to 5 after IUnknown's three.
struct IZARPartContainer : IUnknown {
  GATRIX_IID(0xB8AEF7A1, 0x3A25, 0x11D3, 0x8C, 0x81, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  // Must answer S_OK for the item to be kept; gives the item its node id (SetNodeId).
  virtual HRESULT AddItem(LONG part_id, IUnknown* item, GUID** group) = 0;
  virtual HRESULT RemoveItem(LONG node_id) = 0;
  virtual HRESULT Refresh(LONG unused1, LONG unused2) = 0;
};
