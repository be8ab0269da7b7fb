// A change the manager could not save is a failed command: two commands of the holder at once,
// the second committing while the first still has its settings dialog open, leave the first's
// shut-down save refused by the store. The first must say so and exit 1, not 0.
#include <gtest/gtest.h>

#include <string>

#include "apps/gatrix-host/result_text.h"
#include "tests/apps/command_fixture.h"

namespace {

// The plant areas dialog that `edit settings PlantAreas` opens, and its edit.
constexpr UINT kPlantAreasDialog = 218;
constexpr UINT kPlantAreasEdit = 1108;

class LostChangeCommands : public InProcessCommands {
 protected:
  // The holder's working copy, which the commands' saves go into.
  host_test::Streams Stored() {
    ComPtr<GdxLocal> reader =
        host_test::MakeLocal(options_.home, "Administrator", host_test::ThisMachine());
    host_test::Streams streams;
    EXPECT_EQ(host_test::ReadDocument(reader.Get(), &streams), S_OK);
    reader->Shutdown();
    return streams;
  }
  // Commits the stored data set again as another command of the holder would.
  void CommitAsAnotherCommandOfTheHolder() {
    ComPtr<GdxLocal> other =
        host_test::MakeLocal(options_.home, "Administrator", host_test::ThisMachine());
    host_test::Streams streams;
    ASSERT_EQ(host_test::ReadDocument(other.Get(), &streams), S_OK);
    ASSERT_EQ(host_test::WriteDocument(other.Get(), streams), S_OK);
    other->Shutdown();
  }
};

TEST_F(LostChangeCommands, AShutDownSaveTheStoreRefusesFailsTheCommand) {
  ASSERT_EQ(RunAs("Administrator", RunCheckOutCommand, {}).exit_code, 0);
  const host_test::Streams before = Stored();
  presenter_.OnDialog(kPlantAreasDialog)
      .Type(kPlantAreasEdit, "Beta")
      .Inspect([this](Dialog&) { CommitAsAnotherCommandOfTheHolder(); })
      .OK();
  const CommandOutcome edit = RunAs("Administrator", RunEditSettingsCommand, {"PlantAreas"});
  EXPECT_EQ(edit.exit_code, 1);
  EXPECT_EQ(edit.err,
            "gatrix-host: the change was not saved: " + ResultText(STG_E_NOTCURRENT) + "\n");
  EXPECT_EQ(Stored(), before) << "only the rival's commit is stored";

  // Without a rival the same edit is saved.
  presenter_.OnDialog(kPlantAreasDialog).Type(kPlantAreasEdit, "Beta").OK();
  const CommandOutcome again = RunAs("Administrator", RunEditSettingsCommand, {"PlantAreas"});
  EXPECT_EQ(again.exit_code, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_NE(Stored(), before);
}

}  // namespace
