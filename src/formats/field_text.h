#pragma once
// Numbers and texts as the fields of the shared data files hold them, and the two refusals that
// a writer raises instead of writing a field or a record that the file cannot hold.
//
// A record's text fields are said once, in its field table (formats/record_layout.h) beside its
// struct: Decode and Encode read it, and so do the dump (tools/pewsetup/dump_command.cpp) and the
// installation check (tools/pewsetup/check_*.cpp) where they look at a field's bytes. What a
// check holds true of a file (its chains, counters and links) is the check's own, and a new
// installation's first records (tools/pewsetup/init_command.cpp) are made by the encoders.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pews {

// A write that was refused before anything reached the disk; `message` is fit for the message row.
struct Refusal {
  std::string Message;
};
// The file can take no more records (MEMCON.DAT's block numbers, a chain start beyond what
// ENV.NDX can point to).
struct FileFull : Refusal {};
// A number that does not fit its text field (an amount of more digits than the field has).
struct FieldOverflow : Refusal {};

// Where a field stands in its record (from byte 0) and how wide it is: for the decoder, and for a
// reader that looks at the field's text as it stands (the installation check).
struct TextField {
  size_t Offset = 0;
  size_t Width = 0;
  // The field's bytes. REQUIRES: `record` reaches Offset.
  std::string_view In(std::string_view record) const { return record.substr(Offset, Width); }
};

// `text` left-aligned in `width` characters: padded with blanks or cut (LSET).
std::string Fit(std::string_view text, size_t width);
// `record` made exactly `length` bytes: padded with NUL bytes (as a read beyond the end gives) or
// cut. Decoders use it so that a short record never reads outside its bytes.
std::string FitRecord(std::string_view record, size_t length);
// VAL of a whole-number text field: blanks skipped, a sign, digits; blank or garbage reads 0.
int64_t FieldValue(std::string_view text);
// True when every byte is a blank or NUL.
bool IsBlank(std::string_view text);

// `value` zero-padded to `width` digits ("00042"); a negative value as "-" and width - 1 digits.
// Throws FieldOverflow when it needs more characters than `width`.
std::string ZeroPadded(int64_t value, int width);
// An amount of cents as the 8-character amount text ("00001250"). Throws FieldOverflow.
std::string AmountText(int64_t cents);
// STR$ of `value` left-aligned in `width` characters (" 42   "). When the text is one character
// too long, its leading blank is dropped (the rightmost `width` characters); a value whose digits
// do not fit throws FieldOverflow.
std::string NumberText(int64_t value, int width);
// STR$ of `value`, its leading blank dropped when only that does not fit `width`: the text that
// NumberText aligns left and RightAligned right. Throws FieldOverflow.
std::string FittingNumber(int64_t value, int width);

}  // namespace pews
