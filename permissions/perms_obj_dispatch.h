// The IDispatch half of IZARACPermsObj, one table for every class that answers it: the
// product-area sets through their base and the workstation groups' restrictions.
#pragma once

#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/dispatch_table.h"

class PermsObjDispatch : public DualDispatch<PermsObjDispatch, IZARACPermsObj> {
 public:
  static DispatchEntries<PermsObjDispatch> DispatchMembers();

 protected:
  PermsObjDispatch() = default;
  virtual ~PermsObjDispatch() = default;
};
