// The host's library parts at the command line of the built gatrix-host: listing and adding
// them, and the groups of a part changed through the part's own menu under the check-out
// rules of its item.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "host/gdx_local.h"
#include "host/library_parts.h"
#include "tests/host/store_fixture.h"
#include "tests/support/host_run.h"
#include "tests/support/host_steps.h"
#include "tests/support/login_input.h"

namespace {

TEST(PartCommandLine, PartsAreAddedOnceByNameAndListedWithTheirLibraryGuids) {
  host_test::HomeFolder folder;
  // Each call starts the built binary on this test's own home and feeds the AdminLogin() input on
  // standard input; the lambda passes no --user, so every command here logs in the same way.
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + folder.path() + "/home' --password-stdin " + arguments,
                         AdminLogin());
  };
  EXPECT_EQ(host("parts").out, "");
  const HostRun valve = host("add-part Valve");
  ASSERT_EQ(valve.exit_code, 0) << valve.err;
  // add-part prints exactly one line: the name, a tab and the part's library GUID in braces,
  // upper-case hex grouped 8-4-4-4-12; regex_match needs the whole output to match, so a second
  // line or a lower-case digit fails it.
  const std::regex line("Valve\t\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}\n");
  EXPECT_TRUE(std::regex_match(valve.out, line)) << valve.out;
  ASSERT_EQ(host("add-part 'Ball joint'").exit_code, 0);

  // Names compare ignoring case: VALVE meets Valve and is refused with exit 1, while an empty name
  // is bad usage with exit 2.
  const HostRun again = host("add-part VALVE");
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_NE(again.err.find("a part has the name \"VALVE\""), std::string::npos) << again.err;
  EXPECT_EQ(host("add-part ''").exit_code, 2);

  const HostRun listed = host("parts");
  EXPECT_EQ(listed.exit_code, 0);
  // Ball joint was added after Valve yet is listed first, so the listing is not in the order of
  // adding; Valve's line then follows a newline with the same GUID add-part printed, so the GUID
  // is kept with the part.
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\t')), "Ball joint");
  EXPECT_NE(listed.out.find("\n" + valve.out), std::string::npos) << listed.out;
}

// The check-out state of the part's item as `user` on `machine` sees it; -1 without an item.
LONG ItemState(const std::string& home, const std::string& part_name, const std::string& user,
               const std::string& machine) {
  // A separate local store over the same home, logged in as `user` on `machine`, so the item's
  // state is read as that login sees it.
  ComPtr<GdxLocal> local = host_test::MakeLocal(home, user, machine);
  LibraryPart part;
  // EXPECT rather than ASSERT: a part that is not found is reported, and the function goes on with
  // an empty LibraryPart.
  EXPECT_EQ(LibraryParts(local->store().database()).FindPart(part_name, &part), S_OK);
  ComPtr<IGdxStorageItem> item;
  LONG state = -1;
  // The item is named from the part's library GUID, not from its display name; when GetItem fails,
  // the state stays -1.
  if (SUCCEEDED(local->GetItem(Bstr(kLibraryPartFolder).Get(),
                               Bstr(LibraryPartItemName(part.library)).Get(),
                               item.GetAddressOf()))) {
    item->GetCheckOutState(&state);
  }
  local->Shutdown();
  return state;
}

// Takes (or with `undo` gives back) the part item's check-out as `user` on `machine`.
HRESULT HoldItem(const std::string& home, const std::string& part_name, const std::string& user,
                 const std::string& machine, bool undo = false) {
  ComPtr<GdxLocal> local = host_test::MakeLocal(home, user, machine);
  LibraryPart part;
  EXPECT_EQ(LibraryParts(local->store().database()).FindPart(part_name, &part), S_OK);
  const Bstr folder(kLibraryPartFolder);
  const Bstr name(LibraryPartItemName(part.library));
  HRESULT hr = S_OK;
  // With `undo` the check-out is given back by the same user and machine that took it.
  if (undo) {
    hr = local->UndoCheckOut(folder.Get(), name.Get(), 257);
  } else {
    ComPtr<IGdxStorageDocument> document;
    // Opening the document in check-out mode is what takes the check-out; the document pointer is
    // dropped at the end of this block, yet the hold stays with the item, as the refusals in the
    // next test rely on.
    hr = local->OpenDocument(folder.Get(), name.Get(), host_test::kOpenMode,
                             host_test::kCheckOut, document.GetAddressOf());
  }
  local->Shutdown();
  return hr;
}

