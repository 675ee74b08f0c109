#pragma once
// One envelope's statement: its mailing block, the entries of the period in date order and the
// totals that every entry on file adds to; collected from the envelope's MEMCON.DAT chain and
// printed through the report channel (head, page headers, detail lines, the month-by-month
// table, the account summary and the message box).

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/mailing_block.h"
#include "common/number_picture.h"
#include "common/report_output.h"
#include "formats/contribution_walk.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "statements/statement_settings.h"

namespace pews::givstmt {

// An entry of EntryList: its key (1-6 date YYMMDD, 7-11 transaction number, 12-13 account code,
// 14-21 amount in cents, as stored), by which the list is kept in ascending character order, and
// the key's numbers.
struct StatementEntry {
  static constexpr size_t kKeyLength = 21;
  std::array<char, kKeyLength> Key{};
  int Transaction = 0;
  int Code = 0;
  int64_t Cents = 0;
  std::string_view YearMonthDay() const { return std::string_view(Key.data(), 6); }
  // The date as MM/DD/YY.
  std::array<char, 8> PrintedDate() const;
};

struct Statement {
  EnvelopeIndexEntry Envelope;
  MailingBlock Mailing;
  std::vector<StatementEntry> EntryList;
  // Every entry on file up to the end of the period adds to these (cents).
  std::array<int64_t, 3> GivenByCategory{};
  // MonthTotals[k][month]: k 0-2 the pledge categories, 3 all other giving; calendar months.
  std::array<std::array<int64_t, 13>, 4> MonthTotals{};
  // (account code, total) in order of first appearance.
  std::vector<std::pair<int, int64_t>> AccountTotals;
  YearMonth LatestMonth;  // the latest month with an entry in the period
  bool AnyPrepaid = false;

  char Frequency() const { return Envelope.Frequency.empty() ? ' ' : Envelope.Frequency[0]; }
};

// The pledge and prepaid amounts of an envelope's three categories, read once from its entry.
struct PledgeFigures {
  explicit PledgeFigures(const EnvelopeIndexEntry& entry);
  std::array<int64_t, 4> Pledge{};   // [k]: category k (1..3), cents
  std::array<int64_t, 4> Prepaid{};  // [k]: ...
};

// Clears the totals and walks the chain of `statement.Envelope`: a slot whose transaction
// number is 0 ends it, a slot of amount 0 is passed over. Every other slot is added to the totals
// when its month lies from the first month of the fiscal year to the end of the period (for "D"
// the fiscal year's last month): the first pledge category with the slot's code and a pledge
// above 0 takes it, otherwise the other giving; and the total of its account code. Those whose
// month lies in the period go into EntryList (sorted) and LatestMonth. `memcon` MEMCON.DAT read
// whole; `pledges` of statement.Envelope. Reads only.
void CollectEntries(FileImage& memcon, const StatementSettings& settings,
                    const PledgeFigures& pledges, Statement& statement);
// Lines composed once through a channel that keeps its statements, then sent through a report
// channel again as they stand: one output statement a line, the same bytes as composing them
// there would give.
class FixedLines {
 public:
  FixedLines() = default;
  template <typename Compose>
  explicit FixedLines(const Compose& compose) {
    ReportChannel keep(lines_);
    compose(keep);
  }
  // Each line again through `out` (a lone form feed as FormFeed); out.LineCount is left alone.
  void PrintTo(ReportChannel& out) const;

 private:
  ReportStatements lines_;
};

// A number picture for amounts that recur through a run (a weekly gift, a month's total, zero):
// the text of each amount is made once and kept, for up to kKeptTexts amounts, found again by a
// table of twice as many places (multiplied, not divided, into a place; the next free on a clash).
class RecurringAmounts {
 public:
  explicit RecurringAmounts(std::string_view picture);
  // The picture's text of `cents` onto the statement in hand of `out`, as out.Cents gives it.
  ReportChannel& Print(ReportChannel& out, int64_t cents) { return out.Text(Of(cents)); }
  // The picture's text of `cents`; valid until the next call.
  std::string_view Of(int64_t cents);

