/*
 * Tests one-dimensional safe arrays: bounds and index checks, refusals at creation, and how BSTR,
 * interface and VARIANT elements are copied and reference-counted on put, get, copy and destroy.
 * CountedObject's Refs makes each AddRef and Release visible, and the lock count's effect on
 * destroy is checked at the end.
 */
#include "platform/automation/safearray.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/automation/variant.h"
#include "tests/platform/counted_object.h"

namespace {

constexpr LONG kMaxLong = std::numeric_limits<LONG>::max();
constexpr LONG kMinLong = std::numeric_limits<LONG>::min();

TEST(SafeArray, BoundsAndIndices) {
  // Five elements from lower bound -2 give upper bound -2 + 5 - 1 = 2.
  SAFEARRAY* array = SafeArrayCreateVector(VT_I4, -2, 5);
  ASSERT_NE(array, nullptr);
  LONG bound = 0;
  EXPECT_EQ(SafeArrayGetDim(array), 1u);
  EXPECT_EQ(SafeArrayGetElemsize(array), 4u);
  ASSERT_EQ(SafeArrayGetLBound(array, 1, &bound), S_OK);
  EXPECT_EQ(bound, -2);
  ASSERT_EQ(SafeArrayGetUBound(array, 1, &bound), S_OK);
  EXPECT_EQ(bound, 2);
  // Dimensions are numbered from 1, so 0 and 2 are both out of range for a vector.
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &bound), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &bound), DISP_E_BADINDEX);
  VARTYPE vt = VT_EMPTY;
  ASSERT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_I4);

  struct Case {
    LONG index;
    HRESULT expected;
  } cases[] = {{-3, DISP_E_BADINDEX}, {-2, S_OK}, {2, S_OK}, {3, DISP_E_BADINDEX},
               {kMinLong, DISP_E_BADINDEX}, {kMaxLong, DISP_E_BADINDEX}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Each valid index stores index + 100: index -2 stores 98 and index 2 stores 102. kMinLong and
    // kMaxLong must be refused without overflowing the offset.
    LONG value = c.expected == S_OK ? c.index + 100 : 0;
    EXPECT_EQ(SafeArrayPutElement(array, &c.index, &value), c.expected);
    LONG read = 0;
    EXPECT_EQ(SafeArrayGetElement(array, &c.index, &read), c.expected);
    if (c.expected == S_OK) {
      EXPECT_EQ(read, value);
    }
  }
  // The lower bound is the first element in memory.
  LONG* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  // data[0] is index -2 and data[4] is index 2.
  EXPECT_EQ(data[0], 98);
  EXPECT_EQ(data[4], 102);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  LONG index = 0;
  // A null source pointer is refused with E_INVALIDARG.
  EXPECT_EQ(SafeArrayPutElement(array, &index, nullptr), E_INVALIDARG);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);

  // Zero elements from lower bound 1 give upper bound 1 + 0 - 1 = 0, below the lower bound, so
  // index 0 is out of range.
  SAFEARRAY* empty = SafeArrayCreateVector(VT_BSTR, 1, 0);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(SafeArrayGetUBound(empty, 1, &bound), S_OK);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(SafeArrayGetElement(empty, &index, &bound), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayDestroy(empty), S_OK);
}

TEST(SafeArray, CreationRefusals) {
  EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_ARRAY | VT_I4, 0, 1), nullptr);
  EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 0x20000000), nullptr);  // 4 GiB of data
  // The upper bound must be a LONG too.
  EXPECT_EQ(SafeArrayCreateVector(VT_I2, kMaxLong, 2), nullptr);
  // Two elements from kMaxLong would need an upper bound of kMaxLong + 1; with one element, the
  // upper bound equals the lower bound.
  SAFEARRAY* last = SafeArrayCreateVector(VT_I2, kMaxLong, 1);
  ASSERT_NE(last, nullptr);
  LONG bound = 0;
  ASSERT_EQ(SafeArrayGetUBound(last, 1, &bound), S_OK);
  EXPECT_EQ(bound, kMaxLong);
  SafeArrayDestroy(last);
}

