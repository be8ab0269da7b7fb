// The container of objects that the property inspector shows together, and the notification
// sink that the inspector calls for them. The host implements the container (ZARDispatchContainer,
// created in process); the extension implements the sink.
#pragma once

#include "platform/automation/idispatch.h"

struct IZARDispatchNotify : IUnknown {
  GATRIX_IID(0xE7A41930, 0x59C3, 0x46A2, 0xAD, 0x8C, 0xC0, 0x91, 0xB0, 0x26, 0x09, 0xBF);
  // After the inspector changed a property of a shown object.
  virtual HRESULT PropertyChanged() = 0;
  // The user moved to the property `id` of `object`: a chance to show its help.
  virtual HRESULT UpdateContextIdInfo(IDispatch* object, DISPID id) = 0;
};

struct IZARIDispatchContainer : IUnknown {
  GATRIX_IID(0x5F115BFE, 0x8629, 0x4E4C, 0x87, 0x6F, 0xBA, 0xA3, 0xE4, 0xC2, 0xFF, 0xFA);
  // Inserts before position `index` (at the end when index is the count); counted reference.
  virtual HRESULT InsertAt(LONG index, IDispatch* object) = 0;
  virtual HRESULT Clear() = 0;
  // TRUE: the inspector shows only the properties that every object has.
  virtual HRESULT SetIntersect(BOOL intersect) = 0;
  virtual HRESULT GetCount(LONG* count) = 0;
  virtual HRESULT GetAt(LONG index, IDispatch** object) = 0;
  virtual HRESULT GetIntersect(BOOL* intersect) = 0;
};

inline constexpr CLSID CLSID_ZARDispatchContainer = {
    0xA5EC0889, 0x2993, 0x4515, {0xA1, 0x50, 0xDE, 0xF9, 0x07, 0x07, 0x75, 0x48}};

// A node that hands its record to the inspector answers this (and the same for the second id).
struct IZARPropertyContainerSource : IUnknown {
  GATRIX_IID(0x78FCB15A, 0x5F50, 0x11D4, 0x8D, 0x3F, 0x00, 0x10, 0x4B, 0x12, 0x83, 0xA8);
  virtual HRESULT GetPropertyContainer(IZARIDispatchContainer** container) = 0;
  // The node's own sink, not counted: pointers do not fit a 32-bit number here.
  virtual HRESULT GetDispatchNotify(IZARDispatchNotify** notify) = 0;
  // S_OK when the shown record is read-only, S_FALSE when it may be edited.
  virtual HRESULT IsReadOnly() = 0;
};

struct IZARPropertyContainerSource2 : IZARPropertyContainerSource {
  GATRIX_IID(0xCE6B8198, 0x4643, 0x4693, 0x92, 0x66, 0x6E, 0xBE, 0x4D, 0xF3, 0x45, 0x4E);
};
