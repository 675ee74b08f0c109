// The printed statement of one envelope: head, page headers, detail lines, account summary with
// the pledge rows and the other accounts, the message box.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "statements/statement.h"

namespace pews::givstmt {
namespace {

// Tested with > before a line is printed, so a line still goes out at count 55 and the page turns
// at 56.
constexpr int kPageLimit = 55;                 // lines on a page before the next page header
constexpr int kSummaryRoom = 58;               // a summary starts on a new page past this, less 7
constexpr int kMessageRoom = 50;               // a message box starts on a new page past this
// A marker rather than a count: PrintHead sets it and PrintPageHeader at once replaces it, so no
// running count may be allowed to reach 100.
constexpr int kHeadOfStatement = 100;          // LineCount before the first page header
constexpr int kFirstPageLines = 23;            // the head of a statement takes the top of page 1
constexpr std::string_view kLineEnd = "\r\n";  // as the channel ends a line

// The column that centres `text` on 80: (80 - length) / 2, a half rounded to the even neighbour.
int CentreColumn(std::string_view text) {
  // The division is done in doubles to keep the half: 75 characters give 2.5 and column 2, 77 give
  // 1.5 and also column 2.
  return static_cast<int>(std::nearbyint((80.0 - static_cast<double>(text.size())) * 0.5));
}

void Centred(ReportChannel& out, std::string_view text) {
  out.Tab(CentreColumn(text)).Text(text).Line();
}

bool DueColumn(char frequency) { return frequency == 'W' || frequency == 'M' || frequency == 'Q'; }

// A = 1 for an annual pledge (no due column: the columns after it move 12 to the left);
// N = 1 without any prepaid amount (no prepaid column: the given and difference columns move).
struct ColumnShift {
  int A = 0;
  int N = 0;
};
// Relies on AnyPrepaid as CollectEntries left it. With both shifts the given amount moves from
// column 56 to 56 - 12 - 12 = 32.
ColumnShift ShiftOf(const Statement& st) {
  return {st.Frequency() == 'A' ? 1 : 0, st.AnyPrepaid ? 0 : 1};
}

// The state of one statement while it prints.
struct Printing {
  ReportChannel& Out;
  StatementForms& Forms;
  const StatementSettings& Settings;
  ContributionAccountNames& Names;
  // The type is written with its namespace because the member has the same name and would
  // otherwise change its meaning inside the struct.
  const pews::givstmt::Statement& Statement;
  const PledgeFigures& Pledges;
  // Whether page headers carry the detail heading. PrintStatement sets it before PrintHead, since
  // the first page header already reads it.
  bool Details = false;
  // Tells the next detail line to show its transaction number. A page header or a change of
  // transaction sets it; every printed detail line clears it.
  bool NewGroup = true;
};

void PrintPageHeader(Printing& p) {
  ReportChannel& out = p.Out;
  if (out.LineCount != kHeadOfStatement) {
    out.FormFeed();
    out.LineCount = 0;
  } else {
    p.Forms.FirstPageTop.PrintTo(out);
    // Fixed, whatever number of address lines the head printed. With title and detail heading the
    // count becomes 23 + 2 + 3 = 28, which leaves 28 detail lines on page 1 against 51 on a later
    // page, where it starts at 5.
    out.LineCount = kFirstPageLines;
  }
  p.Forms.Title.PrintTo(out);
  out.LineCount += 2;
  if (p.Details) {
    p.Forms.DetailHeading.PrintTo(out);
    out.LineCount += 3;
  }
  // The first line after a header shows its transaction number again, even when the transaction
  // began on the page before.
  p.NewGroup = true;
}

void PrintHead(Printing& p, bool first) {
  ReportChannel& out = p.Out;
  // A statement ends without a form feed, so the next one has to start with it.
  if (!first) out.FormFeed();
  p.Forms.Head.PrintTo(out);
  const MailingBlock& mail = p.Statement.Mailing;
  // " 12 ": the envelope number between blanks.
  char number[16] = {' '};
  // The range stops one short of the array's end to leave a place for the closing blank. For 12
  // the digits take places 1 and 2, the blank place 3, and the text is 4 long.
  char* end = std::to_chars(number + 1, number + 15, p.Statement.Envelope.EnvelopeNumber).ptr;
  *end++ = ' ';
  out.Tab(7).Text(mail.NameLine).Tab(73).Text(std::string_view(number, end - number)).Line();
  out.Tab(7).Text(mail.StreetLine1).Line();
  if (!IsBlank(mail.StreetLine2)) out.Tab(7).Text(mail.StreetLine2).Line();
  out.Tab(7).Text(mail.CityLine).Line();
  out.LineCount = kHeadOfStatement;
  PrintPageHeader(p);
}

// A detail line: the date when shown, the account, the amount, and the transaction number when
// shown (the first line of a transaction).
template <typename Out>
void LayOutDetailLine(Out& out, StatementForms& forms, std::string_view name,
                      const StatementEntry& e, bool date, bool number) {
  // One layout serves both the line buffer and the channel, so the two paths in PrintDetailLines
  // cannot drift apart.
  if (date) {
    const std::array<char, 8> printed = e.PrintedDate();
    out.Tab(10).Text(std::string_view(printed.data(), printed.size()));
  }
  out.Tab(23).Text(name).Tab(48).Text(forms.DetailAmount.Of(e.Cents));
  if (number) out.Tab(65).Text(forms.TransactionNumber.Of(e.Transaction));
}

void PrintDetailLines(Printing& p) {
  ReportChannel& out = p.Out;
  int previous_transaction = -1;
  // Kept from one pass to the next as a view, so EntryList must not change while the loop runs.
  std::string_view last_date;
  LineInPlace line;
  for (const StatementEntry& e : p.Statement.EntryList) {
    const int transaction = e.Transaction;
    if (transaction != previous_transaction) p.NewGroup = true;
    previous_transaction = transaction;
    // Has to come before the date and number are decided, because the header sets NewGroup.
    if (out.LineCount > kPageLimit) PrintPageHeader(p);
    bool date = false;
    if (p.NewGroup) {
      // The printed date MM/DD/YY differs exactly when the key's YYMMDD does.
      const std::string_view ymd = e.YearMonthDay();
      // Compared for the first line of a group only. Entries of one day with transactions 7, 7 and
      // 8 print date and 7, then neither, then 8 without the date. A page header does not reset
      // last_date.
      date = ymd != last_date;
      if (date) last_date = ymd;
    }
    const std::string& name = p.Names.Name(e.Code);
    line.Clear();
    // Laid out apart first, which is right only from column 1, where the buffer's tab positions
    // agree with the channel's. If the buffer does not hold the whole line, the same layout goes
    // straight to the channel.
    if (out.Column() == 1) LayOutDetailLine(line, p.Forms, name, e, date, p.NewGroup);
    if (out.Column() == 1 && line.Whole()) {
      out.Text(line.Chars());
    } else {
      LayOutDetailLine(out, p.Forms, name, e, date, p.NewGroup);
    }
    p.NewGroup = false;
    out.Line();
    ++out.LineCount;
  }
}

// The account summary's column titles, two lines and an empty one, for a pledge of `frequency`
// with or without the prepaid column.
void PrintAccountTitles(ReportChannel& out, char frequency, bool prepaid) {
  const int a = frequency == 'A' ? 1 : 0;
  const int n = prepaid ? 0 : 1;
  out.Tab(6).Text("Account").Tab(21).Text("Amt pledged");
  if (frequency != 'A') out.Tab(34).Text("Amt pledged");
  // Without the prepaid column the first "Amount" stands over "given", and + n lines them up: 48 +
  // 1 and 61 - 12 are both 49.
  out.Tab(48 - 12 * a + n).Text("Amount").Tab(60 - 12 * a).Text("Amount");
  if (prepaid) out.Tab(72 - 12 * a).Text("Amount");
  out.Line();
  out.Tab(7).Text("name");
  if (frequency != 'A') {
    out.Tab(21);
    if (frequency == 'W') out.Text("(per week)");
    if (frequency == 'M') out.Text("(per month)");
    if (frequency == 'Q') out.Text("(per quarter)");
    out.Tab(36).Text("due YTD");
  }
  if (prepaid) out.Tab(47 - 12 * a).Text("prepaid");
  out.Tab(61 - 12 * a - 12 * n).Text("given").Tab(70 - 12 * a - 12 * n).Text("over/under");
  out.Line();
  out.EmptyLine();
}

// The account summary's heading: the rules, then its column titles.
void PrintAccountHeading(Printing& p) {
  ReportChannel& out = p.Out;
  p.Forms.AccountRules.PrintTo(out);
  // Replaying stored lines leaves LineCount alone, so the four lines of the rules are counted
  // here, and the three title lines below.
  out.LineCount += 4;
  const char frequency = p.Statement.Frequency();
  const bool prepaid = p.Statement.AnyPrepaid;
  constexpr std::string_view kKinds = "AWMQ";
  // An unlisted frequency gives npos, cut down to 4, so the index runs from 0 to 9. 'M' with
  // prepaid is 2 * 2 + 1 = 5.
  const size_t kind = std::min(kKinds.find(frequency), kKinds.size());
  std::optional<FixedLines>& titles = p.Forms.AccountHeadings[kind * 2 + (prepaid ? 1 : 0)];
  // Made at first use and then replayed. The titles may depend on nothing but frequency and
  // prepaid, since the index tells no other difference apart.
  if (!titles) {
    titles.emplace([&](ReportChannel& keep) { PrintAccountTitles(keep, frequency, prepaid); });
  }
  titles->PrintTo(out);
  out.LineCount += 3;
}

// Call before any part of a row is written. A new page repeats the account heading but not the
// statement title, and its rows start at count 7.
void SummaryRoom(Printing& p) {
  if (p.Out.LineCount > kPageLimit) {
    p.Out.FormFeed();
    p.Out.LineCount = 0;
    PrintAccountHeading(p);
  }
}

// The amount due of category k by the end of the period, counted from the first month of the
// fiscal year.
int64_t AmountDue(const Printing& p, int k) {
  const StatementSettings& s = p.Settings;
  const int64_t pledge = p.Pledges.Pledge[static_cast<size_t>(k)];
  // For a period other than month or quarter, the months run up to today's month. A monthly pledge
  // of 50.00 in quarter 2 is due 50.00 * 6 = 300.00.
  const int months = s.Period == 'M'   ? FiscalMonths(s, s.PeriodMonth)
                     : s.Period == 'Q' ? s.Quarter * 3
                                       : FiscalMonths(s, s.TodayMonth());
  switch (p.Statement.Frequency()) {
    case 'M':
      return pledge * months;
    case 'Q':
      // Only full quarters count: 5 months give 5 / 3 = 1.
      return pledge * (s.Period == 'Q' ? s.Quarter : months / 3);
    case 'W':
      // Only full weeks count: 181 days give 25 weeks.
      return pledge * (p.Forms.DaysThroughPeriodEnd / 7);
    default:
      // An annual pledge is due in full from the start, as is one of any unlisted frequency.
      return pledge;
  }
}

void PrintPledgeRows(Printing& p) {
  const StatementSettings& s = p.Settings;
  const Statement& st = p.Statement;
  // The pledged accounts are not lost: PrintOtherAccountRows then lists them.
  if (s.HidePledgeRows) return;
  const auto& given = st.GivenByCategory;
  const auto& pledge = p.Pledges.Pledge;
  if (given[0] + given[1] + given[2] == 0 && pledge[1] == 0 && pledge[2] == 0 && pledge[3] == 0) {
    return;
  }
  ReportChannel& out = p.Out;
  const char frequency = st.Frequency();
  const auto [a, n] = ShiftOf(st);
  for (int k = 1; k <= 3; ++k) {
    const int code = s.CategoryCode(k);
    const int64_t given_k = given[static_cast<size_t>(k - 1)];
    const int64_t pledge_k = pledge[static_cast<size_t>(k)];
    const int64_t prepaid_k = p.Pledges.Prepaid[static_cast<size_t>(k)];
    // Accumulate credits a category only when its pledge is not 0, so a gift to an unpledged
    // category shows up among the other accounts instead.
    if (code < 0 || (given_k == 0 && pledge_k == 0)) continue;
    const std::string& name = p.Names.Name(code);
    SummaryRoom(p);
    p.Forms.Amount.Print(out.Tab(1).Text(TrimField(name)).Tab(20), pledge_k);
    // Needed even when no due column is printed, for the difference: prepaid 100.00 + given 250.00
    // - due 300.00 gives 50.00 over, and a negative result is under.
    const int64_t due = AmountDue(p, k);
    if (DueColumn(frequency)) p.Forms.Amount.Print(out.Tab(33), due);
    if (st.AnyPrepaid) p.Forms.Amount.Print(out.Tab(45 - 12 * a), prepaid_k);
    p.Forms.Amount.Print(out.Tab(56 - 12 * a - 12 * n), given_k);
    out.Tab(69 - 12 * a - 12 * n).Cents(p.Forms.Difference, prepaid_k + given_k - due).Line();
    ++out.LineCount;
  }
}

void PrintOtherAccountRows(Printing& p) {
  const StatementSettings& s = p.Settings;
  const Statement& st = p.Statement;
  ReportChannel& out = p.Out;
  const char frequency = st.Frequency();
  const auto [a, n] = ShiftOf(st);
  // In the order the codes first occur on the chain. The totals cover the fiscal year up to the
  // end of the period, so they can exceed the sum of the detail lines.
  for (const auto& [code, total] : st.AccountTotals) {
    if (code == 0) continue;
    bool pledged = false;
    for (int k = 1; k <= 3; ++k) {
      pledged |= s.CategoryCode(k) == code && p.Pledges.Pledge[static_cast<size_t>(k)] > 0;
    }
    // Already printed by PrintPledgeRows, unless those rows are hidden.
    if (pledged && !s.HidePledgeRows) continue;
    const std::string& name = p.Names.Name(code);
    SummaryRoom(p);
    out.Tab(1).Text(name).Tab(26).Text("--");
    if (DueColumn(frequency)) out.Tab(39).Text("--");
    if (st.AnyPrepaid) out.Tab(50 - 12 * a).Text("--");
    p.Forms.Total.Print(out.Tab(57 - 12 * a - 12 * n), total).Tab(75 - 12 * a - 12 * n).Text("--");
    out.Line();
    ++out.LineCount;
  }
}

void PrintSummarySections(Printing& p) {
  const StatementSettings& s = p.Settings;
  ReportChannel& out = p.Out;
  // Room for the month table and the account summary together, or a new page.
  if (out.LineCount + 7 > kSummaryRoom && s.MonthTable() && s.AccountSummary()) {
    out.FormFeed();
    out.LineCount = 0;
  }
  if (s.MonthTable()) PrintMonthTable(out, p.Forms, p.Names, p.Statement, p.Pledges);
  if (!s.AccountSummary()) return;
  // Tested again because the month table may have used up the room. Count 51 still fits (58), 52
  // does not (59).
  if (out.LineCount + 7 > kSummaryRoom) {
    out.FormFeed();
    out.LineCount = 0;
  }
  PrintAccountHeading(p);
  PrintPledgeRows(p);
  PrintOtherAccountRows(p);
}

void PrintMessage(Printing& p) {
  const std::vector<std::string>& lines = p.Settings.MessageLines;
  if (lines.empty()) return;
  ReportChannel& out = p.Out;
  // Each further line lowers the limit by one: 1 line allows count 50, 5 lines allow 46. The
  // return above keeps size() - 1 from wrapping at zero.
  if (out.LineCount > kMessageRoom - static_cast<int>(lines.size() - 1)) {
    out.FormFeed();
    out.LineCount = 0;
  }
  p.Forms.MessageBox.PrintTo(out);
  out.LineCount += 6 + static_cast<int>(lines.size());
}

void PrintMessageBox(ReportChannel& out, const std::vector<std::string>& lines) {
  out.EmptyLine();
  // 71 stars from column 5 end at column 75, in line with the right-hand border. A message line
  // starts at 10, so up to 65 characters stay clear of it.
  out.Tab(5).Repeat('*', 71).Line();
  out.Tab(5).Text("*").Tab(75).Text("*").Line();
  for (const std::string& line : lines)
    out.Tab(5).Text("*").Tab(10).Text(line).Tab(75).Text("*").Line();
  out.Tab(5).Text("*").Tab(75).Text("*").Line();
  out.Tab(5).Repeat('*', 71).Line();
}

}  // namespace

void PrintSummaryRules(ReportChannel& out, std::string_view word) {
  out.EmptyLine();
  out.Repeat('-', 79).Line();
  // "ACCOUNT" is two letters longer than "MONTH", so it starts one column earlier to stay centred.
  out.Tab(word == "ACCOUNT" ? 19 : 20)
      .Text("CONTRIBUTION SUMMARY - BREAKDOWN BY ")
      .Text(word)
      .Line();
  out.Repeat('-', 79).Line();
  out.LineCount += 4;
}

void FixedLines::PrintTo(ReportChannel& out) const {
  for (const std::string& line : lines_) {
    const std::string_view text = line;
    if (text.ends_with(kLineEnd)) {
      out.Text(text.substr(0, text.size() - kLineEnd.size())).Line();
    } else {
      // A stored piece without a line end counts as a form feed and its characters are not
      // printed, so a layout kept here must end its text with Line().
      out.FormFeed();
    }
  }
}

StatementForms::StatementForms(const StatementSettings& settings)
    : Settings(settings),
      Head([&](ReportChannel& out) {
        const StatementSettings& s = settings;
        out.Tab(CentreColumn(s.ChurchName))
            .Text(s.ChurchName)
            .Tab(70)
            .Text(SlashedDate(s.TodayDate));
        out.Line();
        for (const std::string& line : s.ChurchAddress) Centred(out, line);
        out.Text(std::string(8, '\n')).Line();
      }),
      FirstPageTop([](ReportChannel& out) {
        out.Text(std::string(5, '\n')).Line();
        out.Repeat('=', 79).Line();
      }),
      Title([&](ReportChannel& out) {
        const std::string& title = settings.StatementTitle;
        Centred(out, title);
        // As long as the title, so CentreColumn puts it at the same column.
        Centred(out, std::string(title.size(), '-'));
      }),
      DetailHeading([](ReportChannel& out) {
        out.Tab(8).Text("Contribution").Tab(30).Text("Account").Tab(65).Text("Trans").Line();
        out.Tab(12).Text("date").Tab(31).Text("name").Tab(53).Text("Amount").Tab(65).Text("number");
        out.Line();
        out.EmptyLine();
      }),
      MonthRules([](ReportChannel& out) { PrintSummaryRules(out, "MONTH"); }),
      AccountRules([](ReportChannel& out) { PrintSummaryRules(out, "ACCOUNT"); }),
      MessageBox([&](ReportChannel& out) { PrintMessageBox(out, settings.MessageLines); }),
      DaysThroughPeriodEnd(givstmt::DaysThroughPeriodEnd(settings)) {
  for (int month = 1; month <= 12; ++month) {
    MonthLabels[static_cast<size_t>(month)] = settings.MonthName(month) + ":";
  }
}

RecurringAmounts::RecurringAmounts(std::string_view picture)
    : picture_(picture), places_(size_t{1} << kPlaceBits) {
  texts_.reserve(kKeptTexts * 16);
}

// Looks the amount up in a hash table of texts already made. Use the returned view before the next
// call, which may overwrite made_ or make texts_ grow.
std::string_view RecurringAmounts::Of(int64_t cents) {
  constexpr uint64_t kSpread = 0x9E3779B97F4A7C15u;
  constexpr size_t kMask = (size_t{1} << kPlaceBits) - 1;
  size_t place = static_cast<size_t>((static_cast<uint64_t>(cents) * kSpread) >> (64 - kPlaceBits));
  // Steps to the next place, wrapping at the end, until the amount or a free place turns up.
  // kKeptTexts must stay below the number of places, or a search for a new amount would never end.
  for (;; place = (place + 1) & kMask) {
    const Kept& kept = places_[place];
    if (kept.At == kFree) break;
    if (kept.Cents == cents) return std::string_view(texts_).substr(kept.At, kept.Length);
  }
  made_.clear();
  picture_.AppendCents(made_, cents);
  // Once the limit is reached, a new amount is formatted at every call and not kept.
  if (kept_ >= kKeptTexts) return made_;
  // The offset is taken before the text is appended. Offsets, unlike pointers, stay valid when
  // texts_ grows.
  places_[place] = {cents, static_cast<uint32_t>(texts_.size()),
                    static_cast<uint32_t>(made_.size())};
  ++kept_;
  texts_.append(made_);
  return made_;
}

std::string_view TransactionNumbers::Of(int number) {
  if (number < 0 || number > 99999) {
    made_.clear();
    picture_.AppendWhole(made_, number);
    return made_;
  }
  size_t at = digits_.size();
  // Filled from the right: 42 stores '2', then '4', then blanks in front. Testing after the step
  // lets 0 print as "0".
  do {
    digits_[--at] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  while (at != 0) digits_[--at] = ' ';
  return std::string_view(digits_.data(), digits_.size());
}

void PrintStatement(ReportChannel& out, StatementForms& forms, ContributionAccountNames& names,
                    const Statement& statement, const PledgeFigures& pledges, bool first) {
  const StatementSettings& settings = forms.Settings;
  // Fields are set by position, so this order must follow the declarations in Printing.
  Printing p{out, forms, settings, names, statement, pledges};
  p.Details = settings.DetailLines() && !statement.EntryList.empty();
  PrintHead(p, first);
  if (p.Details && statement.Envelope.FirstContribution != 0) PrintDetailLines(p);
  PrintSummarySections(p);
  PrintMessage(p);
  out.Repeat('=', 79).Line();
}

void PrintStatement(ReportChannel& out, const StatementSettings& settings,
                    ContributionAccountNames& names, const Statement& statement, bool first) {
  // Builds every form for a single statement. A run keeps one StatementForms and calls the other
  // overload, so its kept headings and amounts are reused.
  StatementForms forms(settings);
  PrintStatement(out, forms, names, statement, PledgeFigures(statement.Envelope), first);
}

}  // namespace pews::givstmt
