#pragma once
// Field input: an underscore template on the screen turned into typed and validated input.
//
// A dialogue says what its screen shows: where the template stands, what kind of field it is and
// what [ENTER] may do, in a FieldDescriptor, and keeps the typed text and the flags in a FieldInput
// that it carries from field to field (a message left on row 21 is erased by the next key, in
// whichever field that key is typed):
//
//   EnterField(m, common, {.Kind = FieldKind::kDate, .Row = 16, .Column = 32, .FieldWidth = 6,
//                          .MinimumLength = 6, .EnterAllowedEmpty = !LastDate.empty()}, field);
//
// EnterField / EnterFieldFrom fill left to right; EnterNumber right-aligned digits; EnterAmount
// the dollars-and-cents template. Refused keys: bell and "Invalid entry...please reenter" on
// row 21 at column 26 in role 4, erased by the next key.
//
// A field that needs a rule of its own (a help key, a set of letters, a highest value) gets it as
// a named member of FieldDescriptor that these routines follow, not as a routine of its own.

#include <cstdint>
#include <optional>
#include <string>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

inline constexpr int kMessageRow = 21;

enum class FieldKind {
  // "0" to "9". At the last position no key that makes the whole field read as 0.
  kDigits,
  // An envelope number: four digits and a fifth (the caller keeps the last four); with
  // MinusAsksCorrection a "-" first and four digits. FieldWidth 4.
  kEnvelope,
  // A date in a "__/__/__" template: FieldWidth 6 for MMDDYY, 4 for MMDD (the year stays
  // untyped). The cursor steps over the "/"; month 01-12 (first digit 0 or 1), day 01-31 (first
  // digit 0 to 3). No minus sign.
  kDate,
  // Any character from the blank up (no control keys): names, file names, up to 30 and more.
  kText,
  // Only the characters of Letters (a code typed as a letter: a status, a marital state).
  kLetters,
  // Dollars and cents for EnterAmount: FieldWidth dollar digits (6), then two of cents.
  kAmount,
};

// How a field ended, and how a one-key question of a dialogue ended: the one vocabulary of every
// program's fields, so that a dialogue's steps read the same in every program.
enum class FieldEnd {
  kTyped,        // [ENTER] taken, or the field filled: the answer stands
  kSteppedBack,  // backspace with nothing to take back: back to the question before
  kAbandoned,    // [ESC]
  kHelp,         // the help key ended the field (HelpKeyEnds)
  kEndingKey,    // a key of EndingKeys ended the field (FieldInput::EndingKey says which)
};

// What a refused key does.
enum class RefusedKey {
  kMessage,  // bell and "Invalid entry...please reenter" on row 21; MessageShown set
  kBell,     // the bell only
  kIgnored,  // nothing: the field waits for the next key
};

// What the screen shows of one field, set by the dialogue for each call. Positions count from 1
// as the screen does.
struct FieldDescriptor {
  FieldKind Kind = FieldKind::kDigits;
  int Row = 0;         // the template's row
  int Column = 0;      // the column of the template's first position ("$" of an amount)
  int FieldWidth = 0;  // positions typed (an amount: dollar digits)
  // [ENTER] ends the field once at least MinimumLength characters stand typed (digits and dates:
  // reading above 0 too).
  int MinimumLength = 0;
  // [ENTER] on the empty field also ends it: FieldBuffer stays empty and the caller keeps its
  // earlier value (a date, an account code), or takes "none" (a check number: cash).
  bool EnterAllowedEmpty = false;
  // With EnterAllowedEmpty: the text [ENTER] on the empty field takes instead, shown in the
  // template (a date's MMDD over its "__/__").
  std::string Default{};
  // kEnvelope: "-" at the first position asks for a correction (a transaction exists to correct).
  bool MinusAsksCorrection = false;
  // kAmount: the template is "$______.__" from Column; without, "______.__" as a table line has it.
  bool DollarSign = false;
  // kLetters: the characters the field takes.
  std::string Letters{};
  // Digits: a value of 0 may be typed and ended with [ENTER] (an age).
  bool ZeroAllowed = false;
  // Digits: above 0, a key that makes the value typed larger is refused (a code beyond its list).
  int HighestValue = 0;
  RefusedKey Refusal = RefusedKey::kMessage;
  // Left to right: the first key typed puts underscores over the whole field first, so that a
  // value shown in it goes (a field being edited).
  bool ClearsOnFirstKey = false;
  // EnterNumber: "-" may be the first key of a field wider than two (a negative amount).
  bool MinusAllowed = false;
  // EnterNumber: the first key typed redraws this template from TemplateColumn first (the
  // dollars of an amount whose stored value is shown: "______.__").
  std::string FirstKeyTemplate{};
  int TemplateColumn = 0;
  // The help key (HelpKeyCode of the block) ends the field with kHelp.
  bool HelpKeyEnds = false;
  // Keys that end the field at once, whatever stands typed, with EndingKey set to the one
  // pressed; a letter counts typed small or capital (an envelope's "D" to delete, "T" to
  // transfer; character 4 as another delete key).
  std::string EndingKeys{};
  // Backspace at the first position ends the field with kSteppedBack; without, it is ignored (a
  // field with no field before it).
  bool BackspaceStepsBack = true;
  // Extended keys, control characters and character 127 are passed over without a refusal: only
  // a printable key the field does not take is refused (a file name, a number in an options box).
  bool PassesOverControlKeys = false;
  // The role of Scheme the typed characters are shown in (a display that echoes in its text).
  int InputRole = kRoleInput;
  // kDate of width 6: the two digits its year must be; the day must then be a day of its month in
  // that year (20YY; February 29 in a leap year only). Empty: any year, any day 01-31.
  std::string DateYear{};
  // The words of a refusal (RefusedKey::kMessage) in place of "Invalid entry...please reenter":
  // what the field must be, where the kit's words would not say it (the year of a date).
  std::string RefusalMessage{};
  // The colour scheme whose input and error roles the field and its refusals are shown in.
  int Scheme = kSchemeEntry;
};

