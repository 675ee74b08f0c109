// The printed deposit slip, giving summary and exception report, byte for byte.

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "contrib_entry/deposit_slip.h"
#include "contrib_entry/exception_report.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {
namespace {

// What `report` writes to PEWCON's printer channel, statement after statement.
template <typename Report>
std::string Printed(Report report) {
  ReportStatements statements;
  // The channel puts the report's text into `statements`, one string for each statement, in the
  // order written.
  ReportChannel out(statements, PewconReportStyle());
  report(out);
  // Joining the pieces leaves one string, so the tests fix the bytes and their order but not how
  // the report divides its text over statements.
  return std::accumulate(statements.begin(), statements.end(), std::string());
}
std::string DepositSlip(const std::vector<DepositEntry>& entries, const std::string& today) {
  return Printed(
      [&](ReportChannel& out) { DepositSlipReport(out, "FIRST CHURCH", today, entries); });
}
std::string Exceptions(const std::vector<ExceptionEntry>& list, const std::string& today) {
  return Printed([&](ReportChannel& out) { ExceptionReport(out, "FIRST CHURCH", today, list); });
}
std::string Sp(int n) { return std::string(n, ' '); }
// Expected lines end in CR LF as on the printer. Form feeds are appended by hand because they
// carry no line end of their own.
std::string L(const std::string& text) { return text + "\r\n"; }

// The 33 spaces put the 12 letters of the name in the middle of a 79-column line, the width of the
// dashes below.
const std::string kChurchLine = L(Sp(33) + "FIRST CHURCH");
const std::string kDashes = L(std::string(79, '-'));

std::string SlipHeading() {
  // The date is fixed, so a test that compares with this heading has to pass "122226" as today.
  return kChurchLine + L(Sp(30) + "BANK DEPOSIT SLIP" + Sp(22) + "12/22/26") + kDashes +
         L(Sp(9) + "ENV" + Sp(7) + "CHECK") +
         L(Sp(7) + "NUMBER" + Sp(6) + "NUMBER" + Sp(10) + "AMOUNT") + kDashes + L("");
}

// The caller passes the amounts already padded. Both labels at column 19 are 12 characters and
// take amounts of 12, while the grand total starts one column earlier and takes 13. All three then
// end at column 43, below the ten dashes (33 + 10).
std::string SlipTotals(const std::string& cash, const std::string& checks,
                       const std::string& check_lines, const std::string& grand) {
  const std::string ten = L(Sp(33) + "----------");
  return ten + L(Sp(19) + "TOTAL CASH: " + cash + "*") + L("") + check_lines + ten +
         L(Sp(19) + "TOTAL CHECK:" + checks + "*") + L("") + ten +
         L(Sp(23) + "TOTAL: " + grand + "**") + L("") + L(std::string(79, '=')) + "\f";
}

TEST(DepositSlip, CashOnlyRunShowsEmptyCheckListAndZeroCheckTotal) {
  // An entry is envelope, check number, cents and a last number that is 0 for a cancelled one.
  // Check number 0 means cash, so 2500 + 1000 gives the $35.00, and the check total is still
  // printed without a check above it.
  const std::vector<DepositEntry> entries = {{12, 0, 2500, 1}, {7, 0, 1000, 2}};
  EXPECT_EQ(DepositSlip(entries, "122226"),
            SlipHeading() + SlipTotals("      $35.00", "       $0.00", "", "       $35.00"));
}

TEST(DepositSlip, CancelledContributionIsOnNeitherList) {
  // The first entry is a check and the second is cash. The two for envelope 15 end in 0 and count
  // nowhere, whether check or cash. The last is a check without an envelope and still counts: 5000
  // + 10 gives $50.10, and with the $10.00 in cash $60.10.
  const std::vector<DepositEntry> entries = {
      {12, 1234, 5000, 3}, {7, 0, 1000, 4}, {15, 77, 123456, 0}, {15, 0, 999, 0}, {0, 5, 10, 6}};
  // The second line starts with 19 spaces, the 8 + 4 + 7 that the envelope column takes in the
  // first, so the check number stays in its column.
  const std::string checks =
      L(Sp(8) + "  12" + Sp(7) + " 1234" + Sp(7) + "      $50.00") +
      L(Sp(19) + "    5" + Sp(7) + "       $0.10");  // envelope 0 is left out
  EXPECT_EQ(DepositSlip(entries, "122226"),
            SlipHeading() + SlipTotals("      $10.00", "      $50.10", checks, "       $60.10"));
}

TEST(DepositSlip, MoreThanFortySevenChecksContinueOnANewPageAfterAFormFeed) {
  std::vector<DepositEntry> entries;
  // Each check is for 100 cents, and its number is the envelope plus 100, so every line can be
  // told from the others.
  for (int i = 1; i <= 48; ++i) entries.push_back({i, 100 + i, 100, i});
  const std::string text = DepositSlip(entries, "122226");
  // The cash block takes four lines, so the 48th check finds the counter above 50.
  const std::string check47 = L(Sp(8) + "  47" + Sp(7) + "  147" + Sp(7) + "       $1.00");
  // With the four lines of the cash block the counter stands at 51 after check 47, so the heading
  // is repeated before this line and not before the one above.
  const std::string check48 = L(Sp(8) + "  48" + Sp(7) + "  148" + Sp(7) + "       $1.00");
  EXPECT_NE(text.find(check47 + "\f" + SlipHeading() + check48), std::string::npos);
  EXPECT_EQ(text.find(SlipHeading()), 0u);
  // One feed comes before the second page and one ends the slip. None comes before the first
  // heading, which starts at position 0.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
  // The total covers both pages: 48 checks of $1.00.
  EXPECT_NE(text.find(L(Sp(19) + "TOTAL CHECK:" + "      $48.00*")), std::string::npos);
}

TEST(GivingSummary, PledgeAccountsMarkedAndUnknownCodesLeftOut) {
  // Code 5 has no name and its 700 cents are missing from the totals. Code 3 has a name, yet its
  // one cent appears nowhere, so the listing must end before it reaches that entry.
  const std::vector<GivingTotal> totals = {{1, 10000}, {2, 2500}, {5, 700}, {0, 900}, {3, 1}};
  const AccountNameLookup names = [](int code) -> std::optional<std::string> {
    // Names come padded to 20 characters, and the report has to cut the padding before it sets the
    // colon.
    if (code == 1) return std::string("GENERAL FUND        ");
    if (code == 2) return std::string("BUILDING FUND       ");
    if (code == 3) return std::string("NEVER REACHED       ");
    return std::nullopt;
  };
  const std::string expected =
      kChurchLine + L(Sp(29) + "GIVING SUMMARY REPORT" + Sp(19) + "12/22/26") + kDashes + L("") +
      L("  GENERAL FUND:     $100.00*") + L("  BUILDING FUND:      $25.00") + L("") +
      L(" TOTAL PLEDGE GIVING>" + Sp(4) + "     $100.00") +
      L(" TOTAL OTHER GIVING>" + Sp(5) + "      $25.00") +
      L(" TOTAL GIVING>" + Sp(11) + "     $125.00**") + "\f";
  EXPECT_EQ(Printed([&](ReportChannel& out) {
              GivingSummaryReport(out, "FIRST CHURCH", "122226", totals, {200801, 200899}, names);
            }),
            expected);
}

TEST(GivingSummary, TotalsAddUpByCodeInOrderOfFirstUse) {
  std::vector<GivingTotal> totals;
  AddGivingTotal(totals, 4, 100);
  AddGivingTotal(totals, 1, 250);
  // Taking the 100 back leaves code 4 in the list with amount 0, still in first place; an entry is
  // not removed when it reaches zero.
  AddGivingTotal(totals, 4, -100);
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals[0].AccountCode, 4);
  EXPECT_EQ(totals[0].Amount, 0);
  EXPECT_EQ(totals[1].AccountCode, 1);
  EXPECT_EQ(totals[1].Amount, 250);
}

