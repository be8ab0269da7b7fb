// IZARACPermsQuend: a group's rights in Quend, ten booleans (0 not granted, any other value
// granted).
#pragma once

#include "platform/automation/idispatch.h"

// Ten get_/put_ pairs fill twenty vtable slots after IDispatch, in the same order as their
// dispatch ids, so the n-th pair answers id n: StartStopController, the tenth, is id 10.
struct IZARACPermsQuend : IDispatch {
  GATRIX_IID(0x3D145591, 0x70FB, 0x11D1, 0xA6, 0x90, 0x82, 0x5F, 0x75, 0xF9, 0xC4, 0x75);
  // Properties in dispatch-id order, 1 to 10.
  virtual HRESULT get_OnlineChanges(VARIANT_BOOL* value) = 0;
  // OnlineChanges here is a boolean, not the LONG level of IZARACPermsLMControl's property of the
  // same name, so a value such as 2 or 99 carries no level: any non-zero value simply grants the
  // right.
  virtual HRESULT put_OnlineChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OnlineDataChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OnlineDataChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_OnlineForces(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_OnlineForces(VARIANT_BOOL value) = 0;
  virtual HRESULT get_LogicChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_LogicChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_DocChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_DocChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_IOChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_IOChanges(VARIANT_BOOL value) = 0;
  virtual HRESULT get_VariableChanges(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_VariableChanges(VARIANT_BOOL value) = 0;
  // ReadFromController (id 8) and WriteToController (id 9) are separate rights.
  virtual HRESULT get_ReadFromController(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_ReadFromController(VARIANT_BOOL value) = 0;
  virtual HRESULT get_WriteToController(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_WriteToController(VARIANT_BOOL value) = 0;
  virtual HRESULT get_StartStopController(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_StartStopController(VARIANT_BOOL value) = 0;
};
