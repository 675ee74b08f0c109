#include "stand_ins/stand_ins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/entry_block.h"
#include "common/program_frame.h"
#include "support/index_records.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(Sort, PutsEnvelopesInOrderAndMovesNextYearsRecordsAlong) {
  TestMachine tm("", "SORT");
  // Letters mark the pairs, small in ENV.NDX and capital in ENVNY.NDX, so a record that moved
  // without its partner shows up. The number 10 occurs twice to test the order of equals, and
  // 10000 marks a free entry.
  tm.temp().WriteFile(
      "sys/ENV.NDX",
      Records({IndexRecord(30, "a"), IndexRecord(10000, "b"), IndexRecord(10, "c"),
               IndexRecord(20, "d"), IndexRecord(10, "e"), IndexRecord(5, "beyond the count")}));
  tm.temp().WriteFile("sys/ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10000, "B"),
                                                IndexRecord(10, "C"), IndexRecord(20, "D"),
                                                IndexRecord(10, "E"), IndexRecord(5, "BEYOND")}));
  CommonBlock common = EntryBlock();
  common.SystemPath = "sys/";
  // The files hold six records but only five count. The sixth has the lowest number, so it would
  // come first if it were sorted too.
  common.EnvelopeIndexCount = 5;
  common.SortRequest[0] = 1;
  common.ReturnProgram = "CONTRIB";
  EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), "CONTRIB");
  // Equal numbers keep their order; the free entry goes last; record 6 is not an entry.
  EXPECT_EQ(
      tm.temp().ReadFile("sys/ENV.NDX"),
      Records({IndexRecord(10, "c"), IndexRecord(10, "e"), IndexRecord(20, "d"),
               IndexRecord(30, "a"), IndexRecord(10000, "b"), IndexRecord(5, "beyond the count")}));
  // The same moves as in ENV.NDX: old records 3, 5, 4, 1, 2, then 6 in its place. The order comes
  // from the numbers in ENV.NDX.
  EXPECT_EQ(tm.temp().ReadFile("sys/ENVNY.NDX"),
            Records({IndexRecord(10, "C"), IndexRecord(10, "E"), IndexRecord(20, "D"),
                     IndexRecord(30, "A"), IndexRecord(10000, "B"), IndexRecord(5, "BEYOND")}));
}

TEST(Sort, ACountBeyondTheFileSortsOnlyTheRecordsThere) {
  TestMachine tm("", "SORT");
  tm.temp().WriteFile("ENV.NDX", Records({IndexRecord(30, "a"), IndexRecord(10, "b")}));
  tm.temp().WriteFile("ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10, "B")}));
  CommonBlock common = EntryBlock();
  // Four entries are claimed and two exist. Comparing the whole files also shows that no records
  // are added to make up the count.
  common.EnvelopeIndexCount = 4;
  common.SortRequest[0] = 1;
  RunProgram(tm.machine(), common, RunSort);
  EXPECT_EQ(tm.temp().ReadFile("ENV.NDX"), Records({IndexRecord(10, "b"), IndexRecord(30, "a")}));
  EXPECT_EQ(tm.temp().ReadFile("ENVNY.NDX"), Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
}

TEST(Sort, WithoutARequestTouchesNothingAndReturnsWhereAsked) {
  struct Case {
    const char* return_program;
    const char* started;
  };
  // An empty return name falls back to CONTRIB.
  const Case cases[] = {{"CONTRIB", "CONTRIB"}, {"PEWLST", "PEWLST"}, {"", "CONTRIB"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.return_program);
    TestMachine tm("", "SORT");
    // The records are out of order on purpose, so a sort that ran without being asked would change
    // the file.
    const std::string unsorted = Records({IndexRecord(30, "a"), IndexRecord(10, "b")});
    tm.temp().WriteFile("ENV.NDX", unsorted);
    CommonBlock common = EntryBlock();
    common.EnvelopeIndexCount = 2;
    common.ReturnProgram = c.return_program;
    EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), c.started);
    EXPECT_EQ(tm.temp().ReadFile("ENV.NDX"), unsorted);
  }
}

