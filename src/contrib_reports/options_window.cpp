// The options windows of the three reports: the box with its shadow, the title, the answers
// shown by direct video, the output question and the one-key questions; and what the reports
// share of the report channel.

#include <utility>

#include "common/direct_video.h"
#include "common/screen_kit.h"
#include "contrib_reports/givlog2_steps.h"

namespace pews::givlog2 {

void DrawOptionsBox(Machine& m, const Givlog2Run& run, int top, int bottom, int left, int right,
                    uint8_t attribute) {
  ShadowBox box;
  box.Top = top;
  box.Bottom = bottom;
  box.Left = left;
  box.Right = right;
  box.Attribute = attribute;
  box.Separator = true;
  // The shadow is drawn in black on a monochrome screen and in the normal attribute on a colour
  // one, whatever `attribute` the box itself has.
  box.ShadowAttribute = run.Common.Monochrome() ? kMonoBlack : kMonoNormal;
  box.ShadeRight = false;  // the characters already there, read back from the screen
  box.ShadeBelow = true;
  DrawShadowBox(m.Screen, box);
}

// The order matters: the screen is framed first, the box goes over it, and the title comes last
// because it overwrites part of the box's top border.
void OpenOptionsWindow(Machine& m, const Givlog2Run& run, const OptionsWindow& window) {
  const CommonBlock& common = run.Common;
  FrameScreen(m, common.Colour(kSchemeReport, kRoleText),
              common.Colour(kSchemeReport, kRoleBackground), 1, kScreenRows - 1);
  const bool mono = common.Monochrome();
  const uint8_t frame =
      mono ? kMonoNormal : VideoAttribute(run.Colour(kRoleText), run.Colour(kRoleBackground));
  DrawOptionsBox(m, run, window.Top, window.Bottom, window.Left, window.Right, frame);
  const int width = window.Right - window.Left + 1;
  // Both border columns count in the width. The history window, columns 10 to 65, is 56 wide; its
  // title of 38 characters leaves 18, half of which is 9, so it starts at column 19. An odd
  // remainder leaves the extra cell on the right.
  const int title_column =
      window.Left + (width - static_cast<int>(window.Title.size())) / 2;
  const uint8_t title = mono ? kMonoReverse
                             : VideoAttribute(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
  WriteText(m, 0, window.Title, window.Top, title_column, title);
  m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
}

void ShowAnswer(Machine& m, const Givlog2Run& run, int row, int column, std::string_view text) {
  const uint8_t attribute = run.Common.Monochrome()
                                ? kMonoReverse
                                : VideoAttribute(run.Colour(kRoleInput), run.Colour(kRoleBackground));
  WriteText(m, 0, text, row, column, attribute);
  // The cursor goes to the first character of the answer, not behind it.
  m.Screen.Locate(row, column);
}

std::optional<ReportTarget> AskOutput(Machine& m, const Givlog2Run& run, int row, int file_row,
                                      std::string_view default_file) {
  OutputQuestion q;
  q.Row = row;
  q.Column = kPromptColumn;
  q.Scheme = kSchemeWindow;
  q.AnswerColumn = kDefaultColumn;
  q.FileRow = file_row;
  q.FileColumn = kPromptColumn;
  q.DefaultFile = default_file;
  q.BackspaceReturnsToDevice = true;
  return ChooseOutput(m, run.Common, q);
}

// `answer` goes in as the default and changes only when an allowed key is typed; [ENTER],
// backspace and [ESC] leave it alone. [ENTER] does not check it against `allowed`, so the caller
// must pass a valid default, as the years question does with "5" out of "12345".
FieldEnd AskLetter(Machine& m, const Givlog2Run& run, int row, std::string_view question,
                   std::string_view prompt, std::string_view allowed, char& answer) {
  TextScreen& screen = m.Screen;
  screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
  screen.Locate(row, kPromptColumn);
  screen.Print(question);
  ShowPrompt(m, run.Common, kSchemeWindow, prompt);
  ShowAnswer(m, run, row, kDefaultColumn, std::string_view(&answer, 1));
  for (;;) {
    const Key key = m.ReadKey();
    if (key == kKeyEscape) return FieldEnd::kAbandoned;
    if (key == kKeyBackspace) return FieldEnd::kSteppedBack;
    if (key == kKeyEnter) return FieldEnd::kTyped;
    // Extended keys are dropped before the cast below, so that their codes cannot pass for
    // letters.
    if (key.IsExtended() || key.Code == 0) continue;
    // Only the typed key is upper-cased, so letters in `allowed` must be capitals: "d" matches
    // "D".
    const char c = UpperCase(std::string(1, static_cast<char>(key.Code)))[0];
    if (allowed.find(c) == std::string_view::npos) continue;
    // Stored before it is shown, since the view passed to ShowAnswer reads `answer` itself. The
    // question ends here without waiting for [ENTER].
    answer = c;
    ShowAnswer(m, run, row, kDefaultColumn, std::string_view(&answer, 1));
    return FieldEnd::kTyped;
  }
}

ReportStyle Givlog2Style() {
  ReportStyle style;
  style.MonochromeHint = true;
  return style;
}

PageHeading ReportHeading(const Givlog2Run& run, std::string_view title, int title_column,
                          std::vector<std::vector<HeadingItem>> columns) {
  PageHeading heading;
  heading.ChurchName = run.ChurchName;
  heading.TitleLine = {{2, SlashedDate(run.Common.TodayDate)},
                       {title_column, std::string(title)}};
  heading.PageColumn = 72;
  heading.ColumnLines = std::move(columns);
  heading.EmptyLineAfter = false;
  return heading;
}

// With `one_less` the display gets 14 lines, and the printer or a file 49.
int PageLength(const ReportChannel& channel, bool one_less) {
  const int length = channel.OnDisplay() ? kDisplayPageLength : kPaperPageLength;
  return one_less ? length - 1 : length;
}

}  // namespace pews::givlog2
