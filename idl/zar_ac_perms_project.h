// IZARACPermsProject: a group's rights in projects: eight booleans (0 not granted, any other
// value granted) and the level of project editing (0, 1 or 99 by the inspector's list; any other
// value is kept as it is).
#pragma once

#include "platform/automation/idispatch.h"

struct IZARACPermsProject : IDispatch {
  GATRIX_IID(0xC7ABF190, 0x3064, 0x11D2, 0xB8, 0x38, 0x00, 0x10, 0x4B, 0x6F, 0xF1, 0x6F);
  // Not in dispatch-id order: EditTargets (dispid 5) was listed where it was added.
  virtual HRESULT get_EditVariables(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditVariables(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditIO(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditIO(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditDocumentation(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditDocumentation(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OnlineDataChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OnlineDataChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OnlineForces(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OnlineForces(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditTargets(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_EditTargets(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Download(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Download(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Upload(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Upload(VARIANT_BOOL value) = 0;
  virtual HRESULT get_EditProject(LONG* value) = 0;
  virtual HRESULT put_EditProject(LONG value) = 0;
};