 private:
  static constexpr size_t kKeptTexts = 4096;
  static constexpr int kPlaceBits = 13;  // 2 x kKeptTexts places
  struct Kept {
    int64_t Cents = 0;
    uint32_t At = kFree;  // where its text starts in texts_
    uint32_t Length = 0;
  };
  static constexpr uint32_t kFree = UINT32_MAX;
  NumberPicture picture_;
  std::vector<Kept> places_;
  size_t kept_ = 0;
  std::string texts_;  // the kept texts one after the other
  std::string made_;   // the text of an amount past the kept ones
};

// A line put together in place with the channel's print positions, then sent through the channel
// as one text: the same statement as building it item by item there. It starts at column 1 and
// holds up to kWidth characters. Where an item stands at a column the line has passed (the
// channel would go to the next line first) or past kWidth, the line is not Whole() and is to be
// built through the channel instead.
class LineInPlace {
 public:
  static constexpr int kWidth = 160;
  LineInPlace() { chars_.fill(' '); }
  // The blanks up to `column` stand there already.
  LineInPlace& Tab(int column) {
    if (column < column_ || column > kWidth + 1) {
      whole_ = false;
    } else {
      column_ = column;
    }
    return *this;
  }
  LineInPlace& Text(std::string_view text) {
    const size_t n = text.size();
    if (n > static_cast<size_t>(kWidth + 1 - column_)) {
      whole_ = false;
      return *this;
    }
    char* at = chars_.data() + column_ - 1;
    if (n >= 8 && n <= 16) {  // two fixed copies, overlapping, in place of a call
      std::memcpy(at, text.data(), 8);
      std::memcpy(at + n - 8, text.data() + n - 8, 8);
    } else {
      std::memcpy(at, text.data(), n);
    }
    column_ += static_cast<int>(n);
    return *this;
  }
  bool Whole() const { return whole_; }
  // Empty again, for the next line.
  void Clear() {
    std::memset(chars_.data(), ' ', static_cast<size_t>(column_ - 1));
    column_ = 1;
    whole_ = true;
  }
  std::string_view Chars() const { return {chars_.data(), static_cast<size_t>(column_ - 1)}; }

 private:
  std::array<char, kWidth> chars_;
  int column_ = 1;
  bool whole_ = true;
};

// A transaction number through the picture "#####": from 0 to 99999 its digits stand
// right-aligned with blanks on their left ("    0" for 0), made here from the number; any other
// number through the picture.
class TransactionNumbers {
 public:
  // The text of `number`; valid until the next call.
  std::string_view Of(int number);

 private:
  std::array<char, 5> digits_{};
  NumberPicture picture_{"#####"};
  std::string made_;
};

// What every statement of a run prints alike, made once before its first statement: the church's
// head, the top of the first page, the title, the detail lines' column titles, the summary
// headings, the message box, the month labels; the month table's heading for each set of pledge
// columns and the account summary's for each kind of pledge, made when first met.
struct StatementForms {
  explicit StatementForms(const StatementSettings& settings);

  const StatementSettings& Settings;
  FixedLines Head;           // the church's name and today, its address, the blank lines after
  FixedLines FirstPageTop;   // the blank lines and the rule of "=" above the first page's title
  FixedLines Title;          // the statement title centred, and its rule of "-"
  FixedLines DetailHeading;  // the detail lines' column titles and an empty line
  FixedLines MonthRules;     // PrintSummaryRules of "MONTH"
  FixedLines AccountRules;   // ... of "ACCOUNT"
  FixedLines MessageBox;     // the empty line and the box of "*" around the message lines
  std::array<std::string, 13> MonthLabels;  // [1..12]: "JAN:" ...
  // By the pledge columns shown (bit k - 1 for category k).
  std::array<std::optional<FixedLines>, 8> MonthHeadings;
  // By the pledge's frequency (A, W, M, Q, any other) and whether a prepaid column is shown.
  std::array<std::optional<FixedLines>, 10> AccountHeadings;
  int DaysThroughPeriodEnd = 0;  // of the settings, for the amount due of a weekly pledge
  // The number pictures. On paper: keep.
  RecurringAmounts Amount{"$$#####,.##"};  // a pledge, an amount due or given, a month's cell
  RecurringAmounts Total{"$$######,.##"};  // a totals row, an account's total
  RecurringAmounts DetailAmount{"#######,.##"};
  const NumberPicture Difference{"$$#####,.##+"};  // over or under the amount due
  TransactionNumbers TransactionNumber;
};

// The statement of one envelope, through `out`: the head (a form feed before every statement
// but the first), the page headers, the detail lines, the month-by-month table when switched
// on, the account summary unless switched off, the message box and the closing rule. `forms`
// made from the run's settings; the headings first met are added to it. `pledges` of
// statement.Envelope.
void PrintStatement(ReportChannel& out, StatementForms& forms, ContributionAccountNames& names,
                    const Statement& statement, const PledgeFigures& pledges, bool first);
// The same with forms and figures of its own.
void PrintStatement(ReportChannel& out, const StatementSettings& settings,
                    ContributionAccountNames& names, const Statement& statement, bool first);

// The month-by-month table of the fiscal year (part of PrintStatement); `pledges` of the
// statement's envelope.
void PrintMonthTable(ReportChannel& out, StatementForms& forms, ContributionAccountNames& names,
                     const Statement& statement, const PledgeFigures& pledges);
// The summary heading: a blank line, a rule of 79 "-", "CONTRIBUTION SUMMARY - BREAKDOWN BY "
// + `word`, the rule again.
void PrintSummaryRules(ReportChannel& out, std::string_view word);

}  // namespace pews::givstmt
