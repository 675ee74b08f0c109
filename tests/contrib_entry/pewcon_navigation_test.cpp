// Moving about the two screens: [ESC] and backspace in the fields, lines taken back in the
// breakdown, "N" to "Is information correct?", and the four-digit envelope after a minus.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"

namespace pews::pewcon {
namespace {

class PewconNavigationTest : public PewconTest {};

TEST_F(PewconNavigationTest, BackspaceTakesBackTheLineBeforeAndItsAmount) {
  WriteMembers();
  // Total 10.00: line 1 code 01 with 4.00; line 2 code 05, then backspace out of its amount
  // (code removed), out of its code (line 1 blanked), and line 1 typed again as 02 with 10.00.
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}"
      "014{ENTER}{ENTER}"
      "05{BS}{BS}"
      "{BS}" +
      std::string("0210{ENTER}{ENTER}Y{ESC}I"));
  const std::string block = Record("MEMCON.DAT", 2, 131);
  EXPECT_EQ(block.substr(0, 21),
            "0000102"
            "00001000"
            "122026");
  EXPECT_EQ(block.substr(21, 21), std::string(21, ' '));
}

TEST_F(PewconNavigationTest, BackspaceOnLineTwoBlanksLineOne) {
  WriteMembers();
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}"
      "014{ENTER}{ENTER}"
      "{BS}");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "200.8__     " + std::string(20, '_') +
                            "    $______.__    $______.__");
}

TEST_F(PewconNavigationTest, NoToInformationCorrectRepeatsTheBreakdown) {
  WriteMembers();
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}"
      "0110{ENTER}{ENTER}N"
      "0510{ENTER}{ENTER}Y{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 21),
            "0000105"
            "00001000"
            "122026");
  EXPECT_EQ(Record("ACCOUNTS.DAT", 6, 267).substr(44, 8), "0       ");  // 200801 untouched
}

TEST_F(PewconNavigationTest, EscapeInTheBreakdownAmountRepeatsTheBreakdown) {
  WriteMembers();
  Run("12{ENTER}10{ENTER}{ENTER}122026{ENTER}"
      "014{ENTER}{ENTER}"
      "02{ESC}");
  EXPECT_EQ(tm.Row(4).substr(19), "Breakdown of $     10.00 ON 12/20/26");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "200.8__     " + std::string(20, '_') +
                            "    $______.__    $______.__");
}

TEST_F(PewconNavigationTest, EscapeRestartsTheContributionFromAnyEntryField) {
  WriteMembers();
  for (const std::string keys :
       {"1{ESC}", "12{ENTER}5{ESC}", "12{ENTER}5{ENTER}{ENTER}12{ESC}",
        "12{ENTER}5{ENTER}{ENTER}122026{ESC}", "12{ENTER}5{ENTER}{ENTER}122026{ENTER}{ESC}"}) {
    SCOPED_TRACE(keys);
    Run(keys);
    EXPECT_EQ(tm.Row(4), std::string(26, ' ') + "MEMBERSHIP CONTRIBUTION ENTRY");
    EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: ____");
    EXPECT_EQ(tm.Row(14), std::string(9, ' ') + "Total contribution amount: $______.__");
  }
}

TEST_F(PewconNavigationTest, BackspaceStepsBackFromCheckToDateToAmount) {
  WriteMembers();
  // Back from the check number to the date, typed anew, then on.
  Run("12{ENTER}5{ENTER}{ENTER}122026{BS}121926{ENTER}015{ENTER}{ENTER}Y{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 21),
            "0000101"
            "00000500"
            "121926");
}

TEST_F(PewconNavigationTest, FiveDigitCheckNumberIsConfirmedOrTypedAgain) {
  WriteMembers();
  Run("12{ENTER}5{ENTER}{ENTER}122026"
      "12345");
  EXPECT_EQ(tm.Row(20), std::string(20, ' ') + " [ENTER] to confirm or [ESC] to reenter");
  // [ESC] clears it; 77 then goes on the slip.
  Run("12{ENTER}5{ENTER}{ENTER}122026"
      "12345{ESC}77{ENTER}015{ENTER}{ENTER}Y{ESC}PN");
  EXPECT_NE(tm.printer().Text.find(std::string(8, ' ') + "  12" + std::string(7, ' ') + "   77"),
            std::string::npos);
}

TEST_F(PewconNavigationTest, MinusTakesAFourDigitEnvelope) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "-0012" + "1{ENTER}{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 21),
            "0000101"
            "00000000"
            "122026");
}

}  // namespace
}  // namespace pews::pewcon
