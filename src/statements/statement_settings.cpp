/*
 * Fills a StatementSettings in two stages and answers calendar questions from it.
 * ReadStartUpValues has to run first, because DeriveSelection builds on the fiscal start month,
 * contribution year, month lengths and today's date it stores. StatementOptions must hold the
 * option box's answers before DeriveSelection runs. DaysThroughPeriodEnd in turn relies on the
 * period end that DeriveSelection sets.
 */
#include "statements/statement_settings.h"

#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/field_text.h"

namespace pews::givstmt {
namespace {

// Text too short gives 0, which callers turn into their own default: 31 days, January or day 1.
int TwoDigits(std::string_view text, size_t at) {
  if (text.size() < at + 2) return 0;
  return static_cast<int>(FieldValue(text.substr(at, 2)));
}

}  // namespace

YearMonth YearMonth::Next() const { return Normalised(Year, Month + 1); }

YearMonth Normalised(int year, int month) {
  // Only months above 12 are carried: year 26, month 18 becomes year 27, month 6.
  while (month > 12) {
    month -= 12;
    ++year;
  }
  // The year as the last two characters of its decimal text.
  return YearMonth{year % 100, month};
}

int StatementSettings::CategoryCode(int k) const {
  if (k < 1 || k > static_cast<int>(PledgeAccountCodes.size())) return -1;
  return PledgeAccountCodes[static_cast<size_t>(k - 1)];
}

int StatementSettings::DaysIn(int month) const {
  const int days = TwoDigits(DaysPerMonth, static_cast<size_t>(month - 1) * 2);
  return days > 0 ? days : 31;
}

std::string StatementSettings::MonthName(int month) const {
  // `month` must be 1..12, as it is not checked here; 3 starts at offset 6 and gives "MAR".
  return std::string(kMonthNames + (month - 1) * 3, 3);
}

int StatementSettings::FullYear(int two_digit_year) const {
  // A year below ContribYear has passed the century: with 1999 as the contribution year, 99 gives
  // 1999 and 0 gives 2000.
  return ContribCentury + two_digit_year + (two_digit_year < ContribYear ? 100 : 0);
}

int StatementSettings::TodayMonth() const {
  return std::max(1, std::min(12, TwoDigits(TodayDate, 0)));
}

int StatementSettings::TodayDay() const { return std::max(1, TwoDigits(TodayDate, 2)); }

void ReadStartUpValues(Machine& m, const CommonBlock& common, StatementSettings& settings) {
  const StartUp start = StartProgramFrame(m, common, common.DataPath + kChurchDat);
  settings.TodayDate = common.TodayDate;
  settings.ChurchName = start.ChurchName;
  settings.ChurchAddress = ReadChurchAddress(m, common.DataPath + kChurchDat);
  settings.HidePledgeRows =
      UpperCase(ReadSysflRecord(m, common, kSysflStatementPledgeRows))[0] == 'Y';
  const std::string switches = ReadSysflRecord(m, common, kSysflChartAndStatement);
  settings.StatementSwitches = UpperCase(switches.substr(0, 3));
  // Offset 4 is the fifth character, so "YYYY07" gives 7.
  const int fiscal = TwoDigits(switches, 4);
  // 0 counts as January; so does a month the year does not have.
  settings.FiscalStartMonth = fiscal >= 1 && fiscal <= 12 ? fiscal : 1;
  settings.PledgeAccountCodes = ReadPledgeAccountCodes(m, common);
  settings.DaysPerMonth = common.DaysPerMonth;
  const std::string& year = common.ContribYear;
  const int full_year = static_cast<int>(FieldValue(year));
  settings.ContribYear = full_year % 100;
  settings.ContribCentury = full_year - settings.ContribYear;
}

void DeriveSelection(StatementSettings& s) {
  const std::string& o = s.StatementOptions;
  // Offsets count from 0, so offset 1 is character 2 of StatementOptions.
  s.FirstEnvelope = static_cast<int>(FieldValue(o.substr(1, 4)));
  if (s.FirstEnvelope == 0) s.FirstEnvelope = 1;
  s.LastEnvelope = static_cast<int>(FieldValue(o.substr(5, 4)));
  // A last envelope below the first opens the range upwards: 50 to 20 becomes 50 to 9999.
  if (s.LastEnvelope == 0 || s.LastEnvelope < s.FirstEnvelope) s.LastEnvelope = 9999;
  s.IncludeNonGivers = o[13] == 'Y';
  s.SkipNonPledgers = o[14] == 'N';
  s.Period = o[9] == 'M' || o[9] == 'Q' ? o[9] : 'D';
  const int fiscal = s.FiscalStartMonth;
  const int year = s.ContribYear;
  s.StatementTitle = "CONTRIBUTION STATEMENT";
  switch (s.Period) {
    case 'M': {
      s.PeriodMonth = std::max(1, std::min(12, static_cast<int>(FieldValue(o.substr(10, 2)))));
      // Months before the fiscal start fall in the next calendar year: with a July start in year
      // 26, March is 27/03.
      s.PeriodStart = Normalised(s.PeriodMonth < fiscal ? year + 1 : year, s.PeriodMonth);
      s.PeriodEnd = s.PeriodStart;
      s.StatementTitle += " (" + s.MonthName(s.PeriodMonth) + ")";
      break;
    }
    case 'Q': {
      s.Quarter = std::max(1, std::min(4, static_cast<int>(FieldValue(o.substr(10, 1)))));
      // With a July start in year 26, quarter 3 is month 13, carried to 27/01, and ends at 27/03.
      s.PeriodStart = Normalised(year, fiscal + 3 * (s.Quarter - 1));
      s.PeriodEnd = Normalised(s.PeriodStart.Year, s.PeriodStart.Month + 2);
      s.StatementTitle += " (QUARTER " + std::to_string(s.Quarter) + ")";
      break;
    }
    default:
      s.PeriodStart = Normalised(year, fiscal);
      s.PeriodEnd = Normalised(s.PeriodStart.Year, s.PeriodStart.Month + 11);
      s.StatementTitle += " (YEAR-TO-DATE)";
      break;
  }
  // Year to date stops at today here, while PeriodEnd stays at the fiscal year's last month.
  if (s.Period == 'D') {
    s.PeriodEndMonth = s.TodayMonth();
    s.PeriodEndDay = s.TodayDay();
  } else {
    s.PeriodEndMonth = s.PeriodEnd.Month;
    s.PeriodEndDay = s.DaysIn(s.PeriodEnd.Month);
  }
}

int FiscalMonths(const StatementSettings& s, int month) {
  // Adding 12 keeps the remainder from going negative: July start, March gives 8 % 12 + 1 = 9.
  return (month - s.FiscalStartMonth + 12) % 12 + 1;
}

int DaysThroughPeriodEnd(const StatementSettings& s) {
  int days = 0;
  // Adds the whole months before the end month, wrapping from December to January. Both months
  // must be 1..12 or the loop never meets its end. From November to January 15, with usual month
  // lengths, it gives 30 + 31 + 15 = 76.
  for (int month = s.FiscalStartMonth; month != s.PeriodEndMonth; month = month % 12 + 1) {
    days += s.DaysIn(month);
  }
  return days + s.PeriodEndDay;
}

}  // namespace pews::givstmt
