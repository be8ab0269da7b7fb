// The two name rules: a workstation group's name (the list's) and a workstation's name (its
// group's), each refusal with its message, caption and icon, and none without a window.
#include "module/resource_strings.h"
#include "platform/text/checked_format.h"
#include "resources/ids.h"
#include "tests/workstations/workstations_fixture.h"

namespace workstations_test {
namespace {

// Expectations load the resource text at run time, so each case compares against whatever the
// loaded string table holds.
std::string Text(int id) { return LoadResourceString(id); }
std::string Text(int id, const std::string& name) {
  return FormatResourceText(LoadResourceString(id), {name});
}

// Fixture for the two name rules. Each test attaches the list, builds the names a case may collide
// with, and hands its cases to ExpectCases.
class NameRulesTest : public WorkstationsTest {
 protected:
  // Renames `group`'s newest workstation (or the group itself) to each case's name: the result,
  // the name held after it and the one box shown.
  struct Case {
    // The name put, as UTF-16 so that names outside ASCII reach put_Name unchanged.
    std::u16string name;
    std::string box;  // empty: accepted without a box
    // Resource id of the box's caption. It stays 0 in accepted cases, where no box is read.
    int caption = 0;
  };
  // With a group, each case renames a fresh workstation of that group. With nullptr, it renames
  // the list's first group. Accepted workstation names therefore pile up on separate workstations,
  // while a group's accepted name is undone before the next case.
  void ExpectCases(const std::vector<Case>& cases, IZARACWorkstnGroup* group) {
    for (const Case& c : cases) {
      SCOPED_TRACE(Utf16ToUtf8(c.name));
      // The count before the put, so that only a box this case raised is inspected.
      const size_t boxes = presenter_.boxes().size();
      ComPtr<IZARACWorkstation> workstation;
      std::string before;
      HRESULT hr;
      if (group != nullptr) {
        workstation = NewWorkstation(group, u"");
        before = NameOf(workstation.Get());
        hr = workstation->put_Name(Bstr(c.name).Get());
      } else {
        ComPtr<IZARACWorkstnGroup> renamed = Groups().front();
        before = NameOf(renamed.Get());
        hr = renamed->put_Name(Bstr(c.name).Get());
        workstation = nullptr;
        // Undoing the accepted name matters for the next case. After "ABCDEFGHIJ_123456789" is
        // accepted, the group becomes "Hall_1" again, so the later "HALL_1" case meets the group's
        // own name rather than a name nobody holds.
        if (c.box.empty() && hr == S_OK) renamed->put_Name(Bstr(Utf8ToUtf16(before)).Get());
      }
      // A refusal is reported as E_FAIL and an acceptance as S_OK; no other result passes.
      EXPECT_EQ(hr, c.box.empty() ? S_OK : E_FAIL);
      if (workstation) {
        EXPECT_EQ(NameOf(workstation.Get()), c.box.empty() ? Utf16ToUtf8(c.name) : before);
      }
      EXPECT_EQ(presenter_.boxes().size(), boxes + (c.box.empty() ? 0 : 1));
      // Guarding on the count keeps a missing box from making back() read an older case's box.
      if (!c.box.empty() && presenter_.boxes().size() > boxes) {
        const ShownBox& box = presenter_.boxes().back();
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.caption, Text(c.caption));
        // Only the icon bits are compared, since the type may also carry button flags.
        EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONWARNING);
      }
    }
  }
};

TEST_F(NameRulesTest, AWorkstationIsAComputerNameOrADottedAddress) {
  Attach(kWindow);
  ComPtr<IZARACWorkstnGroup> group = NewGroup(u"Hall");
  NewWorkstation(group.Get(), u"müller-pc");
  NewWorkstation(group.Get(), u"10.0.0.1");
  const int name = IDS_WORKSTATION_NAME_CAPTION;
  ExpectCases(
      {
          {u"010.0.0.2", ""},
          {u"Press_7-\u00fc\u00df", ""},
          {u"ABCDEFGHIJKLMNO", ""},  // 15
          {u"ABCDEFGHIJKLMNOP", Text(IDS_WORKSTATION_NAME_LENGTH), name},
          {u"", Text(IDS_WORKSTATION_NAME_LENGTH), name},
          {u"10.0.0", Text(IDS_WORKSTATION_ADDRESS_FORM), name},
          {u".10.0.0.1", Text(IDS_WORKSTATION_ADDRESS_FORM), name},
          {u"10..0.1", Text(IDS_WORKSTATION_ADDRESS_FORM), name},
          {u"255.255.255.255", Text(IDS_WORKSTATION_ADDRESS_FORM), name},
          {u"10.0.0.1", Text(IDS_WORKSTATION_ADDRESS_TAKEN, "10.0.0.1"),
           IDS_WORKSTATION_ADDRESS_CAPTION},
          {u"press.hall", Text(IDS_WORKSTATION_NAME_CHARACTERS), name},
          {u"press 7", Text(IDS_WORKSTATION_NAME_CHARACTERS), name},
          {u"press\u0394", Text(IDS_WORKSTATION_NAME_CHARACTERS), name},  // not in the code page
          {u"M\u00dcLLER-PC", Text(IDS_WORKSTATION_NAME_TAKEN, "MÜLLER-PC"), name},
      },
      group.Get());
}

// A group name is at most 20 characters of letters, digits and underscore, so a space, hyphen or
// "ä" is refused.
TEST_F(NameRulesTest, AGroupNameIsShortAndPlain) {
  Attach(kWindow);
  NewGroup(u"Hall_1");
  NewGroup(u"Press");
  const int caption = IDS_WSGROUP_NAME_CAPTION;
  // The first group, "Hall_1", is the one renamed, and "PRESS" collides with the second group
  // regardless of case.
  ExpectCases(
      {
          {u"ABCDEFGHIJ_123456789", ""},  // 20
          {u"ABCDEFGHIJ_1234567890", Text(IDS_WSGROUP_NAME_LENGTH), caption},
          {u"hall 1", Text(IDS_WSGROUP_NAME_CHARACTERS), caption},
          {u"hall-1", Text(IDS_WSGROUP_NAME_CHARACTERS), caption},
          {u"h\u00e4ll", Text(IDS_WSGROUP_NAME_CHARACTERS), caption},
          {u"PRESS", Text(IDS_WSGROUP_NAME_TAKEN, "PRESS"), caption},
          // The group's own name in other capitals counts as taken too.
          {u"HALL_1", Text(IDS_WSGROUP_NAME_TAKEN, "HALL_1"), caption},
      },
      nullptr);
}

TEST_F(NameRulesTest, WithoutAWindowARefusalShowsNothing) {
  // Attached with no window, refusals still fail but cannot show a box.
  Attach();
  ComPtr<IZARACWorkstnGroup> group = NewGroup(u"Hall");
  // "press 7" breaks the character rule; NewWorkstation ignores put_Name's result, so the
  // workstation still comes back.
  ComPtr<IZARACWorkstation> workstation = NewWorkstation(group.Get(), u"press 7");
  ASSERT_TRUE(workstation);
  EXPECT_EQ(NameOf(workstation.Get()), "Workstation1");  // the refused rename kept the default
  // A group name with a space is still refused with E_FAIL, only silently.
  EXPECT_EQ(group->put_Name(Bstr(u"a b").Get()), E_FAIL);
  EXPECT_TRUE(presenter_.boxes().empty());
}

}  // namespace
}  // namespace workstations_test
