/*
 * Draws the archive's text screens and asks its questions in them. Colours come from the schemes
 * in CommonBlock, and the box functions switch to normal and reverse video on a monochrome screen.
 * DrawBox lays down an empty box, WriteBoxLine fills it, and ShowErrorBox combines the two and
 * then waits for a key. DrawBackdrop paints the shade that AskDrive later puts back over the rows
 * its caller names.
 */
#include "archive/archive_screen.h"

#include "common/direct_video.h"
#include "common/screen_kit.h"

namespace pews::archive {
namespace {

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr uint8_t kShadowAttribute = 7;
constexpr int kTitleColumn = 30;
constexpr int kDriveColumn = 2;
constexpr int kSpaceColumn = 8;
constexpr int kRestoredCells = 70;
// How long counting to one takes, in microseconds: 5000 counts make a pause of a second and a
// half.
constexpr int kMicrosecondsPerCount = 300;

// The text colour varies with the role, but the background is the window scheme's own, so
// differently coloured parts sit on one even surface.
uint8_t BoxAttribute(const CommonBlock& common, int role) {
  return VideoAttribute(common.Colour(kSchemeWindow, role),
                        common.Colour(kSchemeWindow, kRoleBackground));
}

}  // namespace

void DrawBox(Machine& m, const CommonBlock& common, const BoxShape& box) {
  m.Bell();
  const bool mono = common.Monochrome();
  const int background = common.Colour(kSchemeWindow, kRoleBackground);
  DrawShadowBox(m.Screen, {.Top = box.Top,
                           .Bottom = box.Bottom,
                           .Left = box.Left,
                           .Right = box.Right,
                           .Attribute = mono ? kMonoNormal : BoxAttribute(common, kRoleError),
                           .Separator = false,
                           .ShadowAttribute = kShadowAttribute,
                           .ShadeRight = false,
                           .ShadeBelow = false});
  // Has to follow DrawShadowBox, whose top rule it overwrites.
  WriteText(m, 0, box.Title, box.Top, kTitleColumn,
            mono ? kMonoReverse : VideoAttribute(kWhite, background));
}

void WriteBoxLine(Machine& m, const CommonBlock& common, int row, int column,
                  const std::vector<BoxText>& parts) {
  const bool mono = common.Monochrome();
  for (const BoxText& part : parts) {
    const uint8_t attribute = part.Highlighted
                                  ? (mono ? kMonoReverse : BoxAttribute(common, kRoleHighlight))
                                  : (mono ? kMonoNormal : BoxAttribute(common, kRoleText));
    WriteText(m, 0, part.Text, row, column, attribute);
    // Moves on by the length of the text, so a following part joins without a gap: six characters
    // at column 8 put the next part at 14.
    column += static_cast<int>(part.Text.size());
  }
}

// `count` must not be negative, since the cast would turn it into an enormous length.
void BlankBoxCells(Machine& m, const CommonBlock& common, int row, int column, int count) {
  WriteBoxLine(m, common, row, column, {{std::string(static_cast<size_t>(count), ' ')}});
}

void ShowErrorBox(Machine& m, const CommonBlock& common, const BoxShape& box, int row, int column,
                  const RunTimeError& error, std::string_view why) {
  DrawBox(m, common, box);
  WriteBoxLine(m, common, row, column,
               {{"*ERROR " + std::to_string(error.Number) + " IN LINE " +
                 std::to_string(error.Line.line()) + "..."}});
  WriteBoxLine(m, common, row + 1, kSpaceColumn, {{"PRESS "}, {"[SPACE]", true}, {" TO CONTINUE"}});
  // The reason line is optional; with an empty `why` the row keeps what DrawBox left there.
  if (!why.empty()) WriteBoxLine(m, common, row + 2, column, {{std::string(why)}});
  ReadChoice(m, " ");
}

void DrawBackdrop(Machine& m) {
  const std::string shade(kScreenColumns, static_cast<char>(kLightShade));
  for (int row = 1; row <= kScreenRows; ++row) {
    WriteText(m, 0, shade, row, 1, VideoAttribute(kWhite, kBlack));
  }
}

std::optional<char> AskDrive(Machine& m, const CommonBlock& common, int row,
                             std::string_view question, const std::vector<int>& restore_rows) {
  // With the system on A the answer is settled, so neither the question nor the restoring of rows
  // takes place.
  if (common.SystemPath == "A") return 'C';
  TextScreen& screen = m.Screen;
  screen.Locate(row, kDriveColumn);
  screen.Color(common.Colour(kSchemeMenu, kRoleText), common.Colour(kSchemeMenu, kRoleBackground));
  screen.Print(question);
  ShowPrompt(m, common, kSchemeMenu, "[A/B]: A");
  // Puts the cursor on the suggested "A" rather than behind it.
  screen.Locate(row, screen.CursorColumn() - 1);
  const char key = ReadChoice(m, "AB\r\x1b");
  const std::string shade(kRestoredCells, static_cast<char>(kLightShade));
  for (int restored : restore_rows) {
    WriteText(m, 0, shade, restored, kDriveColumn, VideoAttribute(kWhite, kBlack));
  }
  // Checked after the rows are restored, so giving up leaves the same screen as answering.
  if (key == '\x1b') return std::nullopt;
  return key == '\r' ? 'A' : key;
}

// Converts counts to milliseconds, 5000 giving 1500; the product is formed first so that the
// division loses less than one millisecond.
void PauseCounting(Machine& m, int count) { m.Console.Pause(count * kMicrosecondsPerCount / 1000); }

}  // namespace pews::archive
