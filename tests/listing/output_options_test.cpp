// The output cascade as the listing programs receive it: the church directory, the summary count,
// record ranges, label stocks and layouts, the file outputs, the page breaks; the windows' bar
// and their images on the way back; the help round trip; the images after a run-time error.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/menu_block.h"
#include "listing/pewlst_fixture.h"
#include "platform/run_time_error.h"
#include "platform/text_screen.h"

namespace pews {
namespace {

// The chain of the base alone, confirmed.
const std::string kBaseOnly = "N{ENTER}Y";

TEST_F(PewlstTest, TheChurchDirectoryAsksOnlyWhereItGoes) {
  EXPECT_EQ(Run("1{SNAP}Y{SNAP}" + Item(2)), "system/PEWLST2");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.DirectoryFlag, 1);
  EXPECT_EQ(handed.SelectionCode[1], 1);
  EXPECT_EQ(handed.SelectionLast, 1);
  EXPECT_EQ(handed.OutputTarget, 3);
  EXPECT_EQ(handed.SequenceCode, 2);
  EXPECT_EQ(handed.PrintLevel, 3);
  EXPECT_EQ(handed.RangeFrom, 1);
  EXPECT_EQ(handed.RangeTo, 25);
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(" Print church directory "), std::string::npos) << snap;
  EXPECT_NE(snap.find(" Print information to "), std::string::npos);
  EXPECT_EQ(snap.find("Mailing labels"), std::string::npos);
  EXPECT_EQ(snap.find("Summary count only"), std::string::npos);
  EXPECT_EQ(snap.find("Mail-merge"), std::string::npos);

  tm.starter().Starts.clear();
  EXPECT_EQ(Run("1Y" + Item(3) + "{ENTER}"), "system/PEWLST2");
  EXPECT_EQ(Handed().OutputTarget, 4);
  EXPECT_EQ(Handed().OutputFile, "data/REPORT.TXT");

  // Option 1 chosen in the chain ends it as the directory.
  tm.starter().Starts.clear();
  EXPECT_EQ(Run("NA8{ENTER}A1{ENTER}Y" + Item(1)), "system/PEWLST2");
  const CommonBlock chained = Handed();
  EXPECT_EQ(chained.DirectoryFlag, 1);
  EXPECT_EQ(chained.SelectionLast, 3);
  EXPECT_EQ(chained.SelectionCode[3], 1);
  EXPECT_EQ(chained.SelectionText[3], "CHURCH DIRECTORY");
  EXPECT_EQ(chained.OutputTarget, 2);
}

TEST_F(PewlstTest, EscapeInTheDirectorysWindowStartsTheSelectionAgain) {
  EXPECT_EQ(Run("1Y{ESC}{SNAP}N{ENTER}Y" + kToPrinter), "system/PEWLST3");
  EXPECT_EQ(Handed().DirectoryFlag, 0);
  EXPECT_EQ(Handed().SelectionCode[1], 29);
  EXPECT_NE(tm.snapshots().find("Limit search to persons"), std::string::npos);
}

TEST_F(PewlstTest, SummaryCountOnlyGoesToTheSecondListingAtOnce) {
  EXPECT_EQ(Run(kBaseOnly + Item(4)), "system/PEWLST2");
  EXPECT_EQ(Handed().OutputTarget, 2);
  EXPECT_EQ(Handed().SequenceCode, 4);
}

TEST_F(PewlstTest, RecordNumberRanges) {
  struct Case {
    const char* Keys;
    float From, To;
  };
  const Case cases[] = {
      {"{ENTER}{ENTER}", 1, 25},   // 0 to 0: all
      {"7{ENTER}{ENTER}", 7, 25},  // to the last
      {"3{ENTER}9{ENTER}", 3, 9},
      {"26{ENTER}4{ENTER}{ENTER}", 4, 25},  // above the index: asked again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    tm.starter().Starts.clear();
    EXPECT_EQ(Run(kBaseOnly + Item(3) + Item(3) + "{SNAP}" + c.Keys + Item(1)), "system/PEWLST3");
    const CommonBlock handed = Handed();
    EXPECT_EQ(handed.SequenceCode, 3);
    EXPECT_EQ(handed.RangeFrom, c.From);
    EXPECT_EQ(handed.RangeTo, c.To);
  }
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(" Record number _____ thru _____ "), std::string::npos) << snap;
  EXPECT_NE(snap.find("  [ENTER] for all "), std::string::npos) << snap;
}

