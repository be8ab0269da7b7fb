// A list query read whole: asked again with the count a too small array reports, every entry
// handed out released once whatever the answer, and answers that break the array contract
// refused.
#include "util/whole_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/com/com_object.h"
#include "platform/storage/stream.h"

namespace {

class WholeListEntry : public ComObject<WholeListEntry, IPersist> {
 public:
  HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
};

// A list of `size` entries in the lists' contract; `fills_anyway` fills what fits before it
// answers ZAR_E_ARRAY_FULL; `answer` replaces a success and `told` the count it reports;
// `grows` entries are added at each ask.
struct WholeListQuery {
  std::vector<ComPtr<WholeListEntry>> entries;
  bool fills_anyway = false;
  HRESULT answer = S_OK;
  std::optional<LONG> told;
  int grows = 0;
  std::vector<LONG> rooms;

  explicit WholeListQuery(int size) { Grow(size); }
  void Grow(int n) {
    for (int i = 0; i < n; ++i) {
      ComPtr<WholeListEntry> entry;
      EXPECT_EQ(WholeListEntry::CreateObject(&entry), S_OK);
      entries.push_back(entry);
    }
  }
  // No entry handed out is still counted elsewhere.
  bool HoldsTheOnlyReferences() const {
    for (const auto& entry : entries) {
      entry->AddRef();
      if (entry->Release() != 1u) return false;
    }
    return true;
  }
  HRESULT operator()(LONG room, LONG* count, IPersist** out) {
    rooms.push_back(room);
    Grow(grows);
    *count = static_cast<LONG>(entries.size());
    const bool fits = room >= *count;
    if (fits || fills_anyway) {
      for (LONG i = 0; i < room && i < *count; ++i) {
        out[i] = ComPtr<IPersist>(entries[static_cast<size_t>(i)]).Detach();
      }
    }
    if (!fits) return ZAR_E_ARRAY_FULL;
    if (told) *count = *told;
    return answer;
  }
};

TEST(WholeList, AskedAgainWithTheReportedCountWhenTheArrayIsTooSmall) {
  struct Case {
    const char* what;
    int size;
    bool fills_anyway;
    std::vector<LONG> rooms;
  } cases[] = {
      {"empty", 0, false, {kWholeListFirstRoom}},
      {"fits the first ask", kWholeListFirstRoom, false, {kWholeListFirstRoom}},
      {"one more", kWholeListFirstRoom + 1, false, {kWholeListFirstRoom, kWholeListFirstRoom + 1}},
      {"past an outside caller's array", 1100, false, {kWholeListFirstRoom, 1100}},
      {"filled before it said it is full", 1100, true, {kWholeListFirstRoom, 1100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WholeListQuery query(c.size);
    query.fills_anyway = c.fills_anyway;
    std::vector<ComPtr<IPersist>> taken;
    ASSERT_EQ(TakeWholeList<IPersist>(std::ref(query), &taken), S_OK);
    EXPECT_EQ(query.rooms, c.rooms);
    ASSERT_EQ(taken.size(), query.entries.size());
    for (size_t i = 0; i < taken.size(); ++i) {
      EXPECT_EQ(taken[i].Get(), static_cast<IPersist*>(query.entries[i].Get()));
    }
    taken.clear();
    EXPECT_TRUE(query.HoldsTheOnlyReferences());
  }
}

TEST(WholeList, AnswersThatBreakTheContractAreRefusedAndNothingIsKept) {
  struct Case {
    const char* what;
    int size;
    HRESULT answer;
    std::optional<LONG> told;
    int grows;
    HRESULT expected;
  } cases[] = {
      {"a failure", 3, E_ACCESSDENIED, std::nullopt, 0, E_ACCESSDENIED},
      {"a count past the array", 3, S_OK, kWholeListFirstRoom + 1, 0, E_UNEXPECTED},
      {"a count below zero", 3, S_OK, -1, 0, E_UNEXPECTED},
      {"a list outgrowing every ask", kWholeListFirstRoom, S_OK, std::nullopt, 1,
       ZAR_E_ARRAY_FULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WholeListQuery query(c.size);
    query.answer = c.answer;
    query.told = c.told;
    query.grows = c.grows;
    std::vector<ComPtr<IPersist>> taken(2);
    EXPECT_EQ(TakeWholeList<IPersist>(std::ref(query), &taken), c.expected);
    EXPECT_TRUE(taken.empty());
    EXPECT_TRUE(query.HoldsTheOnlyReferences());
  }
}

}  // namespace
