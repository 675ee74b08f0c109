#pragma once
// The text screen: four pages of PC text memory and the BASIC-like operations the programs use on
// page 0 (locate, print at the cursor, colour, clear, printing area, read-back, cursor).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pews {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenPages = 4;
inline constexpr int kPageBytes = 4096;                                   // On screen memory: keep.
inline constexpr int kPageImageBytes = kScreenRows * kScreenColumns * 2;  // 4000

// Byte offset of cell (row, column), both from 1, of `page`: character, then attribute.
constexpr int CellOffset(int page, int row, int column) {
  return (row - 1) * 160 + (column - 1) * 2 + page * kPageBytes;
}

// Attribute byte: foreground bits 0-3, background bits 4-6, blink bit 7.
constexpr uint8_t MakeAttribute(int foreground, int background) {
  return static_cast<uint8_t>((foreground & 15) | ((background & 7) << 4) |
                              ((foreground & 16) ? 0x80 : 0));
}

class TextScreen {
 public:
  TextScreen();  // every page blank (code 32) in 7 on 0; cursor at 1,1; printing area 1-25

  // The whole screen memory, 4 x 4096 bytes, exactly as the PC lays it out.
  std::array<uint8_t, kScreenPages * kPageBytes>& Memory() { return memory_; }
  const std::array<uint8_t, kScreenPages * kPageBytes>& Memory() const { return memory_; }

  // COLOR foreground, background: foreground 0-31 (16 and up blink), background 0-15 (only 0-7
  // shown; the PC takes the low three bits).
  void Color(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  uint8_t Attribute() const { return MakeAttribute(foreground_, background_); }

  // LOCATE row, column (both from 1), anywhere on the screen, also outside the printing area.
  // Out-of-range values are clamped to the screen.
  void Locate(int row, int column);
  int CursorRow() const { return row_; }
  int CursorColumn() const { return column_; }
  void SetCursorVisible(bool visible) { cursor_visible_ = visible; }
  bool CursorVisible() const { return cursor_visible_; }

  // PRINT text; : each CP437 byte at the cursor in the current colours, the cursor moving on;
  // past column 80 the text goes on at column 1 of the next row, and below the printing area the
  // area scrolls up one row (the new row blank in the current colours). Control characters are
  // written as their glyphs, except 13 (to column 1 of the next row) and 7 (ignored).
  // A character written into column 80 leaves the cursor on column 80 with the wrap pending: the
  // move to the next row (and any scroll) happens only when more output follows, so a full row
  // printed with ";" never scrolls, and a full row followed by NewLine advances one row, not two.
  // Below the area on row 25 (VIEW PRINT 1 TO 24), a wrap or new line stays on row 25 at column
  // 1: such text is written in place and the area is never moved.
  void Print(std::string_view text);
  // PRINT with no ";": to column 1 of the next row, scrolling the printing area when needed.
  void NewLine();
  // True after a character went into column 80 and no output has followed yet.
  bool WrapPending() const { return wrap_pending_; }
  // PRINT TAB(column): blanks to `column`; a column that the cursor has passed moves to the next
  // row first.
  void Tab(int column);

  // CLS: the printing area blank in the current colours, cursor at its first row, column 1.
  void Cls();
  // VIEW PRINT top TO bottom (clamped to the screen); the cursor goes to the area's first row,
  // column 1. ResetPrintArea is VIEW PRINT (rows 1-25).
  void SetPrintArea(int top, int bottom);
  void ResetPrintArea() { SetPrintArea(1, kScreenRows); }
  int PrintAreaTop() const { return area_top_; }
  int PrintAreaBottom() const { return area_bottom_; }

  // SCREEN(row, column) and SCREEN(row, column, 1): the character and the attribute on page 0.
  uint8_t CharAt(int row, int column) const;
  uint8_t AttributeAt(int row, int column) const;
  // The 80 characters of a row of page 0 as CP437 bytes, for tests and snapshots.
  std::string RowText(int row) const;

  // Writes one cell of page 0 without moving the cursor; a cell off the screen is ignored.
  void PutCell(int row, int column, uint8_t character, uint8_t attribute);

  // BSAVE / BLOAD of page 0: the 4000-byte screen image.
  void SaveImage(std::array<uint8_t, kPageImageBytes>& image) const;
  void LoadImage(const std::array<uint8_t, kPageImageBytes>& image);

 private:
  void AdvanceRow();
  void ScrollArea();
  void BlankRow(int row, uint8_t attribute);

  std::array<uint8_t, kScreenPages * kPageBytes> memory_{};
  int foreground_ = 7;
  int background_ = 0;
  int row_ = 1;
  int column_ = 1;
  int area_top_ = 1;
  int area_bottom_ = kScreenRows;
  bool cursor_visible_ = true;
  bool wrap_pending_ = false;
};

}  // namespace pews