TEST_F(PewlstTest, LabelStocksAcrossAndFields) {
  struct Case {
    int Sequence;  // 1 zip, 2 name, 4 carrier route
    int Stock;
    int Across;
    const char* Fields;  // keys of the fields window, "" when it must not come
    float LabelsAcross, Gap, Column2, Column3, SequenceCode;
  };
  const Case cases[] = {
      {4, 8, 3, "", 3.5f, 5, 42, 83, 5.91f},  // large stock by carrier route: no fields question
      {2, 1, 2, "", 2, 2, 28, 56, 2},
      {2, 2, 1, "", 1, 2, 32, 63, 2},
      {1, 3, 3, "", 3, 2, 37, 73, 1},
      {2, 4, 1, "", 1, 2, 42, 83, 2},
      {2, 5, 2, "", 2, 5, 28, 56, 2},
      {2, 6, 3, "", 3, 5, 32, 63, 2},
      {2, 7, 1, "{DOWN}{ENTER}", 1.2f, 5, 37, 73, 2},
      {1, 8, 2, "{DOWN}{DOWN}{DOWN}{DOWN}{ENTER}", 2.5f, 5, 42, 83, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stock " << c.Stock << " across " << c.Across);
    tm.starter().Starts.clear();
    EXPECT_EQ(Run(kBaseOnly + Item(1) + Item(c.Sequence) + Item(2) + Item(1) + Item(c.Stock) +
                  Item(c.Across) + c.Fields),
              "system/PEWLST3");
    const CommonBlock handed = Handed();
    EXPECT_FLOAT_EQ(handed.OutputTarget, 1.3f);
    EXPECT_EQ(handed.AddressConfiguration, 1);
    EXPECT_FLOAT_EQ(handed.LabelsAcross, c.LabelsAcross);
    EXPECT_EQ(handed.LabelGap, c.Gap);
    EXPECT_EQ(handed.LabelColumn2, c.Column2);
    EXPECT_EQ(handed.LabelColumn3, c.Column3);
    EXPECT_FLOAT_EQ(handed.SequenceCode, c.SequenceCode);
  }
}

TEST_F(PewlstTest, LabelsToAMailMergeFileAreOneAcrossWithoutAStock) {
  EXPECT_EQ(Run(kBaseOnly + Item(1) + Item(2) + Item(3) + "LABELS.TXT{ENTER}" + Item(2)),
            "system/PEWLST3");
  CommonBlock handed = Handed();
  EXPECT_FLOAT_EQ(handed.OutputTarget, 1.4f);
  EXPECT_EQ(handed.LabelsAcross, 1);
  EXPECT_EQ(handed.LabelColumn2, 80);
  EXPECT_EQ(handed.AddressConfiguration, 2);
  EXPECT_EQ(handed.OutputFile, "data/LABELS.TXT");

  // With the override the name is taken as typed and the program by its bare name.
  common.DataFileOverride = 1;
  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + Item(1) + Item(2) + Item(4) + "{ENTER}" + Item(1) + Item(1) + Item(1)),
            "PEWLST3");
  handed = Handed();
  EXPECT_FLOAT_EQ(handed.OutputTarget, 1.5f);
  EXPECT_EQ(handed.OutputFile, "REPORT.TXT");

  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + Item(1) + Item(2) + Item(1) + Item(1)), "PEWLST3");
  EXPECT_FLOAT_EQ(Handed().OutputTarget, 1.2f);
}