TEST(PartCommandLine, APartsGroupsChangeThroughItsMenuUnderTheItemsCheckOut) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  ASSERT_TRUE(AddUserAtCommandLine(home, "bob", "Bob1"));
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + home + "' --password-stdin " + arguments,
                         LoginLineFor(arguments, {{"bob", "Bob1"}}));
  };
  ASSERT_EQ(host("add-part Valve").exit_code, 0);
  // The steps share one home and run in this order, so each sees the groups the earlier ones left;
  // bob's refused part-assign must leave them as they were, which the Administrator's later
  // listing confirms.
  const std::initializer_list<HostStep> steps = {
      // A part that never published has the administrators group alone.
      {"--user Administrator part-groups valve", 0, "Administrators\tfixed\nrights\t7\n", ""},
      {"--user bob part-groups Valve", 0, "Administrators\tfixed\nrights\t0\n", ""},
      {"--user Administrator part-groups Gear", 1, "", "no part named \"Gear\""},
      {"--user Administrator part-assign Valve Lab", 1, "",
       "the part's menu has no group named \"Lab\""},
      {"--user Administrator part-unassign Valve Administrators", 1, "",
       "part-unassign is not available for removing \"Administrators\" for the part \"Valve\":"
       " \"Administrators\" is fixed to the part"},
      // bob may not edit the part's groups: his check-out is given back.
      {"--user bob part-assign Valve Everyone", 1, "",
       "bob does not hold the right \"Edit Group List\" (Kelvane)"},
      {"--user Administrator part-assign Valve everyone", 0, "", ""},
      {"--user Administrator part-groups Valve", 0,
       "Administrators\tfixed\nEveryone\t-\nrights\t7\n", ""},
      {"--user Administrator part-assign Valve Everyone", 1, "",
       "part-assign is not available for adding \"Everyone\" for the part \"Valve\":"
       " \"Everyone\" is assigned to the part already"},
      {"--user Administrator part-unassign Valve Everyone", 0, "", ""},
      {"--user Administrator part-groups Valve", 0, "Administrators\tfixed\nrights\t7\n", ""},
      {"--standalone part-groups Valve", 2, "", "leave out --standalone"},
  };
  RunHostSteps(host, steps);
  // State 0 after the last step: no change, whether refused or done, left the item held here.
  EXPECT_EQ(ItemState(home, "Valve", "Administrator", host_test::ThisMachine()), 0)
      << "each change checks the item in";
}

TEST(PartCommandLine, AnItemHeldHereStaysHeldAndOneHeldElsewhereRefusesTheChange) {
  host_test::HomeFolder folder;
  const std::string home = folder.path() + "/home";
  const auto host = [&](const std::string& arguments) {
    return RunHostBinary("--home '" + home + "' --password-stdin --user Administrator " +
                             arguments,
                         "\n");
  };
  ASSERT_EQ(host("add-part Valve").exit_code, 0);
  ASSERT_EQ(host("part-assign Valve Everyone").exit_code, 0) << "a missing item is created";

  // Both holders differ from the host's login on this machine, one by user and one only by
  // machine; both refuse the change, so a hold belongs to user and machine together.
  for (const auto& [user, machine] : {std::pair<std::string, std::string>{"carol", "m2"},
                                      {"Administrator", "elsewhere"}}) {
    ASSERT_TRUE(SUCCEEDED(HoldItem(home, "Valve", user, machine)));
    const HostRun refused = host("part-unassign Valve Everyone");
    EXPECT_EQ(refused.exit_code, 1);
    // The projects' words: one piece of code keeps the rules of both.
    EXPECT_NE(refused.err.find("gatrix-host: part-unassign: refused: the part \"Valve\" is checked"
                               " out by " + user + " on " + machine + "\n"),
              std::string::npos)
        << refused.err;
    // Given back before the next case, so each refusal comes from its own holder alone.
    ASSERT_EQ(HoldItem(home, "Valve", user, machine, /*undo=*/true), S_OK);
  }

  // Held by the same user on this machine, which the host's own command counts as itself, so the
  // change goes through.
  ASSERT_TRUE(SUCCEEDED(HoldItem(home, "Valve", "Administrator", host_test::ThisMachine())));
  const HostRun held = host("part-unassign Valve Everyone");
  EXPECT_EQ(held.exit_code, 0) << held.err;
  // State 1: unlike the earlier test, the command leaves the hold it found in place instead of
  // checking the item in.
  EXPECT_EQ(ItemState(home, "Valve", "Administrator", host_test::ThisMachine()), 1);
  EXPECT_EQ(host("part-groups Valve").out, "Administrators\tfixed\nrights\t7\n");
}

}  // namespace
