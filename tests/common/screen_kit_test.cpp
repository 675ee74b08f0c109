/*
 * Pins down the helpers that trim, capitalise and format field texts, and the routines that frame
 * the screen, ask questions and blank a row. The text helpers are checked against tables of input
 * and result. The screen routines run on a TestMachine with scripted keys, and the cells, colours
 * and cursor they leave are read back. Prompts draw from the cursor, so their tests call Locate
 * first, and an empty key queue afterwards shows that the wait consumed the script.
 */
#include "common/screen_kit.h"

#include <gtest/gtest.h>

#include "support/common_blocks.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// The cut comes at the first two blanks in a row, wherever they stand, so "  LEADING" gives
// nothing. A lone blank at the end is dropped too, but one in front or between words stays.
TEST(ScreenKit, TrimFieldCutsAtTheFirstDoubleBlank) {
  struct Case {
    std::string In, Out;
  };
  const Case cases[] = {
      {"", ""},
      {"     ", ""},
      {" ", ""},
      {"SMITH", "SMITH"},
      {"SMITH ", "SMITH"},
      {"SMITH  ", "SMITH"},
      {"MARY ANN  ", "MARY ANN"},
      {"MARY ANN  JONES", "MARY ANN"},
      {"A B C", "A B C"},
      {"  LEADING", ""},
      {" LEADING ", " LEADING"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimField(c.In), c.Out) << "[" << c.In << "]";
}

TEST(ScreenKit, UpperCaseOnlyTouchesSmallLetters) {
  EXPECT_EQ(UpperCase("abc xyz"), "ABC XYZ");
  EXPECT_EQ(UpperCase("a1-[z]{`@}"), "A1-[Z]{`@}");
  EXPECT_EQ(UpperCase("\x81\xE9\x84n"), "\x81\xE9\x84N");  // CP437 letters stay
  // The explicit length 3 keeps the NUL inside the string; built from the bare literal it would
  // end after "a".
  EXPECT_EQ(UpperCase(std::string("a\0b", 3)), std::string("A\0B", 3));
}

// The three ways a date MMDDYY is shown: padded to its six places on paper and in the log, as
// far as it goes in a typed period, and between angle brackets on the screens' top rows.
TEST(ScreenKit, DatesShowTheirSlashesPaddedOrAsFarAsTheyGo) {
  struct Case {
    const char* Date;
    const char* Slashed;
    const char* AsTyped;
    const char* Shown;
  };
  const Case cases[] = {{"070426", "07/04/26", "07/04/26", "<07/04/26>"},
                        {"0704", "07/04/  ", "07/04", "<07/04>"},
                        {"07", "07/  /  ", "07", "<07>"},
                        {"0704??", "07/04/??", "07/04/??", "<07/04/?\?>"},
                        {"07042026", "07/04/20", "07/04/20", "<07/04/20>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Date);
    EXPECT_EQ(SlashedDate(c.Date), c.Slashed);
    EXPECT_EQ(SlashedAsTyped(c.Date), c.AsTyped);
    EXPECT_EQ(ShownDate(c.Date), c.Shown);
  }
}

TEST(ScreenKit, FrameScreenPaintsBorderAndWorkArea) {
  TestMachine tm;
  TextScreen& s = tm.screen();
  // Old colours, text and a moved cursor are left on the screen first, so that the checks below
  // prove FrameScreen resets them.
  s.Color(14, 4);
  s.Locate(10, 10);
  s.Print("OLD TEXT");
  FrameScreen(tm.machine(), 15, 1, 3, 22);
  const uint8_t border = 0x08;  // grey on grey: 8 on (8 & 7)
  const uint8_t work = 0x1F;    // 15 on 1
  for (int row = 1; row <= 25; ++row) {
    const uint8_t want = row >= 3 && row <= 22 ? work : border;
    for (int column : {1, 40, 80}) {
      EXPECT_EQ(s.AttributeAt(row, column), want) << row << "," << column;
      EXPECT_EQ(s.CharAt(row, column), ' ');
    }
  }
  // Framing ends with the cursor at home, the print area spanning all 25 rows and the work colours
  // current, so whatever is printed next appears in 15 on 1.
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorColumn(), 1);
  EXPECT_EQ(s.PrintAreaTop(), 1);
  EXPECT_EQ(s.PrintAreaBottom(), 25);
  EXPECT_EQ(s.Foreground(), 15);
  EXPECT_EQ(s.Background(), 1);
}

// Even when the work area is asked to reach row 25, that row ends up in the border colour 0x08,
// while row 24 keeps the work colour 0x07.
TEST(ScreenKit, FrameScreenToRow25RepaintsTheBottomRow) {
  TestMachine tm;
  FrameScreen(tm.machine(), 7, 0, 1, 25);
  EXPECT_EQ(tm.screen().AttributeAt(24, 1), 0x07);
  EXPECT_EQ(tm.screen().AttributeAt(25, 1), 0x08);
}

TEST(ScreenKit, ShowPromptColoursKeyLettersByScheme) {
  TestMachine tm;
  const CommonBlock common = EntryBlock();
  TextScreen& s = tm.screen();
  s.Color(3, 1);
  s.Locate(4, 1);
  ShowPrompt(tm.machine(), common, kSchemeEntry, "[Y/N]: _");
  s.Locate(5, 1);
  CommonBlock menu = common;
  // A value unlike the text colour makes a mix-up visible: brackets drawn in the input colour
  // would read 0x12 here instead of 0x17.
  menu.ColourTable[kSchemeMenu][kRoleInput] = 2;  // never used by scheme 1
  ShowPrompt(tm.machine(), menu, kSchemeMenu, "[a1]");
  EXPECT_EQ(tm.Row(4), "[Y/N]: _");
  // Scheme 5: key letters 14 on 1, the rest in the input colour 15 on 1.
  const uint8_t key = 0x1E, other5 = 0x1F, other1 = 0x17;
  const uint8_t want4[] = {other5, key, other5, key, other5, other5, other5, other5};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(s.AttributeAt(4, c + 1), want4[c]) << c;
  // Scheme 1: small letters and brackets in the text colour 7.
  const uint8_t want5[] = {other1, other1, key, other1};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(s.AttributeAt(5, c + 1), want5[c]) << c;
  // The prompt leaves the text colour 7 on 1 current, not the 3 on 1 set before it.
  EXPECT_EQ(s.Foreground(), 7);
  EXPECT_EQ(s.Background(), 1);
}

TEST(ScreenKit, AskYesNoWaitsForYOrNWithoutEcho) {
  struct Case {
    std::string Keys;
    bool Answer;
  };
  const Case cases[] = {{"y", true}, {"N", false}, {"x7{ENTER}{F1}n", false}, {"{ESC}Y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    const CommonBlock common = EntryBlock();
    tm.screen().Color(3, 1);
    tm.screen().Locate(12, 5);
    EXPECT_EQ(AskYesNo(tm.machine(), common, kSchemeEntry, "PRINT IT? "), c.Answer);
    // The row still ends in the underscore, so the answer was not echoed. The question fills
    // columns 5 to 14 and "[Y/N]: _" starts at 15, which puts the underscore at 22.
    EXPECT_EQ(tm.Row(12), "    PRINT IT? [Y/N]: _");
    EXPECT_EQ(tm.screen().AttributeAt(12, 5), 0x17);  // the question in the text colour
    EXPECT_EQ(tm.screen().CursorColumn(), 22);        // on the underscore
    EXPECT_FALSE(tm.machine().PollKey().has_value());
  }
}

TEST(ScreenKit, ChoicePromptsTakeOnlyTheirLetters) {
  // "x" and "c" are passed over, and the small "s" is accepted and returned as a capital.
  TestMachine tm("xcs");
  const CommonBlock common = EntryBlock();
  tm.screen().Locate(20, 1);
  EXPECT_EQ(AskPrintSaveIgnore(tm.machine(), common, kSchemeEntry), 'S');
  EXPECT_EQ(tm.Row(20), "[Print/Save/Ignore]: _");
  EXPECT_EQ(tm.screen().CursorColumn(), 22);

  // "p" was a valid answer to the prompt before but is ignored here, as is "y"; each prompt has
  // its own set of letters.
  tm.SetKeys("pyr");
  tm.screen().Locate(21, 1);
  EXPECT_EQ(AskCorrectOrReenter(tm.machine(), common, kSchemeEntry), 'R');
  EXPECT_EQ(tm.Row(21), "Press [C] if entry is correct/press [R] to re-enter");
}

TEST(ScreenKit, PauseEndsOnlyOnEnterAndBlanksItsRow) {
  TestMachine tm("x{ESC} {ENTER}");
  const CommonBlock common = EntryBlock();
  TextScreen& s = tm.screen();
  s.Color(7, 1);
  s.Locate(24, 30);
  PauseForEnter(tm.machine(), common, kSchemeEntry, 24);
  EXPECT_FALSE(tm.machine().PollKey().has_value());  // every key up to [ENTER] taken
  EXPECT_EQ(tm.Row(24), "");
  EXPECT_EQ(s.AttributeAt(24, 1), 0x17);
  EXPECT_EQ(s.AttributeAt(24, 79), 0x17);

  // No [ENTER] follows, so the wait ends in SessionEnded before the row is blanked, and the prompt
  // can be examined where it was drawn.
  tm.SetKeys("{SNAP}ab");
  s.Locate(24, 30);
  EXPECT_THROW(PauseForEnter(tm.machine(), common, kSchemeEntry, 24), SessionEnded);
  EXPECT_EQ(tm.Row(24), std::string(29, ' ') + " [ENTER] to continue");
  EXPECT_EQ(s.AttributeAt(24, 31), 0x1E);  // "[" of the key name highlighted
  EXPECT_EQ(s.AttributeAt(24, 40), 0x17);  // "to continue"
}

TEST(ScreenKit, BlankRowKeepsCursorAndStaysOnTheRow) {
  TestMachine tm;
  TextScreen& s = tm.screen();
  s.Locate(21, 1);
  s.Print(std::string(80, 'X'));
  s.Locate(5, 6);
  // The 100 reaches well past the row's end. Columns 3 to 80 are blanked in 15 on 1, the two X's
  // before them stay, and the cursor is still at 5,6.
  BlankRow(tm.machine(), 21, 3, 100, 15, 1);
  EXPECT_EQ(tm.Row(21), "XX");
  EXPECT_EQ(s.AttributeAt(21, 80), 0x1F);
  EXPECT_EQ(tm.Row(22), "");
  EXPECT_EQ(s.CursorRow(), 5);
  EXPECT_EQ(s.CursorColumn(), 6);
}

}  // namespace
}  // namespace pews
