#pragma once
// Number pictures: every amount, count and percentage of a report is printed through a picture
// such as "$$######,.##", " #####,.##", "####.#-", "+###" or "#####".
//
//   "#"   a digit position; digits stand right-aligned against the point (or the end), blanks on
//         their left.
//   "."   the point; the "#" after it take the decimals. A value below one shows "0" before it.
//   ","   before the point: a "," between every group of three digits that has a digit on its
//         left. The "," itself is a digit position.
//   "$$"  at the start: "$" right before the first digit (or right before the minus sign); the
//         pair is one "$" and one digit position.
//   "+"   at the start: the sign, "+" or "-", right before the digits.
//   "+" / "-" at the end: the sign position: "+" shows "+" or "-"; "-" shows "-" or a blank.
//         Without a sign position a negative value gets "-" right before its digits.
// A value that does not fit gets "%" in front of it and is printed in full, as wide as it needs
// ("%" then the value without blanks on its left: "%123.45" for "##.##"). Characters before and
// after the field are printed as they stand (the blank of " #####,.##").
//
// Rounding, decided once for every picture: half away from zero at the last decimal the picture
// shows (2.5 in "#" gives 3, -2.5 gives -3). A value that rounds to zero shows no minus sign.

#include <cstdint>
#include <string>
#include <string_view>

namespace pews {

// Money: `cents` shown in dollars (cents / 100). FormatPicture("$$######,.##", 123456) is
// "   $1,234.56". Exact for pictures with two decimals.
std::string FormatPicture(std::string_view picture, int64_t cents);
// A value in the unit the picture shows (dollars of an average, a percentage).
std::string FormatPicture(std::string_view picture, double value);
// A count or number shown as it is: an envelope number, a check number, a page number.
std::string FormatWhole(std::string_view picture, int64_t value);

// The same, appended to `out` (no other allocation than out's growth).
void AppendPicture(std::string& out, std::string_view picture, int64_t cents);
void AppendPicture(std::string& out, std::string_view picture, double value);
void AppendWhole(std::string& out, std::string_view picture, int64_t value);

}  // namespace pews
