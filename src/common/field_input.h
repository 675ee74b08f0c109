#pragma once
// PEWCON's field input: underscore templates turned into typed and validated input.
// EnterField / EnterFieldFrom fill left to right; EnterNumber right-aligned digits; EnterAmount
// the dollars-and-cents template. Refused keys: bell and "Invalid entry...please reenter" on
// row 21 at column 26 in role 4, erased by the next key.

#include <string>
#include <string_view>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

inline constexpr int kMessageRow = 21;

// The field descriptor and the result flags, set by the caller before each call.
struct FieldInput {
  int FieldRow = 0;     // screen row of the template minus 1
  int FieldColumn = 0;  // column before the next character (right-aligned: last column)
  int FieldType = 0;    // 0 digits (text when FieldWidth >= 10); 1 date MMDDYY "__/__/__"
  int FieldWidth = 0;
  double MinimumLength = 0;  // a fraction (1.1, 6.1) also allows [ENTER] on an empty field
  int StartPosition = 1;
  std::string FieldBuffer;
  bool Abandoned = false;
  bool SteppedBack = false;
  bool MessageShown = false;  // a message stands on row 21; the next key erases it
  // The caller's permissions, which the routine does not remember on its own:
  // [ENTER] on an empty field whose MinimumLength has a fraction is accepted (FieldBuffer stays
  // empty): set it for a date while the caller still holds the earlier date to keep, and for the
  // check number (asked after the date, so always: empty means cash).
  bool KeepsEarlierDate = false;
  // "-" at position 1 of a width-4 field (at least one contribution transaction exists): the
  // field then takes the minus and four digits, or ends on [ENTER].
  bool AllowsCorrection = false;
};

// Left-to-right entry at (FieldRow + 1, FieldColumn + 1) in the input colour of scheme 5 on the
// current background. Returns when the last position is filled (a width-4 field runs to position
// 5), on an accepted [ENTER], on [ESC] (Abandoned) or on backspace at position 1 (SteppedBack,
// screen unchanged). FieldColumn follows the cursor (over the "/" of a date); backspace reprints
// "_". Refused keys: bell and the message on row 21, MessageShown set; the next key erases row
// 21 (78 columns from column 1). Digits only below width 10 (dates: month 01-12, day 01-31, the
// first digits at most 1 and 3; at the last position no key that makes the buffer read as 0);
// from width 10 any printable character.
void EnterField(Machine& m, const CommonBlock& common, FieldInput& field);  // buffer cleared first
// As EnterField, from StartPosition with the caller's FieldBuffer (already shown by the caller,
// FieldColumn standing after it).
void EnterFieldFrom(Machine& m, const CommonBlock& common, FieldInput& field);
// Right-aligned digits, the last in column FieldColumn, underscores on their left; the cursor at
// FieldColumn + 1. Ends by itself after FieldWidth digits, on [ENTER], or on "." when FieldWidth
// is above 2; backspace drops the last digit, or with none sets SteppedBack. A message on row 21
// is erased by the next key (70 columns from column 3).
void EnterNumber(Machine& m, const CommonBlock& common, FieldInput& field);

// The amount template "$______.__" whose "$" stands at (row, column): dollars (width 6) and cents
// (width 2). Returns the 8-character amount text in cents (dollars right-aligned in 6 with
// blanks, cents padded with "0" on the right), or empty when abandoned ([ESC]); `stepped_back`
// is set when backspace was pressed at the first dollars position. A zero amount shows the empty
// template again and asks anew. `field` carries MessageShown across calls.
// `amount_template` is the template drawn from `column`: "$______.__", or "______.__" where a
// line of a table shows no dollar sign.
std::string EnterAmount(Machine& m, const CommonBlock& common, FieldInput& field, int row,
                        int column, bool* stepped_back,
                        std::string_view amount_template = "$______.__");

}  // namespace pews
