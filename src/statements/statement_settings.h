#pragma once
// What one GIVSTMT run knows before its first envelope: the start-up values (today, the church,
// SYSFL.DAT's switches and pledge codes), the answers of the option box, and the period, title
// and range derived from them.

#include <array>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews::givstmt {

inline constexpr const char* kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
inline constexpr const char* kDefaultOutputFile = "CONTRIB.TXT";
inline constexpr int kMessageLineCount = 4;
inline constexpr int kMessageWidth = 60;

// A year and month of the contribution dates, compared as year x 100 + month (YYMM).
struct YearMonth {
  int Year = 0;   // two digits
  int Month = 1;  // 1..12
  int Value() const { return Year * 100 + Month; }
  // The month after (January of the next year after December).
  YearMonth Next() const;
};
// `month` of `year`, a month above 12 carried into the years after.
YearMonth Normalised(int year, int month);

struct StatementSettings {
  // Start-up.
  std::string TodayDate;  // MMDDYY, as the COMMON block holds it
  std::string ChurchName;
  std::array<std::string, 2> ChurchAddress;
  bool HidePledgeRows = false;            // SYSFL.DAT record 20, first character "Y"
  std::string StatementSwitches = "   ";  // record 32, characters 1-3, upper-cased
  int FiscalStartMonth = 1;               // record 32, value of the last two characters (0 = 1)
  std::vector<int> PledgeAccountCodes;    // records 17-19
  std::string DaysPerMonth;               // COMMON, 24 characters
  int ContribYear = 0;                    // the last two digits of ContribYear
  int ContribCentury = 2000;              // ContribYear less its last two digits

  // The option box. StatementOptions: 1 output, 2-5 first, 6-9 last envelope, 10 period,
  // 11-12 month (11 alone the quarter), 14 not given, 15 not pledged.
  std::string StatementOptions = std::string(20, ' ');
  ReportTarget Target;
  bool BypassAddress = false;             // AddressStyle 2
  std::vector<std::string> MessageLines;  // up to four, none empty

  // Derived.
  int FirstEnvelope = 1;
  int LastEnvelope = 9999;
  bool IncludeNonGivers = true;
  bool SkipNonPledgers = false;
  char Period = 'D';    // "D" year to date, "M" one month, "Q" one quarter
  int PeriodMonth = 0;  // "M": 1..12
  int Quarter = 0;      // "Q": 1..4
  YearMonth PeriodStart;
  YearMonth PeriodEnd;
  std::string StatementTitle;
  int PeriodEndMonth = 1;  // PeriodEndDate
  int PeriodEndDay = 1;

  bool DetailLines() const { return StatementSwitches[0] != 'N'; }
  bool MonthTable() const { return StatementSwitches[1] == 'Y'; }
  bool AccountSummary() const { return StatementSwitches[2] != 'N'; }
  // The code of pledge category k (1..3), or -1 when the category does not exist.
  int CategoryCode(int k) const;
  // Days of calendar month `month` from DaysPerMonth (31 for an unreadable entry).
  int DaysIn(int month) const;
  // The three-letter name of calendar month `month`.
  std::string MonthName(int month) const;
  // The four digits of a two-digit year of the fiscal year (which may run into the next century).
  int FullYear(int two_digit_year) const;
  // Today's month (1..12) and day (1 at the least) of TodayDate.
  int TodayMonth() const;
  int TodayDay() const;
};

// Reads the start-up values: today from TodayDate, the church's name and address lines from
// DataPath + church.dat, SYSFL.DAT records 17-20 and 32.
void ReadStartUpValues(Machine& m, const CommonBlock& common, StatementSettings& settings);

// From StatementOptions and the start-up values: the range, the two skips, the period (start and
// end month), StatementTitle and PeriodEndDate (the last day of the period's end month; today
// for the year to date).
void DeriveSelection(StatementSettings& settings);

// Months of the fiscal year from its first month through calendar month `month` (1..12).
int FiscalMonths(const StatementSettings& settings, int month);
// Days from the first day of the fiscal year through PeriodEndDate, both included, counted
// with DaysPerMonth.
int DaysThroughPeriodEnd(const StatementSettings& settings);

}  // namespace pews::givstmt
