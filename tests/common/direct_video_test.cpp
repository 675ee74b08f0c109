/*
 * Draws on a TextScreen with the direct video routines and then reads the raw screen memory to see
 * which bytes changed. Rows and columns count from 1, pages from 0, and a cell is a character byte
 * followed by its attribute byte. The box tests begin with a screen full of "x", so a cell that
 * was only recoloured can be told from one that was overwritten. ScreenSegment is checked apart
 * from the drawing, on a colour and a monochrome machine.
 */
#include "common/direct_video.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/test_machine.h"

namespace pews {
namespace {

// A row takes 80 cells of 2 bytes, 160 in all, and pages start 4096 bytes apart. Row 2, column 1
// of page 1 is thus byte 4096 + 160 = 4256.
uint8_t CharByte(const TextScreen& s, int page, int row, int column) {
  return s.Memory()[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + page * 4096)];
}
// The attribute is the odd byte, one after the character of the same cell.
uint8_t AttrByte(const TextScreen& s, int page, int row, int column) {
  return s.Memory()[static_cast<size_t>((row - 1) * 160 + (column - 1) * 2 + page * 4096 + 1)];
}

TEST(DirectVideo, WriteTextRunsOnIntoTheNextRow) {
  TextScreen screen;
  // Column 79 is byte 156, so A, B and C land at 156, 158 and 160, and 160 is the first cell of
  // row 2.
  WriteText(screen, 0, "ABC", 1, 79, 0x1E);
  EXPECT_EQ(CharByte(screen, 0, 1, 79), 'A');
  EXPECT_EQ(CharByte(screen, 0, 1, 80), 'B');
  EXPECT_EQ(CharByte(screen, 0, 2, 1), 'C');
  EXPECT_EQ(AttrByte(screen, 0, 2, 1), 0x1E);
  EXPECT_EQ(CharByte(screen, 0, 2, 2), ' ');  // untouched
  // Writing to memory leaves the cursor where it was.
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);

  WriteText(screen, 2, "Z", 3, 5, 0x70);  // page 2 lies 8192 bytes in
  // The offset is spelled out instead of using CharByte, so the page step is checked independently
  // of the helper.
  EXPECT_EQ(screen.Memory()[8192 + 2 * 160 + 4 * 2], 'Z');
  EXPECT_EQ(screen.Memory()[8192 + 2 * 160 + 4 * 2 + 1], 0x70);
}

TEST(DirectVideo, FillAttributeKeepsTheCharacters) {
  TextScreen screen;
  WriteText(screen, 0, "ABC", 10, 20, 0x1E);
  // The count is in cells, not bytes: 2 recolours columns 20 and 21.
  FillAttribute(screen, 0, 10, 20, 0x07, 2);
  EXPECT_EQ(CharByte(screen, 0, 10, 20), 'A');
  EXPECT_EQ(CharByte(screen, 0, 10, 21), 'B');
  EXPECT_EQ(AttrByte(screen, 0, 10, 20), 0x07);
  EXPECT_EQ(AttrByte(screen, 0, 10, 21), 0x07);
  EXPECT_EQ(AttrByte(screen, 0, 10, 22), 0x1E);  // past the count
}

TEST(DirectVideo, PagesOutsideTheScreenAndEmptyRunsWriteNothing) {
  TextScreen screen;
  const auto before = screen.Memory();
  // Pages run from 0 to 3. Page 4 would begin just past the memory, and page -1 would begin before
  // it.
  WriteText(screen, 4, "X", 1, 1, 0x70);
  WriteText(screen, -1, "X", 1, 1, 0x70);
  WriteText(screen, 0, "", 1, 1, 0x70);
  FillAttribute(screen, 4, 1, 1, 0x70, 10);
  FillAttribute(screen, -1, 1, 1, 0x70, 10);
  FillAttribute(screen, 0, 1, 1, 0x70, 0);
  EXPECT_TRUE(screen.Memory() == before);
}

TEST(DirectVideo, WritesStopAtTheEndOfTheLastPage) {
  TextScreen screen;
  const std::string long_text(200, 'Q');
  WriteText(screen, 3, long_text, 25, 80, 0x70);  // 4000 bytes in, 96 bytes left on page 3
  // Of the 200 cells asked for, 49 fit: the last visible one and 48 in the 96 bytes behind it.
  FillAttribute(screen, 3, 25, 80, 0x1F, 200);
  EXPECT_EQ(screen.Memory()[3 * 4096 + 24 * 160 + 79 * 2], 'Q');
  EXPECT_EQ(screen.Memory()[3 * 4096 + 24 * 160 + 79 * 2 + 1], 0x1F);
  // The last cell of the page is filled, so a write is cut at the end of the memory and not at the
  // end of row 25.
  EXPECT_EQ(screen.Memory()[4 * 4096 - 2], 'Q');
  EXPECT_EQ(screen.Memory()[4 * 4096 - 1], 0x1F);
}

