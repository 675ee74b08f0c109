// The summary of the chain: the screen shaded, a box with the title and one line per criterion in
// words (negated for and not / or not), and " Correct criterion? " on its bottom row.

#include <cmath>
#include <string>
#include <vector>

#include "common/direct_video.h"
#include "common/member_selection.h"
#include "common/screen_image.h"
#include "common/screen_kit.h"
#include "listing/pewlst_steps.h"
#include "listing/screen_images.h"

namespace pews::pewlst {
namespace {

// On screen: keep.
constexpr int kBoxLeft = 2;
constexpr int kBoxRight = 75;
constexpr int kLineColumn = 4;
constexpr int kQuestionColumn = 24;
constexpr std::string_view kQuestion = " Correct criterion? ";
constexpr std::string_view kAnswer = "[Y/N]: Y ";
constexpr size_t kContinuedIndent = 3;  // a criterion's further lines


int TopRow(const CommonBlock& c) { return 6 * c.DirectoryFlag + 1; }

// The summary's lines, a criterion to a line. One that does not fit the box goes on at a blank
// on the next line, indented, as long as the box then still fits on the screen; else each is cut
// at the box.
std::vector<std::string> SummaryRows(const CommonBlock& c) {
  constexpr size_t kWidth = kBoxRight - kLineColumn;
  std::vector<std::string> cut, wrapped;
  for (int i = 2; i <= static_cast<int>(c.SelectionLast) && i <= kMaxCriterion; ++i) {
    std::string line = SummaryLine(c, i);
    cut.push_back(line.substr(0, kWidth));
    while (line.size() > kWidth) {
      size_t at = line.rfind(' ', kWidth);
      if (at == std::string::npos || at <= kContinuedIndent) at = kWidth;
      wrapped.push_back(line.substr(0, at));
      const size_t next = line.find_first_not_of(' ', at);
      line = std::string(kContinuedIndent, ' ') + line.substr(next == std::string::npos ? at : next);
    }
    wrapped.push_back(line);
  }
  const int room = kScreenRows - TopRow(c) - 3;  // title, blank row, question row
  return static_cast<int>(wrapped.size()) <= room ? wrapped : cut;
}

// The box's bottom row (the question's): the title, a blank row, the lines, a blank row.
int BottomRow(const CommonBlock& c) {
  return TopRow(c) + static_cast<int>(SummaryRows(c).size()) + 3;
}

// The attribute of the box and of the question's key letters.
uint8_t BoxAttribute(const PewlstRun& run) {
  if (run.Common.Monochrome()) return kMonoNormal;
  return MakeAttribute(run.Colour(kRoleText), run.Colour(kRoleMenuBox));
}

// " Correct criterion? [Y/N]: Y " on the bottom row: Y, [ENTER] true; N, [ESC] false.
bool AskCorrect(Machine& m, PewlstRun& run) {
  const int row = BottomRow(run.Common);
  const uint8_t box = BoxAttribute(run);
  WriteText(m, 0, kQuestion, row, kQuestionColumn, box);
  const uint8_t keys = run.Common.Monochrome()
                           ? kMonoBright
                           : MakeAttribute(run.Colour(kRoleHighlight), run.Colour(kRoleMenuBox));
  const int answer_column = kQuestionColumn + static_cast<int>(kQuestion.size());
  for (size_t k = 0; k < kAnswer.size(); ++k) {
    const char ch = kAnswer[k];
    const bool key = (ch >= 'A' && ch <= 'Z');
    WriteText(m, 0, std::string_view(&kAnswer[k], 1), row, answer_column + static_cast<int>(k),
              key ? keys : box);
  }
  m.Screen.Locate(row, answer_column + 7);  // on the default Y
  const char key = ReadChoice(m, "YN\r\x1b");
  return key == 'Y' || key == '\r';
}

}  // namespace

bool ConfirmSummary(Machine& m, PewlstRun& run) {
  const CommonBlock& c = run.Common;
  const uint8_t shade = c.Monochrome()
                            ? kMonoNormal
                            : MakeAttribute(run.Colour(kRoleRule), run.Colour(kRoleBackground));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      m.Screen.PutCell(row, column, kLightShade, shade);
    }
  }
  ShadowBox box;
  box.Top = TopRow(c);
  box.Bottom = BottomRow(c);
  box.Left = kBoxLeft;
  box.Right = kBoxRight;
  box.Attribute = BoxAttribute(run);
  box.Separator = false;
  box.ShadowAttribute = c.Monochrome() ? 0 : 7;
  box.ShadeBelow = false;
  DrawShadowBox(m.Screen, box);
  const std::string title = SelectionTitle(c);
  WriteText(m, 0, title, box.Top, (kBoxLeft + kBoxRight) / 2 - static_cast<int>(title.size()) / 2,
            box.Attribute);
  const std::vector<std::string> rows = SummaryRows(c);
  for (size_t i = 0; i < rows.size(); ++i) {
    WriteText(m, 0, rows[i], box.Top + 2 + static_cast<int>(i), kLineColumn, box.Attribute);
  }
  if (!AskCorrect(m, run)) return false;
  SaveScreenImage(m, ImageFileName(c, 0), c.VideoSegment);
  run.SummaryImageSaved = true;
  return true;
}

bool ConfirmSummaryAgain(Machine& m, PewlstRun& run) {
  if (!run.SummaryImageSaved) return false;
  LoadScreenImage(m, ImageFileName(run.Common, 0));
  return AskCorrect(m, run);
}

}  // namespace pews::pewlst
