/*
 * Turns automation calls into typed arguments and describes dispatch tables as type information.
 * CheckArguments validates a DISPPARAMS block, then CoerceArguments converts each positional
 * argument through Coerce, which dereferences by-reference values and uses the number, boolean and
 * text readers. TableTypeInfo is an ITypeInfo that CreateTypeInfo builds from a copy of a function
 * list; it answers attribute, function and name queries and forwards Invoke to the instance's own
 * IDispatch. MapNames resolves a member name case-insensitively, and VariantChangeType exposes
 * Coerce as the standard conversion call.
 */
#include "platform/automation/dispatch_table.h"
#include "platform/automation/variant_change_type.h"

#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <system_error>

#include "platform/com/com_object.h"
#include "platform/text/ascii_case.h"

namespace dispatch_detail {
namespace {

// ---- Argument coercion -------------------------------------------------------------------

// Reads a number written as decimal text (what a property inspector sends for a numeric field):
// surrounding spaces, an optional sign, digits with an optional fraction and exponent.
bool NumberFromText(BSTR text, double* out) {
  // A null BSTR has length 0, so it reaches the npos check below and is rejected like blank text.
  const UINT length = SysStringLen(text);
  std::string ascii;
  ascii.reserve(length);
  for (UINT i = 0; i < length; ++i) {
    // Any unit beyond ASCII rejects the whole text.
    if (text[i] > 0x7F) return false;
    ascii.push_back(static_cast<char>(text[i]));
  }
  // Only plain spaces are trimmed; a leading tab is left as the first character and fails the
  // digit check.
  size_t begin = ascii.find_first_not_of(' ');
  if (begin == std::string::npos) return false;
  size_t end = ascii.find_last_not_of(' ') + 1;
  // from_chars takes no leading plus, so it is skipped here: " +1.5e3 " reads as 1500.
  if (ascii[begin] == '+') ++begin;
  if (begin == end) return false;
  // from_chars would also read "inf" and "nan", which are no numbers here.
  const char first = ascii[begin] == '-' && begin + 1 < end ? ascii[begin + 1] : ascii[begin];
  // Example: "-inf" looks past the minus to 'i' and is rejected, while a lone "-" has no next
  // character and fails on '-' itself.
  if (!((first >= '0' && first <= '9') || first == '.')) return false;
  double value = 0;
  auto [rest, error] = std::from_chars(ascii.data() + begin, ascii.data() + end, value);
  // The whole trimmed span must be consumed: "12abc" stops at 'a' and is rejected. A value out of
  // double's range fails too.
  if (error != std::errc() || rest != ascii.data() + end || !std::isfinite(value)) return false;
  *out = value;
  return true;
}

// Leading and trailing spaces are ignored, and each remaining unit is folded with FoldAsciiLower
// before comparing, so `word` must be given in its folded form.
bool AsciiTextIs(BSTR text, std::u16string_view word) {
  std::u16string_view view(text ? text : u"", SysStringLen(text));
  while (!view.empty() && view.front() == u' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == u' ') view.remove_suffix(1);
  if (view.size() != word.size()) return false;
  for (size_t i = 0; i < view.size(); ++i) {
    if (FoldAsciiLower(view[i]) != word[i]) return false;
  }
  return true;
}

// The numeric value of a scalar; text must be a number.
HRESULT NumberFrom(const VARIANT& v, double* out) {
  switch (v.vt) {
    // An empty argument reads as zero: 0 for an integer target and False for a boolean.
    case VT_EMPTY: *out = 0; return S_OK;
    case VT_I1: *out = v.cVal; return S_OK;
    case VT_UI1: *out = v.bVal; return S_OK;
    case VT_I2: *out = v.iVal; return S_OK;
    case VT_UI2: *out = v.uiVal; return S_OK;
    case VT_I4: *out = v.lVal; return S_OK;
    case VT_UI4: *out = v.ulVal; return S_OK;
    case VT_INT: *out = v.intVal; return S_OK;
    case VT_UINT: *out = v.uintVal; return S_OK;
    // Integers above 2^53 lose precision as doubles; TextFrom writes these two types from the
    // original integer instead.
    case VT_I8: *out = static_cast<double>(v.llVal); return S_OK;
    case VT_UI8: *out = static_cast<double>(v.ullVal); return S_OK;
    case VT_R4: *out = v.fltVal; return S_OK;
    case VT_R8:
    case VT_DATE: *out = v.dblVal; return S_OK;
    // VARIANT_TRUE is -1, so True becomes -1.0, and an integer target receives -1.
    case VT_BOOL: *out = v.boolVal; return S_OK;
    // Text goes through NumberFromText: "42" gives 42, and "abc" gives a type mismatch.
    case VT_BSTR: return NumberFromText(v.bstrVal, out) ? S_OK : DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Whole numbers round to nearest, halves to even, as automation conversions do.
HRESULT IntegerFrom(const VARIANT& v, double low, double high, double* out) {
  double number = 0;
  if (HRESULT hr = NumberFrom(v, &number); FAILED(hr)) return hr;
  // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. The range check runs on the
  // rounded value, so 32767.5 overflows a VT_I2 while 32767.4 fits.
  number = std::nearbyint(number);
  if (number < low || number > high) return DISP_E_OVERFLOW;
  *out = number;
  return S_OK;
}

HRESULT BoolFrom(const VARIANT& v, VARIANT_BOOL* out) {
  // True and False are accepted in any ASCII case with surrounding spaces. Any other text must be
  // a number, with nonzero meaning true, so "-1" is true and "yes" is a type mismatch.
  if (v.vt == VT_BSTR) {
    if (AsciiTextIs(v.bstrVal, u"true")) {
      *out = VARIANT_TRUE;
      return S_OK;
    }
    if (AsciiTextIs(v.bstrVal, u"false")) {
      *out = VARIANT_FALSE;
      return S_OK;
    }
  }
  double number = 0;
  if (HRESULT hr = NumberFrom(v, &number); FAILED(hr)) return hr;
  *out = number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
  return S_OK;
}

HRESULT TextFrom(const VARIANT& v, BSTR* out) {
  char buffer[64];
  std::to_chars_result written{buffer, std::errc()};
  switch (v.vt) {
    case VT_BSTR:
      *out = SysAllocStringLen(v.bstrVal, SysStringLen(v.bstrVal));
      return *out ? S_OK : E_OUTOFMEMORY;
    case VT_EMPTY:
      *out = SysAllocString(u"");
      return *out ? S_OK : E_OUTOFMEMORY;
    case VT_BOOL:
      *out = SysAllocString(v.boolVal ? u"True" : u"False");
      return *out ? S_OK : E_OUTOFMEMORY;
    case VT_R4:
    case VT_R8:
      written = std::to_chars(buffer, buffer + sizeof buffer, v.vt == VT_R4 ? v.fltVal : v.dblVal);
      break;
    case VT_DATE:  // dates are written by the date module, not here
      return DISP_E_TYPEMISMATCH;
    default: {
      double number = 0;
      // Called here only to reject non-numeric types such as interface pointers; the digits are
      // then written from the integer fields.
      if (HRESULT hr = NumberFrom(v, &number); FAILED(hr)) return hr;
      if (v.vt == VT_I8) {
        written = std::to_chars(buffer, buffer + sizeof buffer, v.llVal);
      } else if (v.vt == VT_UI8) {
        written = std::to_chars(buffer, buffer + sizeof buffer, v.ullVal);
      } else {
        // The types left here are integers of at most 32 bits, whose double is exact, so VT_I4 -5
        // is written as "-5".
        written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(number));
      }
      break;
    }
  }
  if (written.ec != std::errc()) return DISP_E_TYPEMISMATCH;
  // The ASCII output widens unit by unit to UTF-16.
  std::u16string text(buffer, written.ptr);
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// A by-reference argument read as the value it points to (borrowed, not owned).
HRESULT Dereference(const VARIANT& source, VARIANT* value) {
  *value = source;
  // A plain value comes back as a shallow copy; nothing is added or released.
  if ((source.vt & VT_BYREF) == 0) return S_OK;
  if (source.byref == nullptr) return E_INVALIDARG;
  const VARTYPE vt = static_cast<VARTYPE>(source.vt & ~VT_BYREF);
  // A VARIANT reached by reference is taken as is, but only one level deep: a nested reference is
  // refused.
  if (vt == VT_VARIANT) {
    const VARIANT& inner = *source.pvarVal;
    if (inner.vt & VT_BYREF) return DISP_E_TYPEMISMATCH;
    *value = inner;
    return S_OK;
  }
  if (vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  // Each case reads exactly the width of its type through byref. It writes the value into a union
  // member of that width, which the signed, unsigned and boolean members of the same width share.
  VariantInit(value);
  value->vt = vt;
  switch (vt) {
    case VT_I1:
    case VT_UI1: value->bVal = *static_cast<BYTE*>(source.byref); return S_OK;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL: value->iVal = *static_cast<SHORT*>(source.byref); return S_OK;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT: value->lVal = *static_cast<LONG*>(source.byref); return S_OK;
    case VT_I8:
    case VT_UI8: value->llVal = *static_cast<LONGLONG*>(source.byref); return S_OK;
    case VT_R4: value->fltVal = *static_cast<float*>(source.byref); return S_OK;
    case VT_R8:
    case VT_DATE: value->dblVal = *static_cast<double*>(source.byref); return S_OK;
    // BSTR and interface pointers stay borrowed from the caller's storage; Coerce takes its own
    // copy or reference when it stores them.
    case VT_BSTR: value->bstrVal = *static_cast<BSTR*>(source.byref); return S_OK;
    case VT_UNKNOWN: value->punkVal = *static_cast<IUnknown**>(source.byref); return S_OK;
    case VT_DISPATCH: value->pdispVal = *static_cast<IDispatch**>(source.byref); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Converts one argument to `target`; `out` receives an owned value.
HRESULT Coerce(const VARIANT& source, VARTYPE target, VARIANT* out) {
  VARIANT v;
  if (HRESULT hr = Dereference(source, &v); FAILED(hr)) return hr;
  // VariantCopy gives `out` its own copy, including any BSTR or interface that `v` only borrowed.
  if (target == VT_VARIANT) return VariantCopy(out, &v);
  // Only the VT_VARIANT target accepts an array; every scalar target refuses one.
  if (v.vt & VT_ARRAY) return DISP_E_TYPEMISMATCH;
  double number = 0;
  switch (target) {
    case VT_I2:
      if (HRESULT hr = IntegerFrom(v, -32768.0, 32767.0, &number); FAILED(hr)) return hr;
      out->vt = VT_I2;
      out->iVal = static_cast<SHORT>(number);
      return S_OK;
    case VT_I4:
      if (HRESULT hr = IntegerFrom(v, -2147483648.0, 2147483647.0, &number); FAILED(hr)) return hr;
      out->vt = VT_I4;
      out->lVal = static_cast<LONG>(number);
      return S_OK;
    case VT_BOOL: {
      VARIANT_BOOL flag = VARIANT_FALSE;
      if (HRESULT hr = BoolFrom(v, &flag); FAILED(hr)) return hr;
      out->vt = VT_BOOL;
      out->boolVal = flag;
      return S_OK;
    }
    case VT_R8:
    case VT_DATE:
      if (HRESULT hr = NumberFrom(v, &number); FAILED(hr)) return hr;
      out->vt = target;
      out->dblVal = number;
      return S_OK;
    case VT_BSTR: {
      BSTR text = nullptr;
      if (HRESULT hr = TextFrom(v, &text); FAILED(hr)) return hr;
      out->vt = VT_BSTR;
      out->bstrVal = text;
      return S_OK;
    }
    // Both interface targets AddRef what they store because `v` only borrows the pointer; a null
    // pointer stays null and nothing is called.
    case VT_UNKNOWN:
      if (v.vt != VT_UNKNOWN && v.vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      out->vt = VT_UNKNOWN;
      out->punkVal = v.vt == VT_UNKNOWN ? v.punkVal : v.pdispVal;
      if (out->punkVal) out->punkVal->AddRef();
      return S_OK;
    case VT_DISPATCH:
      if (v.vt == VT_DISPATCH) {
        out->vt = VT_DISPATCH;
        out->pdispVal = v.pdispVal;
        if (out->pdispVal) out->pdispVal->AddRef();
        return S_OK;
      }
      // An IUnknown becomes an IDispatch only through QueryInterface. On failure, `out` is set
      // back to empty so it holds nothing to release.
      if (v.vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
      out->vt = VT_DISPATCH;
      out->pdispVal = nullptr;
      if (v.punkVal &&
          FAILED(v.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&out->pdispVal)))) {
        out->vt = VT_EMPTY;
        return DISP_E_TYPEMISMATCH;
      }
      return S_OK;
    // Targets such as VT_I1, VT_UI4 or VT_I8 are not converted here.
    default:
      return DISP_E_BADVARTYPE;
  }
}

// ---- Type description --------------------------------------------------------------------

// A type description built from a dispatch table. It keeps its own copy of the table's facts,
// so it outlives the module that described itself.
class TableTypeInfo final : public ComObject<TableTypeInfo, ITypeInfo> {
 public:
  // An owned copy of one FunctionInfo: the name and parameter types are copied, so no pointer into
  // the caller's table is kept.
  struct Function {
    DISPID id;
    std::u16string name;
    INVOKEKIND kind;
    VARTYPE result;
    std::vector<VARTYPE> params;
  };

  // Only CreateTypeInfo writes these fields, right after the object is made.
  IID iid{};
  std::vector<Function> functions;

  HRESULT GetTypeAttr(TYPEATTR** attributes) override {
    if (attributes == nullptr) return E_INVALIDARG;
    *attributes = new (std::nothrow) TYPEATTR{};
    if (*attributes == nullptr) return E_OUTOFMEMORY;
    TYPEATTR& a = **attributes;
    a.guid = iid;
    a.memidConstructor = MEMBERID_NIL;
    a.memidDestructor = MEMBERID_NIL;
    a.cbSizeInstance = sizeof(void*);
    a.typekind = TKIND_DISPATCH;
    a.cFuncs = static_cast<WORD>(functions.size());
    a.cbSizeVft = static_cast<WORD>(7 * sizeof(void*));  // the slots of IDispatch
    a.cbAlignment = alignof(void*);
    a.wTypeFlags = TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE;
    a.tdescAlias.vt = VT_EMPTY;
    return S_OK;
  }
  HRESULT GetTypeComp(ITypeComp** comp) override {
    if (comp) *comp = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override {
    if (description == nullptr) return E_INVALIDARG;
    *description = nullptr;
    // Indices follow the order the function list was given in.
    if (index >= functions.size()) return TYPE_E_ELEMENTNOTFOUND;
    const Function& f = functions[index];
    FUNCDESC* d = new (std::nothrow) FUNCDESC{};
    if (d == nullptr) return E_OUTOFMEMORY;
    if (!f.params.empty()) {
      // Parameter descriptions are one new[] block, which ReleaseFuncDesc frees with delete[]
      // before the FUNCDESC itself.
      d->lprgelemdescParam = new (std::nothrow) ELEMDESC[f.params.size()]{};
      if (d->lprgelemdescParam == nullptr) {
        delete d;
        return E_OUTOFMEMORY;
      }
      for (size_t i = 0; i < f.params.size(); ++i) {
        d->lprgelemdescParam[i].tdesc.vt = f.params[i];
        // Every parameter is described as input only.
        d->lprgelemdescParam[i].paramdesc.wParamFlags = PARAMFLAG_FIN;
      }
    }
    d->memid = f.id;
    d->funckind = FUNC_DISPATCH;
    d->invkind = f.kind;
    d->callconv = CC_STDCALL;
    d->cParams = static_cast<SHORT>(f.params.size());
    d->elemdescFunc.tdesc.vt = f.result;
    *description = d;
    return S_OK;
  }
  HRESULT GetVarDesc(UINT, VARDESC** description) override {
    if (description) *description = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetNames(MEMBERID id, BSTR* names, UINT max_names, UINT* count) override {
    if (names == nullptr || count == nullptr) return E_INVALIDARG;
    *count = 0;
    const Function* f = Find(id);
    if (f == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    // With no room for names, the member still counts as found, with a count of 0.
    if (max_names == 0) return S_OK;
    names[0] = SysAllocStringLen(f->name.data(), static_cast<UINT>(f->name.size()));
    if (names[0] == nullptr) return E_OUTOFMEMORY;
    *count = 1;  // parameters have no names here
    return S_OK;
  }
  HRESULT GetRefTypeOfImplType(UINT, HREFTYPE* type) override {
    if (type) *type = 0;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetImplTypeFlags(UINT, INT* flags) override {
    if (flags) *flags = 0;
    return TYPE_E_ELEMENTNOTFOUND;
  }
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    // These FunctionInfo views point into this object's own strings and vectors and are valid only
    // for this call.
    std::vector<FunctionInfo> infos;
    for (const Function& f : functions) {
      infos.push_back({f.id, f.name.c_str(), f.kind, f.result, f.params.data(),
                       static_cast<UINT>(f.params.size())});
    }
    return MapNames(infos, names, count, ids);
  }
  HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override {
    // The instance is an object of the described dual interface, which starts with IDispatch.
    if (instance == nullptr) return E_INVALIDARG;
    // Forwards with IID_NULL and locale 0, so the instance's own dispatch implementation handles
    // the call.
    return static_cast<IDispatch*>(instance)->Invoke(id, IID_NULL, 0, flags, params, result,
                                                     exception, arg_error);
  }
  HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help_context,
                           BSTR* help_file) override {
    // Every output is cleared first, so on any failure the caller finds nulls and zero rather than
    // stale values.
    if (name) *name = nullptr;
    if (doc) *doc = nullptr;
    if (help_context) *help_context = 0;
    if (help_file) *help_file = nullptr;
    if (id == MEMBERID_NIL) return S_OK;  // the type itself has no name here
    const Function* f = Find(id);
    if (f == nullptr) return TYPE_E_ELEMENTNOTFOUND;
    if (name) {
      *name = SysAllocStringLen(f->name.data(), static_cast<UINT>(f->name.size()));
      if (*name == nullptr) return E_OUTOFMEMORY;
    }
    return S_OK;
  }
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR* dll_name, BSTR* name, WORD* ordinal) override {
    if (dll_name) *dll_name = nullptr;
    if (name) *name = nullptr;
    if (ordinal) *ordinal = 0;
    return E_NOTIMPL;
  }
  HRESULT GetRefTypeInfo(HREFTYPE, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void** address) override {
    if (address) *address = nullptr;
    return E_NOTIMPL;
  }
  HRESULT CreateInstance(IUnknown*, REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetMops(MEMBERID, BSTR* mops) override {
    if (mops) *mops = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override {
    if (library) *library = nullptr;
    if (index) *index = 0;
    return E_NOTIMPL;
  }
  void ReleaseTypeAttr(TYPEATTR* attributes) override { delete attributes; }
  void ReleaseFuncDesc(FUNCDESC* description) override {
    if (description == nullptr) return;
    // Mirrors GetFuncDesc: first the parameter array from new[], then the description itself.
    delete[] description->lprgelemdescParam;
    delete description;
  }
  void ReleaseVarDesc(VARDESC*) override {}

 private:
  // A linear search; with duplicate ids, the first listed function wins.
  const Function* Find(MEMBERID id) const {
    for (const Function& f : functions) {
      if (f.id == id) return &f;
    }
    return nullptr;
  }
};

}  // namespace

HRESULT CheckArguments(CallKind kind, const DISPPARAMS& params, UINT expected) {
  // The structural checks come before the count, so a malformed block gives E_INVALIDARG even when
  // the count is also wrong.
  if (params.cArgs > 0 && params.rgvarg == nullptr) return E_INVALIDARG;
  if (params.cNamedArgs > params.cArgs) return E_INVALIDARG;
  if (params.cNamedArgs > 0 && params.rgdispidNamedArgs == nullptr) return E_INVALIDARG;
  if (params.cArgs != expected) return DISP_E_BADPARAMCOUNT;
  // Example: a property put with one value has cArgs 1 and exactly one named argument,
  // DISPID_PROPERTYPUT; a put with none gives DISP_E_PARAMNOTFOUND.
  if (kind == CallKind::kPut) {
    // The value of a put is named DISPID_PROPERTYPUT; members have no other named arguments.
    if (params.cNamedArgs == 0) return DISP_E_PARAMNOTFOUND;
    if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_NONAMEDARGS;
    }
  } else if (params.cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  return S_OK;
}

HRESULT CoerceArguments(const DISPPARAMS& params, const VARTYPE* types, UINT count,
                        std::vector<Variant>* args, UINT* arg_error) {
  args->clear();
  args->resize(count);
  for (UINT i = 0; i < count; ++i) {
    // rgvarg holds arguments last first, so the first declared parameter is at slot cArgs - 1.
    // With two arguments, types[0] reads slot 1 and types[1] reads slot 0. This relies on
    // CheckArguments having made cArgs equal to count.
    const UINT slot = params.cArgs - 1 - i;
    // A failure keeps the values already converted in `args` and reports the failing position in
    // rgvarg numbering, not parameter order.
    if (HRESULT hr = Coerce(params.rgvarg[slot], types[i], (*args)[i].Get()); FAILED(hr)) {
      if (arg_error != nullptr) *arg_error = slot;
      return hr;
    }
  }
  return S_OK;
}

HRESULT CreateTypeInfo(REFIID iid, std::span<const FunctionInfo> functions, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  ComPtr<TableTypeInfo> created;
  if (HRESULT hr = TableTypeInfo::CreateObject(&created); FAILED(hr)) return hr;
  created->iid = iid;
  created->functions.reserve(functions.size());
  for (const FunctionInfo& f : functions) {
    // Names and parameter types are copied, so the span and what it points to may go away once
    // this returns.
    created->functions.push_back({f.id, f.name, f.kind, f.result,
                                  std::vector<VARTYPE>(f.params, f.params + f.param_count)});
  }
  *info = created.Detach();
  return S_OK;
}

HRESULT MapNames(std::span<const FunctionInfo> functions, LPOLESTR* names, UINT count,
                 DISPID* ids) {
  // Zero names succeeds without reading either array.
  if (count == 0) return S_OK;
  if (names == nullptr || ids == nullptr) return E_INVALIDARG;
  // Every id starts unknown, so any name past the first, and an unmatched first name, comes back
  // as DISPID_UNKNOWN.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  for (const FunctionInfo& f : functions) {
    // Only names[0], the member name, is looked up, ASCII case-insensitively; with duplicate
    // names, the first function listed wins.
    if (names[0] != nullptr && AsciiEqualNoCase(f.name, names[0])) {
      ids[0] = f.id;
      break;
    }
  }
  // Parameter names are never mapped, so asking for any fails the call even when the member was
  // found and ids[0] is set.
  return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
}

}  // namespace dispatch_detail

// The flags argument is not read.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT, VARTYPE type) {
  if (dest == nullptr || source == nullptr) return E_INVALIDARG;
  // Converted aside first: `dest` may be `source`, and a failure must leave it as it was.
  Variant converted;
  if (HRESULT hr = dispatch_detail::Coerce(*source, type, converted.Get()); FAILED(hr)) return hr;
  // `dest` is cleared only after the conversion succeeded. Every successful target gives
  // `converted` its own copy or reference, so clearing `dest` cannot release what it still needs
  // even when `dest` is `source`.
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) return hr;
  *dest = *converted.Get();
  // Empties `converted` without releasing it, so the value now in `dest` has a single owner.
  VariantInit(converted.Get());
  return S_OK;
}
