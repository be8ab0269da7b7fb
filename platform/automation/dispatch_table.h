// IDispatch from one table. A dual class lists its members once (dispid, name, getter, setter,
// method, type) and gets GetTypeInfoCount, GetTypeInfo, GetIDsOfNames and Invoke from it:
//
//   class Widget : public ComObject<Widget, DualDispatch<Widget, IWidget>,
//                                   Also<IWidget, IDispatch>> {
//    public:
//     static DispatchEntries<Widget> DispatchMembers() {
//       using D = DispatchOf<Widget>;
//       static constexpr DispatchEntry<Widget> kTable[] = {
//           {1, u"Name", D::Get<&Widget::get_Name>, D::Put<&Widget::put_Name>, nullptr, VT_BSTR},
//           {2, u"Reset", nullptr, nullptr, D::Call<&Widget::Reset>, VT_EMPTY},
//       };
//       static_assert(DispatchTableIsValid(kTable));
//       return kTable;
//     }
//     HRESULT get_Name(BSTR* name) override; ...
//   };
//
// Getters and setters are the interface's own property methods (HRESULT get_X(T*), put_X(T)).
// The table's type says how the value travels (VARIANT_BOOL and SHORT are one C++ type; DATE
// and double too); arguments are coerced to it. A method's parameter types follow from its C++
// types unless listed (D::Call<&Widget::Stamp, VT_DATE>); its last parameter is its result
// when it is a pointer to a value, and the table's type is then the result's type.
//
// Invoke answers DISP_E_MEMBERNOTFOUND for an unknown dispid or a missing getter, setter or
// method, DISP_E_BADPARAMCOUNT for a wrong count, DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW) for
// an argument that does not convert, with arg_error naming its rgvarg slot. A put takes its value
// as the one argument named DISPID_PROPERTYPUT (PROPERTYPUTREF is taken as PROPERTYPUT). A
// member's own failure HRESULT is returned as it is; EXCEPINFO is only cleared. Arguments are
// lent to the member for the call; the result VARIANT is written, not cleared first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/automation/idispatch.h"
#include "platform/automation/typeinfo.h"
#include "platform/automation/variant.h"
#include "platform/com/com_ptr.h"
#include "platform/text/ascii_case.h"

template <typename T>
struct DispatchAccessor {
  // Getter: stores the value in *value as `type`. Setter: reads *value, already of `type`.
  HRESULT (*invoke)(T* self, VARTYPE type, VARIANT* value);
  uint32_t accepts;  // one bit per VARTYPE the C++ value can travel as
};

template <typename T>
struct DispatchMethod {
  // `args` are the coerced arguments in call order; on an argument that the method's C++ type
  // refuses, *failed is its position.
  HRESULT (*invoke)(T* self, VARIANT* args, VARTYPE result_type, VARIANT* result, UINT* failed);
  const VARTYPE* params;
  UINT param_count;
  uint32_t result_accepts;  // 0 for a method without a result
  VARTYPE result_default;   // VT_EMPTY for a method without a result
};

template <typename T>
struct DispatchEntry {
  DISPID id;
  const char16_t* name;
  const DispatchAccessor<T>* get;
  const DispatchAccessor<T>* put;
  const DispatchMethod<T>* method;
  VARTYPE type;  // a property's type, or a method's result type (VT_EMPTY: as its C++ type says)
};

template <typename T>
using DispatchEntries = std::span<const DispatchEntry<T>>;

namespace dispatch_detail {

constexpr uint32_t Bit(VARTYPE vt) { return vt < 32 ? (uint32_t{1} << vt) : 0; }

constexpr bool AsciiEqualNoCase(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    const char16_t x = FoldAsciiLower(*a), y = FoldAsciiLower(*b);
    if (x != y) return false;
    if (x == 0) return true;
  }
}

// How one C++ type travels in a VARIANT. `Holder` keeps an argument alive for the call.
template <typename X, typename = void>
struct Storage {
  static constexpr bool kSupported = false;
};

