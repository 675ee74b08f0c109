#pragma once
// The figures of the chart's reports: each account's own amounts for a span of months and its
// budget, the totals of the sub-accounts a heading account stands over, and the abbreviated
// numbers of the numeric listings. The chain is read once; the totals come from that one pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews::pewcht {

// The months from the fiscal year's first month `fiscal_first` to `month` (both 1..12), wrapping
// from December to January.
std::vector<int> MonthSpan(int fiscal_first, int month);

// Switches of SYSFL.DAT that decide what a heading totals.
struct HeadingRules {
  bool Abbreviation = false;             // levels 1 and 2, abbreviated numbers
  bool ContributionSubAccounts = false;  // contribution accounts other than 200800 head theirs
};

// An account of the number chain with its figures, in cents.
struct ChartAccountFigures {
  int Record = 0;
  std::string Number;  // 6 characters as stored
  std::string Name;    // 20 characters as stored
  int Fund = 0;
  int64_t Month = 0;        // the slot of the chosen month
  int64_t YearToMonth = 0;  // BeginningBalance + the slots of the span
  int64_t Budget = 0;       // the twelve BudgetAmounts slots
  // The same summed over the accounts it heads (0 for an account that heads none).
  int64_t SubMonth = 0;
  int64_t SubYearToMonth = 0;
  int64_t SubBudget = 0;
  int Level = 0;  // its heading level when it heads accounts: 1, 2 or 3; else 0
};

// The heading level of `number`: 3 when it ends in "000"; with abbreviation 2 when it ends in
// "00" and 1 when it ends in "0"; else 0.
int HeadingLevel(std::string_view number, bool abbreviation);

// Reads the number chain from record `first` to its end, one record at a time, and gives each
// account its own figures for `span` (the chosen month last) and its sub-account totals: a
// heading of level L totals the accounts after it on the chain while their first 6 - L digits
// are its own (103000: while their first digit is "1"), every depth once. The last account of
// the chain, and a contribution account other than 200800 without contribution sub-accounts,
// head nothing. Throws RunTimeError on a file error or a chain that loops.
std::vector<ChartAccountFigures> ReadChartFigures(RandomFile& accounts, int first,
                                                  const std::vector<int>& span,
                                                  const HeadingRules& rules);

// The prefixes of 5, 4 and 3 digits remembered by the headings listed last (levels 1, 2, 3).
struct PrefixMemory {
  std::string Level1, Level2, Level3;
  // Remembers the prefix of `level` (1..3) of `number`.
  void Remember(std::string_view number, int level);
};

// The number as a numeric listing writes it (7 characters): in full as "201.000", or, when
// `abbreviate`, under the prefix it shares with the last heading of its level: six blanks and
// its last digit (level 1), five blanks and its last two (level 2), four blanks and its last
// three (level 3).
std::string ListedNumber(std::string_view number, const PrefixMemory& prefixes, bool abbreviate);

// Whether a contribution account ("2008" + two digits) is `number`.
bool IsContributionAccount(std::string_view number);

}  // namespace pews::pewcht