TEST(DirectVideo, SegmentFollowsTheAdapter) {
  TestMachine colour;
  EXPECT_EQ(ScreenSegment(colour.machine()), 0xB800);
  TestMachine mono;
  mono.machine().Monochrome = true;
  EXPECT_EQ(ScreenSegment(mono.machine()), 0xB000);
}

// The screen filled with "x" in 0x1F, so the shadow shows which cells were touched.
TextScreen FilledScreen() {
  TextScreen screen;
  // 2000 characters cover the 25 rows exactly, relying on text that runs on from row to row.
  WriteText(screen, 0, std::string(80 * 25, 'x'), 1, 1, 0x1F);
  return screen;
}

TEST(DirectVideo, ShadowBoxFrameSeparatorAndShadow) {
  TextScreen screen = FilledScreen();
  // The separator is on by default and lies directly under the top border, in row 3, which leaves
  // row 4 as the only blank row inside.
  DrawShadowBox(screen, {.Top = 2, .Bottom = 5, .Left = 3, .Right = 8, .Attribute = 0x4E});

  // clang-format off
  const std::array<std::array<uint8_t, 6>, 4> frame = {{
      {201, 205, 205, 205, 205, 187},
      {186, 196, 196, 196, 196, 186},
      {186, ' ', ' ', ' ', ' ', 186},
      {200, 205, 205, 205, 205, 188},
  }};
  // clang-format on
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 6; ++c) {
      SCOPED_TRACE("row " + std::to_string(r + 2) + " column " + std::to_string(c + 3));
      EXPECT_EQ(CharByte(screen, 0, r + 2, c + 3), frame[r][c]);
      EXPECT_EQ(AttrByte(screen, 0, r + 2, c + 3), 0x4E);
    }
  }
  // Right shadow: rows 3-5, columns 9-10, characters kept.
  for (int row = 3; row <= 5; ++row) {
    for (int column = 9; column <= 10; ++column) {
      EXPECT_EQ(CharByte(screen, 0, row, column), 'x');
      EXPECT_EQ(AttrByte(screen, 0, row, column), 7);
    }
  }
  EXPECT_EQ(AttrByte(screen, 0, 2, 9), 0x1F);   // not beside the top border
  EXPECT_EQ(AttrByte(screen, 0, 3, 11), 0x1F);  // only two columns
  // Row below: w + 3 = 7 shade characters from column 4.
  for (int column = 4; column <= 10; ++column) {
    EXPECT_EQ(CharByte(screen, 0, 6, column), 176);
    EXPECT_EQ(AttrByte(screen, 0, 6, column), 7);
  }
  // The lower shadow starts one column right of the box's left edge and ends level with the right
  // shadow, so columns 3 and 11 stay untouched.
  EXPECT_EQ(CharByte(screen, 0, 6, 3), 'x');
  EXPECT_EQ(CharByte(screen, 0, 6, 11), 'x');
}

TEST(DirectVideo, ShadowBoxVariants) {
  // The archive box: no separator, the shadow below an attribute fill; monochrome shadow 0.
  TextScreen screen = FilledScreen();
  DrawShadowBox(screen, {.Top = 11,
                         .Bottom = 17,
                         .Left = 3,
                         .Right = 75,
                         .Attribute = 0x1E,
                         .Separator = false,
                         .ShadowAttribute = 0,
                         .ShadeBelow = false});
  // With no separator, the row under the top border is blank like the rest of the inside.
  EXPECT_EQ(CharByte(screen, 0, 12, 4), ' ');
  // With ShadeBelow off the character survives and only its attribute changes.
  EXPECT_EQ(CharByte(screen, 0, 18, 4), 'x');
  EXPECT_EQ(AttrByte(screen, 0, 18, 4), 0);
  EXPECT_EQ(AttrByte(screen, 0, 18, 77), 0);  // 74 cells: columns 4-77
  EXPECT_EQ(AttrByte(screen, 0, 18, 78), 0x1F);

  // A box down to row 24 leaves the hint row alone; shade characters on the right.
  TextScreen low = FilledScreen();
  DrawShadowBox(low, {.Top = 20, .Bottom = 24, .Left = 10, .Right = 20, .ShadeRight = true});
  // The right shadow covers columns 21 and 22 in rows 21 to 24; its first and last cells are
  // checked. ShadeRight replaces the characters there, where the default keeps them.
  EXPECT_EQ(CharByte(low, 0, 21, 21), 176);
  EXPECT_EQ(CharByte(low, 0, 24, 22), 176);
  // The lower shadow would fall on row 25, starting at column 11, so this cell shows that it was
  // left out.
  EXPECT_EQ(CharByte(low, 0, 25, 11), 'x');
  EXPECT_EQ(AttrByte(low, 0, 25, 11), 0x1F);
}

}  // namespace
}  // namespace pews