// Integers and enumerations: VT_I2, VT_I4, VT_BOOL.
template <typename X>
struct Storage<X, std::enable_if_t<(std::is_integral_v<X> && !std::is_same_v<X, bool> &&
                                    !std::is_same_v<X, char16_t>) ||
                                   std::is_enum_v<X>>> {
  static constexpr bool kSupported = true;
  static constexpr uint32_t kAccepts = Bit(VT_I2) | Bit(VT_I4) | Bit(VT_BOOL);
  static constexpr VARTYPE kDefault = sizeof(X) <= 2 ? VT_I2 : VT_I4;
  using Holder = X;
  static HRESULT Load(const VARIANT& v, Holder* out) {
    switch (v.vt) {
      case VT_I2: *out = static_cast<X>(v.iVal); return S_OK;
      case VT_I4: *out = static_cast<X>(v.lVal); return S_OK;
      case VT_BOOL: *out = static_cast<X>(v.boolVal); return S_OK;
      default: return DISP_E_TYPEMISMATCH;
    }
  }
  static X Pass(Holder& h) { return h; }
  static void Store(X value, VARTYPE vt, VARIANT* out) {
    switch (vt) {
      case VT_BOOL: out->vt = VT_BOOL; out->boolVal = static_cast<VARIANT_BOOL>(value); break;
      case VT_I2: out->vt = VT_I2; out->iVal = static_cast<SHORT>(value); break;
      default: out->vt = VT_I4; out->lVal = static_cast<LONG>(value); break;
    }
  }
};

// Floating point: VT_R8 and VT_DATE.
template <>
struct Storage<double> {
  static constexpr bool kSupported = true;
  static constexpr uint32_t kAccepts = Bit(VT_R8) | Bit(VT_DATE);
  static constexpr VARTYPE kDefault = VT_R8;
  using Holder = double;
  static HRESULT Load(const VARIANT& v, Holder* out) {
    if (v.vt != VT_R8 && v.vt != VT_DATE) return DISP_E_TYPEMISMATCH;
    *out = v.dblVal;
    return S_OK;
  }
  static double Pass(Holder& h) { return h; }
  static void Store(double value, VARTYPE vt, VARIANT* out) {
    out->vt = vt == VT_DATE ? VT_DATE : VT_R8;
    out->dblVal = value;
  }
};

