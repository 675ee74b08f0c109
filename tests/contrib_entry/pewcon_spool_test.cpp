// The end of the run: Save, Print and Ignore of the deposit slip and the giving summary over
// several runs, and corrections of saved and printed contributions.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"
#include "platform/coding.h"

namespace pews::pewcon {
namespace {

// A contribution with a check number: envelope, amount, check keys (ended by [ENTER]), code 01.
std::string WithCheck(const std::string& envelope, const std::string& amount,
                      const std::string& check) {
  // The date fills its six places without [ENTER], so the check digits follow it directly. The
  // whole amount goes on the one line of account 01, which leaves nothing to break down before the
  // "Y".
  return envelope + "{ENTER}" + Amount(amount) + "122026" + check + "{ENTER}" + "01" +
         Amount(amount) + "Y";
}

std::string Sp(int n) { return std::string(n, ' '); }
// The caller pads each field to its printed width: 4 for the envelope, 5 for the check, 12 for the
// amount with its "$".
std::string CheckLine(const std::string& envelope, const std::string& check,
                      const std::string& amount) {
  return Sp(8) + envelope + Sp(7) + check + Sp(7) + amount + "\r\n";
}

class PewconSpoolTest : public PewconTest {};

TEST_F(PewconSpoolTest, SaveTwiceThenPrintListsAllThreeRuns) {
  WriteMembers();
  EXPECT_EQ(Run(WithCheck("12", "10", "5") + "{ESC}S"), "PEWS");
  EXPECT_EQ(tm.Row(21), Sp(24) + "-- RETURNING TO MASTER MENU --");
  // DEPSLIP.SPL after the first save: header " 2", then check " 5", 1000 cents, envelope 12,
  // transaction 1.
  const std::string slip = File("DEPSLIP.SPL");
  // Two records of 17 bytes: check 5, amount 8, envelope 2, transaction 2. The header's number
  // counts the header itself, so one entry gives 2.
  ASSERT_EQ(slip.size(), 34u);
  EXPECT_EQ(slip.substr(0, 5), " 2   ");
  EXPECT_EQ(slip.substr(17, 5), " 5   ");
  EXPECT_EQ(ReadMbfDouble(slip.substr(22, 8)), 1000.0);
  EXPECT_EQ(slip.substr(30, 4), std::string("\x0C\x00\x01\x00", 4));

  EXPECT_EQ(Run(OneLine("7", "20", "122026", "01") + "{ESC}S"), "PEWS");
  // The "N" declines the restart, which settles the print and deletes both spool files.
  EXPECT_EQ(Run(WithCheck("30", "30", "77") + "{ESC}PN"), "PEWS");

  const std::string& paper = tm.printer().Text;
  EXPECT_NE(paper.find(Sp(19) + "TOTAL CASH:       $20.00*\r\n"), std::string::npos);
  // This run's check stands before the saved one. The rule of dashes is part of the searched text,
  // so no further check line can follow unnoticed.
  const std::string checks = CheckLine("  30", "   77", "      $30.00") +
                             CheckLine("  12", "    5", "      $10.00") + Sp(33) + "----------";
  EXPECT_NE(paper.find(checks), std::string::npos) << paper;
  EXPECT_NE(paper.find(Sp(23) + "TOTAL:        $60.00**\r\n"), std::string::npos);
  EXPECT_NE(paper.find("  GENERAL FUND:      $60.00*\r\n"), std::string::npos);
  EXPECT_NE(paper.find(" TOTAL PLEDGE GIVING>" + Sp(4) + "      $60.00\r\n"), std::string::npos);
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  EXPECT_FALSE(tm.files().Exists("GIVSUM.SPL"));
}

TEST_F(PewconSpoolTest, RestartPrintsBothAgainAndIgnoreLeavesTheSpoolFiles) {
  WriteMembers();
  Run(WithCheck("12", "10", "5") + "{ESC}S");
  const std::string slip = File("DEPSLIP.SPL");
  const std::string summary = File("GIVSUM.SPL");
  // Spool files already exist here, so comparing their bytes shows that Ignore neither adds the
  // 20.00 nor deletes what was saved.
  Run(OneLine("7", "20", "122026", "01") + "{ESC}I");
  EXPECT_EQ(File("DEPSLIP.SPL"), slip);
  EXPECT_EQ(File("GIVSUM.SPL"), summary);
  EXPECT_EQ(tm.printer().Text, "");

  Run("{ESC}PY");  // the restart question answered "Y", then the script ends
  const std::string& paper = tm.printer().Text;
  const size_t first = paper.find("BANK DEPOSIT SLIP");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(paper.find("BANK DEPOSIT SLIP", first + 1), std::string::npos);
  // Printed but not confirmed: the spool files stay for the next Print.
  EXPECT_EQ(File("DEPSLIP.SPL"), slip);
}

TEST_F(PewconSpoolTest, CorrectingASavedContributionTakesItOffTheSavedSlip) {
  WriteMembers();
  Run(WithCheck("12", "10", "5") + "{ESC}S");
  // The minus sign opens a correction of envelope 12, and 1 is the transaction. Leaving by Ignore
  // shows that the correction itself changes the saved slip.
  Run("-12{ENTER}1{ENTER}{ESC}I");
  const std::string slip = File("DEPSLIP.SPL");
  // The entry keeps its place and only its transaction becomes 0, so the header's count still
  // holds.
  ASSERT_EQ(slip.size(), 34u);
  EXPECT_EQ(slip.substr(30, 4), std::string("\x0C\x00\x00\x00", 4));  // transaction 0
  Run("{ESC}PN");
  EXPECT_NE(tm.printer().Text.find(Sp(19) + "TOTAL CHECK:       $0.00*\r\n"), std::string::npos);
}

TEST_F(PewconSpoolTest, CorrectionTakesOffTheSavedEntryOfItsOwnEnvelope) {
  WriteMembers();
  Run(WithCheck("12", "10", "5") + "{ESC}S");
  // A filing cut short gave transaction 1 to envelope 7 too, saved before envelope 12's.
  std::string slip = File("DEPSLIP.SPL");
  const std::string twelve = slip.substr(17, 17);
  const std::string seven = " 9   " + MakeMbfDouble(900.0) + MakeInt16(7) + MakeInt16(1);
  // The count goes from 2 to 3. Envelope 7's entry is put first, so a search by transaction number
  // alone would hit the wrong one.
  tm.temp().WriteFile("DEPSLIP.SPL", " 3   " + slip.substr(5, 12) + seven + twelve);
  Run("-12{ENTER}1{ENTER}{ESC}I");
  slip = File("DEPSLIP.SPL");
  EXPECT_EQ(slip.substr(17, 17), seven);
  // The entry starts at 34, so its transaction is at 34 + 15 = 49; the 15 bytes before it must not
  // change.
  EXPECT_EQ(slip.substr(34, 15), twelve.substr(0, 15));
  EXPECT_EQ(slip.substr(49, 2), std::string("\x00\x00", 2));
}

TEST_F(PewconSpoolTest, CorrectingAPrintedContributionChangesNoSlip) {
  WriteMembers();
  Run(WithCheck("12", "10", "5") + "{ESC}PN");
  Run("-12{ENTER}1{ENTER}{ESC}I");
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  // The contribution was still corrected: its eight amount digits in the member's block are zero.
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(7, 8), "00000000");
}

TEST_F(PewconSpoolTest, CorrectionInTheSameRunIsOnNoListButNettedInTheSummary) {
  WriteMembers();
  // GENERAL FUND nets to 10 - 10 + 12 = 12.00, while the 4.00 for account 02 stays as it was.
  Run(WithCheck("12", "10", "5") + OneLine("7", "4", "122026", "02") + "-12{ENTER}1{ENTER}" +
      WithCheck("12", "12", "6") + "{ESC}PN");
  const std::string& paper = tm.printer().Text;
  EXPECT_NE(paper.find(CheckLine("  12", "    6", "      $12.00") + Sp(33) + "----------"),
            std::string::npos);
  EXPECT_EQ(paper.find("$10.00"), std::string::npos);
  EXPECT_NE(paper.find("  GENERAL FUND:      $12.00*\r\n"), std::string::npos);
  EXPECT_NE(paper.find("  BUILDING FUND:       $4.00\r\n"), std::string::npos);
}

TEST_F(PewconSpoolTest, SlipHoldsEverySavedContributionBeyondThreeHundred) {
  WriteMembers();
  // 400 saved checks of earlier runs, made by hand: check, MBF amount, envelope, transaction.
  std::string slip = " 401 " + std::string(12, ' ');
  // Amounts are in cents, so each check is 1.00 and the total with the new one is 400 + 2 =
  // 402.00.
  for (int i = 1; i <= 400; ++i) {
    std::string check = " " + std::to_string(i);
    check.resize(5, ' ');
    slip += check + MakeMbfDouble(100.0) + MakeInt16(12) + MakeInt16(static_cast<int16_t>(i));
  }
  tm.temp().WriteFile("DEPSLIP.SPL", slip);
  Run(WithCheck("7", "2", "999") + "{ESC}PN");
  const std::string& paper = tm.printer().Text;
  size_t lines = 0;
  // The line end in the pattern makes each check line count once and keeps the 2.00 check out.
  for (size_t at = paper.find("      $1.00\r\n"); at != std::string::npos;
       at = paper.find("      $1.00\r\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 400u);
  EXPECT_NE(paper.find(CheckLine("  12", "  400", "       $1.00")), std::string::npos);
  EXPECT_NE(paper.find(Sp(19) + "TOTAL CHECK:     $402.00*\r\n"), std::string::npos);
}

}  // namespace
}  // namespace pews::pewcon
