// Item 4 of the main menu: the chart of accounts with the chosen month and the year to that
// month, heading accounts with their sub-accounts' totals, by number or by name, to the display,
// the printer or a data file.

#include <optional>
#include <string>
#include <vector>

#include "accounts/chart_fields.h"
#include "accounts/chart_figures.h"
#include "accounts/pewcht_steps.h"
#include "common/direct_video.h"
#include "common/number_picture.h"
#include "common/print_run.h"
#include "common/screen_kit.h"
#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/cp437.h"
#include "platform/file_image.h"

namespace pews::pewcht {
namespace {

// On screen and on paper: keep.
constexpr std::string_view kMoney = "$$#######,.##";
constexpr const char* kDefaultFile = "CHART.TXT";
constexpr int kPaperLines = 50;
constexpr int kDisplayLines = 15;

// The answers of the options window. From and Thru hold six digits without the dot, the form of
// the stored numbers, so that the listing can compare them as text.
struct ChartOptions {
  ReportTarget Target;
  int Fund = 0;  // 0: all funds
  int Month = 1;
  bool Alphabetic = false;
  std::string From = "100000";
  std::string Thru = "999999";
};

// ---- the options window ----

constexpr int kDeviceRow = 14, kFundRow = 15, kMonthRow = 16, kSequenceRow = 17, kRangeRow = 18;
constexpr int kFileRow = 19;
constexpr int kTextColumn = 15;
constexpr int kDeviceColumn = 56, kFundColumn = 57, kMonthColumn = 41, kSequenceColumn = 53;
// The columns are tied to the question texts: the range text puts "thru" in columns 45 to 48,
// between the numbers at 37 to 43 and 50 to 56. Rewording a question means moving its answer
// column.
constexpr int kFromColumn = 37, kThruColumn = 50;

void WindowPrompt(Machine& m, const PewchtRun& run, std::string_view text) {
  ShowPrompt(m, run.Common, kSchemeWindow, text);
}

// Draws the questions with their default answers before the first one is asked. Contribution mode
// leaves out the fund and range rows, in step with TakeChartOptions, which skips those two
// questions.
void DrawOptionsWindow(Machine& m, const PewchtRun& run, int current_month) {
  const CommonBlock& c = run.Common;
  const bool mono = c.Monochrome();
  ShadowBox box;
  box.Top = 12;
  box.Bottom = 20;
  box.Left = 10;
  box.Right = 70;
  box.Attribute = mono ? kMonoNormal
                       : VideoAttribute(c.Colour(kSchemeWindow, kRoleText),
                                        c.Colour(kSchemeWindow, kRoleBackground));
  box.ShadowAttribute = mono ? kMonoBlack : 0x07;
  box.ShadeRight = true;
  box.ShadeBelow = true;
  DrawShadowBox(m.Screen, box);
  WriteText(m, 0, " Chart of accounts print options ", 12, 25,
            mono ? kMonoReverse
                 : VideoAttribute(c.Colour(kSchemeWindow, kRoleHighlight),
                                  c.Colour(kSchemeWindow, kRoleBackground)));
  PrintAt(m, run.Common, kSchemeWindow, kDeviceRow, kTextColumn,
          "Display, Printer, or data File: ");
  WindowPrompt(m, run, "[D/P/F]:");
  if (!run.ContributionMode()) {
    PrintAt(m, run.Common, kSchemeWindow, kFundRow, kTextColumn, "Particular fund (");
    WindowPrompt(m, run, " [ENTER]");
    // Continues at the cursor, so the text joins the prompt just written without its width being
    // known here.
    PrintAt(m, run.Common, kSchemeWindow, kFundRow, m.Screen.CursorColumn(), " for all funds): ");
    PrintAt(m, run.Common, kSchemeWindow, kFundRow, kFundColumn, "__", kRoleInput);
  }
  PrintAt(m, run.Common, kSchemeWindow, kMonthRow, kTextColumn, "Month (");
  WindowPrompt(m, run, " [ENTER]");
  PrintAt(m, run.Common, kSchemeWindow, kMonthRow, m.Screen.CursorColumn(), " for YTD): ");
  PrintAt(m, run.Common, kSchemeWindow, kSequenceRow, kTextColumn,
          "Numeric or Alphabetic sequence ");
  WindowPrompt(m, run, "[N/A]:");
  PrintAt(m, run.Common, kSchemeWindow, kDeviceRow, kDeviceColumn, "D", kRoleInput);
  PrintAt(m, run.Common, kSchemeWindow, kMonthRow, kMonthColumn, ZeroPadded(current_month, 2),
          kRoleInput);
  PrintAt(m, run.Common, kSchemeWindow, kSequenceRow, kSequenceColumn, "N", kRoleInput);
  if (!run.ContributionMode()) {
    PrintAt(m, run.Common, kSchemeWindow, kRangeRow, kTextColumn,
            "Account number range:         thru");
    PrintAt(m, run.Common, kSchemeWindow, kRangeRow, kFromColumn, "100.000", kRoleInput);
    PrintAt(m, run.Common, kSchemeWindow, kRangeRow, kThruColumn, "999.999", kRoleInput);
  }
}

FieldEnd WindowDigits(Machine& m, PewchtRun& run, int row, int column, int width,
                      std::string* text) {
  return EnterDigitField(m, run, row, column, width, text, kSchemeWindow);
}

// A group of three digits at `column`, completed with zeros on the right and shown.
FieldEnd RangeGroup(Machine& m, PewchtRun& run, int column, std::string* group) {
  const FieldEnd end = WindowDigits(m, run, kRangeRow, column, 3, group);
  // An empty group is left unpadded and the screen as it is, because RangeEnd decides what an
  // empty group means: the default for the first, "000" for the second.
  if (end == FieldEnd::kTyped && !group->empty()) {
    group->resize(3, '0');
    PrintAt(m, run.Common, kSchemeWindow, kRangeRow, column, *group, kRoleInput);
  }
  return end;
}

// One end of the range at `column` (the first group there, the second four further): nothing
// typed takes `empty_value`. Backspace at the second group asks this end again from its first;
// kSteppedBack at the first group.
FieldEnd RangeEnd(Machine& m, PewchtRun& run, int column, const char* empty_value,
                  std::string* number) {
  for (;;) {
    std::string first;
    FieldEnd end = RangeGroup(m, run, column, &first);
    if (end != FieldEnd::kTyped) return end;
    // A typed "000" counts as nothing typed too. The default then fills both groups, and the
    // second is not asked.
    if (FieldValue(first) == 0) {
      *number = empty_value;
      PrintAt(m, run.Common, kSchemeWindow, kRangeRow, column, ShownNumber(*number), kRoleInput);
      return FieldEnd::kTyped;
    }
    std::string second;
    end = RangeGroup(m, run, column + 4, &second);
    if (end == FieldEnd::kAbandoned) return end;
    if (end == FieldEnd::kSteppedBack) continue;
    // Only an empty second group changes here, a typed one being padded already: "2" and then
    // [ENTER] gives 200000.
    second.resize(3, '0');
    PrintAt(m, run.Common, kSchemeWindow, kRangeRow, column + 4, second, kRoleInput);
    *number = first + second;
    return FieldEnd::kTyped;
  }
}

// Runs the questions as steps, so that backspace can return to the one before while the answers
// given so far stay in `o`. Abandoning at any step returns nullopt, and no partial set of options
// gets out.
std::optional<ChartOptions> TakeChartOptions(Machine& m, PewchtRun& run) {
  ChartOptions o;
  const int current_month = static_cast<int>(FieldValue(run.Common.TodayDate.substr(0, 2)));
  DrawOptionsWindow(m, run, current_month);
  if (run.ContributionMode()) {
    // The range question is skipped in this mode, so the limits are set beforehand; they take in
    // each number from 200800 to 200899.
    o.From = "200000";
    o.Thru = "200899";
  }
  enum Step { kDevice, kFund, kMonth, kSequence, kRange, kDone } step = kDevice;
  while (step != kDone) {
    switch (step) {
      case kDevice: {
        // Coming back to this step must not leave an earlier file name standing in the window.
        PrintAt(m, run.Common, kSchemeWindow, kFileRow, kTextColumn, std::string(50, ' '));
        OutputQuestion q;
        q.Row = kDeviceRow;
        q.Column = kTextColumn;
        q.DrawQuestion = false;
        q.AnswerColumn = kDeviceColumn;
        q.RefuseFileWhenNotAllowed = true;
        q.FileRow = kFileRow;
        q.FileColumn = kTextColumn;
        q.DefaultFile = kDefaultFile;
        std::optional<ReportTarget> target = ChooseOutput(m, run.Common, q);
        if (!target) return std::nullopt;
        o.Target = *target;
        // Without the fund question Fund keeps its 0, which lists all funds.
        step = run.ContributionMode() ? kMonth : kFund;
        break;
      }
      case kFund: {
        // The third character is a blank to wipe the last letter of an "ALL" shown on an earlier
        // pass.
        PrintAt(m, run.Common, kSchemeWindow, kFundRow, kFundColumn, "__ ", kRoleInput);
        std::string fund;
        const FieldEnd end = WindowDigits(m, run, kFundRow, kFundColumn, 2, &fund);
        if (end == FieldEnd::kAbandoned) return std::nullopt;
        if (end == FieldEnd::kSteppedBack) {
          step = kDevice;
          break;
        }
        // An empty field and "00" both come out as 0, the value for all funds.
        o.Fund = static_cast<int>(FieldValue(fund));
        if (o.Fund == 0)
          PrintAt(m, run.Common, kSchemeWindow, kFundRow, kFundColumn, "ALL", kRoleInput);
        step = kMonth;
        break;
      }
      case kMonth: {
        std::string month;
        const FieldEnd end = WindowDigits(m, run, kMonthRow, kMonthColumn, 2, &month);
        if (end == FieldEnd::kAbandoned) return std::nullopt;
        if (end == FieldEnd::kSteppedBack) {
          step = run.ContributionMode() ? kDevice : kFund;
          break;
        }
        const int value = static_cast<int>(FieldValue(month));
        // The step is left unchanged, so a month such as 13 is wiped and asked for again.
        if (value > 12) {
          PrintAt(m, run.Common, kSchemeWindow, kMonthRow, kMonthColumn, "__", kRoleInput);
          break;
        }
        // [ENTER] alone, or "00", takes the month of today's date.
        o.Month = value == 0 ? current_month : value;
        PrintAt(m, run.Common, kSchemeWindow, kMonthRow, kMonthColumn, ZeroPadded(o.Month, 2),
                kRoleInput);
        step = kSequence;
        break;
      }
      case kSequence: {
        // Returning here puts the "N" back on screen, matching what [ENTER] will choose even if
        // "A" was taken before.
        PrintAt(m, run.Common, kSchemeWindow, kSequenceRow, kSequenceColumn, "N", kRoleInput);
        m.Screen.Locate(kSequenceRow, kSequenceColumn);
        const char key = ReadChoice(m, "NA\r\x1b\b");
        if (key == '\x1b') return std::nullopt;
        if (key == '\b') {
          step = kMonth;
          break;
        }
        // [ENTER] arrives as a carriage return and so counts as "N".
        o.Alphabetic = key == 'A';
        PrintAt(m, run.Common, kSchemeWindow, kSequenceRow, kSequenceColumn,
                o.Alphabetic ? "A" : "N", kRoleInput);
        step = run.ContributionMode() ? kDone : kRange;
        break;
      }
      case kRange: {
        const FieldEnd from = RangeEnd(m, run, kFromColumn, "100000", &o.From);
        if (from == FieldEnd::kAbandoned) return std::nullopt;
        if (from == FieldEnd::kSteppedBack) {
          step = kSequence;
          break;
        }
        // Shows the default again, since a return to this step may find an earlier upper limit
        // here.
        PrintAt(m, run.Common, kSchemeWindow, kRangeRow, kThruColumn, "999.999", kRoleInput);
        // A short upper limit is padded with zeros like the lower one: "2" gives 200000, which
        // leaves out 201000.
        const FieldEnd thru = RangeEnd(m, run, kThruColumn, "999999", &o.Thru);
        if (thru == FieldEnd::kAbandoned) return std::nullopt;
        if (thru == FieldEnd::kSteppedBack) break;  // step 6 again
        step = kDone;
        break;
      }
      case kDone:
        break;
    }
  }
  return o;
}

// ---- the listing ----

ReportStyle ChartStyle(const ChartOptions& o) {
  ReportStyle style;
  style.MonochromeHint = true;
  style.RestrictPrintArea = true;
  style.PauseColumn = 19;
  style.HeadingAfterEscape = true;
  style.EndRow = 23;
  style.EndColumn = o.Alphabetic ? 22 : 20;
  style.DisplayRuleWidth = 80;
  style.PrinterRuleWidth = 79;
  style.FileRuleWidth = 80;
  return style;
}

PageHeading ChartHeading(const PewchtRun& run, const ChartOptions& o) {
  PageHeading h;
  h.ChurchName = run.ChurchName;
  // MonthNames holds three characters for each month, so month 3 starts at offset 6. The length
  // test keeps substr within range; with a shorter string the parentheses in the title stay empty.
  const std::string month_name =
      run.Common.MonthNames.size() >= 36
          ? run.Common.MonthNames.substr(static_cast<size_t>(3 * (o.Month - 1)), 3)
          : "";
  h.TitleLine = {{2, SlashedDate(run.Common.TodayDate)},
                 {28, "CHART OF ACCOUNTS (" + month_name + ")"}};
  h.PageColumn = 73;
  h.ColumnLines = {{{7, "Account"}, {26, "Account"}, {46, "Current"}},
                   {{7, "number"}, {27, "name"}, {47, "month"}, {59, "Year to month"}}};
  return h;
}

// The first record of the numeric sequence: the section head of the first digit of "from".
int FirstRecordFor(const std::string& from) {
  // Starting at a section head spares the sections before it: "250000" begins at the income head.
  // Accounts of that section below "from" are still read, and ChartLines drops them.
  const char digit = from.empty() ? '1' : from[0];
  if (digit <= '1') return kFirstSectionHead;
  if (digit <= '3') return kIncomeHead;
  if (digit <= '7') return kExpenseHead;
  return kPayeeHead;
}

// The listing's lines in `order`, from the heading to the closing rule. False when left at a
// display pause.
bool ChartLines(ReportChannel& channel, const PewchtRun& run, const ChartOptions& o,
                const std::vector<const ChartAccountFigures*>& order) {
  // Filled as headings are listed, so a shortened number can only lean on a heading already
  // written.
  PrefixMemory prefixes;
  const NumberPicture money(kMoney);
  if (!channel.BeginReport(
          {ChartHeading(run, o), channel.OnDisplay() ? kDisplayLines : kPaperLines})) {
    return false;
  }
  for (const ChartAccountFigures* f : order) {
    // Comparing as text gives numeric order because both sides have six digits.
    if (f->Number < o.From || f->Number > o.Thru) continue;
    const bool heading_account = IsHeadingAccount(f->Number);
    // By number, headings of other funds stay as titles over the accounts that follow; by name,
    // where nothing stands beneath them, they are dropped. The test picks lines only: the
    // sub-account totals were summed before, without regard to fund.
    if (o.Fund != 0 && f->Fund != o.Fund && (o.Alphabetic || !heading_account)) continue;
    // The page change comes before the AtPageTop tests below, so that they speak of the page this
    // line will land on.
    if (!channel.NewPageIfFull()) return false;
    bool amounts = true;
    if (heading_account) {
      if (!o.Alphabetic && !channel.AtPageTop()) channel.EmptyLine();
      channel.Tab(6).Text("*").Tab(7).Text(ShownNumber(f->Number)).Tab(19).Text(f->Name);
      // Headings from 200000 on are titles without amounts. They skip the Remember call below, so
      // their prefix is kept here: after 201000, account 201110 can be listed as four blanks and
      // "110".
      if (f->Number >= "200000") {
        prefixes.Level3 = f->Number.substr(0, 3);
        amounts = false;
      }
    } else {
      // A shortened number needs its heading in view. At the top of a page that heading is on the
      // page before, and by name the neighbours are unrelated, so both cases write the number in
      // full.
      const bool abbreviate = !o.Alphabetic && run.Abbreviation && !channel.AtPageTop() &&
                              (!IsContributionAccount(f->Number) || run.ContributionSubAccounts);
      channel.Tab(7).Text(ListedNumber(f->Number, prefixes, abbreviate)).Tab(19).Text(f->Name);
    }
    if (amounts) {
      // Remembering has to follow the listing of the number: had 201110 stored "20111" first, its
      // own line would shrink to six blanks and "0".
      if (f->Level > 0) prefixes.Remember(f->Number, f->Level);
      // The Sub amounts are 0 for an account that heads none, so one sum serves both kinds.
      channel.Tab(44).Cents(money, f->Month + f->SubMonth);
      channel.Tab(60).Cents(money, f->YearToMonth + f->SubYearToMonth);
    }
    channel.Line();
  }
  // The empty line and the rule stand above the end mark, on the page's screen.
  if (!channel.NewPageUnlessRoom(2)) return false;
  channel.EmptyLine();
  channel.Colour(kRoleError);
  channel.Rule('=', static_cast<uint8_t>(kDoubleLine));
  channel.ReportColours();
  return true;
}

// Reads the figures once, puts pointers to them in the chosen order and hands the printing to
// PrintReport, which gets ChartLines as its body. The figures come from the number chain in either
// sequence, since the totals depend on sub-accounts following their heading.
void PrintChart(Machine& m, PewchtRun& run, const ChartOptions& o) {
  // Both chains are walked over the whole file: it is read once, not record by record.
  FileImage image(*run.Files.Accounts);
  RandomFile& accounts = image;
  const HeadingRules rules{run.Abbreviation, run.ContributionSubAccounts};
  // The chosen month comes last in the span, which is where ReadChartFigures looks for it.
  const std::vector<int> span = MonthSpan(run.FiscalMonth, o.Month);
  // The numeric sequence lists the chain from its section head; the alphabetic one takes each
  // account's figures (heading totals included) from the whole number chain.
  const std::vector<ChartAccountFigures> chart = ReadChartFigures(
      accounts, o.Alphabetic ? kFirstSectionHead : FirstRecordFor(o.From), span, rules);
  // These point into `chart`, which therefore must not grow or be reordered once they are taken.
  std::vector<const ChartAccountFigures*> order;
  order.reserve(chart.size());
  if (o.Alphabetic) {
    // Joins the two chains by record number: the figures of record 7 go in slot 7, where the name
    // walk finds them without a search. Slots without an account on the number chain stay null.
    std::vector<const ChartAccountFigures*> by_record(
        static_cast<size_t>(accounts.RecordCount()) + 2, nullptr);
    for (const ChartAccountFigures& f : chart) {
      if (f.Record >= 0 && static_cast<size_t>(f.Record) < by_record.size()) {
        by_record[static_cast<size_t>(f.Record)] = &f;
      }
    }
    ChainWalk walk(accounts, ChainWalk::Order::kName,
                   ReadAccountsHeader(accounts).FirstByNameValue());
    while (walk.Next()) {
      // A negative record number turns into a huge size_t and fails the bound test below. Records
      // that the number chain did not reach are passed over, having no figures to list.
      const size_t record = static_cast<size_t>(walk.Record());
      if (record < by_record.size() && by_record[record] != nullptr) {
        order.push_back(by_record[record]);
      }
    }
  } else {
    for (const ChartAccountFigures& f : chart) order.push_back(&f);
  }

  PrintReport(m, run.Common, {.Target = o.Target, .Style = ChartStyle(o)},
              [&](ReportChannel& channel) { return ChartLines(channel, run, o, order); });
}

}  // namespace

void ListAccountBalances(Machine& m, PewchtRun& run) {
  // Must be set before the questions: it makes the first key typed in a window field clear the
  // default shown there. It stays set on return.
  run.EditMode = true;
  std::optional<ChartOptions> options = TakeChartOptions(m, run);
  // Leaving the window ends the item before the accounts file is read.
  if (!options) return;
  PrintChart(m, run, *options);
}

}  // namespace pews::pewcht