// The typed text and how the field ended, kept by the caller across fields.
struct FieldInput {
  std::string FieldBuffer{};        // the characters typed
  int StartPosition = 1;            // EnterFieldFrom: the first position still to type
  FieldEnd End = FieldEnd::kTyped;  // how the last field ended
  bool MessageShown = false;        // a message stands on row 21; the next key erases it
  char EndingKey = 0;               // with kEndingKey: the key of EndingKeys (a letter as capital)

  bool Typed() const { return End == FieldEnd::kTyped; }
  bool Abandoned() const { return End == FieldEnd::kAbandoned; }
  bool SteppedBack() const { return End == FieldEnd::kSteppedBack; }
};

// The descriptor of an answer typed over what its field shows (a file name, a number or a line of
// text in an options window), for EnterField: the first key puts underscores over the whole
// field, [ENTER] takes what stands typed (nothing too), the field ends by itself once full,
// backspace at the first position steps back, and extended and control keys are passed over.
// kText takes every printable key; kDigits "0"-"9" (0 too), other printable keys ring the bell.
FieldDescriptor AnswerField(FieldKind kind, int row, int column, int width, int scheme);

// Left-to-right entry in the template of `d`, in the input colour of its scheme on the current
// background, FieldBuffer cleared first. Returns when the last position is filled (an envelope
// runs to position 5) or on an accepted [ENTER] (kTyped), on [ESC] (kAbandoned), on the help key
// when it ends the field (kHelp), on a key of EndingKeys (kEndingKey, EndingKey set) or on
// backspace at position 1 (kSteppedBack, screen unchanged; ignored without BackspaceStepsBack).
// Backspace reprints "_". Refused keys as `Refusal` says: by default bell and the message on row
// 21, MessageShown set; the next key erases row 21 (78 columns from column 1). The cursor is left
// after the last character typed (over the "/" of a date). Returns field.End.
FieldEnd EnterField(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                    FieldInput& field);
// As EnterField, from field.StartPosition with the caller's FieldBuffer (already shown by the
// caller in the template).
FieldEnd EnterFieldFrom(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                        FieldInput& field);
// Right-aligned digits in the FieldWidth positions from Column, underscores on their left; the
// cursor after the last position. Ends by itself after FieldWidth digits, on [ENTER], or on "."
// when FieldWidth is above 2 (kTyped); backspace drops the last digit, or with none ends with
// kSteppedBack; [ESC] kAbandoned. A message on row 21 is erased by the next key (70 columns from
// column 3). Refused keys as `Refusal` says. Returns field.End.
FieldEnd EnterNumber(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                     FieldInput& field);

// The amount template of `d` (kAmount): dollars (FieldWidth, 6 when 0) and cents (2), each by
// EnterNumber (cents typed short are completed with zeros on the right: "5" is 50 cents).
// Returns the amount in cents, or nothing when the clerk left it: field.End kAbandoned for
// [ESC], kSteppedBack for backspace at the first dollars position. A zero amount shows the empty
// template again and asks anew, so an amount returned is above 0.
std::optional<int64_t> EnterAmount(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                                   FieldInput& field);

}  // namespace pews
