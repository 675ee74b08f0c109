// The projected income and budgeted expenses: groups, heading budgets, section totals, the end
// without expense accounts, and the display's page pause. Compared byte for byte.

#include <gtest/gtest.h>

#include <string>

#include "accounts/pewcht_fixture.h"

namespace pews {
namespace {

// Fixture for the report tests. Two of them send the projection to a file and compare its exact
// text, and the paging test looks at screen snapshots instead.
class ProjectedBudgetTest : public PewchtTest {
 protected:
  void SetUp() override {
    PewchtTest::SetUp();
    // Set after the base SetUp, so this value stands whatever the base puts in the common block.
    common.InstallOptions = "01";
  }
  // Gives what the last run with F left on disk, so call it after such a Run.
  std::string Projection() { return tm.temp().ReadFile("data/PROJ.TXT"); }
};

const std::string kHeading =
    "                                 FIRST CHURCH\r\n"
    " 12/22/26             PROJECTED INCOME & BUDGETED EXPENSES              Page 1\r\n" +
    std::string(80, '-') +
    "\r\n"
    "         Account             Account\r\n"
    "         number                name                   Amount\r\n" +
    std::string(80, '-') + "\r\n\r\n";
// The closing form feed is part of the expected text, so a report without the page eject fails the
// comparison.
const std::string kEnd =
    std::string(80, '=') + "\r\n\r\n" + std::string(29, ' ') + "-- END OF REPORT --\r\n\f";

// A line of the report: the number from column 10, the name at 25, the amount at 52.
std::string Line(const char* number, const char* name, const char* amount) {
  // Nine blanks put the number at column 10. Each resize pads to the next field but also cuts, so
  // a name over 20 characters loses its end.
  std::string line = std::string(9, ' ') + number;
  line.resize(24, ' ');
  std::string n = name;
  n.resize(20, ' ');
  line += n;
  line.resize(51, ' ');
  // Right-aligns the amount to end in column 63: "$1,000.00" has 9 characters and gets 3 blanks.
  // Keep amounts to 12 characters, because the unsigned subtraction would wrap on a longer one.
  return line + std::string(12 - std::string(amount).size(), ' ') + amount + "\r\n";
}
std::string Total(const char* title, const char* amount) {
  std::string line = std::string(23, ' ') + title;
  line.resize(50, ' ');
  // 50 columns plus a field of 13 also end in column 63, so totals line up with the amounts above
  // and the asterisk stands in column 64.
  return "\r\n" + line + std::string(13 - std::string(amount).size(), ' ') + amount + "*\r\n";
}

// Budgets are given in cents: 100000 prints as $1,000.00, and the three entries of 100 for 201100
// add up to $3.00. Income is 1,000.00 + 73.00 = 1,073.00. Heading 200.800 stays at $0.00 although
// 200.801 has a budget, unlike 201.000.
TEST_F(ProjectedBudgetTest, GroupsHeadingBudgetsAndSectionTotals) {
  AddAccount("201000", "OFFERINGS");
  AddAccount("201100", "PLATE");
  AddAccount("201200", "SPECIAL");
  AddAccount("401000", "SALARIES");
  SetBudget("200801", "A", {{1, 100000}});
  SetBudget("201000", "A", {{1, 5000}});
  SetBudget("201100", "M", {{1, 100}, {2, 100}, {12, 100}});
  SetBudget("201200", "A", {{1, 2000}});
  SetBudget("401000", "A", {{1, 1234567}});
  Run("8"
      "F{ENTER}"
      "{ESC}");
  // 201000 shows its own 50.00 and its sub-accounts' 3.00 and 20.00; the total adds each once.
  EXPECT_EQ(Projection(),
            kHeading + Line("200.800", "CONTRIBUTIONS", "$0.00") +
                Line("200.801", "GENERAL FUND", "$1,000.00") +
                Line("200.802", "BUILDING FUND", "$0.00") + Line("200.803", "MISSIONS", "$0.00") +
                Line("200.804", "LOOSE OFFERING", "$0.00") +
                Line("200.805", "SPECIAL OFFERING", "$0.00") + "\r\n" +
                Line("201.000", "OFFERINGS", "$73.00") + Line("201.100", "PLATE", "$3.00") +
                Line("201.200", "SPECIAL", "$20.00") + "\r\n" +
                Total("TOTAL PROJECTED INCOME", "$1,073.00") + "\r\n" +
                Line("401.000", "SALARIES", "$12,345.67") +
                Total("TOTAL BUDGETED EXPENSES", "$12,345.67") + kEnd);
}

// No 4xx account is added, so the end mark follows the income total directly, with no expense
// section or second total.
TEST_F(ProjectedBudgetTest, WithoutExpenseAccountsItEndsAfterTheIncomeTotal) {
  SetBudget("200802", "A", {{1, 2500}});
  Run("8"
      "F{ENTER}"
      "{ESC}");
  EXPECT_EQ(Projection(), kHeading + Line("200.800", "CONTRIBUTIONS", "$0.00") +
                              Line("200.801", "GENERAL FUND", "$0.00") +
                              Line("200.802", "BUILDING FUND", "$25.00") +
                              Line("200.803", "MISSIONS", "$0.00") +
                              Line("200.804", "LOOSE OFFERING", "$0.00") +
                              Line("200.805", "SPECIAL OFFERING", "$0.00") + "\r\n" +
                              Total("TOTAL PROJECTED INCOME", "$25.00") + kEnd);
  // On the display too: the end mark waits for [ENTER].
  Run("8"
      "D{SNAP}{ENTER}{ESC}");
  // The first run takes no snapshot, so this text can only come from the display run.
  EXPECT_NE(tm.snapshots().find("-- END OF REPORT... [ENTER] to continue --"), std::string::npos)
      << tm.snapshots();
}

// Twenty accounts, 200810 to 200829, join the six standing ones: 26 lines, more than one page
// holds.
TEST_F(ProjectedBudgetTest, TheDisplayPausesAfterFifteenLinesAndEscapeEndsIt) {
  for (int code = 10; code < 30; ++code) {
    AddAccount("2008" + std::to_string(code), "ACCOUNT " + std::to_string(code));
  }
  Run("8"
      "{ENTER}{SNAP}{ESC}{ESC}");
  const std::string& snaps = tm.snapshots();
  // 200800-200805 and 200810-200818 make 15 lines; 200819 waits for the next page.
  EXPECT_NE(snaps.find("200.818"), std::string::npos) << snaps;
  EXPECT_EQ(snaps.find("200.819"), std::string::npos);
  EXPECT_NE(snaps.find("--  [ENTER] to continue or [ESC] to abort --"), std::string::npos);
  // The total comes after all 26 accounts, so it cannot be on the first page.
  EXPECT_EQ(snaps.find("TOTAL PROJECTED INCOME"), std::string::npos);
}

// Fifteen lines stand on rows 7-21, the group's empty line on row 22: the income total and the
// closing rule have no room above the end mark on row 24 and begin the next page.
TEST_F(ProjectedBudgetTest, ATotalWithoutRoomOnTheScreenBeginsTheNextPage) {
  for (int code = 10; code < 19; ++code) {
    AddAccount("2008" + std::to_string(code), "ACCOUNT " + std::to_string(code));
  }
  Run("8"
      "{ENTER}{SNAP}{ENTER}{SNAP}{ENTER}");
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  ASSERT_EQ(screens.size(), 2u) << tm.snapshots();
  EXPECT_EQ(screens[0][20].substr(0, 34), "         200.818        ACCOUNT 18");
  EXPECT_EQ(screens[0][24].substr(19, 44), "--  [ENTER] to continue or [ESC] to abort --");
  const std::vector<std::string>& last = screens[1];
  EXPECT_EQ(last[0].substr(0, 58), " 12/22/26             PROJECTED INCOME & BUDGETED EXPENSES");
  EXPECT_EQ(last[0].substr(72, 6), "Page 2");
  const std::string total = Total("TOTAL PROJECTED INCOME", "$0.00").substr(2);  // no CR LF
  EXPECT_EQ(last[7].substr(0, total.size() - 2), total.substr(0, total.size() - 2));
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2550";
  EXPECT_EQ(last[8], rule);
  EXPECT_EQ(last[23].substr(18, 42), "-- END OF REPORT... [ENTER] to continue --");
}

}  // namespace
}  // namespace pews
