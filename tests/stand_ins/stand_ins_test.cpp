/*
 * Runs the sort of the envelope index and the help screen as whole programs on a TestMachine, then
 * checks the files, the snapshot and the program started next. The common block carries the input:
 * for the sort the request, the number of entries, the path and the program to return to. A sort
 * puts ENV.NDX in order and gives ENVNY.NDX the same moves, so that record n of one still belongs
 * to record n of the other. ENVNY.RDY carries a sort over a cut, and the next run finishes it even
 * when no sort is asked for.
 */
#include "stand_ins/stand_ins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/common_blocks.h"
#include "common/program_frame.h"
#include "support/index_records.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(Sort, PutsEnvelopesInOrderAndMovesNextYearsRecordsAlong) {
  TestMachine tm("", "SORT");
  // The letters tell records with equal numbers apart and show the pairing: a small letter here
  // and its capital in ENVNY.NDX stand at the same position.
  tm.temp().WriteFile(
      "sys/ENV.NDX",
      Records({IndexRecord(30, "a"), IndexRecord(10000, "b"), IndexRecord(10, "c"),
               IndexRecord(20, "d"), IndexRecord(10, "e"), IndexRecord(5, "beyond the count")}));
  tm.temp().WriteFile("sys/ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10000, "B"),
                                                IndexRecord(10, "C"), IndexRecord(20, "D"),
                                                IndexRecord(10, "E"), IndexRecord(5, "BEYOND")}));
  CommonBlock common = EntryBlock();
  common.SystemPath = "sys/";
  // One less than the records in the file. The sixth has the lowest number, 5, and would move to
  // the front if it were sorted too.
  common.EnvelopeIndexCount = 5;
  common.SortRequest[0] = 1;
  common.ReturnProgram = "CONTRIB";
  EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), "CONTRIB");
  // Equal numbers keep their order; the free entry goes last; record 6 is not an entry.
  EXPECT_EQ(
      tm.temp().ReadFile("sys/ENV.NDX"),
      Records({IndexRecord(10, "c"), IndexRecord(10, "e"), IndexRecord(20, "d"),
               IndexRecord(30, "a"), IndexRecord(10000, "b"), IndexRecord(5, "beyond the count")}));
  // Both files end with their old records in the order 3, 5, 4, 1, 2, then 6.
  EXPECT_EQ(tm.temp().ReadFile("sys/ENVNY.NDX"),
            Records({IndexRecord(10, "C"), IndexRecord(10, "E"), IndexRecord(20, "D"),
                     IndexRecord(30, "A"), IndexRecord(10000, "B"), IndexRecord(5, "BEYOND")}));
}

TEST(Sort, ACountBeyondTheFileSortsOnlyTheRecordsThere) {
  TestMachine tm("", "SORT");
  tm.temp().WriteFile("ENV.NDX", Records({IndexRecord(30, "a"), IndexRecord(10, "b")}));
  tm.temp().WriteFile("ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10, "B")}));
  CommonBlock common = EntryBlock();
  // Twice the number of records present. Comparing the whole files below also shows that neither
  // was lengthened to four records.
  common.EnvelopeIndexCount = 4;
  common.SortRequest[0] = 1;
  RunProgram(tm.machine(), common, RunSort);
  EXPECT_EQ(tm.temp().ReadFile("ENV.NDX"), Records({IndexRecord(10, "b"), IndexRecord(30, "a")}));
  EXPECT_EQ(tm.temp().ReadFile("ENVNY.NDX"), Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
}

TEST(Sort, WithoutARequestTouchesNothingAndReturnsWhereAsked) {
  struct Case {
    const char* ReturnProgram;
    const char* Started;
  };
  // An empty return program falls back to CONTRIB.
  const Case cases[] = {{"CONTRIB", "CONTRIB"}, {"PEWLST", "PEWLST"}, {"", "CONTRIB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ReturnProgram);
    TestMachine tm("", "SORT");
    // Left out of order on purpose, so that a sort nobody asked for would show in the file.
    const std::string unsorted = Records({IndexRecord(30, "a"), IndexRecord(10, "b")});
    tm.temp().WriteFile("ENV.NDX", unsorted);
    CommonBlock common = EntryBlock();
    common.EnvelopeIndexCount = 2;
    common.ReturnProgram = c.ReturnProgram;
    EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), c.Started);
    EXPECT_EQ(tm.temp().ReadFile("ENV.NDX"), unsorted);
  }
}

TEST(Sort, WithoutARequestStillFinishesASortThatWasCutOff) {
  TestMachine tm("", "SORT");
  // The state after a cut: ENV.NDX is already sorted, ENVNY.NDX still has the old order and
  // ENVNY.RDY holds the new one. The sorted index no longer tells how its records moved, so the
  // new order can come only from ENVNY.RDY.
  tm.temp().WriteFile("ENV.NDX", Records({IndexRecord(10, "b"), IndexRecord(30, "a")}));
  tm.temp().WriteFile("ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10, "B")}));
  tm.temp().WriteFile("ENVNY.RDY", Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
  CommonBlock common = EntryBlock();
  common.EnvelopeIndexCount = 2;
  EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), "CONTRIB");
  EXPECT_EQ(tm.temp().ReadFile("ENVNY.NDX"), Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
  // Once its records are in ENVNY.NDX the file must go, or a later run would find a sort to finish
  // again.
  EXPECT_FALSE(tm.files().Exists("ENVNY.RDY"));
}

TEST(StandIns, HelpShowsWhatItWasAskedAndReturnsToTheListingSelection) {
  // The snapshot key comes before ENTER, so the picture is taken while the help is still on the
  // screen.
  TestMachine tm("{SNAP}{ENTER}", "PEWHLP");
  CommonBlock common = EntryBlock();
  common.ReturnProgram = "PEWLST";
  common.HelpCategory = "OCCU";
  common.HelpCriterion = 3;
  common.HelpResume = 15.01f;
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPewhlp), "PEWLST");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("  OCCU "), std::string::npos) << snap;
  EXPECT_NE(snap.find("FOR CRITERION 3, IN THE COLOURS 15.01"), std::string::npos) << snap;
  CommonBlock handed;
  std::string error;
  // Decodes the block passed with the first program start into a fresh one; the assertion stops
  // the test here, as a block that failed to decode is not worth comparing.
  ASSERT_TRUE(DecodeCommonBlock(tm.starter().Starts.at(0).CommonBlk, handed, &error));
  EXPECT_EQ(handed, common);  // the block goes back as it came
}

}  // namespace
}  // namespace pews
