#pragma once
// What the screens of the archive PEWARCHC and the retrieval PEWRETC share: the backdrop, the box
// both programs prompt in, the drive question and the pause.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace pews::archive {

// The menu the two programs go back to.
inline constexpr const char* kContribMenu = "CONTRIB";

// The box the prompts stand in, drawn afresh for each prompt (the bell sounds first): a double
// line from (Top, Left) to (Bottom, Right) in role 4 on role 2 of scheme 3, the title in the top
// rule at column 30 in white (reverse video on a monochrome screen), and a shadow of attribute 7
// on the two columns right of it and the row below.
struct BoxShape {
  int Top;
  int Bottom;
  int Left;
  int Right;
  std::string_view Title;
};
inline constexpr BoxShape kArchiveBox{11, 17, 3, 75, " Contribution archive "};
inline constexpr BoxShape kRetrievalBox{12, 16, 3, 77, " Contribution retrieval "};
void DrawBox(Machine& m, const CommonBlock& common, const BoxShape& box);

// A text of a prompt in the box: plain parts in role 1 on role 2 of scheme 3, highlighted parts
// (key names, labels) in role 3; on a monochrome screen normal and reverse video.
struct BoxText {
  std::string Text;
  bool Highlighted = false;
};
void WriteBoxLine(Machine& m, const CommonBlock& common, int row, int column,
                  const std::vector<BoxText>& parts);
// Blanks `count` cells of `row` from `column` in the box's text colours.
void BlankBoxCells(Machine& m, const CommonBlock& common, int row, int column, int count);

// The error screen: the box; "*ERROR n IN LINE n..." at (row, column); "PRESS [SPACE] TO
// CONTINUE" at (row + 1, 8); `why`, when given, at (row + 2, column). Waits for [SPACE].
void ShowErrorBox(Machine& m, const CommonBlock& common, const BoxShape& box, int row, int column,
                  const RunTimeError& error, std::string_view why = {});

// The screen the programs start on: the shade character 176 in colour 15 on 0 everywhere.
void DrawBackdrop(Machine& m);

// The drive question: `question` at (row, 2) in scheme 1, then "[A/B]: A" with the cursor on the
// "A"; keys upper-cased until A, B, [ENTER] (which means A) or [ESC] (nothing). Afterwards each of
// `restore_rows` is overwritten with 70 shade characters in colour 15 on 0 from column 2.
// SystemPath "A" gives drive C without a question.
std::optional<char> AskDrive(Machine& m, const CommonBlock& common, int row,
                             std::string_view question, const std::vector<int>& restore_rows);

// A pause of the kind the programs make by counting to `count`.
void PauseCounting(Machine& m, int count);

}  // namespace pews::archive
