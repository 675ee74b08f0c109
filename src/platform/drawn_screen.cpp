/*
 * Finds the cells to redraw by comparing a fresh image of page 0 with the one kept from the last
 * call. Changes replaces the kept image before the caller draws, so a cell it returns and the
 * caller skips is not reported again until it changes or Forget is called.
 */
#include "platform/drawn_screen.h"

namespace pews {

std::vector<CellChange> ChangedCells(const std::array<uint8_t, kPageImageBytes>& now,
                                     const std::array<uint8_t, kPageImageBytes>* drawn) {
  std::vector<CellChange> changes;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const auto offset = static_cast<size_t>(CellOffset(0, row, column));
      const uint8_t character = now[offset];
      const uint8_t attribute = now[offset + 1];
      if (drawn != nullptr && (*drawn)[offset] == character && (*drawn)[offset + 1] == attribute) {
        continue;
      }
      changes.push_back(CellChange{row, column, character, attribute});
    }
  }
  return changes;
}

std::vector<CellChange> DrawnScreen::Changes(const TextScreen& screen) {
  std::array<uint8_t, kPageImageBytes> now;
  screen.SaveImage(now);
  // Until valid_ is set, drawn_ is only zero bytes, and comparing with it would drop cells that
  // are zero themselves.
  std::vector<CellChange> changes = ChangedCells(now, valid_ ? &drawn_ : nullptr);
  drawn_ = now;
  valid_ = true;
  return changes;
}

}  // namespace pews
