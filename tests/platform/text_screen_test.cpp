/*
 * Prints into a fresh TextScreen and reads the result back as raw bytes through Memory(), cell by
 * cell through CharAt and AttributeAt, or row by row through RowText. The scroll tests first stamp
 * every row with MarkRows, then set the printing area, the colours and the cursor, so a moved row
 * shows up by its number. The order matters, because SetPrintArea itself moves the cursor and
 * later output takes the colours set last. Much of the checking concerns the wrap that is held
 * back after a full row until more output, a new line or a Locate settles it.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace pews {
namespace {

std::string Blanks(int n) { return std::string(n, ' '); }

// Row text with trailing blanks cut, for short expectations.
std::string Trimmed(const TextScreen& s, int row) {
  // A row of blanks only comes back as "", and the test for empty comes first so that back() is
  // not called on an empty string. An off-screen row also gives "", so the two can't be told apart
  // here.
  std::string text = s.RowText(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Marks rows 1-25 with "R01".."R25" so a scroll shows which rows moved.
void MarkRows(TextScreen& s) {
  for (int row = 1; row <= kScreenRows; ++row) {
    s.Locate(row, 1);
    // The added zero makes each mark three characters wide, which the substr(0, 3) comparison in
    // the row 25 test relies on. The marks stay far from column 80, so the marking itself scrolls
    // nothing.
    s.Print(row < 10 ? "R0" + std::to_string(row) : "R" + std::to_string(row));
  }
}

TEST(TextScreen, StartsBlankInLightGreyOnBlackOnEveryPage) {
  TextScreen s;
  for (int page = 0; page < kScreenPages; ++page) {
    EXPECT_EQ(s.Memory()[CellOffset(page, 1, 1)], 32);
    EXPECT_EQ(s.Memory()[CellOffset(page, 25, 80) + 1], 0x07);
  }
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.PrintAreaTop(), 1);
  EXPECT_EQ(s.PrintAreaBottom(), 25);
}

TEST(TextScreen, PrintWritesCharacterThenAttributeInPcLayout) {
  TextScreen s;
  s.Color(14, 1);  // yellow on blue: 0x1E
  s.Locate(3, 10);
  s.Print("AB\xCD");
  // Row 3, column 10 is byte (3-1)*160 + (10-1)*2 = 338.
  EXPECT_EQ(s.Memory()[338], 'A');
  EXPECT_EQ(s.Memory()[339], 0x1E);
  EXPECT_EQ(s.Memory()[340], 'B');
  // The third character lies at 338 + 2*2 = 342. The byte has to be unsigned to equal 0xCD (205);
  // as a signed char it would read -51.
  EXPECT_EQ(s.Memory()[342], 0xCD);
  EXPECT_EQ(s.CharAt(3, 12), 0xCD);
  EXPECT_EQ(s.AttributeAt(3, 12), 0x1E);
  EXPECT_EQ(s.CursorColumn(), 13);
  EXPECT_EQ(s.Memory()[CellOffset(1, 3, 10)], 32);  // page 1 untouched
}

TEST(TextScreen, ColourNumbersMakeAttributeBytes) {
  struct Case {
    int Foreground, Background;
    uint8_t Attribute;
  };
  // The low four bits of the foreground stay in place, its 16 becomes the top bit, and three
  // background bits go between. For 31 on 15 that is 0x0F + 0x70 + 0x80 = 0xFF.
  const Case cases[] = {{7, 0, 0x07},  {15, 1, 0x1F},
                        {0, 7, 0x70},  {20, 0, 0x84},  // 16 + 4: blinking red
                        {8, 8, 0x08},                  // background 8: the PC keeps three bits
                        {31, 15, 0xFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Foreground << " on " << c.Background);
    TextScreen s;
    s.Color(c.Foreground, c.Background);
    s.Print("x");
    EXPECT_EQ(s.AttributeAt(1, 1), c.Attribute);
  }
}

TEST(TextScreen, TextPastColumn80GoesOnAtColumn1OfTheNextRow) {
  TextScreen s;
  // Columns 78 to 80 hold three characters, so D and E land on row 6 and the cursor ends at column
  // 3. substr(77) counts from 0 and so begins at column 78.
  s.Locate(5, 78);
  s.Print("ABCDE");
  EXPECT_EQ(s.RowText(5).substr(77), "ABC");
  EXPECT_EQ(Trimmed(s, 6), "DE");
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorColumn(), 3);
}

TEST(TextScreen, FullLastRowOfAreaDoesNotScrollUntilMoreOutputFollows) {
  TextScreen s;
  MarkRows(s);
  s.Locate(25, 1);
  s.Print(std::string(80, '='));
  EXPECT_EQ(Trimmed(s, 1), "R01");
  EXPECT_EQ(s.RowText(25), std::string(80, '='));
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorColumn(), 80);
  // The cursor stands at column 80 both after a full row and after Locate(25, 80); this flag tells
  // the two apart.
  EXPECT_TRUE(s.WrapPending());

  s.Print("x");  // now the area moves up
  EXPECT_EQ(Trimmed(s, 1), "R02");
  EXPECT_EQ(s.RowText(24), std::string(80, '='));
  EXPECT_EQ(Trimmed(s, 25), "x");
}

TEST(TextScreen, LocateAfterFullRowCancelsTheWrap) {
  TextScreen s;
  MarkRows(s);
  s.Locate(25, 1);
  s.Print(std::string(80, '-'));
  // Row 1 must still read R01, since a wrap left pending would scroll the area before the y is
  // written. The y goes to column 5, one blank after the mark.
  s.Locate(10, 5);
  s.Print("y");
  EXPECT_EQ(Trimmed(s, 1), "R01");
  EXPECT_EQ(Trimmed(s, 10), "R10 y");
}

TEST(TextScreen, FullRowThenNewLineAdvancesOneRowOnly) {
  TextScreen s;
  s.Locate(3, 1);
  s.Print(std::string(80, 'a'));
  // The new line uses up the pending wrap. If both counted, the b would land on row 5.
  s.NewLine();
  s.Print("b");
  EXPECT_EQ(Trimmed(s, 4), "b");
  EXPECT_EQ(s.CursorRow(), 4);
}

TEST(TextScreen, Row25BelowTheAreaNeverScrollsTheArea) {
  TextScreen s;
  MarkRows(s);
  s.SetPrintArea(1, 24);
  s.Locate(25, 1);
  // Stops one short of column 80, so this print leaves no wrap pending.
  s.Print(std::string(79, ' '));
  s.Locate(25, 1);
  s.Print(std::string(80, '*'));  // a full row 25...
  s.Print("z");                   // ...and more: written in place on row 25
  s.NewLine();
  for (int row = 1; row <= 24; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(s.RowText(row).substr(0, 3), (row < 10 ? "R0" : "R") + std::to_string(row));
  }
  EXPECT_EQ(s.RowText(25), "z" + std::string(79, '*'));
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, NewLineAtAreaBottomScrollsOnlyTheAreaInCurrentColours) {
  TextScreen s;
  MarkRows(s);
  s.SetPrintArea(6, 20);
  // Set after the marking and before the scroll, because the row that comes in at the bottom takes
  // the colours in force then: 1*16 + 15 = 0x1F. Column 40 is checked since nothing was ever
  // printed there.
  s.Color(15, 1);
  s.Locate(20, 1);
  s.NewLine();
  EXPECT_EQ(Trimmed(s, 5), "R05");  // above the area: kept
  EXPECT_EQ(Trimmed(s, 6), "R07");  // area moved up
  EXPECT_EQ(Trimmed(s, 19), "R20");
  EXPECT_EQ(Trimmed(s, 20), "");           // new row blank...
  EXPECT_EQ(s.AttributeAt(20, 40), 0x1F);  // ...in the current colours
  EXPECT_EQ(Trimmed(s, 21), "R21");        // below the area: kept
  EXPECT_EQ(s.CursorRow(), 20);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, CarriageReturnStartsNextRowAndBellIsNotWritten) {
  TextScreen s;
  s.Locate(2, 5);
  // The bell takes no cell, and the carriage return alone moves to column 1 of the next row, with
  // no line feed needed.
  s.Print(
      "ab\x07\r"
      "cd");
  EXPECT_EQ(Trimmed(s, 2), "    ab");
  EXPECT_EQ(Trimmed(s, 3), "cd");
}

TEST(TextScreen, OtherControlCodesAreWrittenAsCharacters) {
  TextScreen s;
  // Print gives tab, line feed and form feed no effect of their own: four codes fill four cells
  // and the cursor moves on to column 5 of the same row.
  s.Print(std::string("\x01\x09\x0A\x0C", 4));
  EXPECT_EQ(s.CharAt(1, 1), 0x01);
  EXPECT_EQ(s.CharAt(1, 2), 0x09);
  EXPECT_EQ(s.CharAt(1, 3), 0x0A);
  EXPECT_EQ(s.CharAt(1, 4), 0x0C);
  EXPECT_EQ(s.CursorColumn(), 5);
}

TEST(TextScreen, TabMovesRightOrToTheNextRow) {
  struct Case {
    int StartColumn;
    int Tab;
    int Row, Column;  // where the cursor ends
  };
  // 85 becomes 85 - 80 = 5, which is still ahead of column 1, so the row stays. 0 becomes 1, which
  // a cursor at column 5 has passed, so it drops to row 2.
  const Case cases[] = {
      {1, 10, 1, 10},   // blanks up to column 10
      {10, 10, 1, 10},  // already there: nothing
      {20, 10, 2, 10},  // passed: next row, then to column 10
      {1, 85, 1, 5},    // beyond 80 counts round the row
      {5, 0, 2, 1},     // below 1 means column 1, passed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.StartColumn << " TAB " << c.Tab);
    TextScreen s;
    s.Locate(1, c.StartColumn);
    s.Tab(c.Tab);
    EXPECT_EQ(s.CursorRow(), c.Row);
    EXPECT_EQ(s.CursorColumn(), c.Column);
  }
}

TEST(TextScreen, TabWritesBlanksOverWhatWasThere) {
  TextScreen s;
  s.Print("XXXXXXXXXX");
  s.Locate(1, 2);
  // Blanks columns 2 to 5 and stops at 6, where the ! replaces an X; the X in column 1 and those
  // in 7 to 10 survive.
  s.Tab(6);
  s.Print("!");
  EXPECT_EQ(Trimmed(s, 1), "X    !XXXX");
}

TEST(TextScreen, ClsBlanksOnlyThePrintingArea) {
  TextScreen s;
  MarkRows(s);
  s.SetPrintArea(3, 5);
  s.Color(0, 7);
  // Clears with the current colours, black on light grey (0x70), up to the last cell of row 5, and
  // leaves the cursor at the top of the area instead of row 1.
  s.Cls();
  EXPECT_EQ(Trimmed(s, 2), "R02");
  EXPECT_EQ(Trimmed(s, 3), "");
  EXPECT_EQ(s.AttributeAt(5, 80), 0x70);
  EXPECT_EQ(Trimmed(s, 6), "R06");
  EXPECT_EQ(s.CursorRow(), 3);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, SetPrintAreaPutsCursorOnItsFirstRowAndClampsRows) {
  TextScreen s;
  s.Locate(10, 10);
  s.SetPrintArea(6, 25);
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorColumn(), 1);
  s.SetPrintArea(0, 30);
  EXPECT_EQ(s.PrintAreaTop(), 1);
  EXPECT_EQ(s.PrintAreaBottom(), 25);
}

TEST(TextScreen, NewLineAboveTheAreaWalksDownIntoIt) {
  TextScreen s;
  MarkRows(s);
  s.SetPrintArea(6, 25);
  // Rows 4, 5, 6: a new line scrolls only from the bottom row of the area, so from above it the
  // cursor just steps down.
  s.Locate(4, 1);
  s.NewLine();
  s.NewLine();
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(Trimmed(s, 6), "R06");  // nothing scrolled
}

TEST(TextScreen, LocateClampsToTheScreen) {
  TextScreen s;
  // Row and column are clamped separately, so one bad value does not disturb the other.
  s.Locate(0, 90);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 80);
  s.Locate(26, -3);
  EXPECT_EQ(s.CursorRow(), 25);
  EXPECT_EQ(s.CursorColumn(), 1);
}

TEST(TextScreen, PutCellAndImagesWorkOnPageZeroBytes) {
  TextScreen s;
  // The last cell of the page: 24*160 + 79*2 = 3998 for the character, 3999 for its attribute.
  s.PutCell(25, 80, 0xDB, 0x4E);
  s.PutCell(26, 1, 'x', 0x07);  // off the screen: ignored
  s.PutCell(1, 0, 'x', 0x07);
  EXPECT_EQ(s.Memory()[3998], 0xDB);
  EXPECT_EQ(s.Memory()[3999], 0x4E);
  EXPECT_EQ(s.CursorRow(), 1);

  std::array<uint8_t, kPageImageBytes> image{};
  s.SaveImage(image);
  EXPECT_EQ(image[3998], 0xDB);
  EXPECT_EQ(image[0], 32);

  TextScreen other;
  image[0] = 'Q';
  image[1] = 0x17;
  // Loading into a second screen shows that the bytes come from the image: the first cell as
  // edited above, the last as saved from the other screen.
  other.LoadImage(image);
  EXPECT_EQ(other.CharAt(1, 1), 'Q');
  EXPECT_EQ(other.AttributeAt(1, 1), 0x17);
  EXPECT_EQ(other.CharAt(25, 80), 0xDB);
  EXPECT_EQ(other.Memory()[kPageBytes], 32);  // page 1 not part of the image
}

TEST(TextScreen, ReadBackOffTheScreenIsHarmless) {
  TextScreen s;
  EXPECT_EQ(s.CharAt(0, 1), 32);
  // Attribute 0 differs from the 0x07 of a blank cell, and an off-screen row is empty where a
  // blank one has 80 blanks.
  EXPECT_EQ(s.AttributeAt(1, 81), 0);
  EXPECT_EQ(s.RowText(26), "");
  EXPECT_EQ(s.RowText(1), Blanks(80));
}

}  // namespace
}  // namespace pews
