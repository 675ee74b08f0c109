// PEWCON's entry dialogue in-process: records written, screens, the end of the run.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"
#include "formats/field_text.h"

namespace pews::pewcon {
namespace {

std::string Slot(const std::string& t, const std::string& code, const std::string& amount,
                 const std::string& date) {
  return t + code + amount + date;
}

TEST_F(PewconTest, OneLineEqualToTheTotalIsFiledAndPosted) {
  WriteMembers();
  EXPECT_EQ(Run(OneLine("12", "25", "122026", "01") + "{ESC}I"), "PEWS");

  const std::string block = Record("MEMCON.DAT", 2, 131);
  EXPECT_EQ(block, Slot("00001", "01", "00002500", "122026") + std::string(105, ' ') + "00000");
  EXPECT_EQ(Record("MEMCON.DAT", 1, 131), std::string(126, ' ') + " 2   ");
  // ENV.NDX: envelope 12 is the second entry (7, 12, 30); bytes 5-6 point at block 2.
  const std::string env = Record("ENV.NDX", 2, 49);
  EXPECT_EQ(env.substr(0, 2), std::string("\x0C\x00", 2));
  EXPECT_EQ(env.substr(4, 2), std::string("\x02\x00", 2));
  // ACCOUNTS.DAT: account 100000 (record 2) and 200801 (record 6), balance and December slot.
  for (int record : {2, 6}) {
    const std::string account = Record("ACCOUNTS.DAT", record, 267);
    EXPECT_EQ(account.substr(44, 8), " 2500   ") << record;
    EXPECT_EQ(account.substr(52 + 8 * 11, 8), "    2500") << record;
    EXPECT_EQ(account.substr(52, 8 * 11), std::string(88, ' ')) << record;
  }
  EXPECT_EQ(Record("ACCOUNTS.DAT", 7, 267).substr(44, 8), "0       ");
  // TRANSCON.DAT: the counters only.
  EXPECT_EQ(File("TRANSCON.DAT"), " 2     1    " + std::string(61, ' '));
  EXPECT_EQ(tm.printer().Text, "");
  // Ignored: no spool file is made.
  EXPECT_FALSE(tm.files().Exists("DEPSLIP.SPL"));
  EXPECT_FALSE(tm.files().Exists("GIVSUM.SPL"));
  EXPECT_EQ(tm.Row(21), std::string(24, ' ') + "-- RETURNING TO MASTER MENU --");
  ASSERT_EQ(tm.starter().Starts.size(), 1u);
  EXPECT_EQ(tm.starter().Starts[0].Program, "PEWS");
}

TEST_F(PewconTest, EntryAndBreakdownScreensShowTheirRows) {
  WriteMembers();
  Run("7{ENTER}40{ENTER}{ENTER}122026{ENTER}{SNAP}");
  (void)0;
  // The breakdown screen of envelope 7 as it waits for the first code.
  EXPECT_EQ(tm.Row(3), " <12/22/26>" + std::string(48, ' ') + "Transaction #: 1");
  EXPECT_EQ(tm.Row(4), std::string(19, ' ') + "Breakdown of $     40.00 ON 12/20/26");
  EXPECT_EQ(tm.Row(5), std::string(9, ' ') + "Envelope #: 0007     Name: JONES, MARY");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "200.8__     " + std::string(20, '_') +
                            "    $______.__    $______.__");
  EXPECT_EQ(tm.Row(11), std::string(9, ' ') + "200.8__     " + std::string(20, '_') +
                            "     ______.__     ______.__");
  // One pledge category: the name at column 30, the amounts five columns further.
  EXPECT_EQ(tm.Row(22), std::string(29, ' ') + "GENERAL FUND");
  EXPECT_EQ(tm.Row(23), "Weekly:" + std::string(27, ' ') + "    $520.00");
  EXPECT_EQ(tm.Row(24), "Prepaid:" + std::string(26, ' ') + "     $10.00");
}

TEST_F(PewconTest, EntryScreenLayout) {
  WriteMembers();
  Run("");
  EXPECT_EQ(tm.Row(4), std::string(26, ' ') + "MEMBERSHIP CONTRIBUTION ENTRY");
  EXPECT_EQ(tm.Row(7), " <12/22/26>" + std::string(48, ' ') + "TRANSACTION #: 1");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: ____");
  EXPECT_EQ(tm.Row(11), std::string(10, ' ') + "Name> Last: " + std::string(30, '_') +
                            "  First: " + std::string(12, '_'));
  EXPECT_EQ(tm.Row(14), std::string(9, ' ') + "Total contribution amount: $______.__");
  EXPECT_EQ(tm.Row(16), std::string(9, ' ') + "Date of contribution: __/__/__");
  EXPECT_EQ(tm.Row(18), std::string(9, ' ') + "Check number: _____");
}

TEST_F(PewconTest, SevenLinesGoOverTwoBlocksAndTheJournalGetsSevenRecords) {
  common.InstallOptions = "01";
  WriteMembers();
  // Total 7.00 over codes 01 02 05 and back with [ENTER] repeats refused (a code once per
  // breakdown), so seven lines use seven accounts: add four more accounts first.
  std::string file = File("ACCOUNTS.DAT");
  file.replace(0, 6, "    12");
  file.replace(267 * 7 + 26, 5, "    9");  // 200805 -> 200806
  file += HandAccountRecord("200806", "YOUTH", 10);
  file += HandAccountRecord("200807", "MUSIC", 11);
  file += HandAccountRecord("200808", "FLOWERS", 12);
  file += HandAccountRecord("200809", "SCHOOL", 4);
  tm.temp().WriteFile("ACCOUNTS.DAT", file);
  std::string keys =
      "12{ENTER}7{ENTER}{ENTER}122026"
      "12345";        // check 12345: five digits
  keys += "{ENTER}";  // confirm
  for (const char* code : {"01", "02", "05", "06", "07", "08", "09"}) {
    keys += std::string(code) + "1{ENTER}{ENTER}";
  }
  keys += "Y{ESC}I";
  EXPECT_EQ(Run(keys), "PEWS");

  const std::string first = Record("MEMCON.DAT", 2, 131);
  const std::string second = Record("MEMCON.DAT", 3, 131);
  EXPECT_EQ(first.substr(0, 21), Slot("00001", "01", "00000100", "122026"));
  EXPECT_EQ(first.substr(105, 21), Slot("00001", "08", "00000100", "122026"));
  EXPECT_EQ(first.substr(126), "00003");
  EXPECT_EQ(second.substr(0, 21), Slot("00001", "09", "00000100", "122026"));
  EXPECT_EQ(second.substr(21), std::string(105, ' ') + "00000");
  EXPECT_EQ(Record("MEMCON.DAT", 1, 131).substr(126), " 3   ");

  // TRANSDAT.DAT: header, then records 2..8.
  EXPECT_EQ(Record("TRANSDAT.DAT", 1, 73).substr(0, 12), " 8     1    ");
  const std::string journal = Record("TRANSDAT.DAT", 2, 73);
  EXPECT_EQ(journal.substr(0, 63),
            "122226"
            "122026"
            "000000"
            "00000100"
            "100000"
            "200801"
            "12345"
            "ENV: 12" +
                std::string(13, ' '));
  EXPECT_EQ(FieldValue(journal.substr(63, 5)), 1);  // the transaction number
  EXPECT_EQ(journal.substr(68), "6    ");
  EXPECT_EQ(Record("TRANSDAT.DAT", 8, 73).substr(32, 6), "200809");
  EXPECT_EQ(Record("ACCOUNTS.DAT", 2, 267).substr(44, 8), " 700    ");
}

TEST_F(PewconTest, TenthLineShortOfTheTotalIsRefused) {
  std::string file;
  WriteMembers();
  // Ten accounts 200801..200810.
  std::string accounts = std::string(267, ' ');
  accounts.replace(0, 6, "    16");
  accounts += HandAccountRecord("100000", "ASSETS", 3);
  accounts += HandAccountRecord("200000", "INCOME", 6);
  accounts += HandAccountRecord("400000", "EXPENSES", 5);
  accounts += HandAccountRecord("800000", "PAYEES", 0);
  for (int i = 1; i <= 10; ++i) {
    accounts += HandAccountRecord(std::to_string(200800 + i), "FUND " + std::to_string(i),
                                  i == 10 ? 4 : 6 + i);
  }
  tm.temp().WriteFile("ACCOUNTS.DAT", accounts);
  std::string keys = "12{ENTER}20{ENTER}{ENTER}122026{ENTER}";
  for (int i = 1; i <= 10; ++i) {
    char code[3];
    std::snprintf(code, sizeof code, "%02d", i);
    keys += std::string(code) + "1{ENTER}{ENTER}";
  }
  keys += "{SNAP}";
  Run(keys);
  EXPECT_EQ(tm.Row(21), std::string(10, ' ') + "Subtotal exceeds total amount...please reenter");
  EXPECT_EQ(tm.Row(19).substr(46, 9), "______.__");
  EXPECT_EQ(File("MEMCON.DAT"), "");  // nothing written before the breakdown is complete

  // The tenth amount changed to make up the total: accepted.
  tm.SetKeys("");
  Run(keys + "11{ENTER}{ENTER}Y{ESC}I");
  const std::string second = Record("MEMCON.DAT", 3, 131);
  EXPECT_EQ(second.substr(63, 21), Slot("00001", "10", "00001100", "122026"));
}

// The envelope template is five wide: the number found stands over all of it, so a fifth typed
// character (of five digits, or of a correction's minus and four digits) does not stay behind.
TEST_F(PewconTest, TheEnvelopeFoundReplacesAllFiveTypedCharacters) {
  const struct {
    std::string Keys;
  } cases[] = {
      {"10012"},                                        // five digits: the last four
      {"0012{ENTER}"},                                  // four digits and [ENTER]
      {OneLine("12", "10", "122026", "01") + "-0012"},  // a correction's minus and four digits
  };
  for (const auto& c : cases) {
    WriteMembers();
    Run(c.Keys);
    EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: 0012") << c.Keys;
  }
}

}  // namespace
}  // namespace pews::pewcon
