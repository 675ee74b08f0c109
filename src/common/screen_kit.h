#pragma once
// The screen routines every program shares: UpperCase, TrimField, FrameScreen, ShowPrompt, and
// the prompt conventions built on them.

#include <string>
#include <string_view>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// "a".."z" to capitals; every other byte unchanged.
std::string UpperCase(std::string_view text);
// The text before the first pair of adjacent blanks; without such a pair, the text with one
// trailing blank removed.
std::string TrimField(std::string_view text);
// An MMDDYY date as MM/DD/YY (what there is of it, blanks for the rest), as screens and report
// headings show it.
std::string SlashedDate(std::string_view mmddyy);
// Paints the screen 8 on 8 and clears it, clears rows top..bottom in the given colours, row 25
// again 8 on 8, printing area 1-25, the given colours set, cursor at 1,1.
void FrameScreen(Machine& m, int foreground, int background, int top_row, int bottom_row);
// Prints `text` at the cursor: capitals and digits in role 3 of `scheme`, the rest in role 1
// (role 5 in scheme 5); afterwards the foreground is role 1. The background stays.
void ShowPrompt(Machine& m, const CommonBlock& common, int scheme, std::string_view text);

// Reads keys, upper-cased, until one of `allowed`; returns it. Without echo.
char ReadChoice(Machine& m, std::string_view allowed);
// The yes/no question at the cursor: `question` in role 1, then ShowPrompt "[Y/N]: _" (or
// `prompt`), cursor back onto the underscore; returns true for "Y".
bool AskYesNo(Machine& m, const CommonBlock& common, int scheme, std::string_view question,
              std::string_view prompt = "[Y/N]: _");
// "[Print/Save/Ignore]: _": returns 'P', 'S' or 'I'.
char AskPrintSaveIgnore(Machine& m, const CommonBlock& common, int scheme);
// "Press [C] if entry is correct/press [R] to re-enter": returns 'C' or 'R'.
char AskCorrectOrReenter(Machine& m, const CommonBlock& common, int scheme);
// " [ENTER] " in role 3, "to continue" (or `after`) in role 1; waits for [ENTER] only; then
// blanks `row` (79 spaces from column 1).
void PauseForEnter(Machine& m, const CommonBlock& common, int scheme, int row,
                   std::string_view after = "to continue");
// Prints `text` from (row, column) in the given colours, as LOCATE, COLOR and PRINT do: the
// colours stay set and the cursor stands after the text.
void PrintAt(Machine& m, int row, int column, std::string_view text, int foreground,
             int background);
// The same in role `role` of colour scheme `scheme` on the scheme's background: the one way a
// program puts a text on its screen.
void PrintAt(Machine& m, const CommonBlock& common, int scheme, int row, int column,
             std::string_view text, int role = kRoleText);
// Role `role` of `scheme` on the scheme's background as the colours of what is printed next.
void UseColours(Machine& m, const CommonBlock& common, int scheme, int role = kRoleText);
// An MMDDYY date with its slashes as far as it goes: "07/04/26", "07/04" for "0704".
std::string SlashedAsTyped(std::string_view mmddyy);
// An MMDDYY date as "<MM/DD/YY>", as the screens' top rows show today's date.
std::string ShownDate(std::string_view mmddyy);
// Blanks `count` columns of `row` from `column` in the given colours; the cursor is restored.
void BlankRow(Machine& m, int row, int column, int count, int foreground, int background);

}  // namespace pews
