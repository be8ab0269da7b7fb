// What the workstation classes ask of their parents: the list's sink (each group's parent), the
// group's own sink and the group's sink for its workstations; and the list's removal by
// identity, which a group that deletes itself calls.
#pragma once

#include "platform/automation/bstr.h"
#include "platform/com/unknown.h"

struct IZARACWorkstationListSink : IUnknown {
  GATRIX_IID(0xC17EC5FF, 0xE351, 0x4782, 0xBF, 0x20, 0xA0, 0x85, 0xC1, 0x4A, 0xAA, 0xC3);
  // E_FAIL when no group has exactly that name.
  virtual HRESULT Delete(BSTR group) = 0;
  // E_FAIL, after a message, when the list refuses the name for a group.
  virtual HRESULT CanChangeName(GUID* group, BSTR name) = 0;
};

struct IZARACWorkstnGroupSink : IUnknown {
  GATRIX_IID(0xE14534CD, 0xBBB3, 0x4A74, 0x9D, 0x55, 0xB0, 0x52, 0x1C, 0x16, 0x84, 0x9C);
  virtual HRESULT CanChangeName(GUID* group, BSTR name) = 0;
  // After a rename: the navigator sorts the group among its siblings again.
  virtual HRESULT NameChanged(GUID* group) = 0;
};

struct IZARACWorkstationSink : IUnknown {
  GATRIX_IID(0x504C9365, 0x7D9E, 0x463D, 0xB7, 0x2D, 0x84, 0xC9, 0x0E, 0x46, 0x64, 0xBB);
  // `group` always receives a new copy of the group's name, which the caller frees.
  virtual HRESULT CanChangeName(BSTR name, BSTR* group) = 0;
  // S_FALSE when no workstation has that name (case ignored).
  virtual HRESULT Delete(BSTR workstation) = 0;
};

struct IZARACWorkstationListRemoval : IUnknown {
  GATRIX_IID(0x3C1E5B0A, 0x2F47, 0x4D8E, 0x9B, 0x61, 0x7A, 0xD2, 0x40, 0x95, 0xC3, 0x1E);
  // Removes the group of that GUID as Delete removes a group by name; S_FALSE for none.
  virtual HRESULT RemoveGroup(GUID* group) = 0;
};

// A group or workstation that a load no longer lists: deleted by the delete command's own steps
// (its confirmation included) without the command's rights test.
struct IZARACWorkstationsRemoval : IUnknown {
  GATRIX_IID(0x8E2B6F31, 0x5C04, 0x4A7D, 0x86, 0x1F, 0x2D, 0xB9, 0x7E, 0x50, 0xA4, 0x63);
  virtual HRESULT DeleteStale() = 0;
};
