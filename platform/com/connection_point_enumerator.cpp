/*
 * Implements the IEnumConnectionPoints that CreateConnectionPointEnumerator hands out. The creator
 * copies the caller's points into one shared, immutable list of counted pointers. Each enumerator
 * holds that list through a shared_ptr plus its own cursor, so Clone makes a new object over the
 * same list at the same place, and the list lives until the last enumerator goes. Start must run
 * before any other method, since they all read the list.
 */
#include "platform/com/connection_point_enumerator.h"

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/com/com_object.h"

namespace {

using PointList = std::vector<ComPtr<IConnectionPoint>>;

class ConnectionPointEnumerator final
    : public ComObject<ConnectionPointEnumerator, IEnumConnectionPoints> {
 public:
  void Start(std::shared_ptr<const PointList> points, size_t next) {
    points_ = std::move(points);
    next_ = next;
  }

  HRESULT Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override {
    // A null `fetched` is allowed only when exactly one item is asked for.
    if (points == nullptr || (fetched == nullptr && count != 1)) return E_POINTER;
    ULONG given = 0;
    while (given < count && next_ < points_->size()) {
      IConnectionPoint* point = (*points_)[next_++].Get();
      point->AddRef();
      points[given++] = point;
    }
    if (fetched != nullptr) *fetched = given;
    // Example: 5 points, cursor at 3, Next(4) writes 2 entries, sets *fetched to 2 and answers
    // S_FALSE.
    return given == count ? S_OK : S_FALSE;
  }

  HRESULT Skip(ULONG count) override {
    // Start, Next, Skip and Reset all keep the cursor at or below the list size, so this
    // subtraction cannot wrap.
    const size_t left = points_->size() - next_;
    if (count > left) {
      next_ = points_->size();
      return S_FALSE;
    }
    next_ += count;
    return S_OK;
  }

  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }

  HRESULT Clone(IEnumConnectionPoints** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    ComPtr<ConnectionPointEnumerator> clone;
    if (HRESULT hr = CreateObject(&clone); FAILED(hr)) return hr;
    clone->Start(points_, next_);
    *copy = clone.Detach();
    return S_OK;
  }

 private:
  std::shared_ptr<const PointList> points_;
  size_t next_ = 0;
};

}  // namespace

HRESULT CreateConnectionPointEnumerator(IConnectionPoint* const* points, size_t count,
                                        IEnumConnectionPoints** out) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  if (points == nullptr && count != 0) return E_POINTER;
  try {
    auto list = std::make_shared<PointList>();
    list->reserve(count);
    for (size_t i = 0; i < count; ++i) {
      // A null entry fails the whole call; the entries already added are released along with the
      // list.
      if (points[i] == nullptr) return E_POINTER;
      list->emplace_back(points[i]);
    }
    ComPtr<ConnectionPointEnumerator> enumerator;
    if (HRESULT hr = ConnectionPointEnumerator::CreateObject(&enumerator); FAILED(hr)) return hr;
    enumerator->Start(std::move(list), 0);
    *out = enumerator.Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
