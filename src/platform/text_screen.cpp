/*
 * Keeps the PC's text memory and a cursor on page 0. Print writes the cells and leaves row changes
 * to AdvanceRow, which moves down or scrolls the printing area. The wrap after column 80 is held
 * back in wrap_pending_, so whatever places the cursor anew also clears that flag. Colours are
 * held as numbers and become an attribute byte when cells are written.
 */
#include "platform/text_screen.h"

#include <algorithm>

namespace pews {

namespace {

constexpr uint8_t kBlank = 32;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kBellCode = 7;

bool OnScreen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenColumns;
}

}  // namespace

TextScreen::TextScreen() {
  const uint8_t attribute = MakeAttribute(7, 0);
  for (int page = 0; page < kScreenPages; ++page) {
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= kScreenColumns; ++column) {
        const int at = CellOffset(page, row, column);
        memory_[at] = kBlank;
        memory_[at + 1] = attribute;
      }
    }
  }
}

void TextScreen::Color(int foreground, int background) {
  foreground_ = std::clamp(foreground, 0, 31);
  background_ = std::clamp(background, 0, 15);
}

void TextScreen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kScreenRows);
  column_ = std::clamp(column, 1, kScreenColumns);
  wrap_pending_ = false;
}

void TextScreen::Print(std::string_view text) {
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    if (code == kBellCode) continue;
    if (code == kCarriageReturn) {
      NewLine();
      continue;
    }
    // A character written into column 80 leaves the wrap to the next character, so that a full
    // row (or a full row 25) never scrolls the area by itself.
    if (wrap_pending_) AdvanceRow();
    // Needs no bounds check: Locate, SetPrintArea and AdvanceRow keep the cursor on the screen.
    const int at = CellOffset(0, row_, column_);
    memory_[at] = code;
    memory_[at + 1] = Attribute();
    if (column_ == kScreenColumns) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }
}

void TextScreen::NewLine() { AdvanceRow(); }

void TextScreen::Tab(int column) {
  // Columns past the edge come round again: 81 becomes 1 and 160 becomes 80.
  if (column > kScreenColumns) column = (column - 1) % kScreenColumns + 1;
  if (column < 1) column = 1;
  // A pending wrap counts as column 81, so Tab(80) after a full row goes on to the next row
  // instead of returning.
  const int at_column = wrap_pending_ ? kScreenColumns + 1 : column_;
  if (at_column == column) return;
  // The blanks stop short of the target column, which is at most 80, so they cannot leave a wrap
  // pending.
  if (at_column > column) AdvanceRow();
  while (column_ < column) Print(" ");
}

void TextScreen::Cls() {
  const uint8_t attribute = Attribute();
  // Rows outside the area keep their text: with area 5 to 20, rows 1-4 and 21-25 stay.
  for (int row = area_top_; row <= area_bottom_; ++row) BlankRow(row, attribute);
  row_ = area_top_;
  column_ = 1;
  wrap_pending_ = false;
}

void TextScreen::SetPrintArea(int top, int bottom) {
  top = std::clamp(top, 1, kScreenRows);
  bottom = std::clamp(bottom, 1, kScreenRows);
  // ScrollArea and Cls rely on the top not lying below the bottom.
  if (top > bottom) std::swap(top, bottom);
  area_top_ = top;
  area_bottom_ = bottom;
  row_ = top;
  column_ = 1;
  wrap_pending_ = false;
}

uint8_t TextScreen::CharAt(int row, int column) const {
  if (!OnScreen(row, column)) return kBlank;
  return memory_[CellOffset(0, row, column)];
}

uint8_t TextScreen::AttributeAt(int row, int column) const {
  if (!OnScreen(row, column)) return 0;
  return memory_[CellOffset(0, row, column) + 1];
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  if (row < 1 || row > kScreenRows) return text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(memory_[CellOffset(0, row, column)]));
  }
  return text;
}

void TextScreen::PutCell(int row, int column, uint8_t character, uint8_t attribute) {
  if (!OnScreen(row, column)) return;
  const int at = CellOffset(0, row, column);
  memory_[at] = character;
  memory_[at + 1] = attribute;
}

void TextScreen::SaveImage(std::array<uint8_t, kPageImageBytes>& image) const {
  // Page 0 comes first in memory and its cells fill 4000 of its 4096 bytes; the other 96 are
  // neither saved nor loaded.
  std::copy(memory_.begin(), memory_.begin() + kPageImageBytes, image.begin());
}

void TextScreen::LoadImage(const std::array<uint8_t, kPageImageBytes>& image) {
  std::copy(image.begin(), image.end(), memory_.begin());
}

void TextScreen::AdvanceRow() {
  wrap_pending_ = false;
  column_ = 1;
  // Only the exact bottom row scrolls. With area 5 to 10, a cursor on row 2 walks down into the
  // area, and one on row 12 goes on down to 25.
  if (row_ == area_bottom_) {
    ScrollArea();
  } else if (row_ < kScreenRows) {
    ++row_;
  }
  // A row below the area on the last row of the screen stays where it is: printing there
  // writes in place and never moves the area.
}

void TextScreen::ScrollArea() {
  auto begin = memory_.begin();
  // The destination lies before the source, so a forward copy is right for the overlap. An area of
  // one row copies nothing and is just blanked.
  std::copy(begin + CellOffset(0, area_top_ + 1, 1), begin + CellOffset(0, area_bottom_ + 1, 1),
            begin + CellOffset(0, area_top_, 1));
  BlankRow(area_bottom_, Attribute());
}

void TextScreen::BlankRow(int row, uint8_t attribute) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const int at = CellOffset(0, row, column);
    memory_[at] = kBlank;
    memory_[at + 1] = attribute;
  }
}

}  // namespace pews
