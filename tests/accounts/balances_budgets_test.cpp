// Starting balances and budgets: the amounts stored, the budget types, a fiscal year from July,
// the headings that ENTER budget amounts passes over, and the numbers the edit refuses.

#include <gtest/gtest.h>

#include <string>

#include "accounts/pewcht_fixture.h"

namespace pews {
namespace {

std::string Times(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

class BalancesBudgetsTest : public PewchtTest {
 protected:
  void SetUp() override {
    PewchtTest::SetUp();
    common.InstallOptions = "01";
  }
  void TearDown() override { ExpectCheckClean(); }
  std::string Slots(const std::string& number) {
    std::string all;
    for (const std::string& slot : Account(number).BudgetAmounts) all += "[" + slot + "]";
    return all;
  }
};

TEST_F(BalancesBudgetsTest, StartingBalancesAreStoredAsTypedAndEnterStoresZero) {
  AddAccount("101100", "PETTY CASH");
  // -125 and 5 for 101100; the heading 101000 gets 10.00 then [ENTER] in both parts: zero.
  Run("5"
      "101100"
      "-125{ENTER}5{ENTER}"
      "101000"
      "10{ENTER}{ENTER}"
      "101000"
      "{ENTER}{ENTER}"
      "999999{SNAP}{ESC}{ESC}");
  EXPECT_EQ(Account("101100").BeginningBalance, "  -12550");
  EXPECT_EQ(Account("101000").BeginningBalance, "      00");
  EXPECT_EQ(Account("101000").BeginningCents(), 0);
  EXPECT_NE(tm.snapshots().find("Invalid account number> 999999 <...please reenter"),
            std::string::npos)
      << tm.snapshots();
}

// The beginning balance stands beside the running balance: the chart listing adds the two, the
// balance stays what was posted, and the installation checks sound after either is set.
TEST_F(BalancesBudgetsTest, AContributionAccountsStartingBalanceLeavesItsRunningBalance) {
  Run("5"
      "200801"
      "1{ENTER}{ENTER}"
      "{ESC}{ESC}");
  EXPECT_EQ(Account("200801").BeginningCents(), 100);
  EXPECT_EQ(Account("200801").CurrentCents(), 0);
}

TEST_F(BalancesBudgetsTest, BudgetTypesAnnualAndMonthlyInAFiscalYearFromJuly) {
  SetSysfl(9, "7");
  AddAccount("401000", "SALARIES");
  SetBudget("401000", "M", {{1, 1000}, {2, 2000}, {3, 300}});
  // The edit of 401000: the screen shows JUL..DEC over JAN..JUN. [ENTER] at the type keeps "M";
  // July typed anew, August kept; at September's dollars [BACKSPACE] goes back to August, which
  // is typed 25, then the rest kept.
  Run("7"
      "401000{SNAP}"
      "{ENTER}"
      "11{ENTER}{ENTER}"
      "{ENTER}{ENTER}"
      "{BS}"
      "25{ENTER}{ENTER}" +
      Times("{ENTER}{ENTER}", 10) + "{ESC}{ESC}");
  const std::string& snaps = tm.snapshots();
  EXPECT_NE(snaps.find("    JUL          AUG          SEP          OCT          NOV          DEC"),
            std::string::npos)
      << snaps;
  EXPECT_NE(snaps.find("    JAN          FEB          MAR          APR          MAY          JUN"),
            std::string::npos);
  EXPECT_EQ(Account("401000").BudgetType, "M");
  EXPECT_EQ(Slots("401000").substr(0, 40), "[    1100][    2500][     300][        ]");
}

TEST_F(BalancesBudgetsTest, AnnualTypeBlanksTheMonthsAndKeepsTheFirstWhenNothingIsTyped) {
  AddAccount("401000", "SALARIES");
  SetBudget("401000", "M", {{1, 1000}, {2, 2000}, {12, 300}});
  Run("7"
      "401000"
      "A"
      "{ENTER}{ENTER}"
      "{ESC}{ESC}");
  EXPECT_EQ(Account("401000").BudgetType, "A");
  EXPECT_EQ(Slots("401000"), "[    1000]" + Times("[        ]", 11));
  // Typed, the annual amount replaces it.
  Run("7"
      "401000"
      "a"
      "1200{ENTER}{ENTER}"
      "{ESC}{ESC}");
  EXPECT_EQ(Slots("401000"), "[  120000]" + Times("[        ]", 11));
  // Cents that complete to "00" with the dollars empty are nothing typed too; a dollar figure of
  // 0 is an amount.
  for (const char* cents : {"0{ENTER}", "00"}) {
    SCOPED_TRACE(cents);
    Run(std::string("7401000A{ENTER}") + cents + "{ESC}{ESC}");
    EXPECT_EQ(Slots("401000"), "[  120000]" + Times("[        ]", 11));
  }
  Run("7401000A0{ENTER}{ENTER}{ESC}{ESC}");
  EXPECT_EQ(Slots("401000"), "[     000]" + Times("[        ]", 11));
}

TEST_F(BalancesBudgetsTest, TheEditRefusesTheSectionHeadsAndTheFirstSection) {
  for (const char* number : {"200000", "400000", "800000", "101000"}) {
    SCOPED_TRACE(number);
    tm.SetKeys("");
    const size_t before = tm.snapshots().size();
    Run(std::string("7") + number + "{SNAP}{ESC}{ESC}");
    EXPECT_NE(
        tm.snapshots().find(
            std::string("Invalid account number > ") + number + " <...please reenter", before),
        std::string::npos);
  }
}

TEST_F(BalancesBudgetsTest, EnterBudgetAmountsPassesOverHeadingsWithSubAccounts) {
  AddAccount("201000", "OFFERINGS");
  AddAccount("201100", "PLATE");
  AddAccount("202000", "RENTS");
  AddAccount("203000", "INTEREST");
  AddAccount("401000", "SALARIES");
  // In number order: 200800..200805 (6), 201100, 202000, 203000, 401000; 201000 is passed over.
  // Each gets an annual amount of its own; [ESC] at 401000's type leaves it as it was.
  std::string keys = "6";
  for (int i = 1; i <= 9; ++i) keys += "A" + std::to_string(i) + "{ENTER}{ENTER}";
  Run(keys + "{SNAP}{ESC}{ESC}");
  EXPECT_NE(tm.snapshots().find("401.000"), std::string::npos) << tm.snapshots();
  EXPECT_EQ(Account("200800").BudgetAmounts[0], "     100");
  EXPECT_EQ(Account("200805").BudgetAmounts[0], "     600");
  EXPECT_EQ(Account("201000").BudgetAmounts[0], "        ");
  EXPECT_EQ(Account("201100").BudgetAmounts[0], "     700");
  EXPECT_EQ(Account("202000").BudgetAmounts[0], "     800");
  EXPECT_EQ(Account("203000").BudgetAmounts[0], "     900");
  EXPECT_EQ(Account("401000").BudgetAmounts[0], "        ");
}

}  // namespace
}  // namespace pews