ExceptionEntry Exception(std::string date, int16_t member, std::string envelope, float deviation,
                         double average, int64_t amount) {
  // Units differ between the fields: the average is in dollars and the amount in cents, so 100.0
  // and 12050 print as $100.00 and $120.50. The date is month and day without a year.
  ExceptionEntry e;
  e.Date = std::move(date);
  e.Member = member;
  e.Envelope = std::move(envelope);
  e.Deviation = deviation;
  e.Average = average;
  e.Amount = amount;
  return e;
}

TEST(ExceptionReport, SortedByDateThenEnvelopeUnderOneDateLine) {
  std::vector<ExceptionEntry> list;
  // Inserted out of order on purpose: the report must show 12/15 first, then envelope 7 before 12
  // on 12/22. The envelopes are padded to four characters, so their order as text is also their
  // order as numbers.
  InsertException(list, Exception("1222", 4, "  12", 20.5f, 100.0, 12050));
  InsertException(list, Exception("1222", 3, "   7", -20.0f, 50.0, 4000));
  InsertException(list, Exception("1215", 5, "  30", 15.0f, 100.0, 11500));
  // The date stands on the first line of its group; the next line has 13 spaces in its place. A
  // negative deviation prints its sign behind the number, 20.0-, and a positive one a space there,
  // which keeps the columns even.
  const std::string expected =
      kChurchLine + L("") +
      L("  12/22/26" + Sp(16) + "CONTRIBUTION EXCEPTION REPORT" + Sp(15) + "PAGE 1") + kDashes +
      L(Sp(13) + "ENV" + Sp(9) + "%" + Sp(13) + "AVERAGE" + Sp(6) + "CONTRIBUTION" + Sp(6) +
        "RECORD") +
      L(Sp(4) + "DATE" + Sp(4) + "NUMBER" + Sp(5) + "OF DEV" + Sp(10) + "AMOUNT" + Sp(10) +
        "AMOUNT" + Sp(9) + "NUMBER") +
      kDashes + L("") + L("") +
      L("   12/15:" + Sp(4) + "  30" + Sp(7) + "  15.0 " + Sp(4) + "     $100.00" + Sp(4) +
        "     $115.00" + Sp(7) + "00005") +
      L("") +
      L("   12/22:" + Sp(4) + "   7" + Sp(7) + "  20.0-" + Sp(4) + "      $50.00" + Sp(4) +
        "      $40.00" + Sp(7) + "00003") +
      L(Sp(13) + "  12" + Sp(7) + "  20.5 " + Sp(4) + "     $100.00" + Sp(4) + "     $120.50" +
        Sp(7) + "00004") +
      L("") + L(Sp(29) + "--  END OF REPORT  --") + "\f";
  EXPECT_EQ(Exceptions(list, "122226"), expected);
}

TEST(ExceptionReport, LongListStartsPageTwoWithFormFeedAndDateLineAgain) {
  std::vector<ExceptionEntry> list;
  // The entries are all alike, so plain appending already gives a sorted list. Sixty are enough
  // for a second page but not for a third.
  for (int i = 0; i < 60; ++i) list.push_back(Exception("0105", 1, "   1", 50.0f, 10.0, 1500));
  const std::string text = Exceptions(list, "010526");
  EXPECT_NE(text.find("PAGE 2"), std::string::npos);
  EXPECT_EQ(text.find("PAGE 3"), std::string::npos);
  // The date line comes back first on the new page.
  const size_t page2 = text.find("\f");
  // The search starts at the first form feed, so the date line on page one cannot satisfy it.
  EXPECT_NE(text.find("   01/05:", page2), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);  // before page 2 and at the end
}

}  // namespace
}  // namespace pews::pewcon
