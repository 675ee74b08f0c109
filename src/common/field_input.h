#pragma once
// PEWCON's field input: underscore templates turned into typed and validated input.
// EnterField / EnterFieldFrom fill left to right; EnterNumber right-aligned digits; EnterAmount
// the dollars-and-cents template. Refused keys: bell and "Invalid entry...please reenter" on
// row 21 at column 26 in role 4, erased by the next key.

#include <string>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

inline constexpr int kMessageRow = 21;

// The field descriptor and the result flags, set by the caller before each call.
struct FieldInput {
  int FieldRow = 0;          // screen row of the template minus 1
  int FieldColumn = 0;       // column before the next character (right-aligned: last column)
  int FieldType = 0;         // 0 digits (text when FieldWidth >= 10); 1 date MMDDYY "__/__/__"
  int FieldWidth = 0;
  double MinimumLength = 0;  // a fraction (1.1, 6.1) also allows [ENTER] on an empty field
  int StartPosition = 1;
  std::string FieldBuffer;
  bool Abandoned = false;
  bool SteppedBack = false;
  bool MessageShown = false;  // a message stands on row 21; the next key erases it
  // The caller's permissions, which the routine does not remember on its own:
  bool KeepsEarlierDate = false;   // [ENTER] on an empty fractional-minimum field is accepted
  bool AllowsCorrection = false;   // "-" at position 1 of a width-4 field (a transaction exists)
};

// Entry colours: scheme 5 of the block.
void EnterField(Machine& m, const CommonBlock& common, FieldInput& field);
void EnterFieldFrom(Machine& m, const CommonBlock& common, FieldInput& field);
void EnterNumber(Machine& m, const CommonBlock& common, FieldInput& field);

// The amount template "$______.__" whose "$" stands at (row, column): dollars (width 6) and cents
// (width 2). Returns the 8-character amount text in cents (dollars right-aligned in 6 with
// blanks, cents padded with "0" on the right), or empty when abandoned ([ESC]); `stepped_back`
// is set when backspace was pressed at the first dollars position. A zero amount shows the empty
// template again and asks anew. `field` carries MessageShown across calls.
std::string EnterAmount(Machine& m, const CommonBlock& common, FieldInput& field, int row,
                        int column, bool* stepped_back);

}  // namespace pews
