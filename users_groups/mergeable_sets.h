// What a group's Permissions node offers a permission query of the group list in the same
// module: the group's sets of one product area, ready to be cloned and merged, without a call
// through COM for each. The Permissions node of the extension implements it; a node of any other
// class is asked through IZARACPermsList_Priv::GetPermsList as before.
#pragma once

#include <vector>

#include "idl/zar_ac_perms_obj.h"
#include "platform/com/guid.h"

class MergeableSets {
 public:
  // The sets that answer `iid`, in the order GetPermsList hands them out; an entry is null where
  // the set is no IZARACPermsObj. Not counted: the node holds them until its sets change. Null
  // when the node cannot answer without calling out.
  virtual const std::vector<IZARACPermsObj*>* SetsToMerge(const GUID& iid) = 0;

 protected:
  ~MergeableSets() = default;
};
