// Corrections: the entries cancelled across the chain, the reversal booked, the deposit slip.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "contrib_entry/pewcon_fixture.h"
#include "formats/field_text.h"

namespace pews::pewcon {
namespace {

class PewconCorrectionTest : public PewconTest {
 protected:
  // Four more contribution accounts 200806..200809 after 200805, for breakdowns of seven lines.
  void AddAccounts() {
    std::string file = File("ACCOUNTS.DAT");
    file.replace(0, 6, "    12");
    file.replace(267 * 7 + 26, 5, "    9");
    file += HandAccountRecord("200806", "YOUTH", 10);
    file += HandAccountRecord("200807", "MUSIC", 11);
    file += HandAccountRecord("200808", "FLOWERS", 12);
    file += HandAccountRecord("200809", "SCHOOL", 4);
    tm.temp().WriteFile("ACCOUNTS.DAT", file);
  }
  // Envelope 12, $7.00 over seven accounts, check 12345.
  static std::string SevenLines() {
    std::string keys =
        "12{ENTER}7{ENTER}{ENTER}122026"
        "12345"
        "{ENTER}";
    for (const char* code : {"01", "02", "05", "06", "07", "08", "09"}) {
      keys += std::string(code) + "1{ENTER}{ENTER}";
    }
    return keys + "Y";
  }
  static std::string Correct(const std::string& envelope, const std::string& t) {
    return "-" + envelope + "{ENTER}" + t + "{ENTER}";
  }
  std::string Amounts(int record) {
    std::string out;
    const std::string block = Record("MEMCON.DAT", record, 131);
    for (int slot = 0; slot < 6; ++slot) out += block.substr(slot * 21 + 7, 8) + " ";
    return out;
  }
};

TEST_F(PewconCorrectionTest, CorrectionAcrossTwoBlocksIsBookedBackAndTakenOffTheSlip) {
  common.InstallOptions = "01";
  WriteMembers();
  AddAccounts();
  EXPECT_EQ(Run(SevenLines() + Correct("12", "1") + "{ESC}PN"), "PEWS");

  EXPECT_EQ(Amounts(2), "00000000 00000000 00000000 00000000 00000000 00000000 ");
  EXPECT_EQ(Record("MEMCON.DAT", 3, 131).substr(0, 21),
            "0000109"
            "00000000"
            "122026");
  for (int record : {2, 6, 12}) {
    const std::string account = Record("ACCOUNTS.DAT", record, 267);
    EXPECT_EQ(account.substr(44, 8), " 0      ") << record;
    EXPECT_EQ(account.substr(52 + 8 * 11, 8), "       0") << record;
  }
  // The reversal takes transaction 2 and journal records 9..15.
  EXPECT_EQ(Record("TRANSDAT.DAT", 1, 73).substr(0, 12), " 15    2    ");
  const std::string reversal = Record("TRANSDAT.DAT", 9, 73);
  EXPECT_EQ(reversal.substr(0, 63),
            "122226"
            "122026"
            "000000"
            "-0000100"
            "100000"
            "200801"
            "     "
            "CORRECTION - #1" +
                std::string(5, ' '));
  EXPECT_EQ(FieldValue(reversal.substr(63, 5)), 2);
  EXPECT_EQ(Record("TRANSDAT.DAT", 15, 73).substr(32, 6), "200809");
  EXPECT_EQ(Record("TRANSDAT.DAT", 16, 73), "");

  // On the slip no check is left; the summary nets every account to zero.
  const std::string& paper = tm.printer().Text;
  EXPECT_NE(paper.find(std::string(19, ' ') + "TOTAL CHECK:       $0.00*\r\n"), std::string::npos);
  EXPECT_NE(paper.find("  GENERAL FUND:       $0.00*\r\n"), std::string::npos);
  EXPECT_NE(paper.find(" TOTAL GIVING>" + std::string(11, ' ') + "       $0.00**\r\n\f"),
            std::string::npos);
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  EXPECT_FALSE(tm.files().Exists("GIVSUM.SPL"));
}

TEST_F(PewconCorrectionTest, WithoutTheLedgerTheCorrectionTakesNoTransactionNumber) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + Correct("12", "1") + "{SNAP}");
  EXPECT_EQ(File("TRANSCON.DAT"), " 2     1    " + std::string(61, ' '));
  EXPECT_EQ(tm.Row(7).substr(59), "TRANSACTION #: 2");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 21),
            "0000101"
            "00000000"
            "122026");
  EXPECT_EQ(Record("ACCOUNTS.DAT", 6, 267).substr(44, 8), " 0      ");
}

