/*
 * Tests a table-driven IDispatch: Gizmo implements a dual interface, IGizmo, and lists each member
 * once in DispatchMembers with its DISPID, name, accessors and variant type. Calls go through
 * IDispatch::Invoke with arguments packed by Call. The tests check name look-up without regard to
 * case, coercion of argument types, the error codes and argument index a failed call reports, and
 * the named argument a property put needs. The type description is read as a host's inspector
 * would read it, and module object counts confirm that every reference taken is released.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/automation/dispatch_table.h"
#include "platform/automation/utf.h"
#include "platform/com/com_object.h"

namespace {

// Callers reach these methods either directly through the vtable or by DISPID through Invoke;
// which DISPID leads to which method is set only by Gizmo's table.
struct IGizmo : IDispatch {
  GATRIX_IID(0x6A1D0301, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x31);
  virtual HRESULT get_Name(BSTR* value) = 0;
  virtual HRESULT put_Name(BSTR value) = 0;
  virtual HRESULT get_Count(LONG* value) = 0;
  virtual HRESULT put_Count(LONG value) = 0;
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;
  virtual HRESULT get_Days(SHORT* value) = 0;
  virtual HRESULT put_Days(SHORT value) = 0;
  virtual HRESULT get_Id(LONG* value) = 0;
  virtual HRESULT put_Secret(BSTR value) = 0;
  virtual HRESULT get_Stamp(DATE* value) = 0;
  virtual HRESULT put_Stamp(DATE value) = 0;
  virtual HRESULT get_Self(IGizmo** value) = 0;
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Label(BSTR prefix, VARIANT_BOOL upper, BSTR* text) = 0;
  virtual HRESULT Adopt(IGizmo* other) = 0;
};

// Gizmo does not implement this interface, so an object that has only this one is turned away
// where an IGizmo argument is expected.
struct IBystander : IUnknown {
  GATRIX_IID(0x6A1D0302, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x32);
};

class Bystander : public ComObject<Bystander, IBystander> {};

// A query for IDispatch must yield the IGizmo's own IDispatch base, because
// InterfaceArgumentsAndResults casts the returned pointer straight to IGizmo and then to Gizmo.
class Gizmo : public ComObject<Gizmo, DualDispatch<Gizmo, IGizmo>, Also<IGizmo, IDispatch>> {
 public:
  // Each entry pairs a DISPID and a name with a getter, a setter or a method caller, plus the
  // variant type of the value. DISPID 9 is unused, so ids need not be consecutive. The type
  // description in the inspector test lists exactly these members.
  static DispatchEntries<Gizmo> DispatchMembers() {
    using D = DispatchOf<Gizmo>;
    // static constexpr, so the returned entries live for the whole program and the checker can run
    // at compile time.
    static constexpr DispatchEntry<Gizmo> kTable[] = {
        {1, u"Name", D::Get<&Gizmo::get_Name>, D::Put<&Gizmo::put_Name>, nullptr, VT_BSTR},
        {2, u"Count", D::Get<&Gizmo::get_Count>, D::Put<&Gizmo::put_Count>, nullptr, VT_I4},
        {3, u"Enabled", D::Get<&Gizmo::get_Enabled>, D::Put<&Gizmo::put_Enabled>, nullptr,
         VT_BOOL},
        {4, u"Days", D::Get<&Gizmo::get_Days>, D::Put<&Gizmo::put_Days>, nullptr, VT_I2},
        {5, u"Id", D::Get<&Gizmo::get_Id>, nullptr, nullptr, VT_I4},
        {6, u"Secret", nullptr, D::Put<&Gizmo::put_Secret>, nullptr, VT_BSTR},
        {7, u"Stamp", D::Get<&Gizmo::get_Stamp>, D::Put<&Gizmo::put_Stamp>, nullptr, VT_DATE},
        {8, u"Self", D::Get<&Gizmo::get_Self>, nullptr, nullptr, VT_DISPATCH},
        {10, u"Add", nullptr, nullptr, D::Call<&Gizmo::Add>, VT_I4},
        {11, u"Reset", nullptr, nullptr, D::Call<&Gizmo::Reset>, VT_EMPTY},
        {12, u"Label", nullptr, nullptr, D::Call<&Gizmo::Label, VT_BSTR, VT_BOOL>, VT_BSTR},
        {13, u"Adopt", nullptr, nullptr, D::Call<&Gizmo::Adopt>, VT_EMPTY},
    };
    // Stops the build for a duplicate DISPID, names equal but for case, a type that does not fit
    // its accessor, or an entry with nothing to call; the bad tables below show each case.
    static_assert(DispatchTableIsValid(kTable));
    return kTable;
  }

  // Hands out a fresh copy, which the caller then owns and frees.
  HRESULT get_Name(BSTR* value) override { return Copy(name_, value); }
  HRESULT put_Name(BSTR value) override {
    // A null BSTR counts as empty text: SysStringLen of null is 0, so the view is empty.
    name_ = Bstr(std::u16string_view(value ? value : u"", SysStringLen(value)));
    return S_OK;
  }
  HRESULT get_Count(LONG* value) override {
    *value = count_;
    return S_OK;
  }
  HRESULT put_Count(LONG value) override {
    if (value < 0) return E_INVALIDARG;  // the object's own refusal reaches the caller
    count_ = value;
    return S_OK;
  }
  HRESULT get_Enabled(VARIANT_BOOL* value) override {
    *value = enabled_;
    return S_OK;
  }
  HRESULT put_Enabled(VARIANT_BOOL value) override {
    enabled_ = value;
    return S_OK;
  }
  HRESULT get_Days(SHORT* value) override {
    *value = days_;
    return S_OK;
  }
  HRESULT put_Days(SHORT value) override {
    days_ = value;
    return S_OK;
  }
  // A constant, and read-only, since the table gives Id no setter.
  HRESULT get_Id(LONG* value) override {
    *value = 77;
    return S_OK;
  }
  // Write-only: the value is stored but no member reads it back.
  HRESULT put_Secret(BSTR value) override {
    secret_ = Bstr(std::u16string_view(value ? value : u"", SysStringLen(value)));
    return S_OK;
  }
  HRESULT get_Stamp(DATE* value) override {
    *value = stamp_;
    return S_OK;
  }
  HRESULT put_Stamp(DATE value) override {
    stamp_ = value;
    return S_OK;
  }
  // The out pointer is a new reference, so it is counted here; the caller's release balances it,
  // and the module count check depends on that.
  HRESULT get_Self(IGizmo** value) override {
    *value = this;
    AddRef();
    return S_OK;
  }
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    *sum = a + b;
    return S_OK;
  }
  HRESULT Reset() override {
    count_ = 0;
    return S_OK;
  }
  // Joins the prefix, a dash and the name, then upper-cases ASCII letters only when upper is
  // nonzero: the prefix x with the name gizmo gives X-GIZMO.
  HRESULT Label(BSTR prefix, VARIANT_BOOL upper, BSTR* text) override {
    std::u16string label(prefix ? prefix : u"", SysStringLen(prefix));
    label += u"-";
    label += name_.View();
    if (upper) {
      for (auto& c : label) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
      }
    }
    *text = SysAllocStringLen(label.data(), static_cast<UINT>(label.size()));
    return S_OK;
  }
  // Keeps only whether a pointer arrived, not the pointer itself, so there is nothing to release
  // later.
  HRESULT Adopt(IGizmo* other) override {
    adopted_ = other != nullptr;
    return S_OK;
  }

  // Public so that tests can see whether Adopt ran once an argument was accepted.
  bool adopted_ = false;

 private:
  // Copies using the stored length, so the copy is exact even if the text holds a null character.
  static HRESULT Copy(const Bstr& from, BSTR* to) {
    *to = SysAllocStringLen(from.Get(), from.Length());
    return S_OK;
  }

  // These starting values are what the get cases expect: BSTR:gizmo, I4:3, BOOL:-1, I2:30 and
  // DATE:45658.5.
  Bstr name_{u"gizmo"};
  Bstr secret_;
  LONG count_ = 3;
  VARIANT_BOOL enabled_ = VARIANT_TRUE;
  SHORT days_ = 30;
  DATE stamp_ = 45658.5;
};

// Tables that the checker refuses at compile time.
using C = DispatchOf<Gizmo>;
// Two entries share DISPID 1.
constexpr DispatchEntry<Gizmo> kSameId[] = {
    {1, u"Name", C::Get<&Gizmo::get_Name>, nullptr, nullptr, VT_BSTR},
    {1, u"Other", C::Get<&Gizmo::get_Name>, nullptr, nullptr, VT_BSTR}};
// Name look-ups ignore case, so Name and NAME would be one name with two ids.
constexpr DispatchEntry<Gizmo> kSameNameInOtherCase[] = {
    {1, u"Name", C::Get<&Gizmo::get_Name>, nullptr, nullptr, VT_BSTR},
    {2, u"NAME", C::Get<&Gizmo::get_Name>, nullptr, nullptr, VT_BSTR}};
// get_Count writes a LONG, which does not match VT_BSTR.
constexpr DispatchEntry<Gizmo> kLongAsText[] = {
    {2, u"Count", C::Get<&Gizmo::get_Count>, nullptr, nullptr, VT_BSTR}};
// Reset gives no value, so it cannot be declared as returning VT_I4.
constexpr DispatchEntry<Gizmo> kResultOfNothing[] = {
    {11, u"Reset", nullptr, nullptr, C::Call<&Gizmo::Reset>, VT_I4}};
// This entry has no getter, no setter and no method.
constexpr DispatchEntry<Gizmo> kNoAccessor[] = {{1, u"Name", nullptr, nullptr, nullptr, VT_BSTR}};
static_assert(!DispatchTableIsValid(kSameId));
static_assert(!DispatchTableIsValid(kSameNameInOtherCase));
static_assert(!DispatchTableIsValid(kLongAsText));
static_assert(!DispatchTableIsValid(kResultOfNothing));
static_assert(!DispatchTableIsValid(kNoAccessor));

// One written form per value, so expected results read as text.
std::string Show(const VARIANT& v) {
  char number[64];
  switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: return "I2:" + std::to_string(v.iVal);
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    // VARIANT_TRUE prints as -1 and VARIANT_FALSE as 0.
    case VT_BOOL: return "BOOL:" + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR:" + Utf8FromBstr(v.bstrVal);
    case VT_DATE:
      std::snprintf(number, sizeof number, "DATE:%.10g", v.date);
      return number;
    case VT_DISPATCH: return v.pdispVal ? "DISPATCH" : "DISPATCH:null";
    // Types the tests do not expect back, such as VT_R8, show as their number, for example vt 5.
    default: return "vt " + std::to_string(v.vt);
  }
}

Variant I4(LONG value) {
  Variant v;
  v->vt = VT_I4;
  v->lVal = value;
  return v;
}
Variant R8(double value) {
  Variant v;
  v->vt = VT_R8;
  v->dblVal = value;
  return v;
}
Variant Bool(bool value) {
  Variant v;
  v->vt = VT_BOOL;
  v->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}
Variant Text(const char16_t* text) {
  Variant v;
  v->vt = VT_BSTR;
  v->bstrVal = SysAllocString(text);
  return v;
}
// The Variant releases what it holds when it goes, so it takes its own reference here.
Variant Unknown(IUnknown* object) {
  Variant v;
  v->vt = VT_UNKNOWN;
  v->punkVal = object;
  object->AddRef();
  return v;
}

// Arguments in call order; DISPPARAMS holds them last first.
struct Call {
  std::vector<Variant> args;
  bool named_put = false;
  std::vector<VARIANTARG> reversed;
  // The one named argument a property put carries; a test sets a different id to see it refused.
  DISPID put_name = DISPID_PROPERTYPUT;

  DISPPARAMS Params() {
    reversed.clear();
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->Get());
    // With named_put, the single named id marks rgvarg's first entry, which holds the last
    // argument.
    return {reversed.data(), named_put ? &put_name : nullptr, static_cast<UINT>(reversed.size()),
            named_put ? 1u : 0u};
  }
};

struct Outcome {
  HRESULT hr;
  std::string result;
  UINT arg_error;
};

// Takes the Call by value, so the arrays its DISPPARAMS points into stay alive until Invoke
// returns.
Outcome InvokeOn(IDispatch* object, DISPID id, WORD flags, Call call) {
  DISPPARAMS params = call.Params();
  Variant result;
  // 99 is never a valid index here, so an Outcome still holding it shows that Invoke did not set
  // the error index.
  UINT arg_error = 99;
  EXCEPINFO exception;
  HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result.Get(),
                              &exception, &arg_error);
  // The result is shown even when the call fails; in that case the test cases expect EMPTY.
  return {hr, Show(*result.Get()), arg_error};
}

constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;
constexpr WORD kMethod = DISPATCH_METHOD;

// Each case gives the flags, the arguments in call order, the expected HRESULT and result, what a
// put leaves behind and the argument index a failed coercion reports. For example, the text " 17 "
// becomes 17, 12.5 rounds to even 12, the number 2 counts as true, and 70000 overflows a SHORT and
// leaves Days at 30.
TEST(DispatchTable, InvokeThroughTheTable) {
  struct Case {
    const char* name;
    DISPID id;
    WORD flags;
    std::vector<Variant> args;
    HRESULT hr;
    std::string result;      // the value the call gives back
    std::string after = "";  // for puts: the property read back afterwards
    UINT arg_error = 99;     // 99: untouched
  };
  const Case cases[] = {
      {"get text", 1, kGet, {}, S_OK, "BSTR:gizmo"},
      {"get flag", 3, kGet, {}, S_OK, "BOOL:-1"},
      {"get date", 7, kGet, {}, S_OK, "DATE:45658.5"},
      {"get read-only", 5, kGet, {}, S_OK, "I4:77"},
      {"get as method or property", 2, kGet | kMethod, {}, S_OK, "I4:3"},
      {"put text", 1, kPut, {Text(u"bolt")}, S_OK, "EMPTY", "BSTR:bolt"},
      {"put number into text", 1, kPut, {I4(42)}, S_OK, "EMPTY", "BSTR:42"},
      {"put flag into text", 1, kPut, {Bool(true)}, S_OK, "EMPTY", "BSTR:True"},
      {"put spaced text into long", 2, kPut, {Text(u" 17 ")}, S_OK, "EMPTY", "I4:17"},
      {"put half rounds to even", 2, kPut, {Text(u"12.5")}, S_OK, "EMPTY", "I4:12"},
      {"put word into long", 2, kPut, {Text(u"many")}, DISP_E_TYPEMISMATCH, "EMPTY", "I4:3", 0},
      {"put 'inf' into long", 2, kPut, {Text(u"inf")}, DISP_E_TYPEMISMATCH, "EMPTY", "I4:3", 0},
      {"put refused by the object", 2, kPut, {I4(-1)}, E_INVALIDARG, "EMPTY", "I4:3"},
      {"put too large for short", 4, kPut, {I4(70000)}, DISP_E_OVERFLOW, "EMPTY", "I2:30", 0},
      {"put text into short", 4, kPut, {Text(u"365")}, S_OK, "EMPTY", "I2:365"},
      {"put 'false' into flag", 3, kPut, {Text(u"false")}, S_OK, "EMPTY", "BOOL:0"},
      {"put 'TRUE' into flag", 3, kPut, {Text(u"TRUE")}, S_OK, "EMPTY", "BOOL:-1"},
      {"put number into flag", 3, kPut, {I4(2)}, S_OK, "EMPTY", "BOOL:-1"},
      {"put word into flag", 3, kPut, {Text(u"maybe")}, DISP_E_TYPEMISMATCH, "EMPTY", "BOOL:-1",
       0},
      {"put number into date", 7, kPut, {R8(45658.25)}, S_OK, "EMPTY", "DATE:45658.25"},
      {"put write-only", 6, kPut, {Text(u"hidden")}, S_OK, "EMPTY"},
      {"get write-only", 6, kGet, {}, DISP_E_MEMBERNOTFOUND, "EMPTY"},
      {"put read-only", 5, kPut, {I4(1)}, DISP_E_MEMBERNOTFOUND, "EMPTY"},
      {"unknown dispid", 99, kGet, {}, DISP_E_MEMBERNOTFOUND, "EMPTY"},
      {"property called as method", 1, kMethod, {}, DISP_E_MEMBERNOTFOUND, "EMPTY"},
      {"method read as property", 10, kGet, {}, DISP_E_MEMBERNOTFOUND, "EMPTY"},
      {"get with an argument", 1, kGet, {I4(1)}, DISP_E_BADPARAMCOUNT, "EMPTY"},
      {"method", 10, kMethod, {I4(2), I4(3)}, S_OK, "I4:5"},
      {"method as method or property", 10, kMethod | kGet, {I4(2), I4(3)}, S_OK, "I4:5"},
      {"method coerces text", 10, kMethod, {Text(u"4"), I4(5)}, S_OK, "I4:9"},
      // arg_error indexes rgvarg, which holds the arguments last first
      {"method, second argument bad", 10, kMethod, {I4(4), Text(u"five")}, DISP_E_TYPEMISMATCH,
       "EMPTY", "", 0},
      {"method, first argument bad", 10, kMethod, {Text(u"four"), I4(5)}, DISP_E_TYPEMISMATCH,
       "EMPTY", "", 1},
      {"method, too few", 10, kMethod, {I4(4)}, DISP_E_BADPARAMCOUNT, "EMPTY"},
      {"method without result", 11, kMethod, {}, S_OK, "EMPTY"},
      {"method with listed types", 12, kMethod, {Text(u"x"), I4(1)}, S_OK, "BSTR:X-GIZMO"},
  };

  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so a put in one case never changes what the next case reads; a
    // refused put reads back the initial 3.
    ComPtr<IDispatch> object;
    ASSERT_EQ(Gizmo::CreateInstance(nullptr, IID_IDispatch, object.ReleaseAndGetVoidAddress()),
              S_OK);
    Call call;
    call.args = c.args;
    // Every put carries the DISPID_PROPERTYPUT named argument; PutNeedsItsNamedArgumentAlone
    // covers the cases without it.
    call.named_put = (c.flags & kPut) != 0;
    Outcome got = InvokeOn(object.Get(), c.id, c.flags, std::move(call));
    EXPECT_EQ(got.hr, c.hr);
    EXPECT_EQ(got.result, c.result);
    EXPECT_EQ(got.arg_error, c.arg_error);
    // Gets and write-only puts leave after empty, since there is nothing to read back.
    if (!c.after.empty()) {
      EXPECT_EQ(InvokeOn(object.Get(), c.id, kGet, {}).result, c.after);
    }
  }
}

// Each call breaks one rule of a put: a value without a name, a named argument other than
// DISPID_PROPERTYPUT, two values, a name with no value, and a named argument on a get.
TEST(DispatchTable, PutNeedsItsNamedArgumentAlone) {
  ComPtr<IDispatch> object;
  ASSERT_EQ(Gizmo::CreateInstance(nullptr, IID_IDispatch, object.ReleaseAndGetVoidAddress()), S_OK);
  Call unnamed;
  unnamed.args.push_back(I4(5));
  EXPECT_EQ(InvokeOn(object.Get(), 2, kPut, std::move(unnamed)).hr, DISP_E_PARAMNOTFOUND);
  Call other_name;
  other_name.args.push_back(I4(5));
  other_name.named_put = true;
  other_name.put_name = 7;
  EXPECT_EQ(InvokeOn(object.Get(), 2, kPut, std::move(other_name)).hr, DISP_E_NONAMEDARGS);
  Call two;
  two.args.push_back(I4(5));
  two.args.push_back(I4(6));
  two.named_put = true;
  EXPECT_EQ(InvokeOn(object.Get(), 2, kPut, std::move(two)).hr, DISP_E_BADPARAMCOUNT);
  Call none;
  none.named_put = true;
  EXPECT_EQ(InvokeOn(object.Get(), 2, kPut, std::move(none)).hr, E_INVALIDARG);  // named > count
  Call named_get;
  named_get.args.push_back(I4(5));
  named_get.named_put = true;
  EXPECT_EQ(InvokeOn(object.Get(), 2, kGet, std::move(named_get)).hr, DISP_E_BADPARAMCOUNT);
  // None of the refused calls changed Count from its initial 3.
  EXPECT_EQ(InvokeOn(object.Get(), 2, kGet, {}).result, "I4:3");

  DISPPARAMS empty{nullptr, nullptr, 0, 0};
  // A riid other than IID_NULL is refused with DISP_E_UNKNOWNINTERFACE, and a null DISPPARAMS with
  // E_INVALIDARG.
  EXPECT_EQ(object->Invoke(2, IDispatch::kIID, 0, kGet, &empty, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(object->Invoke(2, IID_NULL, 0, kGet, nullptr, nullptr, nullptr, nullptr),
            E_INVALIDARG);
  // A value nobody asked for is still freed.
  EXPECT_EQ(object->Invoke(1, IID_NULL, 0, kGet, &empty, nullptr, nullptr, nullptr), S_OK);
}

TEST(DispatchTable, InterfaceArgumentsAndResults) {
  // ThisModule counts this module's live objects; getting the same count at the end shows that
  // every reference taken in the test was released.
  const long live = ThisModule().objects.load();
  ComPtr<IDispatch> object;
  ASSERT_EQ(Gizmo::CreateInstance(nullptr, IID_IDispatch, object.ReleaseAndGetVoidAddress()), S_OK);
  // Two casts, from IDispatch to IGizmo and then to Gizmo, reach the concrete object so the test
  // can read adopted_.
  Gizmo* gizmo = static_cast<Gizmo*>(static_cast<IGizmo*>(object.Get()));

  Variant self;
  DISPPARAMS empty{nullptr, nullptr, 0, 0};
  ASSERT_EQ(object->Invoke(8, IID_NULL, 0, kGet, &empty, self.Get(), nullptr, nullptr), S_OK);
  ASSERT_EQ(self->vt, VT_DISPATCH);
  // Self gives back the same pointer that the test holds.
  EXPECT_EQ(self->pdispVal, object.Get());

  // An argument of a particular interface is asked for that interface.
  ComPtr<IUnknown> stranger;
  ASSERT_EQ(Bystander::CreateInstance(nullptr, IID_IUnknown, stranger.ReleaseAndGetVoidAddress()),
            S_OK);
  Call wrong;
  wrong.args.push_back(Unknown(stranger.Get()));
  Outcome refused = InvokeOn(object.Get(), 13, kMethod, std::move(wrong));
  EXPECT_EQ(refused.hr, DISP_E_TYPEMISMATCH);
  // The only argument is rgvarg[0], so a failed coercion of it reports 0, and Adopt is never
  // called.
  EXPECT_EQ(refused.arg_error, 0u);
  EXPECT_FALSE(gizmo->adopted_);

  Call right;
  // The Gizmo itself, passed as IUnknown, answers for IGizmo and is accepted.
  right.args.push_back(Unknown(object.Get()));
  EXPECT_EQ(InvokeOn(object.Get(), 13, kMethod, std::move(right)).hr, S_OK);
  EXPECT_TRUE(gizmo->adopted_);

  // A by-reference argument is read through its pointer.
  LONG by_reference = 40;
  Variant reference;
  // Points at a local LONG: the call reads 40 through it, and 40 + 2 gives I4:42.
  reference->vt = VT_BYREF | VT_I4;
  reference->byref = &by_reference;
  Call through;
  through.args.push_back(reference);
  through.args.push_back(I4(2));
  EXPECT_EQ(InvokeOn(object.Get(), 10, kMethod, std::move(through)).result, "I4:42");
  reference->vt = VT_EMPTY;  // the Variant must not free what it points to

  // Drops every reference still held, so the count can return to where it started.
  self = Variant();
  stranger = nullptr;
  object = nullptr;
  EXPECT_EQ(ThisModule().objects.load(), live);
}

// Look-ups ignore case but must match the whole name, so a prefix, a longer name and the empty
// string are all unknown. With several names only the first names a member and the rest name its
// parameters. Add has no parameter called a, so that slot gets DISPID_UNKNOWN while the first
// still gets 10.
TEST(DispatchTable, NamesMatchWithoutRegardToCase) {
  ComPtr<IDispatch> object;
  ASSERT_EQ(Gizmo::CreateInstance(nullptr, IID_IDispatch, object.ReleaseAndGetVoidAddress()), S_OK);
  struct Case {
    std::vector<std::u16string> names;
    HRESULT hr;
    std::vector<DISPID> ids;
  } cases[] = {
      {{u"Name"}, S_OK, {1}},
      {{u"name"}, S_OK, {1}},
      {{u"SECRET"}, S_OK, {6}},
      {{u"aDd"}, S_OK, {10}},
      {{u"Nam"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{u"Names"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{u""}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
      {{u"Add", u"a"}, DISP_E_UNKNOWNNAME, {10, DISPID_UNKNOWN}},
  };
  for (auto& c : cases) {
    std::vector<LPOLESTR> names;
    for (auto& n : c.names) names.push_back(n.data());
    // 1234 matches no case, so every slot must be written, unknown names included.
    std::vector<DISPID> ids(names.size(), 1234);
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names.data(), static_cast<UINT>(names.size()),
                                    LOCALE_USER_DEFAULT, ids.data()),
              c.hr);
    EXPECT_EQ(ids, c.ids);
  }
  LPOLESTR name = cases[0].names[0].data();
  DISPID id = 0;
  // As with Invoke, riid must be IID_NULL, and a null name array is refused.
  EXPECT_EQ(object->GetIDsOfNames(IDispatch::kIID, &name, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, nullptr, 1, 0, &id), E_INVALIDARG);
}

// What a host's property inspector does: list the properties from the type description, read
// each readable one and note which it may change.
TEST(DispatchTable, InspectorListsPropertiesThroughTypeInfo) {
  // The type description is an object of the platform module, so that module's count, not this
  // one's, rises by one while the description lives.
  const long platform_live = PlatformModuleCounts().objects.load();
  ComPtr<IDispatch> object;
  ASSERT_EQ(Gizmo::CreateInstance(nullptr, IID_IDispatch, object.ReleaseAndGetVoidAddress()), S_OK);
  UINT count = 0;
  ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> info;
  // Only index 0 exists, and a bad index also leaves the out pointer null.
  EXPECT_EQ(object->GetTypeInfo(1, 0, info.ReleaseAndGetAddressOf()), DISP_E_BADINDEX);
  EXPECT_EQ(info.Get(), nullptr);
  ASSERT_EQ(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(PlatformModuleCounts().objects.load(), platform_live + 1);

  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->guid, IGizmo::kIID);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_EQ(attributes->cVars, 0);
  ASSERT_EQ(attributes->cFuncs, 17);  // 7 getters, 6 setters, 4 methods
  const WORD functions = attributes->cFuncs;
  info->ReleaseTypeAttr(attributes);

  std::map<std::string, std::string> properties;  // name -> "id type r/w value"
  std::map<std::string, std::string> methods;     // name -> "id (params) -> result"
  // A property's get and put share a DISPID and a name, so both add to one entry: the get writes
  // the id, the type, r and the value read, and the put appends w and its type. The expected
  // strings put r first, so each getter must be described before its setter. Secret has no getter
  // and shows only w8.
  for (UINT i = 0; i < functions; ++i) {
    FUNCDESC* f = nullptr;
    ASSERT_EQ(info->GetFuncDesc(i, &f), S_OK);
    Bstr name;
    UINT names = 0;
    ASSERT_EQ(info->GetNames(f->memid, name.Out(), 1, &names), S_OK);
    ASSERT_EQ(names, 1u);
    const std::string key = Utf8FromBstr(name.Get());
    EXPECT_EQ(f->funckind, FUNC_DISPATCH);
    if (f->invkind == INVOKE_FUNC) {
      std::string text = std::to_string(f->memid) + " (";
      for (SHORT p = 0; p < f->cParams; ++p) {
        // Parameter types appear as VARENUM numbers: 3 is VT_I4, 8 VT_BSTR, 11 VT_BOOL and 9
        // VT_DISPATCH.
        text += (p ? "," : "") + std::to_string(f->lprgelemdescParam[p].tdesc.vt);
      }
      methods[key] = text + ") -> " + std::to_string(f->elemdescFunc.tdesc.vt);
    } else if (f->invkind == INVOKE_PROPERTYGET) {
      EXPECT_EQ(f->cParams, 0);
      Variant value;
      DISPPARAMS none{nullptr, nullptr, 0, 0};
      // Reads each readable property through the object, as an inspector shows current values.
      ASSERT_EQ(object->Invoke(f->memid, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value.Get(),
                               nullptr, nullptr),
                S_OK);
      properties[key] += std::to_string(f->memid) + " " +
                         std::to_string(f->elemdescFunc.tdesc.vt) + " r " + Show(*value.Get());
    } else {
      EXPECT_EQ(f->invkind, INVOKE_PROPERTYPUT);
      ASSERT_EQ(f->cParams, 1);
      // A put returns nothing, so its result type is void (24), and its one parameter carries the
      // property's type.
      EXPECT_EQ(f->elemdescFunc.tdesc.vt, kVtVoid);
      properties[key] += " w" + std::to_string(f->lprgelemdescParam[0].tdesc.vt);
    }
    info->ReleaseFuncDesc(f);
  }
  const std::map<std::string, std::string> expected_properties = {
      {"Name", "1 8 r BSTR:gizmo w8"},   {"Count", "2 3 r I4:3 w3"},
      {"Enabled", "3 11 r BOOL:-1 w11"}, {"Days", "4 2 r I2:30 w2"},
      {"Id", "5 3 r I4:77"},             {"Secret", " w8"},
      {"Stamp", "7 7 r DATE:45658.5 w7"}, {"Self", "8 9 r DISPATCH"},
  };
  EXPECT_EQ(properties, expected_properties);
  // Reset and Adopt, declared VT_EMPTY in the table, are described as returning void (24); Adopt's
  // IGizmo parameter is described as 9, VT_DISPATCH.
  const std::map<std::string, std::string> expected_methods = {
      {"Add", "10 (3,3) -> 3"},
      {"Reset", "11 () -> 24"},
      {"Label", "12 (8,11) -> 8"},
      {"Adopt", "13 (9) -> 24"},
  };
  EXPECT_EQ(methods, expected_methods);

  // Starts non-null, pointing at a local, so the test sees the failing call clear it.
  FUNCDESC* past_end = reinterpret_cast<FUNCDESC*>(&count);
  EXPECT_EQ(info->GetFuncDesc(functions, &past_end), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(past_end, nullptr);
  Bstr name;
  // Member id 4 is Days.
  EXPECT_EQ(info->GetDocumentation(4, name.Out(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.View(), u"Days");
  EXPECT_EQ(info->GetDocumentation(99, name.Out(), nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
  // Starts at 5 so the test sees a failed look-up set the name count to 0.
  UINT names = 5;
  EXPECT_EQ(info->GetNames(99, name.Out(), 1, &names), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(names, 0u);

  // The description answers name look-ups and calls as the object does.
  std::u16string asked = u"STAMP";
  LPOLESTR asked_name = asked.data();
  MEMBERID id = 0;
  // STAMP finds Stamp's id 7 despite the difference in case.
  EXPECT_EQ(info->GetIDsOfNames(&asked_name, 1, &id), S_OK);
  EXPECT_EQ(id, 7);
  Variant value;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ComPtr<IGizmo> gizmo;
  ASSERT_EQ(object.As(&gizmo), S_OK);
  // The description's Invoke takes the IGizmo pointer and calls by id, here 5, which is Id and
  // returns the constant 77.
  EXPECT_EQ(info->Invoke(gizmo.Get(), 5, DISPATCH_PROPERTYGET, &none, value.Get(), nullptr,
                         nullptr),
            S_OK);
  EXPECT_EQ(Show(*value.Get()), "I4:77");

  // The description holds no reference to the object and outlives it.
  gizmo = nullptr;
  object = nullptr;
  // The description still answers after the object is gone.
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  info->ReleaseTypeAttr(attributes);
  info = nullptr;
  // With the description released as well, the platform count is back where it began.
  EXPECT_EQ(PlatformModuleCounts().objects.load(), platform_live);
}

}  // namespace
