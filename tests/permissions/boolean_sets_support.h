// The three permission sets whose rights are all booleans (Quend, Durodode, Kelvane), described
// once for their tests: the class, the rights in stream order through the set's own interface,
// and making a set the way a clone does, through the extension's object map.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_durodode.h"
#include "idl/zar_ac_perms_kelvane.h"
#include "idl/zar_ac_perms_obj.h"
#include "idl/zar_ac_perms_quend.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {

// Describes one boolean set class: label names it in failure traces, and read and put work in
// stream order through the class's own interface.
struct BoolSetKind {
  std::string label;
  CLSID clsid;
  // The properties in stream order.
  std::vector<DISPID> dispids;
  std::function<Rights(IUnknown*)> read;
  std::function<HRESULT(IUnknown*, size_t index, VARIANT_BOOL value)> put;
  size_t count() const { return dispids.size(); }
};

// Pairs a right's dispid with the getter and setter of interface I.
template <typename I>
struct Accessor {
  DISPID id;
  HRESULT (I::*get)(VARIANT_BOOL*);
  HRESULT (I::*put)(VARIANT_BOOL);
};

template <typename I>
BoolSetKind MakeKind(std::string label, const CLSID& clsid, std::vector<Accessor<I>> rights) {
  // dispids, read and put are filled in below from the same accessor list, so their order always
  // matches.
  BoolSetKind kind{std::move(label), clsid, {}, nullptr, nullptr};
  for (const Accessor<I>& right : rights) kind.dispids.push_back(right.id);
  // The lambda keeps its own copy of the accessors and returns one value per right in list order.
  kind.read = [rights](IUnknown* set) {
    ComPtr<I> typed;
    EXPECT_EQ(ComQuery(set, &typed), S_OK);
    Rights values;
    for (const Accessor<I>& right : rights) {
      // The value starts at 7, not 0 or -1, so a getter that writes nothing cannot pass for a real
      // value.
      VARIANT_BOOL value = 7;
      EXPECT_EQ(((*typed.Get()).*right.get)(&value), S_OK);
      values.push_back(value);
    }
    return values;
  };
  // Returns E_NOINTERFACE rather than asserting, so a caller sees the failure as a result. index
  // must be below count().
  kind.put = [rights](IUnknown* set, size_t index, VARIANT_BOOL value) {
    ComPtr<I> typed;
    if (FAILED(ComQuery(set, &typed))) return E_NOINTERFACE;
    return ((*typed.Get()).*rights[index].put)(value);
  };
  return kind;
}

inline const BoolSetKind& QuendKind() {
  using I = IZARACPermsQuend;
  // A function-local static is built once on first use, so tests can compare kinds by address.
  static const BoolSetKind kind = MakeKind<I>(
      "Quend", CLSID_ZARACPermsQuend,
      {{1, &I::get_OnlineChanges, &I::put_OnlineChanges},
       {2, &I::get_OnlineDataChanges, &I::put_OnlineDataChanges},
       {3, &I::get_OnlineForces, &I::put_OnlineForces},
       {4, &I::get_LogicChanges, &I::put_LogicChanges},
       {5, &I::get_DocChanges, &I::put_DocChanges},
       {6, &I::get_IOChanges, &I::put_IOChanges},
       {7, &I::get_VariableChanges, &I::put_VariableChanges},
       {8, &I::get_ReadFromController, &I::put_ReadFromController},
       {9, &I::get_WriteToController, &I::put_WriteToController},
       {10, &I::get_StartStopController, &I::put_StartStopController}});
  return kind;
}

inline const BoolSetKind& DurododeKind() {
  using I = IZARACPermsDurodode;
  // Stream order is not dispid order: Download (4) comes first and Upload (3) fifth. LogicEdit,
  // DataEdit and Password follow as the fields added by versions 2 and 3.
  static const BoolSetKind kind =
      MakeKind<I>("Durodode", CLSID_ZARACPermsDurodode,
                  {{4, &I::get_Download, &I::put_Download},
                   {7, &I::get_FileAccess, &I::put_FileAccess},
                   {6, &I::get_Forces, &I::put_Forces},
                   {5, &I::get_GoOnline, &I::put_GoOnline},
                   {3, &I::get_Upload, &I::put_Upload},
                   {8, &I::get_LogicEdit, &I::put_LogicEdit},
                   {9, &I::get_DataEdit, &I::put_DataEdit},
                   {10, &I::get_Password, &I::put_Password}});
  return kind;
}

inline const BoolSetKind& KelvaneKind() {
  using I = IZARACPermsKelvane;
  static const BoolSetKind kind =
      MakeKind<I>("Kelvane", CLSID_ZARACPermsKelvane,
                  {{1, &I::get_CheckInOut, &I::put_CheckInOut},
                   {2, &I::get_OverrideCheckout, &I::put_OverrideCheckout},
                   {3, &I::get_EditGroupList, &I::put_EditGroupList},
                   {4, &I::get_DeleteDrawer, &I::put_DeleteDrawer}});
  return kind;
}

// Quend, Durodode, Kelvane: the refusal test expects one error box for each of these three.
inline const BoolSetKind* const kBoolSetKinds[] = {&QuendKind(), &DurododeKind(), &KelvaneKind()};

// A new unattached set of the kind's class, made as the extension makes its own objects.
inline ComPtr<IZARACPermsObj> NewBoolSet(const BoolSetKind& kind) {
  // Labels any failure inside the object-map call with the kind.
  SCOPED_TRACE(kind.label);
  return NewFromObjectMap(kind.clsid);
}

inline void WriteRights(const BoolSetKind& kind, IUnknown* set, const Rights& rights) {
  for (size_t i = 0; i < rights.size(); ++i) {
    // A failed ASSERT returns only from WriteRights, so remaining rights are skipped while the
    // calling test goes on.
    ASSERT_EQ(kind.put(set, i, rights[i]), S_OK) << kind.label << " " << i;
  }
}

}  // namespace perms_test
