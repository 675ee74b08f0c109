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

// A picture read once, for a report that prints many lines through it: where the field stands
// and what it holds ("$$", ",", the point and its decimals, the signs) are decided when it is
// made. The Append calls add the text to `out` and allocate nothing while `out` has room (a line
// buffer that is reused). The same text as the free functions below for every value.
class NumberPicture {
 public:
  explicit NumberPicture(std::string_view picture);

  void AppendCents(std::string& out, int64_t cents) const;  // money in cents, as FormatPicture
  void AppendValue(std::string& out, double value) const;   // as FormatPicture of a double
  void AppendWhole(std::string& out, int64_t value) const;  // as FormatWhole
  std::string_view Text() const { return text_; }

  // The parts of a picture: literal text, the field, literal text.
  struct Layout {
    bool Found = false;
    size_t Start = 0;  // first character of the field
    size_t End = 0;    // one past its last character
    bool LeadPlus = false;
    bool Dollar = false;
    bool Comma = false;
    bool Point = false;
    int WholeWidth = 0;  // characters before the point (the "$$", a leading "+" included)
    int Decimals = 0;
    char TrailSign = 0;  // '+', '-' or 0
  };

 private:
  std::string text_;
  Layout layout_;
};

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
