#pragma once
// Direct video: text and attributes written straight into the screen memory (four pages of 4096
// bytes, character then attribute per cell), without moving the cursor; and the double-line box
// with a shadow that the option windows share.

#include <cstdint>
#include <string_view>

#include "platform/cp437.h"
#include "platform/machine.h"
#include "platform/text_screen.h"

namespace pews {

// Attributes of the monochrome adapter. On screen: keep.
inline constexpr uint8_t kMonoBlack = 0x00;    // nothing shown
inline constexpr uint8_t kMonoNormal = 0x07;   // white on black
inline constexpr uint8_t kMonoBright = 0x0F;   // bright white on black
inline constexpr uint8_t kMonoReverse = 0x70;  // black on white: highlighted cells, titles

// The segment of the screen memory: B000 (hexadecimal) on the monochrome adapter, else B800.
// Taken from the machine's adapter, which is fixed when the machine is built, so a program sees
// one segment from start to end.
int ScreenSegment(const Machine& m);

// background x 16 + foreground, as the programs compute an attribute from two colour numbers.
constexpr uint8_t VideoAttribute(int foreground, int background) {
  return static_cast<uint8_t>(((background & 15) << 4) | (foreground & 15));
}

// Writes each character of `text` with `attribute` into consecutive cells of `page` from (row,
// column), both from 1; past column 80 it runs on into the next row, but never past the last
// page. A page outside 0-3 or an empty text writes nothing. The cursor does not move.
void WriteText(TextScreen& screen, int page, std::string_view text, int row, int column,
               uint8_t attribute);
// Sets the attribute byte of `count` consecutive cells of `page` from (row, column); the
// characters stay. A page outside 0-3 or a count of 0 or less does nothing.
void FillAttribute(TextScreen& screen, int page, int row, int column, uint8_t attribute, int count);

inline void WriteText(Machine& m, int page, std::string_view text, int row, int column,
                      uint8_t attribute) {
  WriteText(m.Screen, page, text, row, column, attribute);
}
inline void FillAttribute(Machine& m, int page, int row, int column, uint8_t attribute, int count) {
  FillAttribute(m.Screen, page, row, column, attribute, count);
}

// A box of the option windows, on page 0.
struct ShadowBox {
  int Top = 0;
  int Bottom = 0;
  int Left = 0;
  int Right = 0;
  uint8_t Attribute = 0x07;     // frame and inside
  bool Separator = true;        // single-line row under the top border
  uint8_t ShadowAttribute = 7;  // the programs pass 0 on a monochrome screen
  bool ShadeRight = false;      // right shadow of shade characters instead of what is there
  bool ShadeBelow = true;       // row below of shade characters instead of what is there
};

// Draws the box: top row 201, 205 x w, 187 (w = Right - Left - 1); with Separator the next row
// 186, 196 x w, 186; the rows down to the one above the bottom 186, w blanks, 186; the bottom
// row 200, 205 x w, 188. Then the shadow: on rows Top + 1 to Bottom the two cells right of the
// box (columns Right + 1 and Right + 2) get ShadowAttribute, their characters kept (or written
// as 176 with ShadeRight); when Bottom is above row 24, the row below gets ShadowAttribute on
// w + 3 cells from column Left + 1 (as 176 characters with ShadeBelow, else characters kept).
// Cells beyond column 80 are not touched.
void DrawShadowBox(TextScreen& screen, const ShadowBox& box);

}  // namespace pews
