// The chart of accounts listing: the month span of a fiscal year, heading totals and abbreviated
// numbers, the fund in both sequences, the page lengths and the contribution mode. Reports are
// compared byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "accounts/chart_figures.h"
#include "accounts/pewcht_fixture.h"
#include "formats/account_chains.h"

namespace pews {
namespace {

class ChartListingTest : public PewchtTest {
 protected:
  void SetUp() override {
    PewchtTest::SetUp();
    common.InstallOptions = "01";
  }
  // Sets the beginning balance, month slots (calendar month, cents) and fund of `number`.
  void SetFigures(const std::string& number, int64_t beginning,
                  std::initializer_list<std::pair<int, int64_t>> months, const char* fund = "00") {
    const AccountLookup found = FindAccount(*Accounts(), number);
    ASSERT_TRUE(found.Found) << number;
    AccountRecord a = found.Account;
    a.BeginningBalance = SlotText(beginning);
    for (const auto& [month, cents] : months) a.MonthAmounts[month - 1] = SlotText(cents);
    a.FundNumber = fund;
    WriteAccount(*Accounts(), found.Record, a);
  }
  std::string Chart() { return tm.temp().ReadFile("data/CHART.TXT"); }
  // Contribution accounts 2008nn "ACCOUNT nn" for nn from `first` to `last`.
  void AddNumberedAccounts(int first, int last) {
    for (int code = first; code <= last; ++code) {
      AddAccount("2008" + std::to_string(code), "ACCOUNT " + std::to_string(code));
    }
  }
};

// The listing on the display, all funds, this month, numeric, from 200.000; the range's "thru"
// follows.
const std::string kDisplayFromIncome = "4D{ENTER}{ENTER}N2{ENTER}{ENTER}";

// A listed line: the number and name part as it stands, then the two amounts at 44 and 60.
std::string Line(const std::string& start, const std::string& month = "",
                 const std::string& year = "") {
  std::string line = start;
  if (!month.empty()) {
    line.resize(43, ' ');
    line += std::string(13 - month.size(), ' ') + month + "   " +
            std::string(13 - year.size(), ' ') + year;
  }
  return line + "\r\n";
}
std::string Heading(const std::string& month) {
  const std::string rule = std::string(80, '-') + "\r\n";
  return "                                 FIRST CHURCH\r\n"
         " 12/22/26                  CHART OF ACCOUNTS (" +
         month + ")                      Page 1\r\n" + rule +
         "      Account            Account             Current\r\n"
         "      number              name                month       Year to month\r\n" +
         rule + "\r\n";
}
// The number part (to column 18) and the 20-character name.
std::string Named(const char* start, const char* name) {
  std::string s = start;
  s.resize(18, ' ');
  std::string n = name;
  n.resize(20, ' ');
  return s + n;
}
const std::string kEnd =
    "\r\n" + std::string(80, '=') + "\r\n\r\n" + std::string(29, ' ') + "-- END OF REPORT --\r\n\f";

TEST_F(ChartListingTest, MonthSpanHeadingTotalsAndAbbreviatedNumbers) {
  SetSysfl(9, "7");        // the fiscal year starts in July
  SetSysfl(32, "YYYY01");  // abbreviation and level totals
  AddAccount("150000", "EQUIPMENT");
  AddAccount("201000", "OFFERINGS");
  AddAccount("201100", "PLATE");
  AddAccount("201110", "PLATE EARLY");
  AddAccount("201111", "PLATE EARLY 8AM");
  SetFigures("150000", 10000, {{3, 500}, {7, 100}, {6, 999}});  // June is after March
  SetFigures("201000", 0, {{3, 1000}});
  SetFigures("201100", 0, {{3, 200}});
  SetFigures("201111", 0, {{3, 50}, {12, 25}});
  // File, all funds, March, numeric, the whole range.
  Run("4"
      "F{ENTER}"
      "{ENTER}"
      "03"
      "N"
      "{ENTER}"
      "{ENTER}"
      "{ESC}");
  const std::string expected =
      Heading("MAR") + Line(Named("     *100.000", "ASSETS"), "$0.00", "$0.00") + "\r\n" +
      Line(Named("     *101.000", "CASH ACCOUNTS"), "$0.00", "$0.00") + "\r\n" +
      Line(Named("     *102.000", "OTHER ASSETS"), "$0.00", "$0.00") + "\r\n" +
      Line(Named("     *103.000", "LIABILITIES"), "$5.00", "$106.00") +
      Line(Named("      150.000", "EQUIPMENT"), "$5.00", "$106.00") + "\r\n" +
      Line(Named("     *200.000", "INCOME")) +
      Line(Named("      200.800", "CONTRIBUTIONS"), "$0.00", "$0.00") +
      Line(Named("      200.801", "GENERAL FUND"), "$0.00", "$0.00") +
      Line(Named("      200.802", "BUILDING FUND"), "$0.00", "$0.00") +
      Line(Named("      200.803", "MISSIONS"), "$0.00", "$0.00") +
      Line(Named("      200.804", "LOOSE OFFERING"), "$0.00", "$0.00") +
      Line(Named("      200.805", "SPECIAL OFFERING"), "$0.00", "$0.00") +
      Line(Named("      201.000", "OFFERINGS"), "$12.50", "$12.75") +
      Line(Named("          100", "PLATE"), "$2.50", "$2.75") +
      Line(Named("           10", "PLATE EARLY"), "$0.50", "$0.75") +
      Line(Named("            1", "PLATE EARLY 8AM"), "$0.50", "$0.75") + "\r\n" +
      Line(Named("     *400.000", "EXPENSES")) + "\r\n" + Line(Named("     *800.000", "PAYEES")) +
      kEnd;
  EXPECT_EQ(Chart(), expected);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

TEST(ChartFigures, MonthSpanRunsFromTheFiscalMonthAndWraps) {
  EXPECT_EQ(pewcht::MonthSpan(1, 9), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(pewcht::MonthSpan(7, 3), (std::vector<int>{7, 8, 9, 10, 11, 12, 1, 2, 3}));
  EXPECT_EQ(pewcht::MonthSpan(7, 7), (std::vector<int>{7}));
  EXPECT_EQ(pewcht::MonthSpan(12, 11).size(), 12u);
}

TEST_F(ChartListingTest, AFundKeepsTheHeadingsOnlyInTheNumericSequence) {
  AddAccount("150000", "EQUIPMENT");
  AddAccount("160000", "FURNITURE");
  SetFigures("150000", 700, {}, "05");
  Run("4"
      "F{ENTER}"
      "5{ENTER}"
      "{ENTER}"
      "N"
      "{ENTER}"
      "{ENTER}"
      "4"
      "F{ENTER}"
      "5{ENTER}"
      "{ENTER}"
      "A"
      "{ENTER}"
      "{ENTER}"
      "{ESC}");
  // The second listing replaced the first: the alphabetic one holds the account of fund 5 only.
  EXPECT_EQ(Chart(),
            Heading("DEC") + Line(Named("      150.000", "EQUIPMENT"), "$0.00", "$7.00") + kEnd);
  Run("4"
      "F{ENTER}"
      "5{ENTER}"
      "{ENTER}"
      "N"
      "{ENTER}"
      "{ENTER}"
      "{ESC}");
  const std::string numeric = Chart();
  for (const char* heading :
       {"*100.000", "*101.000", "*102.000", "*103.000", "*200.000", "*400.000", "*800.000"}) {
    EXPECT_NE(numeric.find(heading), std::string::npos) << heading;
  }
  EXPECT_NE(numeric.find("150.000"), std::string::npos);
  EXPECT_EQ(numeric.find("160.000"), std::string::npos);
  EXPECT_EQ(numeric.find("200.801"), std::string::npos);
}

TEST_F(ChartListingTest, TheDisplayPausesAfterSixteenLinesAndEscapeEndsIt) {
  AddNumberedAccounts(10, 29);
  Run(kDisplayFromIncome + "{ENTER}{SNAP}{ESC}{SNAP}{ESC}");  // thru 999.999
  const std::string& snaps = tm.snapshots();
  const size_t second = snaps.find("=== SCREEN", 10);
  const std::string first_page = snaps.substr(0, second);
  // Rows 7 to 22: *200.000, 200.800 to 200.805, then 200.810 to 200.818; 200.819 waits.
  EXPECT_NE(first_page.find("200.818"), std::string::npos) << first_page;
  EXPECT_EQ(first_page.find("200.819"), std::string::npos);
  EXPECT_NE(first_page.find("--  [ENTER] to continue or [ESC] to abort --"), std::string::npos);
  EXPECT_EQ(snaps.find("END OF REPORT"), std::string::npos);
  // [ESC] at the pause: the heading of the next page is written, then the menu is back.
  EXPECT_NE(snaps.substr(second).find("Chart of accounts"), std::string::npos);
}

TEST_F(ChartListingTest, AClosingRuleWithoutRoomOnTheScreenBeginsTheNextPage) {
  AddNumberedAccounts(10, 18);
  // Thru 200.818: sixteen lines, rows 7-22, leave no room for the empty line and the rule above
  // the end mark on row 23.
  Run(kDisplayFromIncome + "200818{SNAP}{ENTER}{SNAP}{ENTER}");
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  ASSERT_EQ(screens.size(), 2u) << tm.snapshots();
  EXPECT_EQ(screens[0][21].substr(0, 28), "      200.818     ACCOUNT 18");
  EXPECT_EQ(screens[0][24].substr(18, 44), "--  [ENTER] to continue or [ESC] to abort --");
  const std::vector<std::string>& last = screens[1];
  EXPECT_EQ(last[0].substr(0, 50), " 12/22/26                  CHART OF ACCOUNTS (DEC)");
  EXPECT_EQ(last[0].substr(72, 6), "Page 2");
  EXPECT_EQ(last[6], std::string(80, ' '));
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2550";
  EXPECT_EQ(last[7], rule);
  EXPECT_EQ(last[22].substr(0, 62),
            std::string(19, ' ') + "-- END OF REPORT... [ENTER] to continue --" + " ");
}

TEST_F(ChartListingTest, ContributionModeListsTheContributionAccountsOnly) {
  common.MenuChoice = 5;
  Run("4{SNAP}"
      "F{ENTER}"
      "{ENTER}"
      "N"
      "{ESC}");
  EXPECT_EQ(tm.snapshots().find("Particular fund"), std::string::npos);
  EXPECT_EQ(tm.snapshots().find("Account number range"), std::string::npos);
  const std::string chart = Chart();
  EXPECT_NE(chart.find("*200.000"), std::string::npos);
  EXPECT_NE(chart.find("200.805"), std::string::npos);
  EXPECT_EQ(chart.find("100.000"), std::string::npos);
  EXPECT_EQ(chart.find("400.000"), std::string::npos);
}

}  // namespace
}  // namespace pews

namespace pews {
namespace {

TEST_F(ChartListingTest, APaperPageHoldsFiftyOneLinesAfterItsHeading) {
  for (int i = 1; i <= 60; ++i)
    AddAccount(std::to_string(400000 + i), "EXPENSE " + std::to_string(i));
  Run("4"
      "F{ENTER}"
      "{ENTER}"
      "{ENTER}"
      "N"
      "4{ENTER}{ENTER}"
      "{ENTER}"
      "{ESC}");
  const std::string chart = Chart();
  const size_t feed = chart.find('\f');
  ASSERT_NE(feed, std::string::npos);
  const std::string first_page = chart.substr(0, feed);
  // The heading's seven lines, then *400.000 and 400.001 to 400.050.
  size_t lines = 0;
  for (char c : first_page) lines += c == '\n';
  EXPECT_EQ(lines, 7u + 51u);
  EXPECT_NE(first_page.find("400.050"), std::string::npos);
  EXPECT_EQ(first_page.find("400.051"), std::string::npos);
  EXPECT_NE(chart.find("Page 2"), std::string::npos);
}

}  // namespace
}  // namespace pews