TEST_F(PewconCorrectionTest, AfterACorrectionTheDateMustBeTyped) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "12{ENTER}" + Amount("5") + "{ENTER}" + "{BS}{BS}" +
      Correct("12", "1") + "12{ENTER}" + Amount("5") + "{ENTER}");
  // The [ENTER] on the empty date of the last contribution is refused.
  EXPECT_EQ(tm.Row(21), std::string(25, ' ') + "Date must be a day of 2026...please reenter");
}

TEST_F(PewconCorrectionTest, SecondContributionTakesTheDateByEnter) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "7{ENTER}" + Amount("5") + "{ENTER}");
  EXPECT_EQ(tm.Row(16).substr(9), "Date of contribution: 12/20/26");
}

TEST_F(PewconCorrectionTest, TransactionOfAnotherEnvelopeIsInvalidAndChangesNothing) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + OneLine("7", "10", "122026", "01") + "{ESC}I");
  const std::string memcon = File("MEMCON.DAT");
  const std::string accounts = File("ACCOUNTS.DAT");
  const std::string journal = File("TRANSCON.DAT");
  // Transaction 1 is envelope 12's, not 7's.
  EXPECT_EQ(Run(Correct("7", "1") + "{SNAP}x {ESC}I"), "PEWS");
  EXPECT_NE(tm.snapshots().find(std::string(14, ' ') +
                                "Invalid transaction number...[SPACE] to continue"),
            std::string::npos);
  EXPECT_EQ(File("MEMCON.DAT"), memcon);
  EXPECT_EQ(File("ACCOUNTS.DAT"), accounts);
  EXPECT_EQ(File("TRANSCON.DAT"), journal);
}

TEST_F(PewconCorrectionTest, NumberAboveTheLastTransactionIsAskedAgain) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "{ESC}I");
  const std::string memcon = File("MEMCON.DAT");
  const std::string accounts = File("ACCOUNTS.DAT");
  const std::string journal = File("TRANSCON.DAT");
  Run("-12{ENTER}{SNAP}9{ENTER}{SNAP}");
  const std::vector<std::vector<std::string>> screens = tm.Screens();
  ASSERT_EQ(screens.size(), 2u);
  // The question comes back empty, with no message, on a screen just as it stood before the
  // number; nothing is corrected.
  const std::vector<std::string>& asked = screens[0];
  const std::vector<std::string>& again = screens[1];
  EXPECT_EQ(asked[20].substr(0, 57), " Enter transaction number of contribution in error: _____");
  EXPECT_EQ(again, asked);
  for (int row = 22; row <= 25; ++row) EXPECT_EQ(again[row - 1], std::string(80, ' ')) << row;
  EXPECT_EQ(File("MEMCON.DAT"), memcon);
  EXPECT_EQ(File("ACCOUNTS.DAT"), accounts);
  EXPECT_EQ(File("TRANSCON.DAT"), journal);
}

