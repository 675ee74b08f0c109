/*
 * Turns the account chain into report figures and writes account numbers in full or shortened
 * form. One walk collects each account's own amounts; sums run up from the end, together with the
 * ends of equal-prefix runs, then give the headings their sub-account totals without a second
 * read. A number's trailing zeros fix its level, and the level fixes how many leading digits its
 * sub-accounts share with it.
 */
#include "accounts/chart_figures.h"

#include "formats/account_chains.h"
#include "formats/field_text.h"

namespace pews::pewcht {
namespace {

// Whether the accounts at `a` and `b` share the prefix that a heading at `a` of `length`
// digits totals (length 1: the first digit of 103000's accounts).
bool SamePrefix(const std::string& a, const std::string& b, size_t length) {
  return a.compare(0, length, b, 0, length) == 0;
}

}  // namespace

std::vector<int> MonthSpan(int fiscal_first, int month) {
  std::vector<int> span;
  if (month >= fiscal_first) {
    for (int m = fiscal_first; m <= month; ++m) span.push_back(m);
  } else {
    // With a fiscal start of 7 and month 2 the span is 7 to 12, then 1 and 2, so the chosen month
    // stays last.
    for (int m = fiscal_first; m <= 12; ++m) span.push_back(m);
    for (int m = 1; m <= month; ++m) span.push_back(m);
  }
  return span;
}

int HeadingLevel(std::string_view number, bool abbreviation) {
  // Shorter numbers leave here, since the substr and index below need the full six characters.
  if (number.size() < 6) return 0;
  // "000" also ends in "00" and "0", so the highest level has to be tested first.
  if (number.substr(3, 3) == "000") return 3;
  if (abbreviation && number.substr(4, 2) == "00") return 2;
  if (abbreviation && number[5] == '0') return 1;
  return 0;
}

bool IsContributionAccount(std::string_view number) { return number.substr(0, 4) == "2008"; }

std::vector<ChartAccountFigures> ReadChartFigures(RandomFile& accounts, int first,
                                                  const std::vector<int>& span,
                                                  const HeadingRules& rules) {
  std::vector<ChartAccountFigures> chart;
  ChainWalk walk(accounts, ChainWalk::Order::kNumber, first);
  const int chosen = span.empty() ? 1 : span.back();
  while (walk.Next()) {
    ChartAccountFigures f;
    f.Record = walk.Record();
    f.Number = walk.Number();
    f.Name = walk.Name();
    f.Fund = walk.FundValue();
    f.Month = walk.MonthCents(chosen);
    f.YearToMonth = walk.BeginningCents();
    for (int month : span) f.YearToMonth += walk.MonthCents(month);
    for (int position = 1; position <= 12; ++position) f.Budget += walk.BudgetCents(position);
    chart.push_back(std::move(f));
  }
  const size_t n = chart.size();
  // Sums from the end, so that the totals of a run of accounts are two subtractions.
  std::vector<int64_t> month(n + 1, 0), year(n + 1, 0), budget(n + 1, 0);
  // Entry i holds the sum from account i to the end; the extra entry n stays 0, so end + 1 is a
  // valid index even for the last account.
  for (size_t i = n; i-- > 0;) {
    month[i] = month[i + 1] + chart[i].Month;
    year[i] = year[i + 1] + chart[i].YearToMonth;
    budget[i] = budget[i + 1] + chart[i].Budget;
  }
  // run_end[k][i]: the last account from i on whose first k digits are those of account i,
  // with no other account between (the chain is walked, not searched).
  std::vector<size_t> run_end[6];
  // These are the lengths the heading loop can ask for: 1 for 103000, and 3, 4 and 5 for levels 3,
  // 2 and 1.
  for (size_t k : {1u, 3u, 4u, 5u}) {
    run_end[k].assign(n, 0);
    for (size_t i = n; i-- > 0;) {
      run_end[k][i] =
          i + 1 < n && SamePrefix(chart[i].Number, chart[i + 1].Number, k) ? run_end[k][i + 1] : i;
    }
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    ChartAccountFigures& f = chart[i];
    const int level = HeadingLevel(f.Number, rules.Abbreviation);
    if (level == 0) continue;
    if (IsContributionAccount(f.Number) && f.Number != "200800" && !rules.ContributionSubAccounts) {
      continue;
    }
    const size_t length = f.Number.compare(0, 3, "103") == 0 && level == 3 ? 1 : 6 - level;
    const size_t end = run_end[length][i];
    f.Level = level;
    // If 201000 at i is followed by 201100, 201200 and 202000, end is i + 2 and month[i + 1] -
    // month[i + 3] leaves the two sub-accounts. Only own amounts were summed, so nested headings
    // add nothing twice.
    f.SubMonth = month[i + 1] - month[end + 1];
    f.SubYearToMonth = year[i + 1] - year[end + 1];
    f.SubBudget = budget[i + 1] - budget[end + 1];
  }
  return chart;
}

void PrefixMemory::Remember(std::string_view number, int level) {
  const std::string prefix(number.substr(0, static_cast<size_t>(6 - level)));
  if (level == 1) Level1 = prefix;
  if (level == 2) Level2 = prefix;
  if (level == 3) Level3 = prefix;
}

std::string ListedNumber(std::string_view number, const PrefixMemory& prefixes, bool abbreviate) {
  const std::string n(number);
  if (abbreviate) {
    // The longest prefix is tried first: after 201110 at level 1, 201115 shows only its "5", while
    // 201120 fails here and can still match "2011" below.
    if (!prefixes.Level1.empty() && n.compare(0, 5, prefixes.Level1) == 0) {
      return std::string(6, ' ') + n.substr(5);
    }
    if (!prefixes.Level2.empty() && n.compare(0, 4, prefixes.Level2) == 0) {
      return std::string(5, ' ') + n.substr(4);
    }
    if (!prefixes.Level3.empty() && n.compare(0, 3, prefixes.Level3) == 0) {
      return std::string(4, ' ') + n.substr(3);
    }
  }
  return n.substr(0, 3) + "." + n.substr(3, 3);
}

}  // namespace pews::pewcht
