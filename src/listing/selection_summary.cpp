// The summary of the chain: the screen shaded, a box with the title and one line per criterion in
// words (negated for and not / or not), and " Correct criterion? " on its bottom row.

#include <cmath>
#include <string>

#include "common/direct_video.h"
#include "common/screen_image.h"
#include "common/screen_kit.h"
#include "listing/pewlst_steps.h"
#include "listing/screen_images.h"

namespace pews::pewlst {
namespace {

// On screen: keep.
constexpr int kBoxLeft = 2;
// The border columns also bound the text: ConfirmSummary centres the title between them and cuts
// each criterion line short of the right one.
constexpr int kBoxRight = 75;
constexpr int kLineColumn = 4;
constexpr int kQuestionColumn = 24;
constexpr std::string_view kQuestion = " Correct criterion? ";
constexpr std::string_view kAnswer = "[Y/N]: Y ";

// Takes the first decimal digit of the code. The callers read an odd digit as "or" and a digit of
// 2 or more as negated, so 3 is "or not". Rounding matters because a float seldom holds tenths
// exactly: 2.3 comes out near 2.9999995 here, which truncation would turn into 2.
int OperatorOf(float code) { return static_cast<int>(std::lround((code - std::floor(code)) * 10)); }

int TopRow(const CommonBlock& c) { return 6 * c.DirectoryFlag + 1; }
// Criteria fill the rows TopRow + 2 to TopRow + SelectionLast, so the 2 added here leaves an empty
// row above the border. With DirectoryFlag 0 and SelectionLast 4 the top is 1, the lines take rows
// 3 to 5 and the bottom is 7.
int BottomRow(const CommonBlock& c) { return TopRow(c) + static_cast<int>(c.SelectionLast) + 2; }

std::string Title(const CommonBlock& c) {
  if (c.DirectoryFlag != 0) return " Print church directory ";
  std::string title =
      c.StatusLimit == kStatusLimitActive ? " List all members " : " List all persons ";
  // Criterion 2 is the first one listed and gets no joining word from SummaryLine, so its "or"
  // shows in the title instead.
  const bool first_or = c.SelectionLast >= 2 && OperatorOf(c.SelectionCode[2]) % 2 == 1;
  return title + (first_or ? "or... " : "which... ");
}

// The attribute of the box and of the question's key letters.
uint8_t BoxAttribute(const PewlstRun& run) {
  if (run.common.Monochrome()) return kMonoNormal;
  return MakeAttribute(run.Colour(kRoleText), run.Colour(kRoleMenuBox));
}

// " Correct criterion? [Y/N]: Y " on the bottom row: Y, [ENTER] true; N, [ESC] false.
bool AskCorrect(Machine& m, PewlstRun& run) {
  const int row = BottomRow(run.common);
  const uint8_t box = BoxAttribute(run);
  WriteText(m, 0, kQuestion, row, kQuestionColumn, box);
  const uint8_t keys = run.common.Monochrome()
                           ? kMonoBright
                           : MakeAttribute(run.Colour(kRoleHighlight), run.Colour(kRoleMenuBox));
  const int answer_column = kQuestionColumn + static_cast<int>(kQuestion.size());
  for (size_t k = 0; k < kAnswer.size(); ++k) {
    const char ch = kAnswer[k];
    const bool key = (ch >= 'A' && ch <= 'Z');
    WriteText(m, 0, std::string_view(&kAnswer[k], 1), row, answer_column + static_cast<int>(k),
              key ? keys : box);
  }
  // The answer starts at column 24 + 20 = 44 and its default Y has index 7, which puts the cursor
  // on column 51.
  m.screen.Locate(row, answer_column + 7);  // on the default Y
  const char key = ReadChoice(m, "YN\r\x1b");
  return key == 'Y' || key == '\r';
}

}  // namespace

std::string SummaryLine(const CommonBlock& c, int i) {
  const int op = OperatorOf(c.SelectionCode[i]);
  std::string line;
  if (i >= 3) line = op % 2 == 1 ? "or " : "and ";
  std::string text = c.SelectionText[i];
  if (op >= 2) {
    // With position 0, rfind matches a prefix only. Operator 3 on criterion 3 turns "are members"
    // into "or are not members". The size test keeps substr from throwing when the text is the
    // bare verb.
    if (text.rfind("are", 0) == 0) {
      text = "are not " + (text.size() > 4 ? text.substr(4) : std::string());
    } else if (text.rfind("have", 0) == 0) {
      text = "do not have " + (text.size() > 5 ? text.substr(5) : std::string());
    }
  }
  return line + text;
}

bool ConfirmSummary(Machine& m, PewlstRun& run) {
  const CommonBlock& c = run.common;
  const uint8_t shade = c.Monochrome()
                            ? kMonoNormal
                            : MakeAttribute(run.Colour(kRoleRule), run.Colour(kRoleBackground));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      m.screen.PutCell(row, column, kLightShade, shade);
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
  DrawShadowBox(m.screen, box);
  const std::string title = Title(c);
  WriteText(m, 0, title, box.Top, (kBoxLeft + kBoxRight) / 2 - static_cast<int>(title.size()) / 2,
            box.Attribute);
  for (int i = 2; i <= static_cast<int>(c.SelectionLast) && i <= kMaxCriterion; ++i) {
    const std::string line = SummaryLine(c, i);
    // At most 71 characters are written, columns 4 to 74, so a long criterion cannot overwrite the
    // border at 75.
    WriteText(m, 0, std::string_view(line).substr(0, kBoxRight - kLineColumn), box.Top + i,
              kLineColumn, box.Attribute);
  }
  if (!AskCorrect(m, run)) return false;
  // Saving waits for a yes, so the image that ConfirmSummaryAgain loads shows a summary the user
  // has accepted.
  SaveScreenImage(m, ImageFileName(c, 0), c.VideoSegment);
  run.SummaryImageSaved = true;
  return true;
}

bool ConfirmSummaryAgain(Machine& m, PewlstRun& run) {
  if (!run.SummaryImageSaved) return false;
  LoadScreenImage(m, ImageFileName(run.common, 0));
  return AskCorrect(m, run);
}

}  // namespace pews::pewlst