// Strings: the argument is lent for the call; a result is handed over.
template <>
struct Storage<BSTR> {
  static constexpr bool kSupported = true;
  static constexpr uint32_t kAccepts = Bit(VT_BSTR);
  static constexpr VARTYPE kDefault = VT_BSTR;
  using Holder = BSTR;
  static HRESULT Load(const VARIANT& v, Holder* out) {
    if (v.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
    *out = v.bstrVal;
    return S_OK;
  }
  static BSTR Pass(Holder& h) { return h; }
  static void Store(BSTR value, VARTYPE, VARIANT* out) {
    out->vt = VT_BSTR;
    out->bstrVal = value;
  }
};

// Any value: lent for the call as it arrived; a result is handed over.
template <>
struct Storage<VARIANT> {
  static constexpr bool kSupported = true;
  static constexpr uint32_t kAccepts = Bit(VT_VARIANT);
  static constexpr VARTYPE kDefault = VT_VARIANT;
  using Holder = VARIANT;
  static HRESULT Load(const VARIANT& v, Holder* out) {
    *out = v;
    return S_OK;
  }
  static VARIANT Pass(Holder& h) { return h; }
  static void Store(VARIANT value, VARTYPE, VARIANT* out) { *out = value; }
};

// Interface pointers: an argument of a particular interface is queried for it.
template <typename I>
struct Storage<I*, std::enable_if_t<std::is_base_of_v<IUnknown, I>>> {
  static constexpr bool kSupported = true;
  static constexpr bool kDispatch = std::is_base_of_v<IDispatch, I>;
  static constexpr uint32_t kAccepts = Bit(VT_UNKNOWN) | Bit(VT_DISPATCH);
  static constexpr VARTYPE kDefault = kDispatch ? VT_DISPATCH : VT_UNKNOWN;
  using Holder = ComPtr<I>;
  static HRESULT Load(const VARIANT& v, Holder* out) {
    IUnknown* given = nullptr;
    if (v.vt == VT_UNKNOWN) {
      given = v.punkVal;
    } else if (v.vt == VT_DISPATCH) {
      given = v.pdispVal;
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    if (given == nullptr) return S_OK;
    if constexpr (std::is_same_v<I, IUnknown>) {
      *out = given;
    } else if constexpr (std::is_same_v<I, IDispatch>) {
      if (v.vt == VT_DISPATCH) {
        *out = v.pdispVal;
        return S_OK;
      }
      if (FAILED(ComQuery(given, out))) return DISP_E_TYPEMISMATCH;
    } else {
      if (FAILED(ComQuery(given, out))) return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
  }
  static I* Pass(Holder& h) { return h.Get(); }
  static void Store(I* value, VARTYPE vt, VARIANT* out) {
    if (vt == VT_DISPATCH) {
      out->vt = VT_DISPATCH;
      if constexpr (kDispatch) {
        out->pdispVal = value;
      } else {
        out->pdispVal = nullptr;
        if (value != nullptr) {
          ComPtr<IDispatch> dispatch;
          ComQuery(value, &dispatch);
          out->pdispVal = dispatch.Detach();
          value->Release();
        }
      }
    } else {
      out->vt = VT_UNKNOWN;
      out->punkVal = value;
    }
  }
};

// A method's last parameter is its result when it points to a value.
template <typename P>
struct IsResult : std::false_type {};
template <typename X>
struct IsResult<X*> : std::bool_constant<Storage<X>::kSupported> {};

template <typename Params, size_t N = std::tuple_size_v<Params>>
struct LastIsResult : IsResult<std::tuple_element_t<N - 1, Params>> {};
template <typename Params>
struct LastIsResult<Params, 0> : std::false_type {};

template <typename M>
struct MemberTraits;
template <typename C, typename... Args>
struct MemberTraits<HRESULT (C::*)(Args...)> {
  using Params = std::tuple<Args...>;
  static constexpr size_t kCount = sizeof...(Args);
};

template <typename T, auto Getter>
struct GetterFor {
  using Traits = MemberTraits<decltype(Getter)>;
  static_assert(Traits::kCount == 1, "a getter takes one pointer to its value");
  using Pointer = std::tuple_element_t<0, typename Traits::Params>;
  static_assert(IsResult<Pointer>::value, "a getter takes one pointer to its value");
  using X = std::remove_pointer_t<Pointer>;
  static HRESULT Invoke(T* self, VARTYPE type, VARIANT* value) {
    X got{};
    HRESULT hr = (self->*Getter)(&got);
    if (SUCCEEDED(hr)) Storage<X>::Store(got, type, value);
    return hr;
  }
  static constexpr DispatchAccessor<T> kAccessor = {&Invoke, Storage<X>::kAccepts};
};

template <typename T, auto Setter>
struct SetterFor {
  using Traits = MemberTraits<decltype(Setter)>;
  static_assert(Traits::kCount == 1, "a setter takes its value");
  using X = std::tuple_element_t<0, typename Traits::Params>;
  static_assert(Storage<X>::kSupported, "a setter's value type must travel in a VARIANT");
  static HRESULT Invoke(T* self, VARTYPE, VARIANT* value) {
    typename Storage<X>::Holder held{};
    if (HRESULT hr = Storage<X>::Load(*value, &held); FAILED(hr)) return hr;
    return (self->*Setter)(Storage<X>::Pass(held));
  }
  static constexpr DispatchAccessor<T> kAccessor = {&Invoke, Storage<X>::kAccepts};
};

template <typename T, auto Method, VARTYPE... Types>
struct MethodFor {
  using Traits = MemberTraits<decltype(Method)>;
  using Params = typename Traits::Params;
  static constexpr bool kHasResult = LastIsResult<Params>::value;
  static constexpr size_t kIn = Traits::kCount - (kHasResult ? 1 : 0);
  static_assert(sizeof...(Types) == 0 || sizeof...(Types) == kIn,
                "list the type of every parameter or of none");
  template <size_t... I>
  static constexpr bool AllSupported(std::index_sequence<I...>) {
    return (Storage<std::tuple_element_t<I, Params>>::kSupported && ...);
  }
  static_assert(AllSupported(std::make_index_sequence<kIn>()),
                "every parameter's type must travel in a VARIANT");

  template <size_t I>
  using Param = std::tuple_element_t<I, Params>;

  template <size_t... I>
  static constexpr std::array<VARTYPE, kIn + 1> DefaultTypes(std::index_sequence<I...>) {
    if constexpr (sizeof...(Types) == kIn && kIn > 0) {
      return {Types..., VT_EMPTY};
    } else {
      return {Storage<Param<I>>::kDefault..., VT_EMPTY};
    }
  }
  static constexpr std::array<VARTYPE, kIn + 1> kParams =
      DefaultTypes(std::make_index_sequence<kIn>());

  template <size_t... I>
  static HRESULT Call(T* self, [[maybe_unused]] VARIANT* args, VARTYPE result_type,
                      VARIANT* result, [[maybe_unused]] UINT* failed, std::index_sequence<I...>) {
    [[maybe_unused]] std::tuple<typename Storage<Param<I>>::Holder...> held{};
    HRESULT hr = S_OK;
    ((SUCCEEDED(hr) && FAILED(hr = Storage<Param<I>>::Load(args[I], &std::get<I>(held)))
          ? void(*failed = static_cast<UINT>(I))
          : void()),
     ...);
    if (FAILED(hr)) return hr;
    if constexpr (kHasResult) {
      using X = std::remove_pointer_t<std::tuple_element_t<Traits::kCount - 1, Params>>;
      X got{};
      hr = (self->*Method)(Storage<Param<I>>::Pass(std::get<I>(held))..., &got);
      if (SUCCEEDED(hr)) Storage<X>::Store(got, result_type, result);
    } else {
      (void)result_type;
      (void)result;
      hr = (self->*Method)(Storage<Param<I>>::Pass(std::get<I>(held))...);
    }
    return hr;
  }
  static HRESULT Invoke(T* self, VARIANT* args, VARTYPE result_type, VARIANT* result,
                        UINT* failed) {
    return Call(self, args, result_type, result, failed, std::make_index_sequence<kIn>());
  }

  static constexpr uint32_t ResultAccepts() {
    if constexpr (kHasResult) {
      return Storage<std::remove_pointer_t<std::tuple_element_t<Traits::kCount - 1, Params>>>::kAccepts;
    } else {
      return 0;
    }
  }
  static constexpr VARTYPE ResultDefault() {
    if constexpr (kHasResult) {
      return Storage<std::remove_pointer_t<std::tuple_element_t<Traits::kCount - 1, Params>>>::kDefault;
    } else {
      return VT_EMPTY;
    }
  }
  static constexpr DispatchMethod<T> kMethod = {&Invoke, kParams.data(), kIn, ResultAccepts(),
                                                ResultDefault()};
};

// The parts of a call that do not depend on the class.
enum class CallKind { kGet, kPut, kMethod };

// Checks the argument count and the named arguments of a call.
HRESULT CheckArguments(CallKind kind, const DISPPARAMS& params, UINT expected);
// Coerces the positional arguments into call order (args[0] is the first); on failure
// *arg_error, when given, is the failing argument's index in rgvarg.
HRESULT CoerceArguments(const DISPPARAMS& params, const VARTYPE* types, UINT count,
                        std::vector<Variant>* args, UINT* arg_error);

// One function of a type description, with the class erased.
struct FunctionInfo {
  DISPID id;
  const char16_t* name;
  INVOKEKIND kind;
  VARTYPE result;  // kVtVoid for none
  const VARTYPE* params;
  UINT param_count;
};
// A type description object that keeps its own copy of `functions`.
HRESULT CreateTypeInfo(REFIID iid, std::span<const FunctionInfo> functions, ITypeInfo** info);
// Fills `ids` for GetIDsOfNames: the first name is a member, the others would be its
// parameters, which the table does not name.
HRESULT MapNames(std::span<const FunctionInfo> functions, LPOLESTR* names, UINT count,
                 DISPID* ids);

}  // namespace dispatch_detail

// The table helpers of class T: D::Get<&T::get_X>, D::Put<&T::put_X>, D::Call<&T::Do, types...>.
template <typename T>
struct DispatchOf {
  template <auto Getter>
  static constexpr const DispatchAccessor<T>* Get =
      &dispatch_detail::GetterFor<T, Getter>::kAccessor;
  template <auto Setter>
  static constexpr const DispatchAccessor<T>* Put =
      &dispatch_detail::SetterFor<T, Setter>::kAccessor;
  template <auto Method, VARTYPE... Types>
  static constexpr const DispatchMethod<T>* Call =
      &dispatch_detail::MethodFor<T, Method, Types...>::kMethod;
};

// The type a method's value travels as.
template <typename T>
constexpr VARTYPE DispatchResultType(const DispatchEntry<T>& entry) {
  if (entry.method == nullptr || entry.method->result_accepts == 0) return VT_EMPTY;
  return entry.type != VT_EMPTY ? entry.type : entry.method->result_default;
}

// Unique dispids and names (names compared without regard to ASCII case), a name and at least
// one accessor per entry, and types that the accessors' C++ types can carry.
template <typename T>
constexpr bool DispatchTableIsValid(DispatchEntries<T> table) {
  using dispatch_detail::Bit;
  for (size_t i = 0; i < table.size(); ++i) {
    const DispatchEntry<T>& e = table[i];
    if (e.name == nullptr || e.name[0] == 0) return false;
    if (!e.get && !e.put && !e.method) return false;
    if (e.get && !(e.get->accepts & Bit(e.type))) return false;
    if (e.put && !(e.put->accepts & Bit(e.type))) return false;
    if (e.method) {
      if (e.method->result_accepts == 0 && e.type != VT_EMPTY) return false;
      if (e.method->result_accepts != 0 && e.type != VT_EMPTY &&
          !(e.method->result_accepts & Bit(e.type))) {
        return false;
      }
    }
    for (size_t j = 0; j < i; ++j) {
      if (table[j].id == e.id) return false;
      if (dispatch_detail::AsciiEqualNoCase(table[j].name, e.name)) return false;
    }
  }
  return true;
}
template <typename T, size_t N>
constexpr bool DispatchTableIsValid(const DispatchEntry<T> (&table)[N]) {
  return DispatchTableIsValid(DispatchEntries<T>(table));
}

// The four IDispatch methods of class T from T::DispatchMembers(). A class forwards to these, or
// derives its dual interface through DualDispatch below.
template <typename T>
class DispatchTable {
 public:
  static HRESULT GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  static HRESULT GetTypeInfo(REFIID iid, UINT index, ITypeInfo** info) {
    if (info == nullptr) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    const Description& description = Describe();
    if (!description.valid) return E_UNEXPECTED;
    return dispatch_detail::CreateTypeInfo(iid, description.functions, info);
  }

