// The one base of every COM class: QueryInterface from an interface list, reference counting,
// aggregation and the module's live-object count.
//
//   class Stream : public ComObject<Stream, IStream, Also<IStream, ISequentialStream>> { ... };
//
// Plain entries are inherited and answer their own IID; `Also<Via, Base>` answers Base's IID
// through the inherited interface Via (base interfaces such as IDispatch of a dual interface).
// QueryInterface for IUnknown always gives the same pointer: the first entry's IUnknown, or the
// outer object's when aggregated. A class refuses to be aggregated by declaring
// `static constexpr bool kAggregatable = false;`.
#pragma once

#include <atomic>
#include <new>
#include <type_traits>

#include "platform/com/com_ptr.h"
#include "platform/com/module_counts.h"
#include "platform/com/unknown.h"

template <typename Via, typename Base>
struct Also {};

namespace com_detail {

// An Also entry adds no base class. The empty stand-in is distinct per entry: two identical
// direct bases would make the class ill-formed.
template <typename Entry>
struct NoBase {};

template <typename Entry>
struct EntryTraits {
  using Inherit = Entry;
  using Answers = Entry;
  using Through = Entry;
};
template <typename Via, typename Base>
struct EntryTraits<Also<Via, Base>> {
  using Inherit = NoBase<Also<Via, Base>>;
  using Answers = Base;
  using Through = Via;
};

template <typename T, typename = void>
struct Aggregatable : std::true_type {};
template <typename T>
struct Aggregatable<T, std::void_t<decltype(T::kAggregatable)>>
    : std::bool_constant<T::kAggregatable> {};

template <typename First, typename... Rest>
struct FirstOf {
  using type = First;
};

// The creation functions live in a base that no interface reaches: an interface with a method
// of the same name (IClassFactory::CreateInstance, ITypeInfo::CreateInstance) would clash with
// a static member of the class that implements it. Such a class hides CreateInstance with its
// own method and creates itself with CreateObject.
template <typename Derived>
struct Creation {
  // Creates an object, aggregated when `outer` is given (which must then ask for IUnknown and
  // receives the inner, non-delegating unknown).
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) {
    return Derived::ComCreateInstance(outer, riid, object);
  }
  // Creates a stand-alone object and hands back a counted reference to the class itself.
  static HRESULT CreateObject(ComPtr<Derived>* out) { return Derived::ComCreateObject(out); }
};

}  // namespace com_detail

template <typename Derived, typename... Entries>
class ComObject : public com_detail::EntryTraits<Entries>::Inherit...,
                  public com_detail::Creation<Derived> {
  static_assert(sizeof...(Entries) > 0, "a COM class implements at least one interface");
  friend struct com_detail::Creation<Derived>;
  // The identity is reached through the first entry's interface (an Also entry's Via).
  using Primary =
      typename com_detail::EntryTraits<typename com_detail::FirstOf<Entries...>::type>::Through;

 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The delegating IUnknown of every interface: the outer object's when aggregated.
  HRESULT QueryInterface(REFIID riid, void** object) override {
    return outer_ ? outer_->QueryInterface(riid, object) : InternalQueryInterface(riid, object);
  }
  ULONG AddRef() override { return outer_ ? outer_->AddRef() : InternalAddRef(); }
  ULONG Release() override { return outer_ ? outer_->Release() : InternalRelease(); }

  // The non-delegating QueryInterface: what this object itself implements.
  HRESULT InternalQueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    IUnknown* found = nullptr;
    if (IsEqualIID(riid, IID_IUnknown)) {
      found = Identity();
    } else {
      ((found == nullptr ? void(found = Match<Entries>(riid)) : void()), ...);
      if (found == nullptr) found = static_cast<Derived*>(this)->QueryExtraInterface(riid);
    }
    if (found == nullptr) return E_NOINTERFACE;
    found->AddRef();
    *object = found;
    return S_OK;
  }
  ULONG InternalAddRef() { return ++refs_; }
  ULONG InternalRelease() {
    ULONG left = --refs_;
    if (left == 0) {
      // Keep the count up while the object tears down, so a reference taken and dropped during
      // FinalRelease does not delete it twice.
      refs_ = 1;
      static_cast<Derived*>(this)->FinalRelease();
      delete this;
    }
    return left;
  }

  // The unknown an outer object keeps for this inner object.
  IUnknown* NonDelegatingUnknown() { return &inner_; }
  // Null unless the object is aggregated.
  IUnknown* OuterUnknown() const { return outer_; }

 protected:
  ComObject() : inner_(this) { ++ThisModule().objects; }
  virtual ~ComObject() { --ThisModule().objects; }

  // Hooks for derived classes (declare them public): set-up that can fail, tear-down before
  // deletion, and interfaces that an interface list cannot express (tear-offs, aggregated
  // objects; return a pointer without adding a reference). FinalRelease also runs after a
  // failed FinalConstruct, so it must cope with a partly built object.
  HRESULT FinalConstruct() { return S_OK; }
  void FinalRelease() {}
  IUnknown* QueryExtraInterface(REFIID) { return nullptr; }

 private:
  struct InnerUnknown final : IUnknown {
    explicit InnerUnknown(ComObject* owner) : owner(owner) {}
    HRESULT QueryInterface(REFIID riid, void** object) override {
      if (object == nullptr) return E_POINTER;
      if (IsEqualIID(riid, IID_IUnknown)) {
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
      }
      return owner->InternalQueryInterface(riid, object);
    }
    ULONG AddRef() override { return owner->InternalAddRef(); }
    ULONG Release() override { return owner->InternalRelease(); }
    ComObject* owner;
  };

  static HRESULT ComCreateInstance(IUnknown* outer, REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (outer != nullptr &&
        (!com_detail::Aggregatable<Derived>::value || !IsEqualIID(riid, IID_IUnknown))) {
      return CLASS_E_NOAGGREGATION;
    }
    Derived* created = new (std::nothrow) Derived();
    if (created == nullptr) return E_OUTOFMEMORY;
    ComObject* self = created;
    self->outer_ = outer;
    // Held while FinalConstruct runs, so that a reference it takes and drops cannot delete it.
    self->InternalAddRef();
    HRESULT hr = created->FinalConstruct();
    if (SUCCEEDED(hr)) {
      hr = outer ? self->inner_.QueryInterface(riid, object)
                 : self->InternalQueryInterface(riid, object);
    }
    self->InternalRelease();
    return hr;
  }

  static HRESULT ComCreateObject(ComPtr<Derived>* out) {
    if (out == nullptr) return E_POINTER;
    out->Reset();
    Derived* created = new (std::nothrow) Derived();
    if (created == nullptr) return E_OUTOFMEMORY;
    ComObject* self = created;
    self->InternalAddRef();
    HRESULT hr = created->FinalConstruct();
    if (FAILED(hr)) {
      self->InternalRelease();
      return hr;
    }
    out->Attach(created);
    return S_OK;
  }

  IUnknown* Identity() {
    return outer_ ? outer_
                  : static_cast<IUnknown*>(static_cast<Primary*>(static_cast<Derived*>(this)));
  }

  template <typename Entry>
  IUnknown* Match(REFIID riid) {
    using Traits = com_detail::EntryTraits<Entry>;
    if (!IsEqualIID(riid, IidOf<typename Traits::Answers>())) return nullptr;
    return static_cast<typename Traits::Answers*>(
        static_cast<typename Traits::Through*>(static_cast<Derived*>(this)));
  }

  InnerUnknown inner_;
  std::atomic<ULONG> refs_{0};
  IUnknown* outer_ = nullptr;
};
