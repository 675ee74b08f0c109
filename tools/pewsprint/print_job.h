#pragma once
// A print job as the printer puts it on paper: the bytes the programs send to LPT1: (CP437 text,
// CR LF line ends, form feeds, the pitch and emphasis sequences) read into pages of characters,
// each with its place on the page and how it is printed.
//
// The printer the job is read for: 80 columns in normal pitch (10 characters an inch) and 132 in
// the narrow pitch (16.66 an inch) across the same line; six lines an inch. What it takes:
//   LF          the next line, back at its start (CR LF is one line end)
//   CR          back to the start of the line: what follows prints over it
//   FF          the next page; a page nothing was printed on is no page
//   BS          one character back: "X" BS "X" prints X bold, "_" BS "X" underlines it
//   TAB         to the next column of eight
//   SI, DC2     narrow pitch on, off
//   ESC E       the printer's reset: normal pitch, not bold, not underlined
//   ESC ( s # h the pitch in characters an inch: 14 and above is the narrow pitch
//   ESC ( s # B the stroke weight: above 0 bold, else not
//   ESC & d # D underline on; ESC & d @ underline off
//   ESC & k # S the pitch mode: 2 the narrow pitch, else normal
// Other escape sequences are passed over; other control codes are ignored. A line that runs
// past the right edge goes on on the next line, as the printer wraps it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pews::print {

// Positions across a line count in units of which a column of normal pitch is 33 and one of
// narrow pitch 20, so both pitches fit a line exactly (80 x 33 = 132 x 20).
inline constexpr int kLineUnits = 2640;
inline constexpr int kNormalColumns = 80;
inline constexpr int kNarrowColumns = 132;
inline constexpr int kNormalWidth = kLineUnits / kNormalColumns;  // 33
inline constexpr int kNarrowWidth = kLineUnits / kNarrowColumns;  // 20

// One character on paper.
struct PrintedCharacter {
  int Line = 0;      // from 0, the top line of the page
  int Position = 0;  // from 0, in line units
  uint8_t Code = ' ';  // CP437
  bool Narrow = false;
  bool Bold = false;
  bool Underline = false;
  int Width() const { return Narrow ? kNarrowWidth : kNormalWidth; }
};

// One page: its characters in the order they were printed (over-printing already merged: one
// character per place), and the lines it reaches down to (the last printed line + 1).
struct PrintedPage {
  std::vector<PrintedCharacter> Characters;
  int Lines = 0;
};

// The pages of `job`, in order. Blanks are not characters: a page of blanks only is no page, and
// a job without a printed character has no pages.
std::vector<PrintedPage> ReadPrintJob(std::string_view job);

}  // namespace pews::print
