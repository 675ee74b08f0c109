// Item 8 of the main menu: the projected income and the budgeted expenses, every income and
// expense account with its annual budget (a heading with its sub-accounts' budgets), a blank
// line between groups of the same first three digits, and a total per section.

#include <optional>
#include <string>
#include <vector>

#include "accounts/chart_figures.h"
#include "accounts/pewcht_steps.h"
#include "common/print_run.h"
#include "common/screen_kit.h"
#include "formats/accounts.h"
#include "platform/cp437.h"

namespace pews::pewcht {
namespace {

// On screen and on paper: keep.
constexpr std::string_view kMoney = "$$######,.##";
constexpr std::string_view kTotalMoney = "$$#######,.##";
constexpr const char* kDefaultFile = "PROJ.TXT";
constexpr int kPaperLines = 50;
constexpr int kDisplayLines = 14;

std::optional<ReportTarget> ChooseProjectionOutput(Machine& m, PewchtRun& run) {
  run.EditMode = true;
  OutputQuestion q;
  q.Row = 20;
  q.Column = 2;
  q.Scheme = kSchemeMenu;
  q.Question = "Display, Printer or data File ";
  q.Prompt = "[D/P/F]: ";
  q.AnswerColumn = 2 + 30 + 9;
  q.RefuseFileWhenNotAllowed = true;
  q.ShadeAfterChoice = 70;
  q.FileRow = 20;
  q.FileColumn = 2;
  q.DefaultFile = kDefaultFile;
  return ChooseOutput(m, run.Common, q);
}

ReportStyle ProjectionStyle() {
  ReportStyle style;
  style.MonochromeHint = true;
  style.RestrictPrintArea = true;
  style.EndRow = 24;
  style.EndColumn = 19;
  style.DisplayRuleWidth = 80;
  style.PrinterRuleWidth = 79;
  style.FileRuleWidth = 80;
  return style;
}

PageHeading ProjectionHeading(const PewchtRun& run) {
  PageHeading h;
  h.ChurchName = run.ChurchName;
  h.TitleLine = {{2, SlashedDate(run.Common.TodayDate)},
                 {23, "PROJECTED INCOME & BUDGETED EXPENSES"}};
  h.PageColumn = 73;
  h.ColumnLines = {{{10, "Account"}, {30, "Account"}},
                   {{10, "number"}, {32, "name"}, {55, "Amount"}}};
  return h;
}

// The report's state along the chain.
struct Projection {
  ReportChannel& Out;
  bool Income = true;
  int64_t SectionTotal = 0;
  std::string GroupPrefix = "200";
  int GroupCount = 0;
  PrefixMemory Prefixes;
  bool Ended = false;  // the last total and its rule are written: the end mark follows
};

void EndGroup(Projection& p, const std::string& number) {
  p.Out.EmptyLine();
  p.GroupPrefix = number.substr(0, 3);
  p.GroupCount = 0;
}

// The section's total; with `last`, the report's end after it (the rule; the end mark follows),
// whichever section it closes. They stand together on one screen: without room above the end
// mark they begin the next page. False when the report was abandoned at that page's pause.
bool SectionTotal(Projection& p, bool last) {
  ReportChannel& out = p.Out;
  if (!out.NewPageUnlessRoom(last ? 3 : 2)) return false;
  out.EmptyLine();
  out.Colour(kRoleHighlight);
  out.Tab(24).Text(p.Income ? "TOTAL PROJECTED INCOME" : "TOTAL BUDGETED EXPENSES");
  out.ReportColours();
  out.Tab(51).Cents(kTotalMoney, p.SectionTotal).Text("*").Line();
  if (last) {
    out.Rule('=', static_cast<uint8_t>(kDoubleLine));
    p.Ended = true;
  }
  p.SectionTotal = 0;
  p.Income = false;
  out.CountLines(2);  // the total counts four lines on the page
  return true;
}

// The report's lines, from the heading to the rule under the last total. False when left at a
// display pause.
bool ProjectionLines(ReportChannel& out, const PewchtRun& run,
                     const std::vector<ChartAccountFigures>& chain) {
  Projection p{.Out = out, .Prefixes = {}};
  p.Prefixes.Level3 = "200";
  if (!out.BeginReport({ProjectionHeading(run), out.OnDisplay() ? kDisplayLines : kPaperLines})) {
    return false;
  }
  // From the account after the section head 200000.
  for (size_t i = 1; i < chain.size(); ++i) {
    const ChartAccountFigures& f = chain[i];
    const bool last = i + 1 == chain.size();
    if (f.Number >= "800000") {
      if (p.GroupCount != 0) EndGroup(p, f.Number);
      if (!SectionTotal(p, true)) return false;
      break;
    }
    if (f.Number == "400000") {
      EndGroup(p, f.Number);
      p.Prefixes.Level3 = "400";
      if (last && !SectionTotal(p, true)) return false;
      continue;
    }
    if (f.Number > "400000" && p.Income && !SectionTotal(p, false)) return false;
    if (f.Number.compare(0, 3, p.GroupPrefix) != 0) {
      EndGroup(p, f.Number);
    } else {
      ++p.GroupCount;
    }
    if (!out.NewPageIfFull()) return false;
    const bool abbreviate = run.Abbreviation && !out.AtPageTop() &&
                            (!IsContributionAccount(f.Number) || run.ContributionSubAccounts);
    out.Tab(10).Text(ListedNumber(f.Number, p.Prefixes, abbreviate)).Tab(25).Text(f.Name);
    if (f.Level > 0) p.Prefixes.Remember(f.Number, f.Level);
    out.Tab(52).Cents(kMoney, f.Budget + f.SubBudget).Line();
    p.SectionTotal += f.Budget;
    if (last) {
      if (p.GroupCount != 0) EndGroup(p, f.Number);
      if (!SectionTotal(p, true)) return false;
    }
  }
  // A chain that ends at 200000 itself still gets its total and its end.
  if (!p.Ended && !SectionTotal(p, true)) return false;
  return true;
}

void PrintProjection(Machine& m, PewchtRun& run, const ReportTarget& target) {
  const HeadingRules rules{run.Abbreviation, run.ContributionSubAccounts};
  const std::vector<ChartAccountFigures> chain =
      ReadChartFigures(*run.Files.Accounts, kIncomeHead, MonthSpan(1, 12), rules);
  PrintReport(m, run.Common, {.Target = target, .Style = ProjectionStyle()},
              [&](ReportChannel& out) { return ProjectionLines(out, run, chain); });
}

}  // namespace

void ListBudgetAmounts(Machine& m, PewchtRun& run) {
  std::optional<ReportTarget> target = ChooseProjectionOutput(m, run);
  if (!target) return;
  PrintProjection(m, run, *target);
}

}  // namespace pews::pewcht