TEST_F(PewlstTest, FileOutputsAndTheirPrintLevel) {
  // The mail-merge file takes level 1 without the PRINT window.
  EXPECT_EQ(Run(kBaseOnly + Item(5) + "{ENTER}" + Item(2)), "system/PEWLST3");
  CommonBlock handed = Handed();
  EXPECT_EQ(handed.OutputTarget, 5);
  EXPECT_EQ(handed.PrintLevel, 1);
  EXPECT_EQ(handed.OutputFile, "data/REPORT.TXT");
  // [ESC] at the file name goes back to the window; then the data file.
  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + Item(6) + "X{ESC}{ENTER}OUT.TXT{ENTER}" + Item(2) + Item(2)),
            "system/PEWLST3");
  handed = Handed();
  EXPECT_EQ(handed.OutputTarget, 6);
  EXPECT_EQ(handed.PrintLevel, 2);
  EXPECT_EQ(handed.OutputFile, "data/OUT.TXT");
  // Without file output neither file is offered.
  common.DataFileOption = "0";
  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + "{SNAP}" + Item(2) + Item(2) + Item(1)), "PEWLST2");
  EXPECT_EQ(tm.snapshots().find("Mail-merge"), std::string::npos);
}

TEST_F(PewlstTest, PageBreakPerPersonOnThePrinterWithAllInformation) {
  EXPECT_EQ(Run(kBaseOnly + Item(3) + Item(2) + Item(3) + "{SNAP}Y"), "system/PEWLST3");
  EXPECT_FLOAT_EQ(Handed().RangeFrom, 1.1f);
  EXPECT_EQ(Handed().PrintLevel, 3);
  EXPECT_NE(tm.snapshots().find(" Page break for each person? [Y/N]: Y"), std::string::npos);
  // [ESC] goes back to the window, where all information stands chosen; N leaves the range.
  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + Item(3) + Item(2) + Item(3) + "{ESC}{ENTER}N"), "system/PEWLST3");
  EXPECT_FLOAT_EQ(Handed().RangeFrom, 1);
  // Not on the display.
  tm.starter().Starts.clear();
  EXPECT_EQ(Run(kBaseOnly + Item(2) + Item(2) + Item(3)), "system/PEWLST2");
  EXPECT_FLOAT_EQ(Handed().RangeFrom, 1);
}

TEST_F(PewlstTest, AllInformationClearsTheItemFlagsButAgeAndTermination) {
  EXPECT_EQ(Run("NA11A181{ENTER}9{ENTER}A6{ENTER}H{ENTER}Y" + Item(2) + Item(2) + Item(3)),
            "system/PEWLST2");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.EnvelopeUsed, 0);
  EXPECT_EQ(handed.AgeUsed, 1);
  EXPECT_EQ(handed.TerminationDateUsed, 1);
}

TEST_F(PewlstTest, TheSequencesOfTheItemsUsedAndAPageBreakPerSchoolGrade) {
  EXPECT_EQ(Run("NA191{ENTER}5{ENTER}A11{ENTER}Y" + Item(3) + "{SNAP}" + Item(5) + "Y" + Item(1)),
            "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_FLOAT_EQ(handed.SequenceCode, 5.21f);
  EXPECT_EQ(handed.SchoolGradeUsed, 2);
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(" Envelope number "), std::string::npos) << snap;
  EXPECT_NE(snap.find(" Year in school "), std::string::npos) << snap;
  EXPECT_EQ(snap.find(" Carrier route "), std::string::npos) << snap;  // labels only
}

// Where the bar of window 2 stands: the row of the item under it.
int BarRow(const TextScreen& screen, uint8_t bar = MakeAttribute(14, 1)) {  // highlight on blue
  int found = 0;
  for (int row = 3; row <= 8; ++row) {
    if (screen.AttributeAt(row, 7) == bar) found = found == 0 ? row : -1;
  }
  return found;
}

