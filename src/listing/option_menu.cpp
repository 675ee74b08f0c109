// The option menu of the listing selection: 23 options in two columns between double rules, the
// option numbers marked as criteria are entered, and the prompt rows under it.

#include <algorithm>
#include <string>

#include "common/report_output.h"
#include "common/screen_kit.h"
#include "listing/pewlst_steps.h"
#include "platform/cp437.h"
#include "platform/text_screen.h"

namespace pews::pewlst {
namespace {

// On screen: keep.
constexpr int kTitleRow = 4;
// The options stand on rows 6 to 18, between the two rules, so moving a rule means changing
// OptionRow as well.
constexpr int kTopRule = 5;
constexpr int kBottomRule = 19;
constexpr int kDivider = 38;
constexpr int kRightColumn = 40;

// One option and its text. Option 1 has no entry, since PaintMenu writes it apart with highlighted
// text.
struct MenuLine {
  int Option;
  const char* Text;  // after "[n] "
};

// clang-format off
constexpr MenuLine kMenuLines[] = {
    {2, "With family"},           {3, "Head of household"},
    {4, "Parent"},                {5, "Child"},
    {6, "Particular status"},     {7, "Particular marital status"},
    {8, "Male"},                  {9, "Female"},
    {10, "Shut in"},              {11, "With envelope number"},
    {12, "Occupation(s)"},        {13, "Geographic area(s)"},
    {14, "Talent(s)"},            {15, "Interest(s)"},
    {16, "Past member of group(s)"}, {17, "Present member of group(s)"},
    {18, "Age group"},            {19, "Year in school"},
    {20, "Birth, Membership, Baptism,"},
    {21, "Pastoral date in specific period"},
    {22, "Received visit in specific period"},
    {23, "Attended in specific period"},
};
// clang-format on

// Where the digits of `option` stand inside its brackets.
int OptionRow(int option) {
  // Options 1 to 13 take rows 6 to 18 on the left, and 14 to 20 take rows 6 to 12 on the right.
  // The text of option 20 runs on over rows 13 and 14, so 21 goes to row 15 and 23 to row 17.
  if (option <= 13) return option + 5;
  if (option <= 20) return option - 8;
  return option - 6;
}
int OptionColumn(int option) {
  // One-digit numbers start a column further right than two-digit ones, which brings the closing
  // bracket to column 6 for both: [9] starts in column 4, [10] in column 3.
  if (option <= 9) return 5;
  if (option <= 13) return 4;
  return 41;
}

void PutCells(Machine& m, int row, int column, uint8_t character, int count, uint8_t attribute) {
  // Cells past the right edge are dropped, not carried to the next row.
  for (int i = 0; i < count && column + i <= kScreenColumns; ++i) {
    m.Screen.PutCell(row, column + i, character, attribute);
  }
}

// The menu itself, on a cleared screen.
void PaintMenu(Machine& m, const PewlstRun& run) {
  TextScreen& screen = m.Screen;
  const CommonBlock& common = run.Common;
  screen.ResetPrintArea();
  screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
  screen.Cls();
  PrintAt(m, run.Common, kScheme, kTitleRow, 31, "LISTING OPTIONS");
  const uint8_t rule = MakeAttribute(run.Colour(kRoleRule), run.Colour(kRoleBackground));
  PutCells(m, kTopRule, 1, kDoubleLine, kScreenColumns, rule);
  PutCells(m, kBottomRule, 1, kDoubleLine, kScreenColumns, rule);
  // The tees replace cells of the rules where the divider meets them, so they must be put after
  // both rules.
  m.Screen.PutCell(kTopRule, kDivider, kDoubleTeeDown, rule);
  m.Screen.PutCell(kBottomRule, kDivider, kDoubleTeeUp, rule);
  for (int row = kTopRule + 1; row < kBottomRule; ++row) {
    m.Screen.PutCell(row, kDivider, kDoubleVertical, rule);
  }

  screen.Locate(OptionRow(1), OptionColumn(1) - 1);
  ShowPrompt(m, common, kScheme, "[1]");
  PrintAt(m, run.Common, kScheme, OptionRow(1), 8, "CHURCH DIRECTORY", kRoleHighlight);
  UseColours(m, run.Common, kScheme);
  for (const MenuLine& line : kMenuLines) {
    if (line.Option == kLastOption && !DataFilesAllowed(common)) continue;
    const int column = line.Option <= 13 ? OptionColumn(line.Option) - 1 : kRightColumn;
    screen.Locate(OptionRow(line.Option), column);
    ShowPrompt(m, common, kScheme, "[" + std::to_string(line.Option) + "]");
    screen.Print(" ");
    screen.Print(line.Text);
  }
  const std::string dates = run.CDateName + ", Marriage, Termination";
  // The second line of option 20 holds a name of varying length, so it is cut to what fits from
  // column 46 to the right edge.
  PrintAt(m, run.Common, kScheme, 13, 46,
          std::string_view(dates).substr(0, kScreenColumns - 46 + 1));
  PrintAt(m, run.Common, kScheme, 14, 47, "in specific time period");
}

}  // namespace

// Writes 79 blanks from column 1 of each row from first to last, both included; the cell in column
// 80 is not written.
void ClearPromptRows(Machine& m, const PewlstRun& run, int first, int last) {
  for (int row = first; row <= last; ++row)
    PrintAt(m, run.Common, kScheme, row, 1, std::string(79, ' '));
}

// Starts a selection afresh: the flags that the option questions set are cleared and the saved
// window images are forgotten. RepaintOptionMenu is the one to use when the criteria entered so
// far must survive.
void DrawOptionMenu(Machine& m, PewlstRun& run) {
  CommonBlock& c = run.Common;
  c.DirectoryFlag = 0;
  c.EnvelopeUsed = c.AgeUsed = c.SchoolGradeUsed = c.BirthDateUsed = c.MembershipDateUsed = 0;
  c.CDateUsed = c.BaptismDateUsed = c.MarriageDateUsed = c.TerminationDateUsed = 0;
  run.Windows = {};
  run.SummaryImageSaved = false;
  PaintMenu(m, run);
}

void RepaintOptionMenu(Machine& m, PewlstRun& run, int before) {
  const CommonBlock& c = run.Common;
  // PaintMenu puts its own title on the title row. Either heading below starts at or before that
  // title and ends after it, so nothing of it shows through.
  PaintMenu(m, run);
  if (c.StatusLimit == kStatusLimitActive) {
    PrintAt(m, run.Common, kScheme, kTitleRow, 17,
            "List all with status of active or inactive which...", kRoleRule);
    UseColours(m, run.Common, kScheme);
  } else {
    PrintAt(m, run.Common, kScheme, kTitleRow, 31, "List all persons which...");
  }
  // Marks the criteria before the one being entered: with before = 5, those at 2, 3 and 4.
  for (int i = 2; i < before && i <= kMaxCriterion; ++i) {
    const int option = static_cast<int>(c.SelectionCode[i]);
    // OptionRow and OptionColumn give a place for whatever number they get, so a code outside the
    // menu has to be stopped here.
    if (option >= 1 && option <= kLastOption) MarkOption(m, run, option, OptionMark::kEntered);
  }
}

// Writes just the digits again, so the brackets keep their colour. Adding 16 to the foreground
// makes the digits blink, as in BASIC's COLOR. The text colours are set again at the end for
// whatever is printed next.
void MarkOption(Machine& m, const PewlstRun& run, int option, OptionMark mark) {
  const int role = mark == OptionMark::kNormal ? kRoleHighlight : kRoleRule;
  int foreground = run.Colour(role);
  if (mark == OptionMark::kBlinking) foreground += 16;
  m.Screen.Color(foreground, run.Colour(kRoleBackground));
  m.Screen.Locate(OptionRow(option), OptionColumn(option));
  m.Screen.Print(std::to_string(option));
  m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
}

}  // namespace pews::pewlst
