// The option box: a double-line box with its shadow over the screen, the output, the range of
// envelopes, the period, the address style, the two skips and the message, asked in turn;
// backspace at the start of an answer steps back, [ESC] leaves.

#include <string>

#include "common/direct_video.h"
#include "common/field_input.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "statements/givstmt_steps.h"

namespace pews::givstmt {
namespace {

// On screen: keep.
constexpr int kBoxTop = 9, kBoxBottom = 23, kBoxLeft = 10, kBoxRight = 75;
constexpr int kPromptColumn = 15;
constexpr int kOutputRow = 10, kRangeRow = 11, kPeriodRow = 12, kMonthRow = 13;
// Row 13 takes the month or quarter and row 17 the file name. PaintBox leaves both without a
// question, and they are blanked again when the user steps back over them, so a dropped answer
// does not stay on the screen.
constexpr int kAddressRow = 14, kNotGivenRow = 15, kNotPledgedRow = 16, kFileRow = 17;
constexpr int kMessageTitleRow = 18, kFirstMessageRow = 19;
constexpr int kFirstColumn = 42, kLastColumn = 52, kMonthColumn = 28, kQuarterColumn = 30;
constexpr int kMessageColumn = 12;
constexpr const char* kTitle = " Contribution statement print options ";
constexpr int kTitleColumn = 22;

// States of the dialogue in RunOptionBox. Each Ask function returns the state to go to next, so
// the order of the questions and the way back lie in those return values; kDone and kAbandoned end
// the loop.
enum class Step {
  kOutput,
  kFirst,
  kLast,
  kPeriod,
  kAddress,
  kNotGiven,
  kNotPledged,
  kMessage,
  kDone,
  kAbandoned
};

struct Box {
  Machine& M;
  GivstmtRun& Run;
  int Text, Background, Highlight, Input;
};

void Blank(Box& b, int row, int column, int count) {
  BlankRow(b.M, row, column, count, b.Text, b.Background);
}

// A question at column 15 with its key hints, and its default at `answer_column`.
void ShowQuestion(Box& b, int row, std::string_view question, std::string_view prompt,
                  int answer_column, std::string_view shown) {
  // The prompt follows directly on the question, so `answer_column` has to be the column of the
  // prompt's closing "_". For the output question that is 15 + 31 characters of text + 9 of prompt
  // = 55. A change of wording moves this column, and the step that asks the question has to use
  // the new one too.
  PrintAt(b.M, row, kPromptColumn, question, b.Text, b.Background);
  ShowPrompt(b.M, b.Run.Common, kSchemeWindow, prompt);
  PrintAt(b.M, row, answer_column, shown, b.Input, b.Background);
}

// Paints the questions with their defaults before the first is asked. The defaults here are
// display only: RunOptionBox stores the matching values in StatementOptions, so a default changed
// in one place has to change in the other and in the AskKey call.
void PaintBox(Box& b) {
  const CommonBlock& common = b.Run.Common;
  const bool mono = common.Monochrome();
  ShadowBox box;
  box.Top = kBoxTop;
  box.Bottom = kBoxBottom;
  box.Left = kBoxLeft;
  box.Right = kBoxRight;
  box.Attribute = VideoAttribute(common.Colour(kSchemeWindow, kRoleError), b.Background);
  box.Separator = false;
  box.ShadowAttribute = mono ? 0 : 7;
  box.ShadeRight = true;
  box.ShadeBelow = true;
  DrawShadowBox(b.M.Screen, box);
  const uint8_t title =
      mono ? kMonoReverse : VideoAttribute(common.Colour(kSchemeWindow, kRoleRule), b.Background);
  WriteText(b.M, 0, kTitle, kBoxTop, kTitleColumn, title);

  ShowQuestion(b, kOutputRow, "Display, Printer, or data File ", "[D/P/F]: _", 55, "P");
  PrintAt(b.M, kRangeRow, kPromptColumn, "Range of envelope numbers:", b.Text, b.Background);
  PrintAt(b.M, kRangeRow, kFirstColumn, "0001", b.Input, b.Background);
  PrintAt(b.M, kRangeRow, kFirstColumn + 4, " thru ", b.Text, b.Background);
  PrintAt(b.M, kRangeRow, kLastColumn, "9999", b.Input, b.Background);
  ShowQuestion(b, kPeriodRow, "Detail (YTD), Monthly or Quarterly ", "[D/M/Q]: _", 59, "D");
  ShowQuestion(b, kAddressRow, "Use or Bypass address configuration ", "[U/B]: _", 58, "U");
  ShowQuestion(b, kNotGivenRow, "Print for persons whom have not given ", "[Y/N]: _", 60, "Y");
  ShowQuestion(b, kNotPledgedRow, "Print for persons whom have not pledged ", "[Y/N]: _", 62, "Y");
  PrintAt(b.M, kMessageTitleRow, 36, "MESSAGE", 15, b.Background);
  for (int row = kFirstMessageRow; row < kFirstMessageRow + kMessageLineCount; ++row) {
    PrintAt(b.M, row, kMessageColumn, std::string(kMessageWidth, '_'), b.Text, b.Background);
  }
}

// A single-key answer at (row, column): the default shown and the cursor on it; keys upper-cased
// until one of `keys`, [ENTER] (the default), [ESC] or backspace. The answer is echoed.
char AskKey(Box& b, int row, int column, std::string_view keys, char default_key) {
  PrintAt(b.M, row, column, std::string(1, default_key), b.Input, b.Background);
  b.M.Screen.Locate(row, column);
  std::string allowed(keys);
  // The three control keys are added here, so `keys` holds just the letters of the question.
  allowed += "\r\x1b\b";
  char key = ReadChoice(b.M, allowed);
  // Both keys go back to the caller unechoed, and the default stays on the screen. Callers test
  // for them before storing the result, or a control character would land in the options.
  if (key == '\x1b' || key == '\b') return key;
  if (key == '\r') key = default_key;
  PrintAt(b.M, row, column, std::string(1, key), b.Input, b.Background);
  return key;
}

// `position` counts from 1. As many characters are replaced as `text` has, so the string keeps its
// 20 characters and later positions do not shift. The layout is 1 output, 2-5 first envelope, 6-9
// last envelope, 10 period, 11-12 month or quarter, 14 not given, 15 not pledged.
void SetOption(GivstmtRun& run, size_t position, std::string_view text) {
  run.Settings.StatementOptions.replace(position - 1, text.size(), text);
}

// EditStatementField: `width` characters at (row, column), digits only unless `any`; how it
// ended, and the text typed.
struct FieldAnswer {
  FieldEnd End = FieldEnd::kTyped;
  std::string Text;
};
FieldAnswer EditStatementField(Box& b, int row, int column, int width, bool any) {
  b.M.Screen.Color(b.Input, b.Background);
  FieldInput field;
  const FieldEnd end = EnterField(
      b.M, b.Run.Common,
      AnswerField(any ? FieldKind::kText : FieldKind::kDigits, row, column, width, kSchemeWindow),
      field);
  return {end, field.FieldBuffer};
}

// Leaves the device and file dialogue to ChooseOutput and keeps its result twice: the full target
// in the settings and its letter at position 1 of the options.
Step AskOutput(Box& b) {
  OutputQuestion q;
  q.Row = kOutputRow;
  q.Column = kPromptColumn;
  q.Scheme = kSchemeWindow;
  q.Prompt = "[D/P/F]: _";
  q.AnswerColumn = 55;
  q.Default = 'P';
  q.FileRow = kFileRow;
  q.FileColumn = kPromptColumn;
  q.DefaultFile = kDefaultOutputFile;
  q.FileWidth = 30;
  q.BackspaceReturnsToDevice = true;
  const std::optional<ReportTarget> target = ChooseOutput(b.M, b.Run.Common, q);
  if (!target) return Step::kAbandoned;
  b.Run.Settings.Target = *target;
  const char letter = target->Device == OutputDevice::kDisplay   ? 'D'
                      : target->Device == OutputDevice::kPrinter ? 'P'
                                                                 : 'F';
  SetOption(b.Run, 1, std::string(1, letter));
  // The display needs none of the other answers, so the dialogue ends here for "D" and the
  // remaining options stay as they are.
  return letter == 'D' ? Step::kDone : Step::kFirst;
}

// The first or the last envelope: four digits, zero-padded; 0 stands for `zero`.
Step AskEnvelope(Box& b, int column, size_t position, const char* zero, Step back, Step next) {
  const FieldAnswer a = EditStatementField(b, kRangeRow, column, 4, false);
  if (a.End == FieldEnd::kAbandoned) return Step::kAbandoned;
  if (a.End == FieldEnd::kSteppedBack) return back;
  // Typing 12 stores and shows "0012". A 0 becomes the end of the range this field stands for:
  // "0001" for the first envelope, "9999" for the last.
  const int64_t value = FieldValue(a.Text);
  const std::string shown = value == 0 ? std::string(zero) : ZeroPadded(value, 4);
  PrintAt(b.M, kRangeRow, column, shown, b.Input, b.Background);
  SetOption(b.Run, position, shown);
  return next;
}

Step AskPeriod(Box& b) {
  // On a return to this step the row may still show the month or quarter asked before.
  Blank(b, kMonthRow, kPromptColumn, 50);
  const char period = AskKey(b, kPeriodRow, 59, "DMQ", 'D');
  if (period == '\x1b') return Step::kAbandoned;
  // Goes back to the first envelope, not the last, so the range is entered again from its start.
  if (period == '\b') return Step::kFirst;
  SetOption(b.Run, 10, std::string(1, period));
  // Clears both characters because a quarter fills just one. After month "12", a change to quarter
  // 3 would otherwise leave "32" instead of "3 ".
  SetOption(b.Run, 11, "  ");
  if (period == 'M') {
    for (;;) {
      // Label and blanks are painted on every pass, since a month outside 1-12 comes back here and
      // its digits have to go.
      PrintAt(b.M, kMonthRow, kPromptColumn, "Enter month: ", b.Text, b.Background);
      PrintAt(b.M, kMonthRow, kMonthColumn, "__", b.Input, b.Background);
      const FieldAnswer a = EditStatementField(b, kMonthRow, kMonthColumn, 2, false);
      if (a.End == FieldEnd::kAbandoned) return Step::kAbandoned;
      // Position 10 already holds "M" at this point; the period question is asked again and its
      // next answer overwrites it.
      if (a.End == FieldEnd::kSteppedBack) return Step::kPeriod;
      const int64_t month = FieldValue(a.Text);
      if (month < 1 || month > 12) continue;
      const std::string shown = ZeroPadded(month, 2);
      PrintAt(b.M, kMonthRow, kMonthColumn, shown, b.Input, b.Background);
      SetOption(b.Run, 11, shown);
      return Step::kAddress;
    }
  }
  if (period == 'Q') {
    PrintAt(b.M, kMonthRow, kPromptColumn, "Enter quarter: ", b.Text, b.Background);
    ShowPrompt(b.M, b.Run.Common, kSchemeWindow, "_");
    b.M.Screen.Locate(kMonthRow, kQuarterColumn);
    const char quarter = ReadChoice(b.M, "1234\x1b\b");
    if (quarter == '\x1b') return Step::kAbandoned;
    if (quarter == '\b') return Step::kPeriod;
    PrintAt(b.M, kMonthRow, kQuarterColumn, std::string(1, quarter), b.Input, b.Background);
    SetOption(b.Run, 11, std::string(1, quarter));
  }
  return Step::kAddress;
}

// A single-key question of rows 14-16.
Step AskLetter(Box& b, int row, int column, std::string_view keys, char default_key,
               size_t position, Step back, Step next) {
  const char key = AskKey(b, row, column, keys, default_key);
  if (key == '\x1b') return Step::kAbandoned;
  if (key == '\b') return back;
  // Position 0 marks the address question, which has no place in StatementOptions. Its answer goes
  // to the settings and, as 1 (use) or 2 (bypass), to the common block; the two are set together
  // so that they agree.
  if (position == 0) {
    b.Run.Settings.BypassAddress = key == 'B';
    b.Run.Common.AddressConfiguration = key == 'B' ? 2 : 1;
  } else {
    SetOption(b.Run, position, std::string(1, key));
  }
  return next;
}

Step AskMessage(Box& b) {
  std::vector<std::string>& lines = b.Run.Settings.MessageLines;
  // The message is typed afresh each time this step is entered. From here on `line` equals
  // lines.size(), and the field being edited is the row of that line.
  lines.clear();
  int line = 0;
  while (line < kMessageLineCount) {
    const int row = kFirstMessageRow + line;
    const FieldAnswer a = EditStatementField(b, row, kMessageColumn, kMessageWidth, true);
    if (a.End == FieldEnd::kAbandoned) return Step::kAbandoned;
    if (a.End == FieldEnd::kSteppedBack) {
      // At the first line there is nothing to take back, so the step itself is left.
      if (line == 0) return Step::kNotPledged;
      // Takes back the line above and edits it again from empty. With two lines kept, `line` goes
      // from 2 to 1, the second text is removed, and its row, `row - 1`, is painted with
      // underscores again.
      --line;
      lines.pop_back();
      PrintAt(b.M, row - 1, kMessageColumn, std::string(kMessageWidth, '_'), b.Text, b.Background);
      continue;
    }
    // An empty answer ends the message and is not stored; otherwise it ends when kMessageLineCount
    // lines are filled.
    if (a.Text.empty()) break;
    lines.push_back(a.Text);
    ++line;
  }
  return Step::kDone;
}

}  // namespace

bool RunOptionBox(Machine& m, GivstmtRun& run) {
  const CommonBlock& c = run.Common;
  Box b{m,
        run,
        c.Colour(kSchemeWindow, kRoleText),
        c.Colour(kSchemeWindow, kRoleBackground),
        c.Colour(kSchemeWindow, kRoleHighlight),
        c.Colour(kSchemeWindow, kRoleInput)};
  // Sets the defaults that PaintBox shows, so that steps not reached still leave usable options.
  // Printer, envelopes 1 to 50, month 3 and both skips at "Y" ends as "P00010050M03 YY" followed
  // by five blanks.
  run.Settings.StatementOptions = std::string(20, ' ');
  SetOption(run, 2, "00019999");
  SetOption(run, 10, "D");
  SetOption(run, 14, "YY");
  run.Common.AddressConfiguration = 1;
  PaintBox(b);
  Step step = Step::kOutput;
  // Runs one question per pass until a step returns kDone or kAbandoned. Answers are written to
  // the run as they are given, so after [ESC] the settings hold those made so far.
  for (;;) {
    switch (step) {
      case Step::kOutput:
        step = AskOutput(b);
        break;
      case Step::kFirst:
        step = AskEnvelope(b, kFirstColumn, 2, "0001", Step::kOutput, Step::kLast);
        // Clears the file name left from the earlier choice, as the next choice may be a device
        // without one.
        if (step == Step::kOutput) Blank(b, kFileRow, kPromptColumn, 50);
        break;
      case Step::kLast:
        step = AskEnvelope(b, kLastColumn, 6, "9999", Step::kFirst, Step::kPeriod);
        break;
      case Step::kPeriod:
        step = AskPeriod(b);
        break;
      case Step::kAddress:
        step = AskLetter(b, kAddressRow, 58, "UB", 'U', 0, Step::kPeriod, Step::kNotGiven);
        break;
      case Step::kNotGiven:
        step = AskLetter(b, kNotGivenRow, 60, "YN", 'Y', 14, Step::kAddress, Step::kNotPledged);
        break;
      case Step::kNotPledged:
        step = AskLetter(b, kNotPledgedRow, 62, "YN", 'Y', 15, Step::kNotGiven, Step::kMessage);
        break;
      case Step::kMessage:
        step = AskMessage(b);
        break;
      case Step::kDone:
        return true;
      case Step::kAbandoned:
        return false;
    }
  }
}

}  // namespace pews::givstmt
