// The month-by-month table for a month, a quarter with the fiscal year from July and the year to
// date; without any pledge; with a prepaid amount.

#include <sstream>
#include <string>
#include <vector>

#include "common/report_output.h"
#include "statements/givstmt_fixture.h"
#include "statements/statement.h"

namespace pews {
namespace {

using givstmt::Statement;
using Rows = std::vector<std::string>;

class GivstmtMonthTable : public GivstmtTest {};

// A pledge of 25.00 monthly; 10.00 x m given to it and 1.00 x m to other accounts in month m.
TEST_F(GivstmtMonthTable, MonthQuarterAndYearToDate) {
  Statement st = Envelope({2500, 0, 0}, "M");
  for (int m = 1; m <= 12; ++m) {
    st.MonthTotals[0][static_cast<size_t>(m)] = 1000 * m;
    st.MonthTotals[3][static_cast<size_t>(m)] = 100 * m;
  }
  // clang-format off
  EXPECT_EQ(PrintedSection(Settings(1, "M03", "NYN"), st, "BREAKDOWN BY MONTH"), (Rows{
      "                     PLEDGE 1*  NON-PLEDGE    TOTAL",
      "",
      "          JAN:        $10.00       $1.00      $11.00",
      "          FEB:        $20.00       $2.00      $22.00",
      "          MAR:        $30.00       $3.00      $33.00",
      "",
      "THRU MAR 2026:        $60.00       $6.00      $66.00",
      "",
      "* PLEDGE 1: GENERAL FUND        "}));
  EXPECT_EQ(PrintedSection(Settings(7, "Q2 ", "NYN"), st, "BREAKDOWN BY MONTH"), (Rows{
      "                     PLEDGE 1*  NON-PLEDGE    TOTAL",
      "",
      "          JUL:        $70.00       $7.00      $77.00",
      "          AUG:        $80.00       $8.00      $88.00",
      "          SEP:        $90.00       $9.00      $99.00",
      "                  ----------  ----------  ----------",
      "    QUARTER 1:       $240.00      $24.00     $264.00",
      "",
      "          OCT:       $100.00      $10.00     $110.00",
      "          NOV:       $110.00      $11.00     $121.00",
      "          DEC:       $120.00      $12.00     $132.00",
      "                  ----------  ----------  ----------",
      "    QUARTER 2:       $330.00      $33.00     $363.00",
      "",
      "THRU DEC 2026:       $570.00      $57.00     $627.00",
      "",
      "* PLEDGE 1: GENERAL FUND        "}));

  // The year to date ends at the latest month with an entry in the period.
  st.LatestMonth = {26, 4};
  EXPECT_EQ(PrintedSection(Settings(1, "D  ", "NYN"), st, "BREAKDOWN BY MONTH"), (Rows{
      "                     PLEDGE 1*  NON-PLEDGE    TOTAL",
      "",
      "          JAN:        $10.00       $1.00      $11.00",
      "          FEB:        $20.00       $2.00      $22.00",
      "          MAR:        $30.00       $3.00      $33.00",
      "          APR:        $40.00       $4.00      $44.00",
      "",
      " YEAR-TO-DATE:       $100.00      $10.00     $110.00",
      "",
      "* PLEDGE 1: GENERAL FUND        "}));
  // clang-format on
}

// Without any pledge the only column is the other giving, headed TOTAL; a prepaid amount stands
// in the year's row but not in the quarter's.
TEST_F(GivstmtMonthTable, NoPledgeAndPrepaid) {
  Statement none = Envelope({0, 0, 0}, "M");
  none.MonthTotals[3][1] = 500;
  none.LatestMonth = {26, 1};
  Statement prepaid = Envelope({2500, 0, 0}, "M", {6000, 0, 0});
  prepaid.MonthTotals[0][7] = 2500;
  prepaid.MonthTotals[0][8] = 2500;
  // clang-format off
  EXPECT_EQ(PrintedSection(Settings(1, "D  ", "NYN"), none, "BREAKDOWN BY MONTH"), (Rows{
      "                    TOTAL",
      "",
      "          JAN:         $5.00",
      "",
      " YEAR-TO-DATE:         $5.00",
      ""}));
  EXPECT_EQ(PrintedSection(Settings(7, "Q1 ", "NYN"), prepaid, "BREAKDOWN BY MONTH"), (Rows{
      "                     PLEDGE 1*  NON-PLEDGE    TOTAL",
      "",
      "      PREPAID:        $60.00                  $60.00",
      "",
      "          JUL:        $25.00       $0.00      $25.00",
      "          AUG:        $25.00       $0.00      $25.00",
      "          SEP:         $0.00       $0.00       $0.00",
      "                  ----------  ----------  ----------",
      "    QUARTER 1:        $50.00       $0.00      $50.00",
      "",
      "THRU SEP 2026:       $110.00       $0.00     $110.00",
      "",
      "* PLEDGE 1: GENERAL FUND        "}));
  // clang-format on
}

}  // namespace
}  // namespace pews
