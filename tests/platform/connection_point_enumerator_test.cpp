// The connection-point enumerator: Next hands out counted points and says when it ran short,
// Skip and Reset move the place, a clone keeps the place it was made at, and every reference
// comes back when the enumerators go.
#include <gtest/gtest.h>

#include "platform/com/com_object.h"
#include "platform/com/connection_point_enumerator.h"

namespace {

// A stub whose every method is unimplemented; only its reference count matters to these tests.
class Point : public ComObject<Point, IConnectionPoint> {
 public:
  HRESULT GetConnectionInterface(IID*) override { return E_NOTIMPL; }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
  HRESULT Advise(IUnknown*, DWORD*) override { return E_NOTIMPL; }
  HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
};

// Reads the count without changing it: AddRef raises it by one, and Release returns it lowered
// back to the value before.
ULONG Refs(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(ConnectionPointEnumerator, WalksTheListAndGivesBackEveryReference) {
  ComPtr<Point> a;
  ComPtr<Point> b;
  ASSERT_EQ(Point::CreateObject(&a), S_OK);
  ASSERT_EQ(Point::CreateObject(&b), S_OK);
  IConnectionPoint* const list[] = {a.Get(), b.Get()};
  {
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(CreateConnectionPointEnumerator(list, 2, points.GetAddressOf()), S_OK);
    // a's own pointer plus the enumerator's reference make 2.
    EXPECT_EQ(Refs(a.Get()), 2u) << "held by the list";

    IConnectionPoint* got[3] = {};
    // 9 is only a sentinel, so the checks see Next overwrite it.
    ULONG fetched = 9;
    // The count pointer may be null when one element is asked for.
    EXPECT_EQ(points->Next(1, got, nullptr), S_OK);
    EXPECT_EQ(got[0], a.Get());
    // Each point handed out carries a reference that the caller must release.
    got[0]->Release();
    ComPtr<IEnumConnectionPoints> clone;
    ASSERT_EQ(points->Clone(clone.GetAddressOf()), S_OK);
    // Asking for 3 with one left returns that one and S_FALSE.
    EXPECT_EQ(points->Next(3, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(got[0], b.Get());
    got[0]->Release();
    EXPECT_EQ(points->Next(1, got, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(points->Next(2, got, nullptr), E_POINTER) << "more than one needs the count";

    // The clone stays where the original was when it was made.
    EXPECT_EQ(clone->Next(1, got, &fetched), S_OK);
    EXPECT_EQ(got[0], b.Get());
    got[0]->Release();

    EXPECT_EQ(points->Reset(), S_OK);
    // Skip(2) from the start lands exactly at the end and returns S_OK; the next skip falls short.
    EXPECT_EQ(points->Skip(2), S_OK);
    EXPECT_EQ(points->Skip(1), S_FALSE);
    EXPECT_EQ(points->Reset(), S_OK);
    // Skipping past the end leaves the place at the end, so Next finds nothing.
    EXPECT_EQ(points->Skip(3), S_FALSE);
    EXPECT_EQ(points->Next(1, got, &fetched), S_FALSE);
  }
  // Every point handed out was released and the enumerator and its clone are gone, so only the
  // test's own pointers remain.
  EXPECT_EQ(Refs(a.Get()), 1u);
  EXPECT_EQ(Refs(b.Get()), 1u);
}

TEST(ConnectionPointEnumerator, RefusesNullArguments) {
  ComPtr<IEnumConnectionPoints> points;
  IConnectionPoint* const null_point[] = {nullptr};
  EXPECT_EQ(CreateConnectionPointEnumerator(null_point, 1, points.GetAddressOf()), E_POINTER);
  EXPECT_EQ(CreateConnectionPointEnumerator(nullptr, 1, points.GetAddressOf()), E_POINTER);
  EXPECT_EQ(CreateConnectionPointEnumerator(nullptr, 0, nullptr), E_POINTER);
  // An empty list with a zero count is accepted even with a null array, and its Next has nothing
  // to give.
  ASSERT_EQ(CreateConnectionPointEnumerator(nullptr, 0, points.GetAddressOf()), S_OK);
  IConnectionPoint* got = nullptr;
  EXPECT_EQ(points->Next(1, nullptr, nullptr), E_POINTER);
  EXPECT_EQ(points->Next(1, &got, nullptr), S_FALSE);
  EXPECT_EQ(points->Clone(nullptr), E_POINTER);
}

}  // namespace
