// The selection chain as the listing programs receive it: the base, each option's value, text and
// flags, operators and their negations in the summary, the end of the chain, and the ways out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listing/pewlst_fixture.h"

namespace pews {
namespace {

// N declines the status limit, [ENTER] in place of an operator ends the chain, Y confirms the
// summary and kToPrinter answers the output windows. Longer key strings below put operator, option
// and answers before that [ENTER].
TEST_F(PewlstTest, TheBaseAloneIsAChainOfOneWithJustTheTitle) {
  EXPECT_EQ(Run("N{ENTER}{SNAP}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  // The base fills entry 1, so the first criterion goes into entry 2.
  EXPECT_EQ(handed.SelectionLast, 1);
  EXPECT_EQ(handed.SelectionCode[1], 29);
  EXPECT_EQ(handed.StatusLimit, 0);
  EXPECT_EQ(handed.ReturnProgram, "PEWLST");
  EXPECT_EQ(handed.YearPart + handed.MonthPart + handed.DayPart, "261222");
  EXPECT_EQ(tm.starter().Starts.size(), 1u);
  // The box on rows 1 to 4 over the shaded screen: the title, an empty row and the question on
  // its bottom row; no criterion line.
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  ASSERT_EQ(screens.size(), 1u);
  const std::vector<std::string>& rows = screens[0];
  const auto times = [](const std::string& glyph, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += glyph;
    return text;
  };
  const std::string shade = "\u2591", rule = "\u2550";
  // 22 + 27 + 23 characters fill the 72 columns between the corners; the corners, one shaded
  // column on the left and five on the right bring the row to 80.
  EXPECT_EQ(rows[0], shade + "\u2554" + times(rule, 22) + " List all persons which... " +
                         times(rule, 23) + "\u2557" + times(shade, 5));
  for (int row : {1, 2}) {
    EXPECT_EQ(rows[row], shade + "\u2551" + std::string(72, ' ') + "\u2551" + times(shade, 5));
  }
  EXPECT_EQ(rows[3], shade + "\u255A" + times(rule, 21) + " Correct criterion? [Y/N]: Y " +
                         times(rule, 22) + "\u255D" + times(shade, 5));
  for (int row = 4; row < kScreenRows; ++row) EXPECT_EQ(rows[row], times(shade, 80)) << row + 1;
}

TEST_F(PewlstTest, ActiveAndInactiveOnlyKeepsTheBaseAsHandedIn) {
  // This base code comes in with the block and must outlive the answer Y, which sets only
  // StatusLimit here; the summary's title then says "members".
  common.SelectionCode[1] = 5;
  EXPECT_EQ(Run("Y{SNAP}{ENTER}{SNAP}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.StatusLimit, 9);
  EXPECT_EQ(handed.SelectionCode[1], 5);
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("List all with status of active or inactive which..."), std::string::npos);
  EXPECT_NE(snap.find(" List all members which... "), std::string::npos) << snap;
}

// Each option after "A" (and) as criterion 2: what the listing programs are handed.
TEST_F(PewlstTest, OptionsLeaveTheirValueTextAndFlag) {
  struct Case {
    const char* Keys;  // after the operator: the option and its answers
    const char* CodeCounts;
    const char* Value;
    const char* Text;
    // The field of the block the option must set to 1. With nullptr no flag is checked for the
    // row, which does not mean that they are all 0.
    int16_t CommonBlock::*Flag;
  };
  // Code ranges take two characters per end. Dates take a kind letter, or a space for options 21
  // and 22, then month, day and year of both ends. In 20R010126063026x32 the answers are R, 010126
  // and 063026; x is no type and 3 is above the count of 2, so both are passed over and the 2
  // closes the value R0101260630262.
  const Case cases[] = {
      {"2{ENTER}", nullptr, "", "have family", nullptr},
      {"3{ENTER}", nullptr, "H", "are head of household", nullptr},
      {"5{ENTER}", nullptr, "C", "are children of head of household", nullptr},
      {"6{ENTER}xh", nullptr, "H", "are on hold", &CommonBlock::TerminationDateUsed},
      {"6{ENTER}C", nullptr, "C", "have 'child' (not potential) status", nullptr},
      {"7{ENTER}W", nullptr, "W", "are widowed", nullptr},
      {"9{ENTER}", nullptr, "F", "are female", nullptr},
      {"11", nullptr, "", "have envelope number", &CommonBlock::EnvelopeUsed},
      // [ENTER] for all codes: "01" and the count as two characters.
      {"12{ENTER}", nullptr, "0112", "have occupation of 01 thru 12", nullptr},
      {"12{ENTER}", "0903040500060700000002", "01 9", "have occupation of 01 thru  9", nullptr},
      // A code above the count is refused: 2, then 5 (25 > 12), then [ENTER]; high 11.
      {"1225{ENTER}11", nullptr, "0211", "have occupation of 02 thru 11", nullptr},
      {"131{ENTER}3{ENTER}", nullptr, "0103", "are in geographic areas 01 thru 03", nullptr},
      {"17{ENTER}", nullptr, "01 7", "are present members of groups 01 thru  7", nullptr},
      {"10{ENTER}", nullptr, "00", "are shut-in", nullptr},
      {"102{ENTER}5{ENTER}", nullptr, "0205", "have shut-in types of: 02 thru 05", nullptr},
      {"10", "1203040500000700000002", "", "are shut-in", nullptr},  // no types: no question
      // Ages: 0 may be typed; a high end below the low end asks both again.
      {"180{ENTER}12", nullptr, "0012", "are from 0 to 12 years of age", &CommonBlock::AgeUsed},
      {"183020{ENTER}2030", nullptr, "2030", "are from 20 to 30 years of age",
       &CommonBlock::AgeUsed},
      {"19K{ENTER}5{ENTER}", nullptr, "K 5 ", "are in school grade K to 5",
       &CommonBlock::SchoolGradeUsed},
      // A date typed as month and day keeps "??" for its year.
      {"20B0315{ENTER}123126", nullptr, "B0315??123126",
       "have birth date in time period: 03/15/?? thru 12/31/26", &CommonBlock::BirthDateUsed},
      {"20C0101{ENTER}0201{ENTER}", nullptr, "C0101??0201??",
       "have CONFIRMATION date in time period: 01/01/?? thru 02/01/??", &CommonBlock::CDateUsed},
      // Membership dates take a type: [ENTER] for any, or a digit up to the membership count (2).
      {"20R0101{ENTER}0630{ENTER}{ENTER}", nullptr, "R0101??0630??\r",
       "have membership date in time period: 01/01/?? thru 06/30/??",
       &CommonBlock::MembershipDateUsed},
      {"20R010126063026x32", nullptr, "R0101260630262",
       "have membership date in time period: 01/01/26 thru 06/30/26",
       &CommonBlock::MembershipDateUsed},
      {"20T0101{ENTER}0630{ENTER}9", nullptr, "T0101??0630??9",
       "have termination date in time period: 01/01/?? thru 06/30/??",
       &CommonBlock::TerminationDateUsed},
      {"210101{ENTER}1231{ENTER}", nullptr, " 0101??1231??",
       "have pastoral date in time period: 01/01/?? thru 12/31/??", nullptr},
      {"22011526{ENTER}0201{ENTER}", nullptr, " 0115260201??",
       "have received visit in time period: 01/15/26 thru 02/01/??", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    // The rows share one block, so the usual counts are put back after a row that brought its own.
    common.CodeCounts = c.CodeCounts ? c.CodeCounts : "1203040500060700000002";
    // With the list emptied, a row that starts no program makes Handed() report a failure instead
    // of reading the block of the row before.
    tm.starter().Starts.clear();
    EXPECT_EQ(Run(std::string("NA") + c.Keys + "{ENTER}Y" + kToPrinter), "system/PEWLST3");
    const CommonBlock handed = Handed();
    EXPECT_EQ(handed.SelectionLast, 2);
    EXPECT_EQ(handed.SelectionValue[2], c.Value);
    EXPECT_EQ(handed.SelectionText[2], c.Text);
    EXPECT_EQ(handed.SelectionNumber[2], 0);
    if (c.Flag) {
      EXPECT_EQ(handed.*(c.Flag), 1);
    }
  }
}

// The operator typed before an option sets the tenths: A adds 0, O 0.1, N 0.2 and R 0.3. R7 is
// therefore 7.3, "or not" married, and the whole part stays the option number.
TEST_F(PewlstTest, OperatorsAreTenthsOfTheCodeAndNegateTheSummaryLines) {
  EXPECT_EQ(Run("NO8{ENTER}R7{ENTER}MN6{ENTER}OA142{ENTER}4{ENTER}{ENTER}{SNAP}Y" + kToPrinter),
            "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 5);
  EXPECT_FLOAT_EQ(handed.SelectionCode[2], 8.1f);
  EXPECT_FLOAT_EQ(handed.SelectionCode[3], 7.3f);
  EXPECT_FLOAT_EQ(handed.SelectionCode[4], 6.2f);
  EXPECT_FLOAT_EQ(handed.SelectionCode[5], 14.0f);
  EXPECT_EQ(handed.SelectionText[3], "are married");  // the words stay positive
  const std::string snap = tm.snapshots();
  // Criterion 2 joined with or: the title says it.
  EXPECT_NE(snap.find(" List all persons or... "), std::string::npos) << snap;
  // The first criterion line has no joining word, because the title above it already ends in
  // "or...".
  EXPECT_NE(snap.find("\u2551 are male "), std::string::npos) << snap;
  EXPECT_NE(snap.find("\u2551 or are not married "), std::string::npos) << snap;
  EXPECT_NE(snap.find("\u2551 and do not have status of 'other' "), std::string::npos) << snap;
  EXPECT_NE(snap.find("\u2551 and have talent of 02 thru 04 "), std::string::npos) << snap;
}

// With its leading space the line would take 73 characters, one more than the 72 inside the box,
// so the last date moves down and is indented.
TEST_F(PewlstTest, ACriterionLongerThanTheSummaryBoxGoesOnOnTheNextLine) {
  EXPECT_EQ(Run("NA8{ENTER}N20C0315{ENTER}1231{ENTER}{ENTER}{SNAP}Y" + kToPrinter),
            "system/PEWLST3");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("\u2551 and do not have CONFIRMATION date in time period: 03/15/?? thru "),
            std::string::npos)
      << snap;
  EXPECT_NE(snap.find("\u2551    12/31/?? "), std::string::npos) << snap;
  EXPECT_NE(snap.find(" Correct criterion? "), std::string::npos) << snap;
}

// The base takes entry 1 and the eight criteria entries 2 to 9. The keys hold no [ENTER] to end
// the chain, so a ninth question would swallow the Y meant for the summary.
TEST_F(PewlstTest, TheEighthCriterionEndsTheChainWithoutAnotherQuestion) {
  std::string keys = "N";
  for (int i = 0; i < 8; ++i) keys += "A8{ENTER}";
  EXPECT_EQ(Run(keys + "{SNAP}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 9);
  EXPECT_EQ(handed.SelectionText[9], "are male");
  const std::string snap = tm.snapshots();
  EXPECT_EQ(snap.find("FOR OPTION # 9"), std::string::npos);
  EXPECT_NE(snap.find(" Correct criterion? "), std::string::npos) << snap;
}

TEST_F(PewlstTest, EscapeInsideAnOptionDiscardsOnlyThatOption) {
  // Status abandoned, then Female for the same criterion; the operator stays "or".
  EXPECT_EQ(Run("NA8{ENTER}O6{ENTER}{ESC}9{ENTER}{ENTER}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  // Female takes entry 3, the place of the abandoned status; counting both would give 4.
  EXPECT_EQ(handed.SelectionLast, 3);
  EXPECT_FLOAT_EQ(handed.SelectionCode[3], 9.1f);
  EXPECT_EQ(handed.SelectionText[3], "are female");
}

TEST_F(PewlstTest, RefusedOptionNumbersAskAgain) {
  // 24 is no option; 23 needs file output; 0 and 00 cannot be typed.
  common.DataFileOption = "0";
  // Two digits complete an option number without [ENTER]. So 24 and 23 are refused one after the
  // other, then 0 with [ENTER]; 08 is taken as option 8, and the [ENTER] behind it ends the chain.
  EXPECT_EQ(Run("NA24230{ENTER}08{ENTER}Y" + Item(3) + Item(2) + Item(1)),
            "PEWLST3");  // without the data-file option the bare name
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 2);
  EXPECT_EQ(handed.SelectionText[2], "are male");
}

TEST_F(PewlstTest, EscapeAtTheOptionNumberStartsTheSelectionAgain) {
  EXPECT_EQ(Run("NA8{ENTER}A{ESC}{SNAP}Y{ENTER}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 1);  // the criterion before is gone
  EXPECT_EQ(handed.SelectionText[2], "");
  // The status question was answered N the first time and Y after [ESC], so the 9 shows that the
  // second answer counts.
  EXPECT_EQ(handed.StatusLimit, 9);
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("LISTING OPTIONS"), std::string::npos) << snap;  // the menu drawn anew
  EXPECT_NE(snap.find("Limit search to persons with status of active or inactive? [Y/N]: _"),
            std::string::npos);
}

TEST_F(PewlstTest, NoAtTheSummaryStartsTheSelectionAgainWithTheFlagsCleared) {
  // Option 11 sets EnvelopeUsed, the first N rejects the summary and the second answers the status
  // question again. A flag left at 1 would report an item that is no longer in the chain.
  EXPECT_EQ(Run("NA11{ENTER}NN{ENTER}Y" + kToPrinter), "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 1);
  EXPECT_EQ(handed.EnvelopeUsed, 0);
}

TEST_F(PewlstTest, EscapeAtTheBaseQuestionGoesHome) {
  EXPECT_EQ(Run("{ESC}"), "PEWS");
  EXPECT_EQ(tm.Row(25).find("-- RETURNING TO MASTER MENU --"), 24u);
  // Home depends on the menu the run came from: with choice 6 it is CONTRIB, not PEWS.
  common.MenuChoice = 6;
  EXPECT_EQ(Run("{ESC}"), "CONTRIB");
}

TEST_F(PewlstTest, AContributionReportGoesToGivlogWithTheChoiceATenthHigher) {
  common.MenuChoice = 6;
  // The church directory and option 1 are not offered from the contribution menu.
  EXPECT_EQ(Run("1NA1{ENTER}9{ENTER}{ENTER}Y"), "system/GIVLOG");
  const CommonBlock handed = Handed();
  EXPECT_FLOAT_EQ(handed.MenuChoice, 6.1f);
  EXPECT_EQ(handed.SelectionLast, 2);
  EXPECT_EQ(handed.SelectionText[2], "are female");
  EXPECT_EQ(handed.DirectoryFlag, 0);
}

TEST_F(PewlstTest, AttendanceIsChosenInItsWindowWithTheYearOfTheContributions) {
  common.AttendanceCount = 2;
  // The names come in lower case, this one padded with blanks; the window and the criterion text
  // show them trimmed and with a capital.
  common.AttendanceNames[1] = "worship        ";
  common.AttendanceNames[2] = "sunday school";
  // The first 23 picks the second item and types its dates without a year. The next is given up
  // with [ESC] among its dates, and the last 23 goes on under the same operator A, so three tries
  // leave two criteria.
  EXPECT_EQ(Run("NN23{SNAP}{DOWN}{ENTER}01010331A23{DOWN}{DOWN}{ENTER}0601{ESC}"
                "23{UP}{UP}{ENTER}06010630{ENTER}Y" +
                kToPrinter),
            "system/PEWLST3");
  const CommonBlock handed = Handed();
  EXPECT_EQ(handed.SelectionLast, 3);
  // The item's place in the window, then both dates with the year filled in: 2, 010126, 033126.
  EXPECT_EQ(handed.SelectionValue[2], "2010126033126");
  EXPECT_EQ(handed.SelectionText[2],
            "have attended (Sunday school) in time period: 01/01/26 thru 03/31/26");
  EXPECT_EQ(handed.SelectionValue[3], "1060126063026");
  EXPECT_EQ(handed.SelectionText[3],
            "have attended (Worship) in time period: 06/01/26 thru 06/30/26");
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find(" Have not attended... "), std::string::npos) << snap;
  EXPECT_NE(snap.find(" Worship: "), std::string::npos) << snap;
  EXPECT_NE(snap.find(" Any of the above: "), std::string::npos) << snap;
  EXPECT_NE(snap.find("use \u2191\u2193 for selection / [ESC] to exit"), std::string::npos) << snap;
}

}  // namespace
}  // namespace pews
