// The screen display of one envelope, ShowAmountAt's masks, and the printed run's [F1] abort
// and a code that the chart does not hold.

#include <string>

#include "statements/givstmt_fixture.h"
#include "statements/show_amount.h"

namespace pews {
namespace {

using givstmt::AmountByMask;
using givstmt::DollarText;

// Checks how amounts are laid out by a mask, first as plain text and then on a screen buffer, and
// afterwards drives the whole program by keystrokes. The GivstmtDisplay fixture writes three
// members and one long contribution chain, and its tests compare screen rows or the printed
// STMT.TXT. Each Run starts the program anew on the same files, so a key string has to repeat the
// path from the first prompt.
TEST(GivstmtShowAmount, MasksLayOutTheNumberText) {
  struct Case {
    int64_t Cents;
    const char* Mask;
    const char* Shown;
  };
  // An amount too wide for its mask keeps the width, loses its leading digits and gets a "%" in
  // front: 1234567.89 becomes "%34567.89". A mask without decimals cuts the cents off instead of
  // rounding, so 12345.67 shows as 12345.
  const Case cases[] = {
      {123450, "######.##", "  1234.50"},
      {-300, "######.##", "    -3.00"},
      {123456789, "######.##", "%34567.89"},
      {5, "######.##", "     0.05"},
      {0, "######.##", "     0.00"},
      {123456, "$$######,.##", "   $1,234.56"},
      {-123456, "$$######,.##", "  -$1,234.56"},
      {1250, "$#####.##", "$   12.50"},
      {-300, "#####.##-", "    3.00-"},
      {300, "#####.##-", "    3.00 "},
      {300, "#####.##+", "    3.00+"},
      {1234567, "######", " 12345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Mask) + " " + std::to_string(c.Cents));
    int status = -1;
    EXPECT_EQ(AmountByMask(DollarText(c.Cents), c.Mask, ' ', status), c.Shown);
    EXPECT_EQ(status, givstmt::kAmountShown);
  }
  // The number text has a blank in the place of a plus sign, no zero before the point and no
  // trailing zeros after it.
  EXPECT_EQ(DollarText(123450), " 1234.5");
  EXPECT_EQ(DollarText(-300), "-3");
  EXPECT_EQ(DollarText(5), " .05");
  int status = -1;
  // The fill character takes the places of the leading blanks.
  EXPECT_EQ(AmountByMask(" 12", "#####.##", '*', status), "***12.00");

  TextScreen screen;
  givstmt::ShowAmountAt(screen, 0, 3, 5, 0x1E, ' ', status, std::string(21, '1'), "######.##");
  EXPECT_EQ(status, givstmt::kBadNumberText);
  givstmt::ShowAmountAt(screen, 0, 3, 5, 0x1E, ' ', status, " 1", "");
  EXPECT_EQ(status, givstmt::kBadMask);
  // Row 3 is still blank, so neither of the two refused calls drew anything.
  EXPECT_EQ(screen.RowText(3), std::string(80, ' '));
  givstmt::ShowAmountAt(screen, 0, 3, 5, 0x1E, ' ', status, " 1.5", "######.##");
  EXPECT_EQ(status, givstmt::kAmountShown);
  // Columns count from 1: column 5 is index 4 of the row text.
  EXPECT_EQ(screen.RowText(3).substr(4, 9), "     1.50");
  EXPECT_EQ(screen.AttributeAt(3, 5), 0x1E);
}

class GivstmtDisplay : public GivstmtTest {
 protected:
  void SetUp() override {
    GivstmtTest::SetUp();
    FixtureMember moved = Giver("MOVED", "MAY", 40);
    // The index files this member under envelope 40 while the member record says 41, the mismatch
    // that makes envelope 40 "not on file" below.
    moved.RecordEnvelope = 41;
    WriteMembers(
        {Giver("SMITH", "JOHN", 12, {1000, 2000, 0}, "W"), Giver("BAKER", "BOB", 5), moved});
    // 29 entries: four a month from January to July on the 1st, 8th, 15th and 22nd, then
    // December 15, 22 and 1 (out of order in the chain).
    std::vector<std::vector<std::string>> blocks(5);
    for (int i = 0; i < 29; ++i) {
      char date[8];
      // Entry 14 becomes 041526. Entries 24 and 25 are the only two in July, and 26 to 28 fall on
      // December 15, 22 and 1.
      std::snprintf(date, sizeof date, "%02d%02d26", i < 26 ? 1 + i / 4 : 12, 1 + (i % 4) * 7);
      // Six slots fill a block, so the fifth block holds five. Amounts rise by a cent per entry,
      // which lets a displayed amount identify its entry: 10.14 is entry 14.
      blocks[static_cast<size_t>(i / 6)].push_back(SlotOf(100 + i, i % 2 ? 2 : 1, 1000 + i, date));
    }
    WriteChain(12, blocks);
  }
};

TEST_F(GivstmtDisplay, TwentyNineEntriesOnTwoPagesAndRoundAgain) {
  EXPECT_EQ(Run("D12{ENTER}"), "");  // the keys run out at the page
  EXPECT_EQ(tm.Row(2), "  Envelope number: 0012      Name: SMITH, JOHN");
  // 29 x 10.00 plus the cents 0 to 28, which add up to 4.06.
  EXPECT_EQ(tm.Row(3).substr(0, 32), "  Contribution YTD:      $294.06");
  EXPECT_EQ(tm.Row(3).substr(65), "Page  1 of  2");
  EXPECT_EQ(tm.Row(4), " GENERAL FUND :     10.00  BUILDING FUND:     20.00");
  EXPECT_EQ(tm.Row(5), "Prepaid amount:      0.00                      0.00");
  EXPECT_EQ(tm.Row(9),
            " 01-01-26  GENERAL FUND           10.00│ 04-15-26  GENERAL FUND           10.14");
  EXPECT_EQ(tm.Row(10),
            " 01-08-26  BUILDING FUND          10.01│ 04-22-26  BUILDING FUND          10.15");
  // A page holds two columns of 14 rows, 28 entries. Sorting by date puts December 1 ahead of
  // December 15, so entry 26 takes the last place and December 22 (10.27) moves to page 2.
  EXPECT_EQ(tm.Row(22),
            " 04-08-26  BUILDING FUND          10.13│ 12-15-26  GENERAL FUND           10.26");
  EXPECT_EQ(tm.Row(25), "            enter 'P' for next page / [ESC] for other envelope");

  Run("D12{ENTER}P");
  EXPECT_EQ(tm.Row(3).substr(65), "Page  2 of  2");
  EXPECT_EQ(tm.Row(9), " 12-22-26  BUILDING FUND          10.27│");
  EXPECT_EQ(tm.Row(10), "                                       │");
  // A further "P" on the last page wraps round to the first.
  Run("D12{ENTER}PP");
  EXPECT_EQ(tm.Row(3).substr(65), "Page  1 of  2");
  // [ESC] asks for another envelope; [ESC] there goes home.
  EXPECT_EQ(Run("D12{ENTER}{ESC}{ESC}"), "PEWS");
}

TEST_F(GivstmtDisplay, UnknownEnvelopesAndEnvelopesWithoutGifts) {
  Run("D99{ENTER}");
  EXPECT_EQ(tm.Row(24), "               Envelope # 99 not on file... [ENTER] to continue");
  Run("D40{ENTER}");  // its member now has envelope 41
  EXPECT_EQ(tm.Row(24), "               Envelope # 40 not on file... [ENTER] to continue");
  Run("D5{ENTER}");
  // BAKER has a valid envelope but no chain, which gives a different message from an unknown
  // number.
  EXPECT_EQ(tm.Row(24), "     No contribution entered for envelope # 5 ... [ENTER] to continue");
  Run("D5{ENTER}{ENTER}0{ENTER}");  // after [ENTER] the number is asked again; 0 is refused
  EXPECT_EQ(tm.Row(24), "                        enter desired envelope number");
  EXPECT_EQ(tm.screen().CursorRow(), 2);
}

TEST_F(GivstmtDisplay, AbortWithF1MarksTheFileAndGoesHome) {
  EXPECT_EQ(Run(ToFile() + "{F1}Y"), "PEWS");
  // The mark is the entire content of the file: the abort takes effect before any statement line
  // is written.
  EXPECT_EQ(Printed(), "\r\n" + std::string(29, ' ') + "** REPORT ABORTED **\r\n\f");
  // "N" goes on without losing a line.
  Run(ToFile());
  const std::string whole = Printed();
  Run(ToFile() + "{F1}N");
  EXPECT_EQ(Printed(), whole);
}

TEST_F(GivstmtDisplay, ACodeOffTheChartGetsAPlaceholderAndTheRunGoesOn) {
  // The chart has no 200807. The second slot, with a known code, shares transaction 300.
  WriteChain(5, {{SlotOf(300, 7, 4200, "030126"), SlotOf(300, 1, 100, "030126")}});
  EXPECT_EQ(Run(ToFile()), "PEWS");
  const std::string text = Printed();
  EXPECT_NE(text.find("                      (NO ACCOUNT 200.807)           42.00\r\n"),
            std::string::npos);
  // The placeholder is exactly 20 characters, the width of an account name, so the columns after
  // it stay in line.
  EXPECT_NE(text.find("(NO ACCOUNT 200.807)     --           --          $42.00      --"),
            std::string::npos);
  EXPECT_NE(text.find("MR JOHN  SMITH"), std::string::npos);  // envelope 12 follows
}

}  // namespace
}  // namespace pews
