/*
 * Checks ComObject, which implements IUnknown for a class from the interfaces it lists, and
 * ComPtr, which holds one reference. An Also<Derived, Base> entry answers a base interface through
 * a derived one. kAggregatable, FinalConstruct, FinalRelease and QueryExtraInterface are hooks
 * that the test classes fill in to cover aggregation, failed construction and teardown. Each test
 * reads LiveObjects first and checks that the count returns to that value, so an object that is
 * leaked or freed twice shows up. ComPtr tests cover copy, move, self-assignment, CopyTo, Attach
 * and a query into the same pointer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/com/com_object.h"
#include "tests/platform/live_objects.h"

namespace {

struct IWidget : IUnknown {
  GATRIX_IID(0x6A1D0001, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x01);
  virtual LONG Value() = 0;
};
struct IWidgetEx : IWidget {
  GATRIX_IID(0x6A1D0002, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x02);
  virtual LONG Twice() = 0;
};
// This interface adds no methods, only its own IID, so the only thing that sets it apart from
// IWidgetEx is the IID that answers it.
struct IWidgetMore : IWidgetEx {
  GATRIX_IID(0x6A1D0005, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x05);
};
struct IOther : IUnknown {
  GATRIX_IID(0x6A1D0003, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x03);
  virtual LONG Other() = 0;
};
// No class answers this IID; the tests use it to make a query fail.
struct INobody : IUnknown {
  GATRIX_IID(0x6A1D0004, 0x1111, 0x4222, 0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x04);
};

// AddRef followed by Release returns the count as it stood before the call and leaves it
// unchanged; for example, one holder reads 1.
ULONG RefCount(IUnknown* p) {
  p->AddRef();
  return p->Release();
}

class Plain : public ComObject<Plain, IWidget> {
 public:
  LONG Value() override { return 1; }
};

// Two entries reached through one interface: the base of a derived interface.
class WithBase
    : public ComObject<WithBase, IWidgetEx, Also<IWidgetEx, IWidget>, IOther> {
 public:
  LONG Value() override { return 2; }
  LONG Twice() override { return 4; }
  LONG Other() override { return 3; }
};

// Several base interfaces of one chain, each answered through the most derived one.
class Layered : public ComObject<Layered, IWidgetMore, Also<IWidgetMore, IWidgetEx>,
                                 Also<IWidgetMore, IWidget>> {
 public:
  LONG Value() override { return 6; }
  LONG Twice() override { return 12; }
};

class Solitary : public ComObject<Solitary, IWidget> {
 public:
  // With kAggregatable false, any creation with an outer object fails with CLASS_E_NOAGGREGATION,
  // even for IUnknown.
  static constexpr bool kAggregatable = false;
  LONG Value() override { return 5; }
};

// Answers IWidget and IWidgetEx through an aggregated WithBase.
class Outer : public ComObject<Outer, IOther> {
 public:
  LONG Other() override { return 7; }
  // Creates WithBase inside this object, with this object as the outer unknown. It asks only for
  // IUnknown, the one interface an aggregated creation is allowed; inner_ then holds the inner
  // object's non-delegating unknown.
  HRESULT FinalConstruct() {
    return WithBase::CreateInstance(static_cast<IOther*>(this), IID_IUnknown,
                                    inner_.ReleaseAndGetVoidAddress());
  }
  // Dropping inner_ here ends the aggregated object together with this one; without it, the inner
  // object would be left alive.
  void FinalRelease() { inner_ = nullptr; }
  // Answers only IWidget and IWidgetEx, by asking the inner object; any other IID, or a failed
  // inner query, returns null.
  IUnknown* QueryExtraInterface(REFIID riid) {
    if (!IsEqualIID(riid, IWidget::kIID) && !IsEqualIID(riid, IWidgetEx::kIID)) return nullptr;
    IUnknown* found = nullptr;
    if (FAILED(inner_->QueryInterface(riid, reinterpret_cast<void**>(&found)))) return nullptr;
    found->Release();  // the base takes its own reference; the inner object stays alive with us
    return found;
  }
  IUnknown* Inner() const { return inner_.Get(); }

 private:
  ComPtr<IUnknown> inner_;
};

class FailsToConstruct : public ComObject<FailsToConstruct, IWidget> {
 public:
  // Counts FinalRelease calls across both creation paths; the test resets it before it creates
  // anything.
  static inline int final_releases = 0;
  LONG Value() override { return 0; }
  // Always fails: it returns Plain's error if the member cannot be made, and otherwise
  // E_OUTOFMEMORY after the member already holds an object.
  HRESULT FinalConstruct() {
    // A partly built member that FinalRelease must free.
    HRESULT hr = Plain::CreateInstance(nullptr, IWidget::kIID, held_.ReleaseAndGetVoidAddress());
    return FAILED(hr) ? hr : E_OUTOFMEMORY;
  }
  void FinalRelease() {
    ++final_releases;
    held_ = nullptr;
  }

 private:
  ComPtr<IWidget> held_;
};

// Takes and drops a reference to itself while it tears down.
class TouchesItselfOnRelease : public ComObject<TouchesItselfOnRelease, IWidget> {
 public:
  LONG Value() override { return 0; }
  // Takes and drops a reference while the object is being torn down; the test checks that the
  // object is still destroyed only once.
  void FinalRelease() {
    ComPtr<IWidget> self(this);
    self = nullptr;
  }
};

// Creates an Outer, with its inner WithBase, and returns its IUnknown.
HRESULT CreateOuter(IUnknown** out) {
  return Outer::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out));
}

// The identity rules hold for every class and every interface it answers.
TEST(ComObject, IdentityRulesOverEveryClass) {
  // `answers` lists every IID the class must answer, apart from IUnknown.
  struct Case {
    const char* name;
    std::function<HRESULT(IUnknown**)> create;
    std::vector<IID> answers;
  } cases[] = {
      {"plain",
       [](IUnknown** out) {
         return Plain::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out));
       },
       {IWidget::kIID}},
      {"with base interface",
       [](IUnknown** out) {
         return WithBase::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out));
       },
       {IWidget::kIID, IWidgetEx::kIID, IOther::kIID}},
      {"interface chain",
       [](IUnknown** out) {
         return Layered::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out));
       },
       {IWidget::kIID, IWidgetEx::kIID, IWidgetMore::kIID}},
      {"not aggregatable",
       [](IUnknown** out) {
         return Solitary::CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(out));
       },
       {IWidget::kIID}},
      {"aggregating outer", CreateOuter, {IOther::kIID, IWidget::kIID, IWidgetEx::kIID}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting value, so that each case can check that the object it made is gone.
    const long live = LiveObjects();
    ComPtr<IUnknown> object;
    ASSERT_EQ(c.create(object.GetAddressOf()), S_OK);
    for (const IID& iid : c.answers) {
      ComPtr<IUnknown> itf;
      ASSERT_EQ(object->QueryInterface(iid, itf.ReleaseAndGetVoidAddress()), S_OK);
      // One IUnknown from every interface, and every interface from every other.
      ComPtr<IUnknown> identity;
      ASSERT_EQ(itf->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddress()), S_OK);
      // The IUnknown reached through any interface is the same pointer the creator returned.
      EXPECT_EQ(identity.Get(), object.Get());
      for (const IID& other : c.answers) {
        ComPtr<IUnknown> again;
        // Every answered IID must be reachable from every other one.
        EXPECT_EQ(itf->QueryInterface(other, again.ReleaseAndGetVoidAddress()), S_OK);
      }
      // A failed query nulls the out pointer; a null out pointer is refused.
      void* missing = &identity;
      EXPECT_EQ(itf->QueryInterface(INobody::kIID, &missing), E_NOINTERFACE);
      EXPECT_EQ(missing, nullptr);
      EXPECT_EQ(itf->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
      EXPECT_EQ(itf->QueryInterface(INobody::kIID, nullptr), E_POINTER);
    }
    // After all the queries, the count is 1 again, so each query's reference was released.
    EXPECT_EQ(RefCount(object.Get()), 1u);
    object = nullptr;
    EXPECT_EQ(LiveObjects(), live);
  }
}

// Creation with and without an outer object, for the classes that allow it and those that don't.
TEST(ComObject, AggregationCreationRules) {
  using Creator = HRESULT (*)(IUnknown*, REFIID, void**);
  // `expected` is the creator's result; `with_outer` passes the shared Outer as the outer unknown.
  struct Case {
    const char* name;
    Creator create;
    bool with_outer;
    const IID* iid;
    HRESULT expected;
  } cases[] = {
      {"plain alone", &Plain::CreateInstance, false, &IWidget::kIID, S_OK},
      {"plain alone, unknown interface", &Plain::CreateInstance, false, &INobody::kIID,
       E_NOINTERFACE},
      {"plain inside, IUnknown", &Plain::CreateInstance, true, &IID_IUnknown, S_OK},
      {"plain inside, other interface", &Plain::CreateInstance, true, &IWidget::kIID,
       CLASS_E_NOAGGREGATION},
      {"with base inside, IUnknown", &WithBase::CreateInstance, true, &IID_IUnknown, S_OK},
      {"with base inside, base interface", &WithBase::CreateInstance, true, &IWidget::kIID,
       CLASS_E_NOAGGREGATION},
      {"not aggregatable alone", &Solitary::CreateInstance, false, &IWidget::kIID, S_OK},
      {"not aggregatable inside", &Solitary::CreateInstance, true, &IID_IUnknown,
       CLASS_E_NOAGGREGATION},
      {"not aggregatable inside, other", &Solitary::CreateInstance, true, &IWidget::kIID,
       CLASS_E_NOAGGREGATION},
  };
  ComPtr<IUnknown> outer;
  ASSERT_EQ(CreateOuter(outer.GetAddressOf()), S_OK);
  // The starting value is read after the outer object and its inner object exist, so those two do
  // not count.
  const long live = LiveObjects();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The out pointer starts non-null, so the check below shows that a failure clears it.
    void* object = &outer;
    EXPECT_EQ(c.create(c.with_outer ? outer.Get() : nullptr, *c.iid, &object), c.expected);
    // Success gives a pointer and failure a null one.
    EXPECT_EQ(object == nullptr, FAILED(c.expected));
    if (object) static_cast<IUnknown*>(object)->Release();
    // A null out pointer is refused even where the same creation would succeed.
    EXPECT_EQ(c.create(nullptr, *c.iid, nullptr), E_POINTER);
    EXPECT_EQ(LiveObjects(), live);
  }
}

// Inside an outer object: the interfaces delegate to the outer unknown, the inner unknown does not.
TEST(ComObject, AggregatedObjectDelegatesToOuter) {
  const long live = LiveObjects();
  ComPtr<IUnknown> outer;
  ASSERT_EQ(CreateOuter(outer.GetAddressOf()), S_OK);
  // Two objects: the Outer and the WithBase it aggregates.
  EXPECT_EQ(LiveObjects(), live + 2);
  // Inner() is the non-delegating unknown that the Outer holds.
  IUnknown* inner = static_cast<Outer*>(static_cast<IOther*>(outer.Get()))->Inner();

  ComPtr<IWidgetEx> widget;
  ASSERT_EQ(ComQuery(outer.Get(), &widget), S_OK);
  EXPECT_EQ(widget->Twice(), 4);
  EXPECT_EQ(RefCount(outer.Get()), 2u);  // the widget's reference is the outer object's
  EXPECT_EQ(RefCount(inner), 1u);        // held only by the outer object

  // The inner object's interfaces answer what the outer object answers, IUnknown included.
  ComPtr<IOther> other;
  // Asking the inner object's widget for IOther reaches the Outer's Other, which returns 7, not
  // WithBase's, which returns 3.
  ASSERT_EQ(ComQuery(widget.Get(), &other), S_OK);
  EXPECT_EQ(other->Other(), 7);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(ComQuery(widget.Get(), &identity), S_OK);
  EXPECT_EQ(identity.Get(), outer.Get());

  // The non-delegating unknown is its own identity and answers only what the inner class has.
  ComPtr<IUnknown> self;
  // The non-delegating unknown returns itself for IUnknown, not the outer object.
  ASSERT_EQ(inner->QueryInterface(IID_IUnknown, self.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(self.Get(), inner);
  self = nullptr;
  ComPtr<IWidget> through_inner;
  // An interface handed out by the inner unknown still counts its references on the outer object,
  // as the count of 5 below shows.
  ASSERT_EQ(inner->QueryInterface(IWidget::kIID, through_inner.ReleaseAndGetVoidAddress()), S_OK);
  EXPECT_EQ(RefCount(outer.Get()), 5u);  // outer, widget, other, identity, through_inner

  widget = nullptr;
  other = nullptr;
  identity = nullptr;
  through_inner = nullptr;
  // With the four interfaces released, only the test's own reference to the outer object is left.
  EXPECT_EQ(RefCount(outer.Get()), 1u);
  outer = nullptr;
  EXPECT_EQ(LiveObjects(), live);
}

TEST(ComObject, ReferenceCountsBalance) {
  const long live = LiveObjects();
  ComPtr<IWidgetEx> widget;
  ASSERT_EQ(WithBase::CreateInstance(nullptr, IWidgetEx::kIID, widget.ReleaseAndGetVoidAddress()),
            S_OK);
  EXPECT_EQ(LiveObjects(), live + 1);
  // Detach gives back the raw pointer with its single reference; AddRef and Release return the new
  // counts, 2 and then 1, and the last Release destroys the object.
  IWidgetEx* raw = widget.Detach();
  EXPECT_EQ(raw->AddRef(), 2u);
  EXPECT_EQ(raw->Release(), 1u);
  EXPECT_EQ(raw->Release(), 0u);
  EXPECT_EQ(LiveObjects(), live);

  ComPtr<WithBase> object;
  // CreateObject returns a class pointer holding exactly one reference.
  ASSERT_EQ(WithBase::CreateObject(&object), S_OK);
  EXPECT_EQ(RefCount(static_cast<IWidgetEx*>(object.Get())), 1u);
  object = nullptr;
  EXPECT_EQ(LiveObjects(), live);
}

TEST(ComObject, FailedFinalConstructLeavesNothing) {
  const long live = LiveObjects();
  FailsToConstruct::final_releases = 0;
  void* object = &object;
  // Both creation paths call FinalRelease after FinalConstruct fails, hence the count of 2. Each
  // clears its output and frees the member made before the failure.
  EXPECT_EQ(FailsToConstruct::CreateInstance(nullptr, IWidget::kIID, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);
  ComPtr<FailsToConstruct> direct;
  EXPECT_EQ(FailsToConstruct::CreateObject(&direct), E_OUTOFMEMORY);
  EXPECT_EQ(direct.Get(), nullptr);
  EXPECT_EQ(FailsToConstruct::final_releases, 2);
  EXPECT_EQ(LiveObjects(), live);
}

TEST(ComObject, ReferenceTakenDuringFinalReleaseDoesNotDeleteTwice) {
  const long live = LiveObjects();
  ComPtr<IWidget> object;
  ASSERT_EQ(TouchesItselfOnRelease::CreateInstance(nullptr, IWidget::kIID,
                                                   object.ReleaseAndGetVoidAddress()),
            S_OK);
  // The last release has to destroy the object exactly once, even though FinalRelease took and
  // dropped a reference.
  object = nullptr;
  EXPECT_EQ(LiveObjects(), live);
}

TEST(ComPtr, OwnsExactlyOneReference) {
  ComPtr<IWidgetEx> a;
  ASSERT_EQ(WithBase::CreateInstance(nullptr, IWidgetEx::kIID, a.ReleaseAndGetVoidAddress()), S_OK);
  IUnknown* raw = a.Get();
  {
    // A copy adds a reference; a move transfers one and leaves the source null.
    ComPtr<IWidgetEx> copy = a;
    EXPECT_EQ(RefCount(raw), 2u);
    ComPtr<IWidgetEx> moved = std::move(copy);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_EQ(RefCount(raw), 2u);
    ComPtr<IWidget> base = moved;  // derived to base adds a reference
    EXPECT_EQ(RefCount(raw), 3u);
    ComPtr<IWidget> base_moved = std::move(moved);
    EXPECT_EQ(RefCount(raw), 3u);
    ComPtr<IWidget>& alias = base;
    // Assignment to itself, by copy through a reference here and by move below, must keep the
    // count at 3 and the pointer held.
    base = alias;
    ComPtr<IWidget>& moved_alias = base_moved;
    base_moved = std::move(moved_alias);
    EXPECT_EQ(RefCount(raw), 3u);
    base = nullptr;
    EXPECT_TRUE(base == nullptr);
  }
  // With the scope closed, every copy has released its reference.
  EXPECT_EQ(RefCount(raw), 1u);

  IWidgetEx* out = nullptr;
  // CopyTo adds a reference for the caller; Attach takes that reference over without adding one,
  // so the count stays 2.
  EXPECT_EQ(a.CopyTo(&out), S_OK);
  EXPECT_EQ(RefCount(raw), 2u);
  ComPtr<IWidgetEx> attached;
  attached.Attach(out);
  EXPECT_EQ(RefCount(raw), 2u);
  EXPECT_EQ(attached, a);
  // A null target is refused.
  EXPECT_EQ(a.CopyTo(nullptr), E_POINTER);
}

// Querying a pointer into itself must not drop the last reference before the query runs.
TEST(ComPtr, QueryIntoItself) {
  const long live = LiveObjects();
  ComPtr<IUnknown> p;
  ASSERT_EQ(WithBase::CreateInstance(nullptr, IID_IUnknown, p.ReleaseAndGetVoidAddress()), S_OK);
  // As into its own slot leaves the count at 1 and the object alive, so the new reference is taken
  // before the old one is released.
  EXPECT_EQ(p.As(&p), S_OK);
  EXPECT_EQ(RefCount(p.Get()), 1u);
  EXPECT_EQ(ComQuery(p.Get(), &p), S_OK);
  EXPECT_EQ(RefCount(p.Get()), 1u);

  ComPtr<IOther> other;
  EXPECT_EQ(p.As(&other), S_OK);
  ComPtr<INobody> none;
  EXPECT_EQ(p.As(&none), E_NOINTERFACE);
  EXPECT_EQ(none.Get(), nullptr);
  // Querying a null pointer returns E_POINTER and clears the target.
  EXPECT_EQ(ComQuery(nullptr, &other), E_POINTER);
  EXPECT_EQ(other.Get(), nullptr);
  EXPECT_EQ(RefCount(p.Get()), 1u);
  p = nullptr;
  // As on a null ComPtr returns E_POINTER.
  EXPECT_EQ(p.As(&other), E_POINTER);
  EXPECT_EQ(LiveObjects(), live);
}

}  // namespace
