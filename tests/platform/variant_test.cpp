/*
 * Exercises VariantCopy, VariantClear, the Variant wrapper and VariantChangeType. Scalars must
 * copy bit for bit. Unknown type tags and locked arrays must be refused without touching the
 * target. Strings and arrays must be copied deeply and interface pointers counted.
 * CountedObject::Refs is read after each step, so an AddRef or Release that is extra or missing
 * shows up as a count that is off by one.
 */
#include "platform/automation/variant.h"
#include "platform/automation/variant_change_type.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/platform/counted_object.h"

namespace {

// Writes the raw 64-bit payload through llVal and sets the tag separately, so a test can pair any
// tag, even an invalid one, with known bits. VariantInit comes first so that no field is left
// uninitialized.
VARIANT Make(VARTYPE vt, LONGLONG bits) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  v.llVal = bits;
  return v;
}

TEST(Variant, ScalarsCopyAndClear) {
  const VARTYPE scalars[] = {VT_EMPTY, VT_NULL, VT_I2,  VT_I4,  VT_R4,   VT_R8,  VT_CY,  VT_DATE,
                             VT_ERROR, VT_BOOL, VT_I1,  VT_UI1, VT_UI2,  VT_UI4, VT_I8,  VT_UI8,
                             VT_INT,   VT_UINT};
  for (VARTYPE vt : scalars) {
    SCOPED_TRACE(vt);
    // The payload fills all eight bytes, so a copy that moved only the bytes its type uses, such
    // as VT_I2, would fail the check below.
    VARIANT source = Make(vt, 0x0123456789ABCDEF);
    // The target starts as I4 7 to show that the old value is replaced.
    VARIANT copy = Make(VT_I4, 7);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, vt);
    EXPECT_EQ(copy.llVal, 0x0123456789ABCDEF);
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    // Clearing must zero the payload as well as reset the tag.
    EXPECT_EQ(copy.llVal, 0);
  }
}

TEST(Variant, UnknownTypesAreRefused) {
  const VARTYPE bad[] = {VT_VARIANT, 14, 0x0FFF, 0x8000 | VT_I4};
  for (VARTYPE vt : bad) {
    SCOPED_TRACE(vt);
    VARIANT source = Make(vt, 1);
    VARIANT target = Make(VT_I4, 7);
    EXPECT_EQ(VariantCopy(&target, &source), DISP_E_BADVARTYPE);
    EXPECT_EQ(target.vt, VT_I4);  // left as it was
    EXPECT_EQ(target.lVal, 7);
    // Clearing an unknown tag is refused as well.
    EXPECT_EQ(VariantClear(&source), DISP_E_BADVARTYPE);
  }
  VARIANT v = Make(VT_I4, 1);
  EXPECT_EQ(VariantCopy(nullptr, &v), E_INVALIDARG);
  EXPECT_EQ(VariantCopy(&v, nullptr), E_INVALIDARG);
  EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);
}

TEST(Variant, StringsAreCopied) {
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  // The embedded zero byte means the copy must use the stored byte length and not stop at the
  // first zero.
  source.bstrVal = SysAllocStringByteLen("a\0b", 3);
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  // A different pointer shows that a new string was allocated and not shared.
  ASSERT_NE(copy.bstrVal, source.bstrVal);
  EXPECT_EQ(SysStringByteLen(copy.bstrVal), 3u);
  EXPECT_EQ(std::memcmp(copy.bstrVal, "a\0b", 3), 0);
  // Copying onto a string frees the old one (the sanitizer build sees a leak otherwise).
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(VariantClear(&source), S_OK);

  // Zero bits make a null BSTR. The copy keeps it null and does not allocate an empty string.
  VARIANT null_text = Make(VT_BSTR, 0);
  ASSERT_EQ(VariantCopy(&copy, &null_text), S_OK);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_EQ(copy.bstrVal, nullptr);
}

TEST(Variant, InterfacesAreCounted) {
  // The object starts with the one reference held by `object`.
  ComPtr<CountedObject> object = CountedObject::Make();
  for (VARTYPE vt : {VT_UNKNOWN, VT_DISPATCH}) {
    SCOPED_TRACE(vt);
    Variant source;
    source->vt = vt;
    if (vt == VT_UNKNOWN) {
      source->punkVal = static_cast<IUnknown*>(object.Get());
    } else {
      source->pdispVal = object.Get();
    }
    object->AddRef();  // the reference the variant owns
    EXPECT_EQ(object->Refs(), 2u);
    {
      Variant copy(source);
      // The copy constructor adds a reference, and the assignment below adds another.
      EXPECT_EQ(object->Refs(), 3u);
      Variant other;
      other = copy;
      EXPECT_EQ(object->Refs(), 4u);
      // `other` already holds a reference. Copying onto it releases that one and adds one for the
      // new value, so the count stays at 4.
      ASSERT_EQ(VariantCopy(other.Get(), source.Get()), S_OK);  // replaces a counted value
      EXPECT_EQ(object->Refs(), 4u);
    }
    // Leaving the block destroys `copy` and `other`, releasing their two references.
    EXPECT_EQ(object->Refs(), 2u);
    EXPECT_EQ(VariantClear(source.Get()), S_OK);
    // Back to 1, so the next tag in the loop starts from the same count.
    EXPECT_EQ(object->Refs(), 1u);
  }
  VARIANT null_object = Make(VT_UNKNOWN, 0);
  Variant copy;
  // A null interface pointer copies without any AddRef.
  EXPECT_EQ(VariantCopy(copy.Get(), &null_object), S_OK);
}