TEST(Sort, WithoutARequestStillFinishesASortThatWasCutOff) {
  TestMachine tm("", "SORT");
  // This is a sort stopped halfway: ENV.NDX is already in order, ENVNY.NDX still has the old
  // order, and its sorted records wait in ENVNY.RDY.
  tm.temp().WriteFile("ENV.NDX", Records({IndexRecord(10, "b"), IndexRecord(30, "a")}));
  tm.temp().WriteFile("ENVNY.NDX", Records({IndexRecord(30, "A"), IndexRecord(10, "B")}));
  tm.temp().WriteFile("ENVNY.RDY", Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
  CommonBlock common = EntryBlock();
  common.EnvelopeIndexCount = 2;
  // No sort is requested, so the waiting file alone must bring about the finish. Without it the
  // first entry would go on pairing b with A.
  EXPECT_EQ(RunProgram(tm.machine(), common, RunSort), "CONTRIB");
  EXPECT_EQ(tm.temp().ReadFile("ENVNY.NDX"), Records({IndexRecord(10, "B"), IndexRecord(30, "A")}));
  // Left behind, the file would look like unfinished work to the next run.
  EXPECT_FALSE(tm.files().Exists("ENVNY.RDY"));
}

TEST(StandIns, ListingProgramsShowWhatWasAskedAndReturnToTheRightMenu) {
  struct Case {
    const char* name;
    void (*run)(Machine&, CommonBlock&);
    float menu_choice;
    const char* menu;
  };
  // The menu choice decides the way back: 0 leads to PEWS, 6 and 6.1 to CONTRIB. PEWLST3 and
  // GIVLOG are run with both kinds.
  const Case cases[] = {
      {"PEWLST2", RunPewlst2, 0, "PEWS"},    {"PEWLST3", RunPewlst3, 0, "PEWS"},
      {"PEWLST3", RunPewlst3, 6, "CONTRIB"}, {"GIVLOG", RunGivlog, 6.1f, "CONTRIB"},
      {"GIVLOG", RunGivlog, 0, "PEWS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.menu);
    // The snapshot is taken when the program waits for a key, and x then answers it. With no key
    // left, the test machine would end the session instead.
    TestMachine tm("{SNAP}x", c.name);
    CommonBlock common = EntryBlock();
    common.MenuChoice = c.menu_choice;
    // Entries 1 to 3 are in use. Entry 1 has a code but no value or text set here, and entry 4 is
    // filled to lie just past the end.
    common.SelectionLast = 3;
    common.SelectionCode[1] = 29;
    common.SelectionCode[2] = 7.3f;
    common.SelectionValue[2] = "M";
    common.SelectionText[2] = "are married";
    common.SelectionCode[3] = 20;
    // The closing carriage return must appear as ^M; printed as it is, it would start a new row
    // and split the line.
    common.SelectionValue[3] = "R0101??0630??\r";
    common.SelectionText[3] = "have membership date in time period: 01/01/?? thru 06/30/??";
    common.SelectionText[4] = "left over from a longer chain";
    common.OutputTarget = 1.3f;
    common.SequenceCode = 5.91f;
    common.RangeFrom = 1.1f;
    common.RangeTo = 250;
    common.LabelsAcross = 3.5f;
    common.LabelGap = 5;
    common.LabelColumn2 = 42;
    common.LabelColumn3 = 83;
    common.AddressConfiguration = 2;
    common.OutputFile = "data/REPORT.TXT";
    common.StatusLimit = 9;
    common.AgeUsed = 1;
    // The program gets the block by reference, so a copy from before the run is needed to tell
    // whether it changed anything.
    const CommonBlock given = common;
    EXPECT_EQ(RunProgram(tm.machine(), common, c.run), c.menu);
    const std::string snap = tm.snapshots();
    EXPECT_NE(snap.find(std::string(c.name) + " IS NOT PART OF THIS INSTALLATION"),
              std::string::npos)
        << snap;
    EXPECT_NE(snap.find("  1. 29 "), std::string::npos) << snap;
    EXPECT_NE(snap.find("  2. 7.3    M               are married"), std::string::npos) << snap;
    EXPECT_NE(snap.find("  3. 20     R0101??0630??^M have membership date"), std::string::npos)
        << snap;
    EXPECT_EQ(snap.find("left over"), std::string::npos);  // beyond SelectionLast
    // AgeUsed is the second of the nine USED flags, so the 1 set above stands second.
    EXPECT_NE(snap.find("STATUS LIMIT 9  DIRECTORY 0  USED 0 1 0 0 0 0 0 0 0"), std::string::npos)
        << snap;
    // GIVLOG shows its menu choice where the others show the output settings.
    if (std::string(c.name) != "GIVLOG") {
      EXPECT_NE(snap.find("OUTPUT 1.3  SEQUENCE 5.91  PRINT LEVEL 0  RECORDS 1.1 TO 250"),
                std::string::npos)
          << snap;
      EXPECT_NE(snap.find("LABELS ACROSS 3.5  GAP 5  COLUMNS 42 83  ADDRESS CONFIGURATION 2"),
                std::string::npos)
          << snap;
      EXPECT_NE(snap.find("FILE data/REPORT.TXT"), std::string::npos) << snap;
    } else {
      // The choice is a float, yet it must read 6.1, without the extra digits of its binary value.
      EXPECT_NE(snap.find("MENU CHOICE " + std::string(c.menu_choice == 0 ? "0" : "6.1")),
                std::string::npos)
          << snap;
    }
    EXPECT_NE(snap.find("PRESS ANY KEY TO GO ON TO " + std::string(c.menu)), std::string::npos);
    CommonBlock handed;
    std::string error;
    // The block is decoded from the bytes given to the started program, so the comparison covers
    // what that program receives. If nothing was started, at(0) throws and the test fails.
    ASSERT_TRUE(DecodeCommonBlock(tm.starter().starts.at(0).common_blk, handed, &error));
    EXPECT_EQ(handed, given);  // handed on as it came
  }
}

TEST(StandIns, HelpShowsWhatItWasAskedAndReturnsToTheListingSelection) {
  TestMachine tm("{SNAP}{ENTER}", "PEWHLP");
  CommonBlock common = EntryBlock();
  // Help returns to the program named here, whereas the listing programs above go by the menu
  // choice.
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
  ASSERT_TRUE(DecodeCommonBlock(tm.starter().starts.at(0).common_blk, handed, &error));
  EXPECT_EQ(handed, common);  // the block goes back as it came
}

}  // namespace
}  // namespace pews