TEST_F(PewlstTest, AWindowOpensOnItsFirstItemAndComesBackWithTheEarlierChoice) {
  EXPECT_EQ(Run(kBaseOnly), "");  // the keys end in window 2
  EXPECT_EQ(BarRow(tm.screen()), 3);
  EXPECT_EQ(tm.screen().RowText(3).find("Mailing labels"), 6u) << tm.Row(3);
  EXPECT_EQ(Run(kBaseOnly + "{DOWN}{DOWN}{DOWN}{UP}"), "");
  EXPECT_EQ(BarRow(tm.screen()), 5);
  // Back from window 1: its image is taken away and Printer stands under the bar again.
  EXPECT_EQ(Run(kBaseOnly + Item(3) + "{ESC}"), "");
  EXPECT_EQ(BarRow(tm.screen()), 5);
  EXPECT_EQ(tm.ScreenText().find("Sequence by"), std::string::npos);
  // [ESC] in window 2: the summary and its question again; N starts the selection anew.
  EXPECT_EQ(Run(kBaseOnly + "{ESC}{SNAP}N{SNAP}"), "");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(" Correct criterion? [Y/N]: Y "), std::string::npos);
  EXPECT_NE(snap.find("Limit search to persons"), std::string::npos);
  // On a monochrome screen the bar is black on white.
  common.VideoSegment = static_cast<int16_t>(kVideoSegmentMono);
  common.ColourTable = DefaultColourTable(true);
  EXPECT_EQ(Run(kBaseOnly + "{DOWN}"), "");
  EXPECT_EQ(BarRow(tm.screen(), 0x70), 4);
}

TEST_F(PewlstTest, TheHelpKeyGoesToPewhlpAndTheOptionIsAskedAgainOnReturn) {
  EXPECT_EQ(Run("NA8{ENTER}O12?"), "PEWHLP");
  CommonBlock back = Handed();
  EXPECT_EQ(back.HelpCategory, "OCCU");
  EXPECT_EQ(back.HelpCriterion, 3);
  EXPECT_FLOAT_EQ(back.HelpResume, 15.01f);  // the menu's text colour + its background / 100
  EXPECT_FLOAT_EQ(back.SelectionCode[3], 12.1f);
  EXPECT_EQ(back.SelectionText[2], "are male");
  // PEWHLP hands the block back as it came; PEWLST resumes at the occupation range.
  common = back;
  tm.starter().Starts.clear();
  EXPECT_EQ(Run("{SNAP}3{ENTER}5{ENTER}{ENTER}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.HelpResume, 0);
  EXPECT_EQ(handed.SelectionLast, 3);
  EXPECT_EQ(handed.SelectionText[2], "are male");
  EXPECT_FLOAT_EQ(handed.SelectionCode[3], 12.1f);
  EXPECT_EQ(handed.SelectionValue[3], "0305");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("List all persons which..."), std::string::npos) << snap;
  EXPECT_NE(snap.find("enter desired occupation range: __ thru __"), std::string::npos) << snap;
  // The high code has help too.
  tm.starter().Starts.clear();
  common.HelpResume = 0;
  EXPECT_EQ(Run("NA131{ENTER}?"), "PEWHLP");
  EXPECT_EQ(Handed().HelpCategory, "GEOG");
  EXPECT_EQ(Handed().HelpCriterion, 2);
}

TEST_F(PewlstTest, ImagesAreDeletedAlsoWhenARunTimeErrorEndsTheRun) {
  // list1.bin cannot be written: a folder of that name stands in its place.
  std::filesystem::create_directories(tm.dir() / "system" / "list1.bin");
  tm.SetKeys(kBaseOnly + Item(3) + Item(2));
  EXPECT_THROW(RunPewlst(tm.machine(), common), RunTimeError);
  std::filesystem::remove(tm.dir() / "system" / "list1.bin");
  EXPECT_EQ(Images(), std::vector<std::string>{});  // list0.bin and list2.bin went
}

}  // namespace
}  // namespace pews
