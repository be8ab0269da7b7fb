// Clone's first step in every permission set: a new object of the set's class, made in process,
// asked for IZARACPermsObj and for the set's own interface, and given the original's name.
#pragma once

#include "idl/zar_ac_perms_obj.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"

// Makes the object with `create` (null: the class cannot be made here) and names it `name`. On
// failure both outputs are null and the answer is the creator's own failure, or E_NOINTERFACE
// when the object made is no such set.
HRESULT CreateNamedSet(ClassCreator create, BSTR name, REFIID iid, ComPtr<IZARACPermsObj>* set,
                       void** rights);

template <typename I>
HRESULT CreateNamedSet(ClassCreator create, BSTR name, ComPtr<IZARACPermsObj>* set,
                       ComPtr<I>* rights) {
  return CreateNamedSet(create, name, IidOf<I>(), set, rights->ReleaseAndGetVoidAddress());
}