  static HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    const Description& description = Describe();
    if (!description.valid) return E_UNEXPECTED;
    return dispatch_detail::MapNames(description.functions, names, count, ids);
  }

  static HRESULT Invoke(T* self, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                        VARIANT* result, EXCEPINFO* exception, UINT* arg_error) {
    using dispatch_detail::CallKind;
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    if (params == nullptr) return E_INVALIDARG;
    if (exception != nullptr) *exception = EXCEPINFO{};
    if (!Describe().valid) return E_UNEXPECTED;
    const DispatchEntry<T>* entry = Find(id);
    if (entry == nullptr) return DISP_E_MEMBERNOTFOUND;

    // A caller that cannot tell a method from a property asks for both (METHOD | PROPERTYGET).
    CallKind kind;
    if ((flags & DISPATCH_METHOD) && entry->method) {
      kind = CallKind::kMethod;
    } else if ((flags & DISPATCH_PROPERTYGET) && entry->get) {
      kind = CallKind::kGet;
    } else if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && entry->put) {
      kind = CallKind::kPut;
    } else {
      return DISP_E_MEMBERNOTFOUND;
    }
    const VARTYPE* types = &entry->type;
    UINT expected = kind == CallKind::kPut ? 1 : 0;
    if (kind == CallKind::kMethod) {
      types = entry->method->params;
      expected = entry->method->param_count;
    }
    if (HRESULT hr = dispatch_detail::CheckArguments(kind, *params, expected); FAILED(hr)) {
      return hr;
    }
    std::vector<Variant> args;
    if (HRESULT hr = dispatch_detail::CoerceArguments(*params, types, expected, &args, arg_error);
        FAILED(hr)) {
      return hr;
    }