TEST(SafeArray, StringsAreCopiedInAndOut) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 2);
  const LONG index = 0;
  BSTR mine = SysAllocString(u"mine");
  ASSERT_EQ(SafeArrayPutElement(array, &index, mine), S_OK);
  SysFreeString(mine);  // the array holds its own copy
  BSTR out = nullptr;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(std::u16string_view(out), u"mine");
  // Putting an element's own text back, then replacing it, frees each old copy once.
  BSTR* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, reinterpret_cast<void**>(&data)), S_OK);
  // held is the array's own string, so the put below must copy it before it frees the old value.
  BSTR held = data[0];
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  ASSERT_EQ(SafeArrayPutElement(array, &index, held), S_OK);
  // Putting a null BSTR stores null, which the get returns as null.
  ASSERT_EQ(SafeArrayPutElement(array, &index, nullptr), S_OK);
  // Seeded with a non-null value so the check shows that the get overwrote it.
  BSTR none = out;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &none), S_OK);
  EXPECT_EQ(none, nullptr);
  SysFreeString(out);

  SAFEARRAY* copy = nullptr;
  const LONG second = 1;
  Bstr x(u"x");
  ASSERT_EQ(SafeArrayPutElement(array, &second, x.Get()), S_OK);
  // The copy is deep: after the source is destroyed, the copy's string is still readable.
  ASSERT_EQ(SafeArrayCopy(array, &copy), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  ASSERT_EQ(SafeArrayGetElement(copy, &second, &out), S_OK);
  EXPECT_EQ(std::u16string_view(out), u"x");
  SysFreeString(out);
  EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, InterfacesAreCounted) {
  ComPtr<CountedObject> object = CountedObject::Make();
  ComPtr<CountedObject> other = CountedObject::Make();
  for (VARTYPE vt : {VT_UNKNOWN, VT_DISPATCH}) {
    SCOPED_TRACE(vt);
    SAFEARRAY* array = SafeArrayCreateVector(vt, 5, 1);
    const LONG index = 5;
    ASSERT_EQ(SafeArrayPutElement(array, &index, static_cast<IDispatch*>(object.Get())), S_OK);
    // A put adds one reference (1 becomes 2), a get adds another (3), replacing the element
    // releases the old one, and destroying the array releases the one it holds.
    EXPECT_EQ(object->Refs(), 2u);
    IDispatch* out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
    EXPECT_EQ(out, object.Get());
    EXPECT_EQ(object->Refs(), 3u);
    out->Release();
    ASSERT_EQ(SafeArrayPutElement(array, &index, static_cast<IDispatch*>(other.Get())), S_OK);
    EXPECT_EQ(object->Refs(), 1u);
    EXPECT_EQ(other->Refs(), 2u);
    ASSERT_EQ(SafeArrayDestroy(array), S_OK);
    EXPECT_EQ(other->Refs(), 1u);
  }
}

TEST(SafeArray, VariantsAreCopiedInAndOut) {
  ComPtr<CountedObject> object = CountedObject::Make();
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  const LONG index = 0;
  Variant in;
  in->vt = VT_DISPATCH;
  in->pdispVal = object.Get();
  object->AddRef();
  ASSERT_EQ(SafeArrayPutElement(array, &index, in.Get()), S_OK);
  // Before the put the count is 2: one held by object and one owned by the Variant in. The array's
  // copy makes it 3, and the get's copy makes it 4.
  EXPECT_EQ(object->Refs(), 3u);
  VARIANT out;
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(out.vt, VT_DISPATCH);
  EXPECT_EQ(object->Refs(), 4u);
  VariantClear(&out);
  // A variant of a type that cannot be copied is refused and the slot keeps its value.
  VARIANT bad;
  VariantInit(&bad);
  bad.vt = VT_VARIANT;
  // A VARIANT of type VT_VARIANT by value cannot be copied, and the slot keeps its VT_DISPATCH
  // value.
  EXPECT_EQ(SafeArrayPutElement(array, &index, &bad), DISP_E_BADVARTYPE);
  ASSERT_EQ(SafeArrayGetElement(array, &index, &out), S_OK);
  EXPECT_EQ(out.vt, VT_DISPATCH);
  VariantClear(&out);
  ASSERT_EQ(SafeArrayDestroy(array), S_OK);
  // Destroying the array releases its copy, which leaves the ComPtr's and the Variant's
  // references.
  EXPECT_EQ(object->Refs(), 2u);
}

TEST(SafeArray, LockPreventsDestroy) {
  ComPtr<CountedObject> object = CountedObject::Make();
  SAFEARRAY* array = SafeArrayCreateVector(VT_UNKNOWN, 0, 1);
  const LONG index = 0;
  ASSERT_EQ(SafeArrayPutElement(array, &index, static_cast<IUnknown*>(object.Get())), S_OK);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  // Each AccessData adds one lock, so after a single UnaccessData one lock remains and destroy is
  // still refused.
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(object->Refs(), 2u);  // the element was not released
  ASSERT_EQ(SafeArrayUnlock(array), S_OK);
  // With the lock count already at zero, an unlock gives E_UNEXPECTED.
  EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
  EXPECT_EQ(object->Refs(), 1u);
  // Destroying a null array succeeds and does nothing.
  EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

}  // namespace
