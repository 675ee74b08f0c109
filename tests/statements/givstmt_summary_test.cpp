// The account summary: the amount due per frequency and period with the fiscal year from January
// and from July, the columns that move, the pledge rows and the other-account rows.

#include <sstream>
#include <string>
#include <vector>

#include "common/report_output.h"
#include "statements/givstmt_fixture.h"
#include "statements/statement.h"

namespace pews {
namespace {

using givstmt::Statement;

// Adds nothing to GivstmtTest; the tests fill a Statement by hand, with amounts in cents, and
// compare the lines of its account summary.
class GivstmtSummary : public GivstmtTest {};

// The pledge row of category 1 for a pledge of 25.00, 10.00 prepaid and 60.00 given.
TEST_F(GivstmtSummary, AmountDueCountsFromTheStartOfTheFiscalYear) {
  // Over/under is the due amount less prepaid and given, "-" for a shortfall and "+" for a
  // surplus. M03 with a monthly pledge gives 75.00 - 10.00 - 60.00 = 5.00-; M02 with a quarterly
  // one has no quarter complete, so 0.00 is due and 70.00+ remains.
  struct Case {
    int Fiscal;
    // Three characters, padded with blanks: M and a calendar month, Q and a quarter counted from
    // the fiscal start, or D for year to date. M02 with Fiscal 7 is thus the eighth month: 8 x
    // 25.00 = 200.00 due.
    const char* Period;
    // Weekly pledges count whole weeks from the first day of the fiscal year: January to March has
    // 90 days, so 12 weeks and 300.00; July to September has 92, so 13 weeks and 325.00.
    const char* Frequency;
    const char* Row;
  };
  // clang-format off
  const Case cases[] = {
      {1, "M03", "M", "GENERAL FUND            $25.00       $75.00      $10.00     $60.00        $5.00-"},
      {1, "M02", "Q", "GENERAL FUND            $25.00        $0.00      $10.00     $60.00       $70.00+"},
      {1, "Q1 ", "W", "GENERAL FUND            $25.00      $300.00      $10.00     $60.00      $230.00-"},
      {1, "Q2 ", "M", "GENERAL FUND            $25.00      $150.00      $10.00     $60.00       $80.00-"},
      {1, "D  ", "M", "GENERAL FUND            $25.00      $300.00      $10.00     $60.00      $230.00-"},
      {1, "D  ", "Q", "GENERAL FUND            $25.00      $100.00      $10.00     $60.00       $30.00-"},
      {1, "D  ", "W", "GENERAL FUND            $25.00    $1,250.00      $10.00     $60.00    $1,180.00-"},
      {7, "M09", "M", "GENERAL FUND            $25.00       $75.00      $10.00     $60.00        $5.00-"},
      {7, "M02", "M", "GENERAL FUND            $25.00      $200.00      $10.00     $60.00      $130.00-"},
      {7, "M09", "Q", "GENERAL FUND            $25.00       $25.00      $10.00     $60.00       $45.00+"},
      {7, "Q1 ", "W", "GENERAL FUND            $25.00      $325.00      $10.00     $60.00      $255.00-"},
      {7, "M02", "W", "GENERAL FUND            $25.00      $850.00      $10.00     $60.00      $780.00-"},
      {7, "D  ", "M", "GENERAL FUND            $25.00      $150.00      $10.00     $60.00       $80.00-"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Period) + " " + c.Frequency + " from month " +
                 std::to_string(c.Fiscal));
    Statement st = Envelope({2500, 0, 0}, c.Frequency, {1000, 0, 0});
    // The same 60.00 stands under category 1 and under its account, number 1; keep the two equal,
    // as they describe the same giving.
    st.GivenByCategory = {6000, 0, 0};
    st.AccountTotals = {{1, 6000}};
    const std::vector<std::string> lines =
        PrintedSection(Settings(c.Fiscal, c.Period, "NNY"), st, "BREAKDOWN BY ACCOUNT");
    // Two title lines and a blank precede the pledge row, hence index 3; the ASSERT ends the test
    // before a shorter section could be indexed.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], c.Row);
  }
}

using Rows = std::vector<std::string>;

TEST_F(GivstmtSummary, AnnualPledgeMovesTheColumnsAndComparesWithThePledge) {
  // The whole 520.00 is compared, without a due column: less 10.00 prepaid and 60.00 given it
  // leaves 450.00-.
  Statement st = Envelope({52000, 0, 0}, "A", {1000, 0, 0});
  st.GivenByCategory = {6000, 0, 0};
  st.AccountTotals = {{1, 6000}, {5, 2500}};
  // clang-format off
  EXPECT_EQ(PrintedSection(Settings(1, "D  ", "NNY"), st, "BREAKDOWN BY ACCOUNT"), (Rows{
      "     Account        Amt pledged    Amount      Amount      Amount",
      "      name                        prepaid       given    over/under",
      "",
      "GENERAL FUND           $520.00       $10.00     $60.00      $450.00-",
      "MISSIONS                 --          --           $25.00      --"}));
  // clang-format on
}

// A pledge in category 2 only: category 1's giving stands among the other accounts; with the
// pledge rows hidden every account does; without any pledge no pledge row is printed.
TEST_F(GivstmtSummary, PledgeRowsOnlyWherePledgedAndNoneWhenHidden) {
  Statement st = Envelope({0, 30000, 0}, "M");
  // Category 1 stays 0 here although account 1 has 40.00 in AccountTotals. The pledged row works
  // out as 3 months x 300.00 = 900.00 due, less 50.00 given, 850.00-.
  st.GivenByCategory = {0, 5000, 0};
  st.AccountTotals = {{1, 4000}, {2, 5000}, {5, 2500}};
  // clang-format off
  EXPECT_EQ(PrintedSection(Settings(1, "M03", "NNY"), st, "BREAKDOWN BY ACCOUNT"), (Rows{
      "     Account        Amt pledged  Amt pledged    Amount     Amount",
      "      name          (per month)    due YTD      given    over/under",
      "",
      "BUILDING FUND          $300.00      $900.00     $50.00      $850.00-",
      "GENERAL FUND             --           --          $40.00      --",
      "MISSIONS                 --           --          $25.00      --"}));
  // With true as the last argument the pledge row goes, and account 2's 50.00 appears between
  // accounts 1 and 5 instead, so its giving still shows.
  EXPECT_EQ(PrintedSection(Settings(1, "M03", "NNY", true), st, "BREAKDOWN BY ACCOUNT"), (Rows{
      "     Account        Amt pledged  Amt pledged    Amount     Amount",
      "      name          (per month)    due YTD      given    over/under",
      "",
      "GENERAL FUND             --           --          $40.00      --",
      "BUILDING FUND            --           --          $50.00      --",
      "MISSIONS                 --           --          $25.00      --"}));
  // The column title follows the frequency, "(per week)", even with nothing pledged.
  Statement none = Envelope({0, 0, 0}, "W");
  none.AccountTotals = {{1, 4000}, {5, 2500}};
  EXPECT_EQ(PrintedSection(Settings(1, "D  ", "NNY"), none, "BREAKDOWN BY ACCOUNT"), (Rows{
      "     Account        Amt pledged  Amt pledged    Amount     Amount",
      "      name          (per week)     due YTD      given    over/under",
      "",
      "GENERAL FUND             --           --          $40.00      --",
      "MISSIONS                 --           --          $25.00      --"}));
  // clang-format on
}

}  // namespace
}  // namespace pews