    // The value goes to a temporary first, so that one the caller does not want is freed.
    Variant value;
    HRESULT hr = S_OK;
    switch (kind) {
      case CallKind::kGet:
        hr = entry->get->invoke(self, entry->type, value.Get());
        break;
      case CallKind::kPut:
        hr = entry->put->invoke(self, entry->type, args[0].Get());
        if (hr == DISP_E_TYPEMISMATCH && arg_error != nullptr) *arg_error = 0;
        break;
      case CallKind::kMethod: {
        UINT failed = 0;
        hr = entry->method->invoke(self, args.empty() ? nullptr : args[0].Get(),
                                   DispatchResultType(*entry), value.Get(), &failed);
        if (hr == DISP_E_TYPEMISMATCH && arg_error != nullptr) *arg_error = expected - 1 - failed;
        break;
      }
    }
    if (SUCCEEDED(hr) && result != nullptr && kind != CallKind::kPut) {
      *result = *value.Get();
      VariantInit(value.Get());
    }
    return hr;
  }

 private:
  struct Description {
    std::vector<dispatch_detail::FunctionInfo> functions;
    bool valid = false;
  };

  // Built once per class: one function per getter, per setter and per method, in table order.
  static const Description& Describe() {
    static const Description description = [] {
      Description d;
      const DispatchEntries<T> table = T::DispatchMembers();
      d.valid = DispatchTableIsValid(table);
      for (const DispatchEntry<T>& e : table) {
        if (e.get) d.functions.push_back({e.id, e.name, INVOKE_PROPERTYGET, e.type, nullptr, 0});
        if (e.put) d.functions.push_back({e.id, e.name, INVOKE_PROPERTYPUT, kVtVoid, &e.type, 1});
        if (e.method) {
          const VARTYPE result = DispatchResultType(e);
          d.functions.push_back({e.id, e.name, INVOKE_FUNC, result == VT_EMPTY ? kVtVoid : result,
                                 e.method->params, e.method->param_count});
        }
      }
      return d;
    }();
    return description;
  }

  static const DispatchEntry<T>* Find(DISPID id) {
    for (const DispatchEntry<T>& e : T::DispatchMembers()) {
      if (e.id == id) return &e;
    }
    return nullptr;
  }
};

// A dual interface whose IDispatch half comes from T's table: list it in T's ComObject entries
// in place of the interface itself (ComObject<T, DualDispatch<T, IWidget>, Also<IWidget,
// IDispatch>>). It answers the interface's IID.
template <typename T, typename Interface>
class DualDispatch : public Interface {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    return DispatchTable<T>::GetTypeInfoCount(count);
  }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return DispatchTable<T>::GetTypeInfo(IidOf<Interface>(), index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return DispatchTable<T>::GetIDsOfNames(riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* arg_error) override {
    return DispatchTable<T>::Invoke(static_cast<T*>(this), id, riid, flags, params, result,
                                    exception, arg_error);
  }
};
