// Which envelopes get a statement, and the period, title and range the options give.

#include <string>
#include <vector>

#include "statements/givstmt_fixture.h"
#include "statements/statement_settings.h"

namespace pews {
namespace {

using givstmt::StatementSettings;

TEST(GivstmtSettings, PeriodTitleAndEndDateFromTheOptions) {
  struct Case {
    int Fiscal;
    const char* Options;  // positions 10-12
    int Start, End;       // YYMM
    const char* Title;
    int EndMonth, EndDay;
  };
  const Case cases[] = {
      {1, "D  ", 2601, 2612, "CONTRIBUTION STATEMENT (YEAR-TO-DATE)", 12, 22},
      {7, "D  ", 2607, 2706, "CONTRIBUTION STATEMENT (YEAR-TO-DATE)", 12, 22},
      {1, "M02", 2602, 2602, "CONTRIBUTION STATEMENT (FEB)", 2, 28},
      {7, "M02", 2702, 2702, "CONTRIBUTION STATEMENT (FEB)", 2, 28},  // the next year
      {7, "M07", 2607, 2607, "CONTRIBUTION STATEMENT (JUL)", 7, 31},
      {1, "Q1 ", 2601, 2603, "CONTRIBUTION STATEMENT (QUARTER 1)", 3, 31},
      {7, "Q1 ", 2607, 2609, "CONTRIBUTION STATEMENT (QUARTER 1)", 9, 30},
      {7, "Q3 ", 2701, 2703, "CONTRIBUTION STATEMENT (QUARTER 3)", 3, 31},
      {11, "Q1 ", 2611, 2701, "CONTRIBUTION STATEMENT (QUARTER 1)", 1, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Options) + " from month " + std::to_string(c.Fiscal));
    StatementSettings s;
    s.TodayDate = "122226";
    s.FiscalStartMonth = c.Fiscal;
    s.ContribYear = 26;
    s.DaysPerMonth = "312831303130313130313031";
    s.StatementOptions = std::string("P00000000") + c.Options + " YY     ";
    givstmt::DeriveSelection(s);
    EXPECT_EQ(s.PeriodStart.Value(), c.Start);
    EXPECT_EQ(s.PeriodEnd.Value(), c.End);
    EXPECT_EQ(s.StatementTitle, c.Title);
    EXPECT_EQ(s.PeriodEndMonth, c.EndMonth);
    EXPECT_EQ(s.PeriodEndDay, c.EndDay);
  }
}

TEST(GivstmtSettings, RangeOfEnvelopes) {
  struct Case {
    const char* Range;
    int First, Last;
  };
  const Case cases[] = {{"00000000", 1, 9999},
                        {"00120030", 12, 30},
                        {"00300012", 30, 9999},
                        {"00070000", 7, 9999},
                        {"00070007", 7, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Range);
    StatementSettings s;
    s.StatementOptions = std::string("P") + c.Range + "D   YN     ";
    givstmt::DeriveSelection(s);
    EXPECT_EQ(s.FirstEnvelope, c.First);
    EXPECT_EQ(s.LastEnvelope, c.Last);
    EXPECT_TRUE(s.IncludeNonGivers);
    EXPECT_TRUE(s.SkipNonPledgers);
  }
}

class GivstmtSelection : public GivstmtTest {
 protected:
  void SetUp() override {
    GivstmtTest::SetUp();
    FixtureMember absent = Giver("GONE", "GREG", 20, {1000, 0, 0});
    absent.Present = false;
    WriteMembers({Giver("ADAMS", "ANN", 1), Giver("BAKER", "BOB", 5, {1000, 0, 0}),
                  Giver("COOK", "CARL", 8, {1000, 0, 0}), absent, Giver("EVANS", "EVE", 30)});
    WriteChain(1, {{SlotOf(3, 1, 1000, "021526")}});
    WriteChain(8, {{SlotOf(2, 1, 2000, "011826")}});
    WriteChain(20, {{SlotOf(4, 1, 2000, "021826")}});
  }
  // The envelope numbers of the statements printed, in order.
  std::vector<int> Envelopes() {
    std::vector<int> out;
    const std::string text = Printed();
    const std::string marker = std::string(8, '\n') + "\r\n";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
      const size_t line = at + marker.size();
      out.push_back(std::stoi(text.substr(line + 72, 6)));
    }
    return out;
  }
};

TEST_F(GivstmtSelection, RangeAndSkips) {
  struct Case {
    const char* Options;  // range, period, address, given, pledged
    std::vector<int> Envelopes;
  };
  const Case cases[] = {
      {"0{ENTER}0{ENTER}D{ENTER}{ENTER}{ENTER}", {1, 5, 8, 30}},  // 0000 thru 0000: all
      {"8{ENTER}3{ENTER}D{ENTER}{ENTER}{ENTER}", {8, 30}},        // reversed: 8 thru 9999
      {"{ENTER}{ENTER}D{ENTER}N{ENTER}", {1, 8}},                 // not given: N
      {"{ENTER}{ENTER}D{ENTER}{ENTER}N", {5, 8}},                 // not pledged: N
      {"{ENTER}{ENTER}M2{ENTER}{ENTER}N{ENTER}", {1}},            // 8 gave in January only
      {"{ENTER}{ENTER}M2{ENTER}{ENTER}{ENTER}{ENTER}", {1, 5, 8, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Options);
    EXPECT_EQ(Run(ToFile(c.Options)), "PEWS");
    EXPECT_EQ(Envelopes(), c.Envelopes);
  }
}

TEST_F(GivstmtSelection, AStatementWithoutEntriesInThePeriodHasNoDetailLines) {
  Run(ToFile("8{ENTER}8{ENTER}M2{ENTER}{ENTER}{ENTER}{ENTER}"));
  const std::string text = Printed();
  EXPECT_NE(text.find("CONTRIBUTION STATEMENT (FEB)"), std::string::npos);
  EXPECT_EQ(text.find("Contribution          Account"), std::string::npos);
  // The January gift still counts in the pledge summary, which runs up to the period's end.
  EXPECT_NE(text.find("GENERAL FUND            $10.00       $80.00     $20.00       $60.00-"),
            std::string::npos);
}

// With the fiscal year from July, February is February of the next year. The February before the
// fiscal year is neither listed nor counted (it would stand in the same month row).
TEST_F(GivstmtSelection, MonthAcrossTheStartOfTheFiscalYear) {
  WriteSysfl("YYY 07");
  WriteChain(5, {{SlotOf(20, 1, 1100, "020526"), SlotOf(21, 1, 2200, "020427"),
                  SlotOf(22, 1, 3300, "080126")}});
  Run(ToFile("5{ENTER}5{ENTER}M2{ENTER}{ENTER}{ENTER}{ENTER}"));
  const std::string text = Printed();
  EXPECT_NE(text.find("         02/04/27     GENERAL FUND                   22.00         21\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("02/05/26"), std::string::npos);
  EXPECT_EQ(text.find("08/01/26"), std::string::npos);
  // The table runs from July to February; the pledge summary counts August and February.
  EXPECT_NE(text.find("          AUG:        $33.00       $0.00      $33.00"), std::string::npos);
  EXPECT_NE(text.find("          FEB:        $22.00       $0.00      $22.00"), std::string::npos);
  EXPECT_NE(text.find("THRU FEB 2027:        $55.00       $0.00      $55.00"), std::string::npos);
}

}  // namespace
}  // namespace pews
