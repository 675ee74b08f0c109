#pragma once
// What the terminal shows of page 0, kept apart from curses: the cells last drawn, and which
// cells of the screen differ from them, so that only those are sent.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/text_screen.h"

namespace pews {

// One cell to draw: row and column from 1, the CP437 character and the PC attribute.
struct CellChange {
  int Row = 1;
  int Column = 1;
  uint8_t Character = ' ';
  uint8_t Attribute = 0x07;
  bool operator==(const CellChange&) const = default;
};

// The cells of `now` (page 0, kPageImageBytes in the PC's layout) that differ from `drawn` in
// their character or their attribute, row by row; every cell when nothing is drawn (`drawn`
// null). A pure function over the two buffers.
std::vector<CellChange> ChangedCells(const std::array<uint8_t, kPageImageBytes>& now,
                                     const std::array<uint8_t, kPageImageBytes>* drawn);

// Page 0 as the terminal last showed it.
class DrawnScreen {
 public:
  // The cells of `screen` to draw now, and from now on taken as drawn.
  std::vector<CellChange> Changes(const TextScreen& screen);
  // The terminal was cleared or resized: nothing counts as drawn, the next Changes is every cell.
  void Forget() { valid_ = false; }

 private:
  std::array<uint8_t, kPageImageBytes> drawn_{};
  bool valid_ = false;
};

}  // namespace pews
