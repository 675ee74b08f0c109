#pragma once
// The screens of the menus and of the stand-ins: double-line boxes, the heading with the
// church name and today's date, and the message row.

#include <string>
#include <string_view>

#include "common/common_block.h"
#include "common/screen_kit.h"
#include "platform/machine.h"

namespace pews {

// Writes `text` into the cells from (row, column) on, cut at column 80; the cursor stays.
void PutText(Machine& m, int row, int column, std::string_view text, int foreground,
             int background);
// A double-line box from (top, left) to (bottom, right), the inside blank in `background`.
void DrawDoubleBox(Machine& m, int top, int left, int bottom, int right, int foreground,
                   int background);
// The whole screen cleared in the menu colours (scheme 1) and the heading box of rows 1-4: the
// church name on row 2 at column 3, the date at the right, `title` centred on row 3.
void DrawMenuHeading(Machine& m, const CommonBlock& common, std::string_view church,
                     std::string_view title);
// The church name from DataPath + church.dat; empty when the file is missing or cannot be read.
std::string MenuChurchName(Machine& m, const CommonBlock& common);
// Bell and `text` centred on `row` in the error colour of scheme 1; the rest of the row blank.
void ShowMenuMessage(Machine& m, const CommonBlock& common, int row, std::string_view text);
// As ShowMenuMessage, a long text broken at blanks over as many rows as it needs from `row`,
// each centred; the bell once. The row after the last.
int ShowMenuMessageWrapped(Machine& m, const CommonBlock& common, int row, std::string_view text);
// Blanks `row` in the colours of scheme 1.
void ClearMenuRow(Machine& m, const CommonBlock& common, int row);

}  // namespace pews
