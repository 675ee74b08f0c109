// The month-by-month table of a statement: one row per month of the fiscal year up to the end of
// the period, a column per pledge category with a pledge, the other giving and the total; the
// prepaid row, quarter subtotals for a quarter, the closing row and the legend.

#include <array>
#include <string>

#include "statements/statement.h"

namespace pews::givstmt {
namespace {

// The limit is tested before a row is printed: a row may still start at a count of 55, but at 56 a
// new page comes first.
constexpr int kPageLimit = 55;
constexpr const char* kMonthAmount = "$$#####,.##";
constexpr const char* kTotalAmount = "$$######,.##";
// Slots 0 to 2 of the five-slot arrays are the pledge categories. The totals row prints slots in
// ascending order, so the order here is the order on paper.
constexpr size_t kNonPledge = 3;  // column 4: the other giving
constexpr size_t kTotal = 4;      // column 5: the total

// State shared by the row printers. has_pledge and pledge_columns must be filled before the
// heading is printed; used marks the columns that received an amount and so decides what a totals
// row shows; month_index counts the month rows printed so far.
struct Table {
  ReportChannel& out;
  const StatementSettings& settings;
  const Statement& statement;
  std::array<bool, 3> has_pledge{};
  int pledge_columns = 0;
  std::array<int64_t, 5> quarter{};
  std::array<int64_t, 5> year{};
  std::array<bool, 5> used{};
  int month_index = 0;
};

// Columns stand 12 apart and close up over categories without a pledge: two pledges stand at 22
// and 34, NON-PLEDGE at 45 and TOTAL at 59. Without pledges the one amount of a month row stands
// under TOTAL.
void PrintHeading(Table& t) {
  ReportChannel& out = t.out;
  PrintSummaryRules(out, "MONTH");
  int n = 0;
  for (int k = 1; k <= 3; ++k) {
    if (!t.has_pledge[static_cast<size_t>(k - 1)]) continue;
    out.Tab(12 * n + 22).Text("PLEDGE " + std::to_string((n + 1) % 10) + "*");
    ++n;
  }
  if (n > 0) {
    out.Tab(12 * n + 21).Text("NON-PLEDGE").Tab(12 * n + 35).Text("TOTAL");
  } else {
    out.Tab(21).Text("TOTAL");
  }
  out.Line();
  out.EmptyLine();
  out.LineCount += 2;
}

// Call before a row is printed. The count is zeroed ahead of the heading because the heading adds
// its own lines to it.
void PageRoom(Table& t) {
  if (t.out.LineCount > kPageLimit) {
    t.out.FormFeed();
    t.out.LineCount = 0;
    PrintHeading(t);
  }
}

// A totals row from column 17: the columns in use, left to right; the quarter totals cleared.
void PrintTotalsRow(Table& t, const std::array<int64_t, 5>& totals) {
  int column = 17;
  for (size_t k = 0; k < 5; ++k) {
    if (!t.used[k]) continue;
    t.out.Tab(column).Cents(kTotalAmount, totals[k]);
    column += 12;
  }
  // For a subtotal, totals refers to t.quarter itself, so the clearing has to wait until the
  // amounts are printed.
  t.quarter = {};
  t.out.Line();
  ++t.out.LineCount;
}

void PrintQuarterSubtotal(Table& t) {
  PageRoom(t);
  int column = 19;
  for (size_t k = 0; k < 5; ++k) {
    if (!t.used[k]) continue;
    t.out.Tab(column).Text("----------");
    column += 12;
  }
  t.out.Line();
  // PrintMonthRow has already advanced month_index: after the third row 3 / 3 gives quarter 1,
  // counted from the start of the fiscal year.
  t.out.Tab(5).Text("QUARTER " + std::to_string(t.month_index / 3 % 10) + ":");
  PrintTotalsRow(t, t.quarter);
  t.out.EmptyLine();
  t.out.LineCount += 2;
}

// The prepaid amounts stand where their columns stand in the closing row.
void PrintPrepaidRow(Table& t) {
  const Statement& st = t.statement;
  const StatementSettings& s = t.settings;
  std::array<bool, 3> prepaid{};
  bool any = false;
  for (int k = 1; k <= 3; ++k) {
    prepaid[static_cast<size_t>(k - 1)] = st.Prepaid(k) > 0 && s.CategoryCode(k) > 0;
    any |= prepaid[static_cast<size_t>(k - 1)];
  }
  if (!any) return;
  ReportChannel& out = t.out;
  out.Tab(7).Text("PREPAID:");
  int64_t total = 0;
  int position = 0;
  for (size_t k = 0; k < 3; ++k) {
    // A pledge column without a prepaid amount still takes its position and stays blank. With
    // pledges 1 and 2 and a prepayment for 2 alone, the amount goes to 12 * 2 + 6 = 30, the second
    // column of the month rows.
    if (!prepaid[k] && !t.has_pledge[k]) continue;
    ++position;
    if (!prepaid[k]) continue;
    const int64_t amount = st.Prepaid(static_cast<int>(k) + 1);
    out.Tab(12 * position + 6).Cents(kMonthAmount, amount);
    total += amount;
    // Prepaid amounts go into the year but not the quarter, so they show in the closing row and
    // not in a subtotal.
    t.year[k] += amount;
    t.year[kTotal] += amount;
    t.used[k] = true;
  }
  out.Tab(12 * t.pledge_columns + 29).Cents(kTotalAmount, total).Line();
  if (s.Period == 'Q') {
    out.EmptyLine();
    ++out.LineCount;
  }
  ++out.LineCount;
}

void PrintMonthRow(Table& t, int month) {
  PageRoom(t);
  ReportChannel& out = t.out;
  const Statement& st = t.statement;
  out.Tab(11).Text(t.settings.MonthName(month) + ":");
  int column = 18;
  // Prints one amount, adds it to both running totals and moves to the next column, so the order
  // of the calls sets the order on paper.
  auto value = [&](size_t k, int64_t cents) {
    out.Tab(column).Cents(kMonthAmount, cents);
    t.quarter[k] += cents;
    t.year[k] += cents;
    t.used[k] = true;
    column += 12;
  };
  int64_t sum = 0;
  for (size_t k = 0; k < 4; ++k) sum += st.MonthTotals[k][static_cast<size_t>(month)];
  for (size_t k = 0; k < 3; ++k) {
    if (t.has_pledge[k]) value(k, st.MonthTotals[k][static_cast<size_t>(month)]);
  }
  value(kNonPledge, st.MonthTotals[kNonPledge][static_cast<size_t>(month)]);
  // With no pledge column the position is now 30 and the single amount already serves as the
  // total; one pledge brings it to 42, and a separate total follows.
  if (column > 40) {
    out.Tab(column - 1).Cents(kTotalAmount, sum);
    t.quarter[kTotal] += sum;
    t.year[kTotal] += sum;
    t.used[kTotal] = true;
  }
  out.Line();
  ++out.LineCount;
  ++t.month_index;
}

}  // namespace

void PrintMonthTable(ReportChannel& out, const StatementSettings& s,
                     ContributionAccountNames& names, const Statement& st) {
  Table t{out, s, st};
  for (int k = 1; k <= 3; ++k) {
    const bool pledge = st.Pledge(k) > 0 && s.CategoryCode(k) > 0;
    t.has_pledge[static_cast<size_t>(k - 1)] = pledge;
    t.pledge_columns += pledge ? 1 : 0;
  }
  PrintHeading(t);
  // The detail table stops at the latest month of the statement, the others at the end of the
  // chosen period.
  const YearMonth end = s.Period == 'D' ? st.LatestMonth : s.PeriodEnd;
  PrintPrepaidRow(t);
  // Whole year-month values are compared, not month numbers, since the fiscal year may start in a
  // month other than January. An end before the start prints no month row.
  for (YearMonth month{s.ContribYear, s.FiscalStartMonth}; month.Value() <= end.Value();
       month = month.Next()) {
    PrintMonthRow(t, month.Month);
    if (s.Period == 'Q' && t.month_index % 3 == 0) PrintQuarterSubtotal(t);
  }
  // The quarter form already has a blank line after its last subtotal.
  if (s.Period != 'Q') {
    out.EmptyLine();
    ++out.LineCount;
    PageRoom(t);
  }
  if (s.Period == 'D') {
    out.Tab(1).Text(" YEAR-TO-DATE:");
  } else {
    out.Tab(1).Text("THRU " + s.MonthName(end.Month) + " " + std::to_string(s.FullYear(end.Year)) +
                    ":");
  }
  PrintTotalsRow(t, t.year);
  out.EmptyLine();
  ++out.LineCount;
  // The legend numbers the used columns in sequence: categories 1 and 3 read PLEDGE 1 and PLEDGE
  // 2.
  int j = 0;
  for (int k = 1; k <= 3; ++k) {
    if (!t.used[static_cast<size_t>(k - 1)]) continue;
    ++j;
    const std::string& name = names.Name(s.CategoryCode(k));
    // A page break inside the legend does not repeat the table heading, which is why PageRoom is
    // not called here.
    if (out.LineCount > kPageLimit) {
      out.FormFeed();
      out.LineCount = 0;
    }
    out.Text(j == 1 ? "* " : "  ").Text("PLEDGE " + std::to_string(j) + ": ").Text(name).Line();
    ++out.LineCount;
  }
}

}  // namespace pews::givstmt
