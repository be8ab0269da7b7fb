// Shared by the tests of the sets with a level list (controller and project): sets attached to a
// group, the load-save round trip, the drop-down list as the host reads it and its allocation
// failures, and the set's help topics and display names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/per_property_browsing.h"
#include "platform/com/task_memory.h"
#include "tests/permissions/perms_test_support.h"

namespace perms_test {

// New sets of class `Set` attached to a group; shut down when it goes.
template <typename Set>
class AttachedSets {
 public:
  AttachedSets() = default;
  AttachedSets(const AttachedSets&) = delete;
  AttachedSets& operator=(const AttachedSets&) = delete;
  ~AttachedSets() {
    for (const ComPtr<Set>& set : sets_) set->Shutdown();
  }

  // Named `name` first, unless it is null.
  ComPtr<Set> New(std::u16string_view group, const char16_t* name = nullptr) {
    ComPtr<Set> set;
    EXPECT_EQ(Set::CreateObject(&set), S_OK);
    if (name != nullptr) {
      Bstr given(name);
      EXPECT_EQ(set->put_Name(given.Get()), S_OK);
    }
    ComPtr<TestParent> parent;
    EXPECT_EQ(TestParent::CreateObject(&parent), S_OK);
    parent->group = group;
    EXPECT_EQ(set->Initialize(nullptr, nullptr, static_cast<IZARACPermsSink*>(parent.Get())),
              S_OK);
    sets_.push_back(set);
    return set;
  }

  // `record` loaded into a set of `group` reset to `preset`, saved, loaded into another such
  // set and saved again: the second save writes what the first did, in version `version`, and
  // the second load read all of it.
  void ExpectStableRoundTrip(std::u16string_view group, eResetType preset,
                             const std::vector<uint8_t>& record, uint8_t version,
                             const char16_t* name = nullptr) {
    ComPtr<Set> first = New(group, name);
    ASSERT_EQ(first->Reset(preset), S_OK);
    ComPtr<IStream> stream = StreamOf(record);
    ASSERT_EQ(first->Load(stream.Get()), S_OK);
    const std::vector<uint8_t> once = SavedBytes(first.Get());
    ASSERT_GE(once.size(), 4u);
    EXPECT_EQ(once[0], version);

    ComPtr<Set> second = New(group, name);
    ASSERT_EQ(second->Reset(preset), S_OK);
    stream = StreamOf(once);
    ASSERT_EQ(second->Load(stream.Get()), S_OK);
    EXPECT_EQ(StreamPosition(stream.Get()), once.size());
    EXPECT_EQ(SavedBytes(second.Get()), once);
  }

 private:
  std::vector<ComPtr<Set>> sets_;
};

struct Choices {
  HRESULT result;
  std::vector<std::u16string> texts;
  std::vector<DWORD> cookies;
};

// GetPredefinedStrings with both arrays filled with garbage first: an answer other than S_OK
// must leave them empty. The caller's share (every text and both arrays) is freed here.
inline Choices PredefinedStrings(IPerPropertyBrowsing* browsing, DISPID id) {
  CALPOLESTR strings = {3, reinterpret_cast<LPOLESTR*>(uintptr_t{0x10})};
  CADWORD cookies = {3, reinterpret_cast<DWORD*>(uintptr_t{0x10})};
  Choices choices{browsing->GetPredefinedStrings(id, &strings, &cookies), {}, {}};
  if (choices.result != S_OK) {
    EXPECT_EQ(strings.cElems, 0u);
    EXPECT_EQ(strings.pElems, nullptr);
    EXPECT_EQ(cookies.cElems, 0u);
    EXPECT_EQ(cookies.pElems, nullptr);
    return choices;
  }
  EXPECT_EQ(strings.cElems, cookies.cElems);
  for (ULONG i = 0; i < strings.cElems; ++i) {
    choices.texts.emplace_back(strings.pElems[i]);
    CoTaskMemFree(strings.pElems[i]);
  }
  choices.cookies.assign(cookies.pElems, cookies.pElems + cookies.cElems);
  CoTaskMemFree(strings.pElems);
  CoTaskMemFree(cookies.pElems);
  return choices;
}

// Every allocation GetPredefinedStrings makes for `id` (`allocations` of them) failing in turn:
// E_OUTOFMEMORY each time, nothing left allocated (the sanitizer build finds a leak).
inline void ExpectEachAllocationFailureHandled(IPerPropertyBrowsing* browsing, DISPID id,
                                               unsigned allocations) {
  for (unsigned nth = 1; nth <= allocations; ++nth) {
    SCOPED_TRACE(nth);
    FailNthTaskAllocation(nth);
    EXPECT_EQ(PredefinedStrings(browsing, id).result, E_OUTOFMEMORY);
    FailNthTaskAllocation(0);
  }
  EXPECT_EQ(PredefinedStrings(browsing, id).result, S_OK);
}

// The topics shown by ShowHelp, ShowCompanionHelp, then ShowCompanionHelpProp for each of `ids`.
inline std::vector<LONG> HelpTopics(IZARACPermsObj* set, std::initializer_list<DISPID> ids) {
  ComPtr<TestHelp> help;
  EXPECT_EQ(TestHelp::CreateObject(&help), S_OK);
  IUnknown* shown_by = static_cast<IZARHelp*>(help.Get());
  EXPECT_EQ(set->ShowHelp(shown_by), S_OK);
  EXPECT_EQ(set->ShowCompanionHelp(shown_by), S_OK);
  for (DISPID id : ids) EXPECT_EQ(set->ShowCompanionHelpProp(shown_by, id), S_OK);
  std::vector<LONG> topics;
  for (const TestHelp::Shown& shown : help->shown) topics.push_back(shown.topic);
  return topics;
}

// The inspector's name of property `id`; "(none)" when the set gives none.
inline std::u16string DisplayName(IZARPropertyInspectorCustomEdit* set, DISPID id) {
  Bstr text;
  LONG given = -1;
  EXPECT_EQ(set->GetCustomPropertyName(nullptr, id, text.Out(), &given), S_OK);
  return given == 1 ? std::u16string(text.View()) : u"(none)";
}

}  // namespace perms_test
