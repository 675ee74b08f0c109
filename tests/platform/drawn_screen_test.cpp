// The cells the terminal sends: those whose character or colour changed since the last draw, and
// every cell after the terminal was cleared or resized.

#include "platform/drawn_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pews {
namespace {

TEST(DrawnScreen, TheFirstDrawSendsEveryCellAndAnUnchangedScreenNone) {
  TextScreen screen;
  DrawnScreen drawn;
  const std::vector<CellChange> first = drawn.Changes(screen);
  ASSERT_EQ(first.size(), static_cast<size_t>(kScreenRows * kScreenColumns));
  EXPECT_EQ(first.front(), (CellChange{1, 1, ' ', 0x07}));
  EXPECT_EQ(first.back(), (CellChange{25, 80, ' ', 0x07}));
  // The first call recorded what it returned, so with nothing printed since there is no difference
  // left.
  EXPECT_TRUE(drawn.Changes(screen).empty());
}

TEST(DrawnScreen, AChangeOfColourAloneIsDrawn) {
  struct Case {
    const char* What;
    int Foreground, Background;
    uint8_t Attribute;
  };
  // The attribute is the background times 16 plus the low four bits of the foreground, and a
  // foreground of 16 or more sets the top bit: 7 on 1 gives 0x17, and 23 on 0 gives 0x80 + 7 =
  // 0x87.
  const Case cases[] = {
      {"foreground", 14, 0, 0x0E},
      {"background", 7, 1, 0x17},
      {"blink", 23, 0, 0x87},  // 7 + 16: the same grey, blinking
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TextScreen screen;
    DrawnScreen drawn;
    screen.Locate(5, 10);
    screen.Print("AMOUNT");
    // Called only to record the first AMOUNT as drawn; without it the next call would return the
    // whole screen instead of six cells.
    drawn.Changes(screen);
    screen.Color(c.Foreground, c.Background);
    screen.Locate(5, 10);
    screen.Print("AMOUNT");  // the same characters in another colour
    const std::vector<CellChange> changes = drawn.Changes(screen);
    ASSERT_EQ(changes.size(), 6u);
    EXPECT_EQ(changes[0], (CellChange{5, 10, 'A', c.Attribute}));
    EXPECT_EQ(changes[5], (CellChange{5, 15, 'T', c.Attribute}));
  }
}

TEST(DrawnScreen, TextMovedIsDrawnWhereItWentAndBlankedWhereItWas) {
  TextScreen screen;
  DrawnScreen drawn;
  screen.Locate(3, 1);
  screen.Print("AB");
  drawn.Changes(screen);
  screen.Locate(3, 1);
  screen.Print("  ");
  screen.Locate(20, 79);
  screen.Print("AB");
  const std::vector<CellChange> expected = {
      {3, 1, ' ', 0x07}, {3, 2, ' ', 0x07}, {20, 79, 'A', 0x07}, {20, 80, 'B', 0x07}};
  EXPECT_EQ(drawn.Changes(screen), expected);
}

TEST(DrawnScreen, AfterTheTerminalWasResizedEveryCellIsDrawnAgainAsItStands) {
  TextScreen screen;
  DrawnScreen drawn;
  screen.Color(15, 1);
  screen.Cls();
  screen.Locate(1, 1);
  screen.Print("X");
  drawn.Changes(screen);
  // Forget drops only the record of what was drawn; the screen keeps its text and colours, so the
  // next call returns them in full.
  drawn.Forget();
  const std::vector<CellChange> again = drawn.Changes(screen);
  ASSERT_EQ(again.size(), static_cast<size_t>(kScreenRows * kScreenColumns));
  EXPECT_EQ(again[0], (CellChange{1, 1, 'X', 0x1F}));
  EXPECT_EQ(again[1], (CellChange{1, 2, ' ', 0x1F}));
  EXPECT_TRUE(drawn.Changes(screen).empty());
}

TEST(ChangedCells, ComparesTwoBuffersCellByCell) {
  std::array<uint8_t, kPageImageBytes> drawn{};
  std::array<uint8_t, kPageImageBytes> now{};
  // A cell is two bytes, the character and then its attribute, so + 1 reaches the colour.
  now[CellOffset(0, 2, 3) + 1] = 0x4F;  // an attribute byte only
  now[CellOffset(0, 25, 80)] = 'Z';     // a character byte only
  // A difference in either byte reports the cell with both its present bytes, hence the 0 for the
  // half left alone.
  const std::vector<CellChange> expected = {{2, 3, 0, 0x4F}, {25, 80, 'Z', 0}};
  EXPECT_EQ(ChangedCells(now, &drawn), expected);
  // A null pointer stands for nothing drawn yet, so every cell counts as changed.
  EXPECT_EQ(ChangedCells(now, nullptr).size(), static_cast<size_t>(kPageImageBytes / 2));
}

}  // namespace
}  // namespace pews
