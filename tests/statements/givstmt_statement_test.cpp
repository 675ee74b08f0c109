// The printed statement, byte for byte, and the statement run's walk over the envelopes.

#include <cstdint>
#include <string>
#include <vector>

#include "statements/givstmt_fixture.h"

namespace pews {
namespace {

// The lines of a printed text, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  // Each element gets one CR LF after it, whatever it holds. The elements made of bare line feeds
  // therefore stand for paper skips ended by a single CR LF, and the "\f" element for a form feed
  // followed by CR LF. The closing form feed of a statement has no CR LF, so the test adds it
  // outside this call.
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// Adds no set-up of its own: the test writes its own member and chain before it calls Run, because
// the run reads them from the files.
class GivstmtStatement : public GivstmtTest {};

// One deposit of two lines on 02/08 and a second deposit that day; a cancelled entry; entries
// out of date order; the chain ended by a zero transaction number before a 999.99 entry; a
// weekly pledge of 10.00 due for 50 weeks by 12/22; the other-account row after a page break.
TEST_F(GivstmtStatement, PrintsTheWholeStatementByteForByte) {
  // The weekly 10.00 gives the figures of the pledge row: 50 weeks make 500.00 due, and 77.00
  // given leaves 423.00-, the trailing minus marking an amount still owed.
  WriteMembers({Giver("SMITH", "JOHN", 12, {1000, 0, 0}, "W")});
  // The January entry stands sixth in the chain yet must be printed first, so the listing has to
  // sort by date. Transaction 7 has two lines and shows its date and number once; transaction 9 on
  // the same day shows only its number. Transaction 11 has a zero amount and leaves no line. The
  // 999.99 entry stands behind the zero transaction number, so it may reach neither the listing
  // nor a total.
  WriteChain(
      12,
      {{SlotOf(7, 1, 2000, "020826"), SlotOf(7, 5, 500, "020826"), SlotOf(9, 1, 1500, "020826"),
        SlotOf(11, 2, 0, "031526"), SlotOf(12, 1, 1000, "031526"), SlotOf(13, 1, 2500, "011126")},
       {SlotOf(14, 1, 700, "040526"), SlotOf(0, 0, 0, "000000"), SlotOf(15, 1, 99999, "050126")}});
  // The six ENTERs keep the defaults: full envelope range, year to date, address configuration
  // used, and people without gifts or pledges included. In the expected text February splits into
  // 20.00 + 15.00 = 35.00 pledged and 5.00 for MISSIONS, which has no pledge. The pledge column
  // adds up to 25 + 35 + 10 + 7 = 77.00, the same sum the account summary shows as given. After
  // the page break the summary's headings are repeated before the MISSIONS row.
  EXPECT_EQ(Run(ToFile("{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}", "THANK YOU{ENTER}")), "PEWS");
  // clang-format off
  const std::string expected = Lines({
      "                                 FIRST CHURCH                        12/22/26",
      "                                12 MAIN STREET",
      "                             SPRINGFIELD, IL 62701",
      "\n\n\n\n\n\n\n\n",
      "      MR JOHN  SMITH                                                     12 ",
      "      1 CHURCH ST              ",
      "      SPRINGFIELD, IL 62701",
      "\n\n\n\n\n",
      "===============================================================================",
      "                     CONTRIBUTION STATEMENT (YEAR-TO-DATE)",
      "                     -------------------------------------",
      "       Contribution          Account                            Trans",
      "           date               name                  Amount      number",
      "",
      "         01/11/26     GENERAL FUND                   25.00         13",
      "         02/08/26     GENERAL FUND                   20.00          7",
      "                      MISSIONS                        5.00",
      "                      GENERAL FUND                   15.00          9",
      "         03/15/26     GENERAL FUND                   10.00         12",
      "         04/05/26     GENERAL FUND                    7.00         14",
      "",
      "-------------------------------------------------------------------------------",
      "                   CONTRIBUTION SUMMARY - BREAKDOWN BY MONTH",
      "-------------------------------------------------------------------------------",
      "                     PLEDGE 1*  NON-PLEDGE    TOTAL",
      "",
      "          JAN:        $25.00       $0.00      $25.00",
      "          FEB:        $35.00       $5.00      $40.00",
      "          MAR:        $10.00       $0.00      $10.00",
      "          APR:         $7.00       $0.00       $7.00",
      "",
      " YEAR-TO-DATE:        $77.00       $5.00      $82.00",
      "",
      "* PLEDGE 1: GENERAL FUND        ",
      "",
      "-------------------------------------------------------------------------------",
      "                  CONTRIBUTION SUMMARY - BREAKDOWN BY ACCOUNT",
      "-------------------------------------------------------------------------------",
      "     Account        Amt pledged  Amt pledged    Amount     Amount",
      "      name          (per week)     due YTD      given    over/under",
      "",
      "GENERAL FUND            $10.00      $500.00     $77.00      $423.00-",
      "\f",
      "-------------------------------------------------------------------------------",
      "                  CONTRIBUTION SUMMARY - BREAKDOWN BY ACCOUNT",
      "-------------------------------------------------------------------------------",
      "     Account        Amt pledged  Amt pledged    Amount     Amount",
      "      name          (per week)     due YTD      given    over/under",
      "",
      "MISSIONS                 --           --           $5.00      --",
      "",
      "    ***********************************************************************",
      "    *                                                                     *",
      "    *    THANK YOU                                                        *",
      "    *                                                                     *",
      "    ***********************************************************************",
      "===============================================================================",
  }) + "\f";
  // clang-format on
  EXPECT_EQ(Printed(), expected);
}

// A run over several envelopes prints each statement as a run of that envelope alone prints it:
// a weekly pledge with a prepaid amount, an annual one, two monthly ones, a quarterly one with
// no pledge; every statement's headings fit its own pledges.
TEST_F(GivstmtStatement, EachStatementOfARunAsItsEnvelopeAlonePrintsIt) {
  FixtureMember weekly = Giver("SMITH", "JOHN", 3, {1000, 0, 0}, "W");
  weekly.Prepaid = {5000, 0, 0};
  WriteMembers({weekly, Giver("JONES", "MARY", 7, {52000, 0, 0}, "A"),
                Giver("BROWN", "ANN", 9, {2000, 3000, 0}, "M"), Giver("GRAY", "TOM", 12, {}, "Q")});
  WriteChain(3, {{SlotOf(1, 1, 1000, "010426"), SlotOf(1, 5, 500, "010426")}});
  WriteChain(7, {{SlotOf(2, 1, 20000, "020126")}});
  WriteChain(9, {{SlotOf(3, 2, 1500, "030126"), SlotOf(4, 1, 700, "031526")}});
  WriteChain(12, {{SlotOf(5, 5, 2500, "040526")}});
  const std::string rest = "{ENTER}{ENTER}{ENTER}{ENTER}";
  ASSERT_EQ(Run(ToFile("{ENTER}{ENTER}" + rest, "THANK YOU{ENTER}")), "PEWS");
  const std::string whole = Printed();
  std::string alone;
  for (const char* envelope : {"3", "7", "9", "12"}) {
    const std::string range = std::string(envelope) + "{ENTER}";
    ASSERT_EQ(Run(ToFile(range + range + rest, "THANK YOU{ENTER}")), "PEWS");
    alone += Printed();
  }
  EXPECT_EQ(whole, alone);
  // The kinds of pledge the statements show, so the runs above differ where they should.
  for (const char* title : {"(per week)", "prepaid", "PLEDGE 2*", "(per quarter)"}) {
    EXPECT_NE(whole.find(title), std::string::npos) << title;
  }
}

// Amounts kept by value print as their picture prints them: repeated, negative, too wide for the
// picture, and beyond the number of amounts kept.
TEST(GivstmtRecurringAmounts, PrintAsTheirPictureDoes) {
  ReportStatements kept_lines;
  ReportStatements picture_lines;
  ReportChannel kept(kept_lines);
  ReportChannel plain(picture_lines);
  givstmt::RecurringAmounts amounts("$$#####,.##");
  const NumberPicture picture("$$#####,.##");
  std::vector<int64_t> values;
  for (int64_t v = 0; v < 5000; ++v) values.push_back(v * 37);
  for (int64_t v : {0, 4500, -4500, 123456789, 4500, -4500, 123456789}) values.push_back(v);
  for (int64_t v : values) {
    amounts.Print(kept, v).Line();
    plain.Cents(picture, v).Line();
  }
  EXPECT_EQ(kept_lines, picture_lines);
}

// Transaction numbers print as "#####" prints them: every five-digit number, and those outside.
TEST(GivstmtTransactionNumbers, PrintAsTheirPictureDoes) {
  givstmt::TransactionNumbers numbers;
  for (int n = -120; n <= 100120; ++n) {
    ASSERT_EQ(numbers.Of(n), FormatWhole("#####", n)) << n;
  }
  EXPECT_EQ(numbers.Of(2147483647), FormatWhole("#####", 2147483647));
}

// A line put together in place is the statement the channel builds from the same items; an item
// at a column passed, or past its width, leaves it not whole.
TEST(GivstmtLineInPlace, HoldsWhatTheChannelBuilds) {
  struct Item {
    int Column;
    std::string Text;
  };
  struct Case {
    std::vector<Item> Items;
    bool Whole;
  };
  const std::vector<Case> cases = {
      {{{10, "01/04/26"}, {23, "GENERAL FUND        "}, {48, "       7.00"}, {65, "    1"}}, true},
      {{{1, "X"}, {2, "AB"}, {4, "1234567"}, {11, "123456789012345678"}}, true},
      {{{11, "JAN:"}, {18, std::string(12, '9')}, {30, "$0.00"}}, true},
      {{{11, "JAN:"}, {18, std::string(13, '9')}, {30, "$0.00"}}, false},  // 30 passed
      {{{150, "12345678901"}}, true},    // to the last of its 160 columns
      {{{150, "123456789012"}}, false},  // past them
      {{{162, "X"}}, false},
  };
  for (const Case& c : cases) {
    givstmt::LineInPlace line;
    line.Tab(1).Text("stale text to be cleared");
    line.Clear();
    ReportStatements statements;
    ReportChannel out(statements);
    for (const Item& item : c.Items) {
      line.Tab(item.Column).Text(item.Text);
      out.Tab(item.Column).Text(item.Text);
    }
    out.Line();
    SCOPED_TRACE(c.Items.front().Text);
    EXPECT_EQ(line.Whole(), c.Whole);
    if (c.Whole) {
      ASSERT_EQ(statements.size(), 1u);
      EXPECT_EQ(std::string(line.Chars()) + "\r\n", statements[0]);
    }
  }
}

}  // namespace
}  // namespace pews
