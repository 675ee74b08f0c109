#pragma once
// The field entry of PEWCHT's screens: text, digit and amount entry over underscore templates,
// the account number typed in two groups of three digits (or the two digits of a contribution
// account), and the screen writing the entry screens share (texts in the entry colours, rules,
// cleared rows, refusals on the message row).

#include <string>
#include <string_view>

#include "accounts/pewcht_steps.h"
#include "common/field_input.h"
#include "platform/machine.h"

namespace pews::pewcht {

// The entry screen's frame: the screen framed in the entry colours (rows 1-24), the church name
// centred on row 1 and today's date "<MM/DD/YY>" at its right.
void PaintEntryScreen(Machine& m, const PewchtRun& run);

// Rows first..last blank in the entry colours.
void ClearRows(Machine& m, const PewchtRun& run, int first, int last);
// `count` blanks on `row` from `column` in the entry colours.
void ClearCells(Machine& m, const PewchtRun& run, int row, int column, int count);
// A rule of `width` line characters (196) from column 1 of `row` in the rule colour.
void DrawRule(Machine& m, const PewchtRun& run, int row, int width = 80);
// Bell and `text` at (row, column) in the error colour.
void ShowRefusal(Machine& m, const PewchtRun& run, int row, int column, std::string_view text);
// The [Y/N] question at (row, column): `question` in the text colour, then "[Y/N]: _", a key
// Y or N (others ignored). True for "Y".
bool AskAt(Machine& m, const PewchtRun& run, int row, int column, std::string_view question);

// Text entry of up to `width` characters at (row, column): any printable key; digit entry takes
// "0"-"9" only and ignores other keys. Typed text in the input colour; [BACKSPACE] takes the last
// character back and puts an underscore there; [ENTER] or a full field ends it. The first key
// overwrites what the field shows with underscores. `text` gets what was typed.
// `scheme`: the colours of the screen (an options window's 3).
FieldEnd EnterTextField(Machine& m, const PewchtRun& run, int row, int column, int width,
                        std::string* text, int scheme = kSchemeEntry);
FieldEnd EnterDigitField(Machine& m, const PewchtRun& run, int row, int column, int width,
                         std::string* text, int scheme = kSchemeEntry);

// Amount entry: up to `width` digits right-aligned so that the last stands in `last_column`,
// underscores on their left; "-" as the first key of a field wider than two; "." ends it like
// [ENTER]; other keys ignored. With `amount_template` (the dollars of an amount), the first key
// redraws that template from `template_column` first. `text` gets the digits typed.
FieldEnd EnterAmountField(Machine& m, const PewchtRun& run, int row, int last_column, int width,
                          std::string* text, std::string_view amount_template = "",
                          int template_column = 0);
// The cents typed completed to two digits with zeros on the right ("5" gives "50").
std::string CompletedCents(std::string_view typed);

// Where an account number is typed: the template "___.___" (or "200.8__") whose first digit
// stands at FirstColumn; normal mode types two groups at FirstColumn and FirstColumn + 4, the
// contribution mode its two digits at FirstColumn + 5.
struct NumberPlace {
  int Row = 0;
  int FirstColumn = 0;
  // Blanks the message row (70 columns from column 2) once the first group is typed.
  bool ClearMessageAfterFirstGroup = false;
};
// Takes an account number: each group completed with zeros on the right to three digits (an
// empty group gives "000"), the two digits of a contribution account likewise to two and put
// after "2008"; the completed groups are shown. `number` gets the six digits. kBack when
// [BACKSPACE] was pressed at the start of a group.
FieldEnd EnterAccountNumber(Machine& m, const PewchtRun& run, const NumberPlace& place,
                            std::string* number);
// Draws the number template at the place: "___.___", or "200.8__" in contribution mode.
void DrawNumberTemplate(Machine& m, const PewchtRun& run, const NumberPlace& place);
// "123.456" for "123456".
std::string ShownNumber(std::string_view number);

}  // namespace pews::pewcht