// The question stands on the message row: a refused key's message covers it only until the next
// key, which brings the question and the digits typed so far back.
TEST_F(PewconCorrectionTest, RefusedKeyAtTheTransactionNumberLeavesTheQuestionWhole) {
  WriteMembers();
  const std::string ask = " Enter transaction number of contribution in error: ";
  Run(OneLine("12", "25", "122026", "01") + "-12{ENTER}" + "1x{SNAP}0");
  EXPECT_NE(tm.snapshots().find("Invalid entry...please reenter"), std::string::npos);
  EXPECT_EQ(tm.Row(21), ask + "10___");
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

TEST_F(PewconCorrectionTest, CorrectingMessageShowsTheNumberAsTyped) {
  WriteMembers();
  Run(OneLine("12", "25", "122026", "01") + "{ESC}I");
  const std::string memcon = File("MEMCON.DAT");
  // The power goes off after the first write of the correction: the screen shows what stood
  // there while the files were written, and the correction, one unit of work, is not on disk.
  WatchedFiles cut(tm.files());
  cut.StopAfter = 1;
  RunWatched("-12{ENTER}01{ENTER}", cut);
  EXPECT_EQ(cut.Writes, 1);
  EXPECT_EQ(tm.Row(21), std::string(20, ' ') + "* CORRECTING CONTRIBUTION ENTRY #01 *");
  EXPECT_EQ(File("MEMCON.DAT"), memcon);
}

// The next entry screen follows the booking at once: the correcting line stands on its message
// row until the next key, so the clerk sees that the correction was booked.
TEST_F(PewconCorrectionTest, CorrectingLineStaysOnTheNextEntryScreenUntilAKey) {
  WriteMembers();
  const std::string line = std::string(20, ' ') + "* CORRECTING CONTRIBUTION ENTRY #01 *";
  Run(OneLine("12", "25", "122026", "01") + "-12{ENTER}01{ENTER}{SNAP}7");
  const std::string& snap = tm.snapshots();
  const size_t screen = snap.rfind("=== SCREEN");
  ASSERT_NE(screen, std::string::npos);
  const std::string rows = snap.substr(snap.find('\n', screen) + 1);
  EXPECT_NE(rows.find(std::string(26, ' ') + "MEMBERSHIP CONTRIBUTION ENTRY"), std::string::npos);
  std::istringstream lines(rows);
  std::string row;
  for (int r = 1; r <= 21; ++r) std::getline(lines, row);
  EXPECT_EQ(row.substr(0, line.size()), line) << rows;
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(7, 8), "00000000");
  // The next key erases it.
  EXPECT_EQ(tm.Row(21), "");
}

}  // namespace
}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

// With the ledger journal, a contribution saved by one run and corrected in the next: the
// second run takes its counters from the journal header, so the reversal follows the first
// run's records under the next transaction number, and everything nets back to zero.
TEST_F(PewconCorrectionTest, LedgerCorrectionInALaterRunFollowsTheSavedJournal) {
  common.InstallOptions = "01";
  WriteMembers();
  EXPECT_EQ(Run("12{ENTER}" + Amount("30") + "122026" + "5{ENTER}" + "01" + Amount("20") + "02" +
                Amount("10") + "Y{ESC}S"),
            "PEWS");
  ASSERT_EQ(Record("TRANSDAT.DAT", 1, 73).substr(0, 12), " 3     1    ");
  const std::string filed = Record("TRANSDAT.DAT", 3, 73);

  EXPECT_EQ(Run(Correct("12", "1") + "{ESC}I"), "PEWS");

  EXPECT_EQ(Record("TRANSDAT.DAT", 1, 73), " 5     2    " + std::string(61, ' '));
  EXPECT_EQ(Record("TRANSDAT.DAT", 3, 73), filed);
  EXPECT_EQ(filed.substr(0, 63),
            "122226"
            "122026"
            "000000"
            "00001000"
            "100000"
            "200802"
            "00005"
            "ENV: 12" +
                std::string(13, ' '));
  const std::string description = "CORRECTION - #1" + std::string(5, ' ');
  const struct {
    int Record;
    const char* Amount;
    const char* Credit;
  } reversal[] = {{4, "-0002000", "200801"}, {5, "-0001000", "200802"}};
  for (const auto& r : reversal) {
    const std::string journal = Record("TRANSDAT.DAT", r.Record, 73);
    EXPECT_EQ(journal.substr(0, 63), std::string("122226122026000000") + r.Amount + "100000" +
                                         r.Credit + "     " + description)
        << r.Record;
    EXPECT_EQ(FieldValue(journal.substr(63, 5)), 2) << r.Record;
    EXPECT_EQ(journal.substr(68), "6    ") << r.Record;
  }
  EXPECT_EQ(Record("TRANSDAT.DAT", 6, 73), "");

  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 42),
            "0000101000000001220260000102000000001220"
            "26");
  // The saved slip entry of envelope 12 now carries transaction 0.
  const std::string slip = File("DEPSLIP.SPL");
  ASSERT_EQ(slip.size(), 34u);
  EXPECT_EQ(slip.substr(30, 4), std::string("\x0C\x00\x00\x00", 4));
  for (int record : {2, 6, 7}) {
    const std::string account = Record("ACCOUNTS.DAT", record, 267);
    EXPECT_EQ(account.substr(44, 8), " 0      ") << record;
    EXPECT_EQ(account.substr(52 + 8 * 11, 8), "       0") << record;
  }
}

}  // namespace
}  // namespace pews::pewcon
