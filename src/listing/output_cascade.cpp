// The output options: a cascade of pick-list windows, each three rows lower and seven columns
// further right than the one before, asking where the listing goes, in which order, in how much
// detail and, for labels, the stock and layout. [ESC] in a window goes back one window.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/field_input.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "listing/coded_field.h"
#include "listing/pewlst_steps.h"
#include "listing/pick_list.h"
#include "platform/coding.h"

namespace pews::pewlst {
namespace {

// On screen: keep.
constexpr std::string_view kDefaultFile = "REPORT.TXT";
// The ten characters of REPORT.TXT plus the 20 underscores AskFileName paints after it, so the
// input field covers exactly the cells shown.
constexpr int kFileWidth = 30;
constexpr int kFirstTop = 2;
constexpr int kFirstLeft = 5;

// OutputTarget and SequenceCode values handed on. On disk: keep.
constexpr float kLabels = 1;
constexpr float kDisplay = 2;
constexpr float kPrinter = 3;
constexpr float kSummaryCount = 4;  // as an item; handed on as display with sequence 4
constexpr float kMailMerge = 5;
constexpr float kDataFile = 6;
// Has the same value as kSummaryCount. The two do not meet: the summary item is not offered for
// the church directory, and AskPrintTo returns for the directory before it tests for the summary.
constexpr float kDirectoryFile = 4;
constexpr float kSequenceRecordNumber = 3;
constexpr float kSequenceSummaryCount = 4;
constexpr float kSequenceCarrierRoute = 5.91f;
constexpr float kSequenceSchoolYear = 5.21f;

// The windows by number.
enum Window {
  // These numbers index run.Windows and select the image files list1.bin to list8.bin, so they
  // identify a window and do not give the order of asking: window 2 is asked first.
  kSequenceWindow = 1,
  kPrintToWindow = 2,
  kLabelsToWindow = 3,
  kAddressWindow = 4,
  kStockWindow = 5,
  kAcrossWindow = 6,
  kFieldsWindow = 7,
  kPrintLevelWindow = 8,
};

// One label stock: the item text with its two-character prefix, and the measurements AskStock
// copies to the common block. The order of the rows is the order of the items, because the item
// chosen is the index plus one. AskAcross recognises the last two stocks by their Gap and Column2,
// so a change to these numbers can also change which windows follow.
struct Stock {
  const char* Text;
  float Gap, Column2, Column3;
};
// clang-format off
constexpr Stock kStocks[] = {
    {"0 2-3/4  by  15/16 *      ", 2, 28, 56}, {"0 3      by  15/16 *      ", 2, 32, 63},
    {"0 3-1/2  by  15/16        ", 2, 37, 73}, {"0 4      by  15/16        ", 2, 42, 83},
    {"0 2-3/4  by  1-7/16       ", 5, 28, 56}, {"0 3      by  1-7/16       ", 5, 32, 63},
    {"0 3-1/2  by  1-7/16 **    ", 5, 37, 73}, {"0 4      by  1-7/16 **    ", 5, 42, 83},
};
// clang-format on

// One tenth steps of a single, as whole tenths (1.4 gives 14).
int Tenths(float value) { return static_cast<int>(std::lround(value * 10)); }

struct Cascade {
  // A window is entered once it has been answered, so the last entry is the one the next window is
  // placed against.
  std::vector<int> Shown;  // the windows on the screen, first to last
};

// Where window `n` opens after the window shown before it.
void PlaceWindow(const PewlstRun& run, const Cascade& cascade, int n, PickList& list) {
  if (cascade.Shown.empty()) {
    list.Top = kFirstTop;
    list.Left = kFirstLeft;
    return;
  }
  // PickInWindow recorded this position when the window was answered. From window 2 at row 2,
  // column 5, window 1 opens at row 5, column 12, and window 3 or 8 after it at row 8, column 19.
  const WindowImage& before = run.Windows.at(static_cast<size_t>(cascade.Shown.back()));
  // The fields window leaves the staircase. It follows window 6, which stands at row 17, column 45
  // when the label windows have opened one after another, and so opens at row 13, column 2.
  if (n == kFieldsWindow) {
    list.Top = before.Top - 4;
    list.Left = 2;
    return;
  }
  list.Top = before.Top + 3;
  list.Left = before.Left + (n == kAcrossWindow ? 12 : 7);
}

// Shows window `n` with `items`: the item chosen, or nothing for [ESC].
std::optional<int> Pick(Machine& m, PewlstRun& run, Cascade& cascade, int n, std::string title,
                        std::vector<std::string> items) {
  PickList list;
  list.Title = std::move(title);
  list.Items = std::move(items);
  const auto shown = std::find(cascade.Shown.begin(), cascade.Shown.end(), n);
  if (shown != cascade.Shown.end()) {
    // Shown again: its image brings it back and takes the later windows away, which open anew.
    for (auto later = shown + 1; later != cascade.Shown.end(); ++later) {
      run.Windows.at(static_cast<size_t>(*later)).Saved = false;
    }
    // Window `n` itself goes too: it is entered again when answered, and after [ESC] it stays off
    // the list, so that it opens anew the next time it is reached.
    cascade.Shown.erase(shown, cascade.Shown.end());
  } else {
    run.Windows.at(static_cast<size_t>(n)).Saved = false;  // opens anew after the one before
  }
  // For a window that is still saved this position is overridden in PickInWindow by the one it had
  // before.
  PlaceWindow(run, cascade, n, list);
  const PickAnswer answer = PickInWindow(m, run, n, list);
  if (answer.Escaped) return std::nullopt;
  // Must follow the answer: PickInWindow fills in the window's position only then, and PlaceWindow
  // reads it for the next window.
  cascade.Shown.push_back(n);
  return answer.Item;
}

// A question of row 22 with "[Y/N]: Y": 'Y' (also [ENTER]), 'N' or '\x1b'.
char AskRowYesNo(Machine& m, PewlstRun& run, std::string_view question) {
  ClearPromptRows(m, run, kAnswerRow, kAnswerRow);
  PrintAt(m, run.Common, kScheme, kAnswerRow, 2, question);
  ShowPrompt(m, run.Common, kScheme, "[Y/N]: Y");
  // Puts the cursor back on the default Y, which [ENTER] accepts.
  m.Screen.Locate(kAnswerRow, m.Screen.CursorColumn() - 1);
  const char key = ReadChoice(m, "YN\r\x1b");
  return key == '\r' ? 'Y' : key;
}

// "Enter file name: REPORT.TXT____________________": OutputFile set, false on [ESC].
bool AskFileName(Machine& m, PewlstRun& run) {
  ClearPromptRows(m, run, kAnswerRow, kAnswerRow);
  PrintAt(m, run.Common, kScheme, kAnswerRow, 2, "Enter file name: ");
  const int column = m.Screen.CursorColumn();
  PrintAt(m, run.Common, kScheme, kAnswerRow, column,
          std::string(kDefaultFile) + std::string(20, '_'), kRoleInput);
  UseColours(m, run.Common, kScheme);
  FieldInput name;
  const FieldEnd end = EnterField(
      m, run.Common, AnswerField(FieldKind::kText, kAnswerRow, column, kFileWidth, kScheme), name);
  ClearPromptRows(m, run, kAnswerRow, kAnswerRow);
  // Leaves OutputFile as it was; the caller then shows its window again.
  if (end != FieldEnd::kTyped) return false;
  const std::string& typed = name.FieldBuffer;
  run.Common.OutputFile = DataFileName(run.Common, typed.empty() ? kDefaultFile : typed);
  return true;
}

enum class Step {
  kPrintTo,
  kSequence,
  kLabelsTo,
  kAddress,
  kStock,
  kAcross,
  kFields,
  kPrintLevel,
  kFinish,
  kBack
};

// Window 2, " Print information to ".
Step AskPrintTo(Machine& m, PewlstRun& run, Cascade& cascade) {
  CommonBlock& c = run.Common;
  const bool directory = c.DirectoryFlag != 0;
  const bool files = DataFilesAllowed(c);
  std::vector<std::string> items;
  // Runs parallel to `items`. Which items are offered depends on the directory and on the data
  // file setting, so the item number alone does not tell the target.
  std::vector<float> codes;
  auto add = [&](std::string text, float code) {
    items.push_back(std::move(text));
    codes.push_back(code);
  };
  if (!directory) add("0 Mailing labels", kLabels);
  add("0 Display", kDisplay);
  add("0 Printer", kPrinter);
  if (!directory) add("0 Summary count only", kSummaryCount);
  if (files && !directory) add("1 Mail-merge File", kMailMerge);
  if (files) add("1 Data file (REPORT FORMAT) ", directory ? kDirectoryFile : kDataFile);
  for (;;) {
    const std::optional<int> item =
        Pick(m, run, cascade, kPrintToWindow, " Print information to ", items);
    if (!item) return Step::kBack;
    const float code = codes.at(static_cast<size_t>(*item - 1));
    c.OutputTarget = code;
    // The first character of an item is never displayed as text; '1' marks an item that goes on
    // with a file name.
    const bool file = items.at(static_cast<size_t>(*item - 1)).front() == '1';
    // Going round again makes Pick find the window in the cascade and load its image, ready for
    // another choice.
    if (file && !AskFileName(m, run)) continue;
    // Starting values that later windows may change: the whole name index, and three labels across
    // with the measurements of the first stock. Passing this window again sets them back.
    c.RangeFrom = 1;
    c.RangeTo = c.NameIndexCount;
    c.LabelsAcross = 3;
    c.LabelGap = 2;
    c.LabelColumn2 = 28;
    c.LabelColumn3 = 56;
    // The directory is asked nothing further: it goes by name (sequence 2, as in the sequence
    // window) with all information (level 3).
    if (directory) {
      c.SequenceCode = 2;
      c.PrintLevel = 3;
      return Step::kFinish;
    }
    if (code == kSummaryCount) {
      c.OutputTarget = kDisplay;
      c.SequenceCode = kSequenceSummaryCount;
      return Step::kFinish;
    }
    return Step::kSequence;
  }
}

// The two record numbers typed into the item's templates: false on [ESC].
bool AskRecordRange(Machine& m, PewlstRun& run, const WindowImage& window, int item) {
  CommonBlock& c = run.Common;
  PickList shown;
  shown.Top = window.Top;
  shown.Left = window.Left;
  const int row = ItemRow(shown, item);
  // In the item's text "Record number " takes 14 characters before the first blank field, and
  // "_____ thru " takes 11 from there to the second.
  const int from_column = ItemColumn(shown) + 14;
  const int to_column = from_column + 11;
  auto layout = [&](int column) {
    char text[8];
    // Row and column go into the layout counted from zero with two digits each: row 8, column 28
    // gives "0727". The remainders keep each part at two digits.
    std::snprintf(text, sizeof text, "%02d%02d", (row - 1) % 100, (column - 1) % 100);
    return std::string(text) + "0.00" + "05" + "00.1";
  };
  auto ask = [&](int column) -> std::optional<int> {
    for (;;) {
      m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
      m.Screen.Locate(row, column);
      m.Screen.Print("_____");
      const CodedAnswer answer = EnterCoded(m, run, layout(column));
      if (answer.End != FieldEnd::kTyped) return std::nullopt;
      const int number = static_cast<int>(TextValue(answer.Text));
      // A number beyond the name index sounds the bell and the same field is asked again, with its
      // underscores repainted.
      if (number <= static_cast<int>(c.NameIndexCount)) return number;
      m.Bell();
    }
  };
  const std::optional<int> from = ask(from_column);
  if (!from) return false;
  const std::optional<int> to = ask(to_column);
  if (!to) return false;
  // Set only when both fields are answered, so [ESC] in either leaves the range untouched. Zero
  // means no limit on that side: 0 and 250 give records 1 to 250, 0 and 0 the whole index.
  c.RangeFrom = *from > 0 ? static_cast<float>(*from) : 1;
  c.RangeTo = *to > 0 ? static_cast<float>(*to) : c.NameIndexCount;
  return true;
}

// Window 1, " Sequence by ".
Step AskSequence(Machine& m, PewlstRun& run, Cascade& cascade) {
  CommonBlock& c = run.Common;
  std::vector<std::string> items = {"0 Zip code", "0 Name", "0 Record number _____ thru _____ "};
  std::vector<float> codes = {1, 2, kSequenceRecordNumber};
  auto add = [&](bool offered, std::string text, float code) {
    if (!offered) return;
    items.push_back(std::move(text));
    codes.push_back(code);
  };
  std::string cdate = "0 " + run.CDateName + " date";
  // Pads or cuts the item to the 33 characters of the record number item, so a long date name
  // cannot widen the window and shift the hint printed to its right.
  cdate.resize(33, ' ');
  add(c.EnvelopeUsed != 0, "0 Envelope number", 6);
  add(c.OutputTarget == kLabels, "0 Carrier route", kSequenceCarrierRoute);
  add(c.BirthDateUsed != 0 || c.AgeUsed != 0, "0 Age", 5.11f);
  add(c.SchoolGradeUsed != 0, "0 Year in school", kSequenceSchoolYear);
  add(c.AgeUsed != 0 || c.BirthDateUsed != 0, "0 Birth date", 5.31f);
  add(c.MembershipDateUsed != 0, "0 Membership date", 5.41f);
  add(c.CDateUsed != 0, cdate, 5.51f);
  add(c.BaptismDateUsed != 0, "0 Baptism date", 5.61f);
  add(c.MarriageDateUsed != 0, "0 Marriage date", 5.71f);
  add(c.TerminationDateUsed != 0, "0 Termination date", 5.81f);
  for (;;) {
    const std::optional<int> item = Pick(m, run, cascade, kSequenceWindow, " Sequence by ", items);
    if (!item) return Step::kBack;
    const float code = codes.at(static_cast<size_t>(*item - 1));
    c.SequenceCode = code;
    if (code == kSequenceRecordNumber) {
      // The window's recorded corner is needed here because Pick placed it in a list of its own.
      // With the items added, PickRight gives the true right edge, and the hint goes beside the
      // chosen row.
      const WindowImage& window = run.Windows.at(kSequenceWindow);
      PickList shown_list;
      shown_list.Items = items;
      shown_list.Top = window.Top;
      shown_list.Left = window.Left;
      PrintAt(m, run.Common, kScheme, ItemRow(shown_list, *item), PickRight(shown_list) + 3,
              "  [ENTER] ", kRoleHighlight);
      UseColours(m, run.Common, kScheme);
      m.Screen.Print("for all ");
      // The image was saved before the hint and the numbers were written, so loading it for the
      // next round removes them.
      if (!AskRecordRange(m, run, window, *item)) continue;
    }
    // Age and birth date are both offered when either is in use, so the one chosen is marked as
    // used here even if the criteria used the other.
    if (code == 5.11f) c.AgeUsed = 1;
    if (code == 5.31f) c.BirthDateUsed = 1;
    if (code == kSequenceSchoolYear && c.OutputTarget == kPrinter) {
      const char key = AskRowYesNo(m, run, "page break for each school grade? ");
      if (key == '\x1b') continue;
      // The value 2 is the school grade flag and the page break request in one.
      if (key == 'Y') c.SchoolGradeUsed = 2;
    }
    if (c.OutputTarget == kLabels) return Step::kLabelsTo;
    // A mail-merge file has its level fixed here and skips the print level window.
    if (c.OutputTarget == kMailMerge) {
      c.PrintLevel = 1;
      return Step::kFinish;
    }
    return Step::kPrintLevel;
  }
}

// Window 3, " Print mailing labels to ".
Step AskLabelsTo(Machine& m, PewlstRun& run, Cascade& cascade) {
  std::vector<std::string> items = {"0 Display", "0 Printer"};
  if (DataFilesAllowed(run.Common)) {
    items.push_back("1 Mail-merge file");
    items.push_back("1 Data file (REPORT FORMAT) ");
  }
  for (;;) {
    const std::optional<int> item =
        Pick(m, run, cascade, kLabelsToWindow, " Print mailing labels to ", items);
    if (!item) return Step::kBack;
    // The whole part stays 1 for labels and the tenths tell the destination: 1.2 display, 1.3
    // printer, 1.4 mail-merge file, 1.5 data file. AskAddress reads them back through Tenths.
    run.Common.OutputTarget = 1 + static_cast<float>(*item + 1) / 10.0f;
    if (*item >= 3 && !AskFileName(m, run)) continue;
    return Step::kAddress;
  }
}

// Window 4, " Address configuration ".
Step AskAddress(Machine& m, PewlstRun& run, Cascade& cascade) {
  CommonBlock& c = run.Common;
  const std::optional<int> item =
      Pick(m, run, cascade, kAddressWindow, " Address configuration ",
           {"0 Use address configuration", "0 By-pass address configuration"});
  if (!item) return Step::kBack;
  c.AddressConfiguration = static_cast<float>(*item);
  // Compared as rounded whole tenths, since values such as 1.4 have no exact binary form and a
  // truncated product could come out one too low.
  const int target = Tenths(c.OutputTarget);
  if (target == 14) {
    c.LabelsAcross = 1;
    c.LabelColumn2 = 80;
  }
  // The printer and the data file go on to the stock; the display and the mail-merge file finish
  // here.
  if (target == 13 || target == 15) return Step::kStock;
  return Step::kFinish;
}

// Window 5, " Mailing label selection ".
Step AskStock(Machine& m, PewlstRun& run, Cascade& cascade) {
  std::vector<std::string> items;
  for (const Stock& stock : kStocks) items.push_back(stock.Text);
  const std::optional<int> item =
      Pick(m, run, cascade, kStockWindow, " Mailing label selection ", items);
  if (!item) return Step::kBack;
  const Stock& stock = kStocks[*item - 1];
  run.Common.LabelGap = stock.Gap;
  run.Common.LabelColumn2 = stock.Column2;
  run.Common.LabelColumn3 = stock.Column3;
  return Step::kAcross;
}

// Window 6, " # of labels across ".
Step AskAcross(Machine& m, PewlstRun& run, Cascade& cascade) {
  CommonBlock& c = run.Common;
  const std::optional<int> item =
      Pick(m, run, cascade, kAcrossWindow, " # of labels across ", {"0 ONE", "0 TWO", "0 THREE"});
  if (!item) return Step::kBack;
  c.LabelsAcross = static_cast<float>(*item);
  // True for the two stocks marked ** (gap 5 with second column 37 or 42). The 3-inch stock of the
  // same height has column 32 and finishes without the fields window.
  const bool large = c.LabelGap == 5 && c.LabelColumn2 > 32;
  if (!large) return Step::kFinish;
  if (c.SequenceCode == kSequenceCarrierRoute) {
    // Gives the same value as choosing NONE, the fifth item of the fields window: two across
    // becomes 2.5.
    c.LabelsAcross += 0.5f;
    return Step::kFinish;
  }
  return Step::kFields;
}

// Window 7, " Fields to include ".
Step AskFields(Machine& m, PewlstRun& run, Cascade& cascade) {
  const std::optional<int> item =
      Pick(m, run, cascade, kFieldsWindow, " Fields to include ",
           {"0 Phone number", "0 Current envelope number ", "0 New envelope number     ",
            "0 'To the parents of:'    ", "0 NONE"});
  if (!item) return Step::kBack;
  // The tenths carry the field: three across with the current envelope number is 3.2. The sum
  // starts from a whole number because AskAcross sets LabelsAcross afresh each time before this
  // window.
  run.Common.LabelsAcross += static_cast<float>(*item) / 10.0f;
  return Step::kFinish;
}

// Window 8, " PRINT... ".
Step AskPrintLevel(Machine& m, PewlstRun& run, Cascade& cascade) {
  CommonBlock& c = run.Common;
  for (;;) {
    const std::optional<int> item = Pick(
        m, run, cascade, kPrintLevelWindow, " PRINT... ",
        {"0 Record number & name", "0 Record number, name, phone & address", "0 All information"});
    if (!item) return Step::kBack;
    c.PrintLevel = static_cast<float>(*item);
    const bool page_break_set = Tenths(c.RangeFrom) % 10 != 0;
    if (*item == 3 && c.OutputTarget == kPrinter && !page_break_set) {
      const char key = AskRowYesNo(m, run, "Page break for each person? ");
      if (key == '\x1b') continue;
      // The page break travels as a tenth on the first record number: 1 becomes 1.1. A reader of
      // RangeFrom must therefore separate the whole part from the fraction.
      if (key == 'Y') c.RangeFrom += 0.1f;
    }
    return Step::kFinish;
  }
}

// Calls the question of one step. kFinish and kBack are results and not questions;
// AskOutputOptions acts on them before they could be passed in here.
Step Run(Machine& m, PewlstRun& run, Cascade& cascade, Step step) {
  switch (step) {
    case Step::kPrintTo:
      return AskPrintTo(m, run, cascade);
    case Step::kSequence:
      return AskSequence(m, run, cascade);
    case Step::kLabelsTo:
      return AskLabelsTo(m, run, cascade);
    case Step::kAddress:
      return AskAddress(m, run, cascade);
    case Step::kStock:
      return AskStock(m, run, cascade);
    case Step::kAcross:
      return AskAcross(m, run, cascade);
    case Step::kFields:
      return AskFields(m, run, cascade);
    case Step::kPrintLevel:
      return AskPrintLevel(m, run, cascade);
    default:
      return Step::kFinish;
  }
}

}  // namespace

// Walks the windows with a stack of the steps already answered. Each question returns the step
// that follows, so the path depends on the answers. With print-to and sequence on the stack, [ESC]
// in the labels window takes sequence off and asks it again; Pick finds its window in the cascade
// and restores it from its image.
Outcome AskOutputOptions(Machine& m, PewlstRun& run) {
  Cascade cascade;
  std::vector<Step> asked;
  Step step = Step::kPrintTo;
  for (;;) {
    const Step next = Run(m, run, cascade, step);
    if (next == Step::kBack) {
      // Nothing was answered before this window, so the way back leads out of the cascade to the
      // caller.
      if (asked.empty()) return Outcome::kBack;
      step = asked.back();
      asked.pop_back();
      continue;
    }
    if (next == Step::kFinish) break;
    asked.push_back(step);
    step = next;
  }
  CommonBlock& c = run.Common;
  // Level 3 is "All information", also set for the church directory. The flags are cleared after
  // the last window because AskSequence builds its items from them.
  if (c.PrintLevel == 3) {
    c.EnvelopeUsed = c.SchoolGradeUsed = c.BirthDateUsed = c.MembershipDateUsed = 0;
    c.CDateUsed = c.BaptismDateUsed = c.MarriageDateUsed = 0;
  }
  return Outcome::kDone;
}

}  // namespace pews::pewlst
