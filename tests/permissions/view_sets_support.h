// The two operator-view sets seen the same way by their tests: each described by its class, the
// dispids of its booleans in stream order and its size constant, made through the extension's
// object map, and read and written through its own IDispatch by dispid.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idl/gatrix_classes.h"
#include "idl/zar_ac_perms_obj.h"
#include "platform/automation/variant.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {

struct ViewSetShape {
  const char* name;
  CLSID clsid;
  std::vector<DISPID> booleans;  // in stream order; the runtime level follows them
  bool replaces_name;            // the stored name replaces the held one, else it is kept
};

inline constexpr DISPID kRuntimeLevel = 7;

inline const ViewSetShape kOrlith = {
    "Orlith",
    CLSID_ZARACPermsOrlith,
    {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
    true};
inline const ViewSetShape kView = {
    "View",
    CLSID_ZARACPermsLMView,
    {1, 2, 4, 3, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21},
    false};

inline std::string PrintToString(const ViewSetShape& shape) { return shape.name; }

// A set's rights: its booleans in stream order and its runtime level.
struct ViewRights {
  std::vector<VARIANT_BOOL> booleans;
  LONG level = 0;
  bool operator==(const ViewRights&) const = default;
};

inline void PrintTo(const ViewRights& rights, std::ostream* out) {
  *out << "{";
  for (VARIANT_BOOL b : rights.booleans) *out << b << ",";
  *out << " level " << rights.level << "}";
}

inline ViewRights AllRights(const ViewSetShape& shape, VARIANT_BOOL value, LONG level) {
  return {std::vector<VARIANT_BOOL>(shape.booleans.size(), value), level};
}

// A made-up pattern, so that a right read into the wrong place shows. Its granted values of 1
// come only from a stream: IDispatch turns every granted boolean into -1.
inline ViewRights Pattern(const ViewSetShape& shape, LONG level) {
  ViewRights rights{{}, level};
  for (size_t i = 0; i < shape.booleans.size(); ++i) {
    rights.booleans.push_back(i % 3 == 0 ? VARIANT_TRUE : i % 3 == 1 ? 0 : 1);
  }
  return rights;
}

inline ComPtr<IZARACPermsObj> NewViewSet(const ViewSetShape& shape) {
  return NewFromObjectMap(shape.clsid);
}

// The set's own interface, not IZARACPermsObj's.
inline ComPtr<IDispatch> RightsOf(IZARACPermsObj* set) { return As<IDispatch>(set); }

inline HRESULT GetProperty(IZARACPermsObj* set, DISPID id, Variant* value) {
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  return RightsOf(set)->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value->Get(),
                               nullptr, nullptr);
}

inline HRESULT PutProperty(IZARACPermsObj* set, DISPID id, VARTYPE type, LONG value) {
  Variant arg;
  arg.Get()->vt = type;
  if (type == VT_BOOL) {
    arg.Get()->boolVal = static_cast<VARIANT_BOOL>(value);
  } else {
    arg.Get()->lVal = value;
  }
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {arg.Get(), &named, 1, 1};
  return RightsOf(set)->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                               nullptr);
}

inline HRESULT PutLevel(IZARACPermsObj* set, LONG level) {
  return PutProperty(set, kRuntimeLevel, VT_I4, level);
}

inline LONG Level(IZARACPermsObj* set) {
  Variant value;
  EXPECT_EQ(GetProperty(set, kRuntimeLevel, &value), S_OK);
  EXPECT_EQ(value.Get()->vt, VT_I4);
  return value.Get()->lVal;
}

inline ViewRights ReadRights(const ViewSetShape& shape, IZARACPermsObj* set) {
  ViewRights rights;
  for (DISPID id : shape.booleans) {
    Variant value;
    EXPECT_EQ(GetProperty(set, id, &value), S_OK) << id;
    EXPECT_EQ(value.Get()->vt, VT_BOOL) << id;
    rights.booleans.push_back(value.Get()->boolVal);
  }
  rights.level = Level(set);
  return rights;
}

inline void WriteRights(const ViewSetShape& shape, IZARACPermsObj* set, const ViewRights& rights) {
  for (size_t i = 0; i < shape.booleans.size(); ++i) {
    ASSERT_EQ(PutProperty(set, shape.booleans[i], VT_BOOL, rights.booleans[i]), S_OK) << i;
  }
  ASSERT_EQ(PutLevel(set, rights.level), S_OK);
}

inline ComPtr<IPersistStream> PersistOf(IZARACPermsObj* set) { return As<IPersistStream>(set); }

inline std::vector<uint8_t> SavedBytes(IZARACPermsObj* set) {
  return SavedBytes(PersistOf(set).Get());
}

// A version-1 record as a writer of this layout stores it.
inline Bytes& AppendRights(Bytes& bytes, const ViewRights& rights) {
  for (VARIANT_BOOL b : rights.booleans) bytes.U16(static_cast<uint16_t>(b));
  return bytes.U32(static_cast<uint32_t>(rights.level));
}

// An unattached set read from a version-1 record of `rights`.
inline ComPtr<IZARACPermsObj> LoadedViewSet(const ViewSetShape& shape, const ViewRights& rights,
                                            std::u16string_view name = u"Ops") {
  ComPtr<IZARACPermsObj> set = NewViewSet(shape);
  Bytes bytes;
  bytes.U32(1).Text(name);
  AppendRights(bytes, rights);
  EXPECT_EQ(PersistOf(set.Get())->Load(StreamOf(bytes.get()).Get()), S_OK);
  return set;
}

}  // namespace perms_test