TEST(Variant, ByReferenceIsNotOwned) {
  ComPtr<CountedObject> object = CountedObject::Make();
  IUnknown* unknown = object.Get();
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BYREF | VT_UNKNOWN;
  source.byref = &unknown;
  VARIANT copy;
  VariantInit(&copy);
  // A by-reference value copies only the pointer. Neither the copy nor the clears change the
  // count, so it stays at 1.
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  EXPECT_EQ(copy.byref, &unknown);
  EXPECT_EQ(VariantClear(&copy), S_OK);
  EXPECT_EQ(VariantClear(&source), S_OK);
  EXPECT_EQ(object->Refs(), 1u);
}

// Builds [text, object, VARIANT(text), VARIANT(object)] in three arrays and checks that copies
// are deep and that clearing gives back every reference.
TEST(Variant, ArraysCopyDeeplyAndRelease) {
  ComPtr<CountedObject> object = CountedObject::Make();
  IUnknown* unknown = object.Get();
  Bstr text(u"text");
  const LONG first = 0, second = 1;

  Variant strings, objects, variants;
  strings->vt = VT_ARRAY | VT_BSTR;
  strings->parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  // The array stores its own copy of the text, so `text` and `strings` free separate strings.
  ASSERT_EQ(SafeArrayPutElement(strings->parray, &first, text.Get()), S_OK);
  objects->vt = VT_ARRAY | VT_UNKNOWN;
  objects->parray = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
  ASSERT_EQ(SafeArrayPutElement(objects->parray, &first, unknown), S_OK);
  ASSERT_EQ(SafeArrayPutElement(objects->parray, &second, unknown), S_OK);
  variants->vt = VT_ARRAY | VT_VARIANT;
  variants->parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  // Storing into a VT_VARIANT array copies the VARIANT deeply, so the `objects` array is
  // duplicated inside `variants`.
  ASSERT_EQ(SafeArrayPutElement(variants->parray, &first, strings.Get()), S_OK);
  ASSERT_EQ(SafeArrayPutElement(variants->parray, &second, objects.Get()), S_OK);
  EXPECT_EQ(object->Refs(), 5u);  // ours, two in `objects`, two in the copy inside `variants`

  {
    // Copying `variants` copies both inner arrays again, adding two more references: 5 becomes 7.
    Variant copy(variants);
    ASSERT_NE(copy->parray, variants->parray);
    EXPECT_EQ(object->Refs(), 7u);
    VARIANT inner;
    // SafeArrayGetElement gives back copies, so `inner` and `copied` are freed here.
    ASSERT_EQ(SafeArrayGetElement(copy->parray, &first, &inner), S_OK);
    BSTR copied = nullptr;
    ASSERT_EQ(SafeArrayGetElement(inner.parray, &first, &copied), S_OK);
    EXPECT_NE(copied, text.Get());
    EXPECT_EQ(std::u16string_view(copied), u"text");
    SysFreeString(copied);
    VariantClear(&inner);
  }
  EXPECT_EQ(object->Refs(), 5u);
  // Clearing `variants` releases the two references in its copy of `objects`. `strings` is freed
  // later by its destructor.
  EXPECT_EQ(VariantClear(variants.Get()), S_OK);
  EXPECT_EQ(object->Refs(), 3u);
  EXPECT_EQ(VariantClear(objects.Get()), S_OK);
  EXPECT_EQ(object->Refs(), 1u);
}

TEST(Variant, LockedArrayStaysUntilUnlocked) {
  Variant v;
  v->vt = VT_ARRAY | VT_I4;
  v->parray = SafeArrayCreateVector(VT_I4, 0, 3);
  void* data = nullptr;
  // Accessing the data locks the array until the unlock below.
  ASSERT_EQ(SafeArrayAccessData(v->parray, &data), S_OK);
  EXPECT_EQ(VariantClear(v.Get()), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(v->vt, VT_ARRAY | VT_I4);
  VARIANT other = Make(VT_I4, 1);
  // Copying onto a locked array is refused too, since the old value cannot be cleared.
  EXPECT_EQ(VariantCopy(v.Get(), &other), DISP_E_ARRAYISLOCKED);
  ASSERT_EQ(SafeArrayUnlock(v->parray), S_OK);
  EXPECT_EQ(VariantClear(v.Get()), S_OK);
}

TEST(VariantChangeType, ConvertsAsACallsArgumentsAndKeepsTheTargetOnFailure) {
  // In place: the text is released and the number left.
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u" 2 ");
  // Source and target may be the same VARIANT. The text " 2 " with its spaces parses to 2.
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 2);

  // A failure leaves the target as it was.
  VARIANT big = Make(VT_R8, 0);
  big.dblVal = 3e9;
  // 3e9 exceeds the largest LONG, 2147483647.
  EXPECT_EQ(VariantChangeType(&v, &big, 0, VT_I4), DISP_E_OVERFLOW);
  VARIANT object = Make(VT_UNKNOWN, 0);
  // A null interface cannot become a number.
  EXPECT_EQ(VariantChangeType(&v, &object, 0, VT_I4), DISP_E_TYPEMISMATCH);
  // After both failures `v` still holds the 2 from the first conversion.
  EXPECT_EQ(v.vt, VT_I4);
  EXPECT_EQ(v.lVal, 2);

  VARIANT small = Make(VT_I2, 0);
  small.iVal = -5;
  // VT_I2 -5 widens to VT_I4 with its sign kept.
  ASSERT_EQ(VariantChangeType(&v, &small, 0, VT_I4), S_OK);
  EXPECT_EQ(v.lVal, -5);
  EXPECT_EQ(VariantChangeType(nullptr, &small, 0, VT_I4), E_INVALIDARG);
}

}  // namespace
