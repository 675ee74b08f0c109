// The month-by-month table of a statement: one row per month of the fiscal year up to the end of
// the period, a column per pledge category with a pledge, the other giving and the total; the
// prepaid row, quarter subtotals for a quarter, the closing row and the legend.

#include <array>
#include <optional>
#include <string>

#include "statements/statement.h"

namespace pews::givstmt {
namespace {

constexpr int kPageLimit = 55;
// Slots 0 to 2 of the five-slot arrays are the pledge categories. The totals row prints slots in
// ascending order, so the order here is the order on paper.
constexpr size_t kNonPledge = 3;  // column 4: the other giving
constexpr size_t kTotal = 4;      // column 5: the total

struct Table {
  ReportChannel& Out;
  StatementForms& Forms;
  const StatementSettings& Settings;
  const pews::givstmt::Statement& Statement;
  const PledgeFigures& Pledges;
  std::array<bool, 3> HasPledge{};
  int PledgeColumns = 0;
  std::array<int64_t, 5> Quarter{};
  std::array<int64_t, 5> Year{};
  std::array<bool, 5> Used{};
  int MonthIndex = 0;
};

// The column titles, a line and an empty one, for the pledge categories in `has_pledge`.
void PrintColumnTitles(ReportChannel& out, const std::array<bool, 3>& has_pledge) {
  int n = 0;
  for (int k = 1; k <= 3; ++k) {
    if (!has_pledge[static_cast<size_t>(k - 1)]) continue;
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
}

void PrintHeading(Table& t) {
  ReportChannel& out = t.Out;
  t.Forms.MonthRules.PrintTo(out);
  out.LineCount += 4;
  size_t columns = 0;
  for (size_t k = 0; k < 3; ++k) columns |= t.HasPledge[k] ? size_t{1} << k : 0;
  std::optional<FixedLines>& titles = t.Forms.MonthHeadings[columns];
  if (!titles) titles.emplace([&](ReportChannel& keep) { PrintColumnTitles(keep, t.HasPledge); });
  titles->PrintTo(out);
  out.LineCount += 2;
}

void PageRoom(Table& t) {
  if (t.Out.LineCount > kPageLimit) {
    t.Out.FormFeed();
    t.Out.LineCount = 0;
    PrintHeading(t);
  }
}

// A totals row from column 17: the columns in use, left to right; the quarter totals cleared.
void PrintTotalsRow(Table& t, const std::array<int64_t, 5>& totals) {
  int column = 17;
  for (size_t k = 0; k < 5; ++k) {
    if (!t.Used[k]) continue;
    t.Forms.Total.Print(t.Out.Tab(column), totals[k]);
    column += 12;
  }
  t.Quarter = {};
  t.Out.Line();
  ++t.Out.LineCount;
}

void PrintQuarterSubtotal(Table& t) {
  PageRoom(t);
  int column = 19;
  for (size_t k = 0; k < 5; ++k) {
    if (!t.Used[k]) continue;
    t.Out.Tab(column).Text("----------");
    column += 12;
  }
  t.Out.Line();
  t.Out.Tab(5).Text("QUARTER " + std::to_string(t.MonthIndex / 3 % 10) + ":");
  PrintTotalsRow(t, t.Quarter);
  t.Out.EmptyLine();
  t.Out.LineCount += 2;
}

// The prepaid amounts stand where their columns stand in the closing row.
void PrintPrepaidRow(Table& t) {
  const StatementSettings& s = t.Settings;
  std::array<bool, 3> prepaid{};
  bool any = false;
  for (int k = 1; k <= 3; ++k) {
    prepaid[static_cast<size_t>(k - 1)] =
        t.Pledges.Prepaid[static_cast<size_t>(k)] > 0 && s.CategoryCode(k) > 0;
    any |= prepaid[static_cast<size_t>(k - 1)];
  }
  if (!any) return;
  ReportChannel& out = t.Out;
  out.Tab(7).Text("PREPAID:");
  int64_t total = 0;
  int position = 0;
  for (size_t k = 0; k < 3; ++k) {
    if (!prepaid[k] && !t.HasPledge[k]) continue;
    ++position;
    if (!prepaid[k]) continue;
    const int64_t amount = t.Pledges.Prepaid[k + 1];
    t.Forms.Amount.Print(out.Tab(12 * position + 6), amount);
    total += amount;
    t.Year[k] += amount;
    t.Year[kTotal] += amount;
    t.Used[k] = true;
  }
  t.Forms.Total.Print(out.Tab(12 * t.PledgeColumns + 29), total).Line();
  if (s.Period == 'Q') {
    out.EmptyLine();
    ++out.LineCount;
  }
  ++out.LineCount;
}

// A month's row: its label, then the amounts of `cells` that are shown, 12 columns apart from
// column 18; the total (cell kTotal) one column to the left of where the next would stand.
template <typename Out>
void LayOutMonthRow(Out& out, StatementForms& forms, int month, const std::array<int64_t, 5>& cells,
                    const std::array<bool, 5>& shown) {
  out.Tab(11).Text(forms.MonthLabels[static_cast<size_t>(month)]);
  int column = 18;
  for (size_t k = 0; k < kTotal; ++k) {
    if (!shown[k]) continue;
    out.Tab(column).Text(forms.Amount.Of(cells[k]));
    column += 12;
  }
  if (shown[kTotal]) out.Tab(column - 1).Text(forms.Total.Of(cells[kTotal]));
}

void PrintMonthRow(Table& t, int month) {
  PageRoom(t);
  ReportChannel& out = t.Out;
  const Statement& st = t.Statement;
  std::array<int64_t, 5> cells{};
  std::array<bool, 5> shown{};
  int values = 0;
  for (size_t k = 0; k <= kNonPledge; ++k) {
    cells[k] = st.MonthTotals[k][static_cast<size_t>(month)];
    cells[kTotal] += cells[k];
    shown[k] = k == kNonPledge || t.HasPledge[k];
    values += shown[k] ? 1 : 0;
  }
  shown[kTotal] = values > 1;  // a total beside more than the other giving alone
  for (size_t k = 0; k < 5; ++k) {
    if (!shown[k]) continue;
    t.Quarter[k] += cells[k];
    t.Year[k] += cells[k];
    t.Used[k] = true;
  }
  LineInPlace line;
  if (out.Column() == 1) LayOutMonthRow(line, t.Forms, month, cells, shown);
  if (out.Column() == 1 && line.Whole()) {
    out.Text(line.Chars());
  } else {
    LayOutMonthRow(out, t.Forms, month, cells, shown);
  }
  out.Line();
  ++out.LineCount;
  ++t.MonthIndex;
}

}  // namespace

void PrintMonthTable(ReportChannel& out, StatementForms& forms, ContributionAccountNames& names,
                     const Statement& st, const PledgeFigures& pledges) {
  const StatementSettings& s = forms.Settings;
  Table t{out, forms, s, st, pledges};
  for (int k = 1; k <= 3; ++k) {
    const bool pledge = t.Pledges.Pledge[static_cast<size_t>(k)] > 0 && s.CategoryCode(k) > 0;
    t.HasPledge[static_cast<size_t>(k - 1)] = pledge;
    t.PledgeColumns += pledge ? 1 : 0;
  }
  PrintHeading(t);
  const YearMonth end = s.Period == 'D' ? st.LatestMonth : s.PeriodEnd;
  PrintPrepaidRow(t);
  for (YearMonth month{s.ContribYear, s.FiscalStartMonth}; month.Value() <= end.Value();
       month = month.Next()) {
    PrintMonthRow(t, month.Month);
    if (s.Period == 'Q' && t.MonthIndex % 3 == 0) PrintQuarterSubtotal(t);
  }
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
  PrintTotalsRow(t, t.Year);
  out.EmptyLine();
  ++out.LineCount;
  int j = 0;
  for (int k = 1; k <= 3; ++k) {
    if (!t.Used[static_cast<size_t>(k - 1)]) continue;
    ++j;
    const std::string& name = names.Name(s.CategoryCode(k));
    if (out.LineCount > kPageLimit) {
      out.FormFeed();
      out.LineCount = 0;
    }
    out.Text(j == 1 ? "* " : "  ").Text("PLEDGE " + std::to_string(j) + ": ").Text(name).Line();
    ++out.LineCount;
  }
}

}  // namespace pews::givstmt
