/*
 * Checks the journal file, made of 73-byte text records. Record 1 is a header with the last record
 * number and the last transaction number, and the entries start at record 2. The file tests put
 * entries and header separately, because the reader goes by the header's counter and stops early
 * if the file ends first.
 */
#include "formats/journal.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/field_text.h"
#include "support/memory_files.h"

namespace pews {
namespace {

TEST(JournalRecords, ContributionRecordHasItsBytes) {
  // The widths are 6, 6, 6, 8, 6, 6, 5, 20, 5, 1 and 4, together 73. The amount is in cents and
  // zero-filled, the argument 7 ends up in the credit account 200807, and the transaction number
  // has a leading blank while it has room for one.
  const std::string expected =
      "122226"
      "121926"
      "000000"
      "00001250"
      "100000"
      "200807"
      "00123"
      "ENV: 42             "
      " 42  "
      "6"
      "    ";
  ASSERT_EQ(expected.size(), 73u);
  const JournalRecord j =
      ContributionJournalRecord("122226", "121926", 1250, 7, "00123", EnvelopeDescription(42), 42);
  EXPECT_EQ(j.Encode(), expected);
  EXPECT_EQ(JournalRecord::Decode(expected).Encode(), expected);
  EXPECT_EQ(JournalRecord::Decode(expected).AmountCents(), 1250);
  EXPECT_EQ(JournalRecord::Decode(expected).CreditAccount, "200807");

  // A negative amount gives its first position to the minus sign and keeps the width of 8. An
  // empty check number becomes five blanks, and the five-digit transaction number loses its
  // leading blank.
  const std::string reversal =
      "122226"
      "121926"
      "000000"
      "-0001250"
      "100000"
      "200807"
      "     "
      "CORRECTION - #42    "
      "12345"
      "6"
      "    ";
  EXPECT_EQ(ContributionJournalRecord("122226", "121926", -1250, 7, "", "CORRECTION - #42", 12345)
                .Encode(),
            reversal);
  EXPECT_EQ(JournalRecord::Decode(reversal).AmountCents(), -1250);
  // Nine digits do not fit the 8 positions of the amount, nor six digits the 5 of the transaction
  // number below; both must throw, since a cut number would still look valid.
  EXPECT_THROW(ContributionJournalRecord("122226", "121926", 100000000, 7, "", "", 1),
               FieldOverflow);
  EXPECT_THROW(ContributionJournalRecord("122226", "121926", 5, 7, "", "", 100000), FieldOverflow);
}

TEST(JournalRecords, HeaderHoldsBothCounters) {
  // Each counter has 6 characters, so " 17   " and " 99999" fill the first 12 and 61 blanks
  // complete the record.
  const std::string header = " 17    99999" + std::string(61, ' ');
  const JournalHeader h = JournalHeader::Decode(header);
  EXPECT_EQ(h.LastJournalRecord, 17);
  EXPECT_EQ(h.LastTransaction, 99999);
  EXPECT_EQ(h.Encode(), header);
  // A blank counter reads as 0 instead of failing.
  EXPECT_EQ(JournalHeader::Decode(std::string(73, ' ')).LastJournalRecord, 0);
  EXPECT_EQ((JournalHeader{999999, 0}).Encode().substr(0, 12), "999999 0    ");
}

TEST(JournalRecords, ReaderTakesRecordsTwoToTheCounter) {
  MemoryFiles files;
  auto journal = files.OpenRandom(kTransdatDat, kJournalRecordLength);
  EXPECT_TRUE(ReadJournalRecords(*journal).empty());
  EXPECT_EQ(ReadJournalHeader(*journal).LastTransaction, 0);
  for (int record = 2; record <= 5; ++record) {
    // The amount equals the record number, so the amount of the last entry read tells which record
    // it came from.
    journal->Put(record, ContributionJournalRecord("122226", "121926", record, 1, "00000",
                                                   EnvelopeDescription(1), record)
                             .Encode());
  }
  WriteJournalHeader(*journal, {4, 3});
  const std::vector<JournalRecord> records = ReadJournalRecords(*journal);
  ASSERT_EQ(records.size(), 3u);  // records 2, 3 and 4; record 5 is past the counter
  EXPECT_EQ(records.back().AmountCents(), 4);
  // A counter beyond the end of the file reads what is there.
  WriteJournalHeader(*journal, {80, 3});
  // Records 2 to 5 exist, hence four entries although the counter says 80.
  EXPECT_EQ(ReadJournalRecords(*journal).size(), 4u);
  EXPECT_EQ(JournalName(FileSet::From("D:\\", "", "01")), "D:\\TRANSDAT.DAT");
  EXPECT_EQ(JournalName(FileSet::From("data/", "", "10")), "data/TRANSCON.DAT");
}

// A new journal gets its first records before its header: record 1 is then a hole in the file,
// and the header written over it must come out blank after the counters.
TEST(JournalRecords, HeaderOverTheHoleOfANewFileIsBlankAfterTheCounters) {
  MemoryFiles files;
  auto journal = files.OpenRandom(kTransdatDat, kJournalRecordLength);
  journal->Put(
      2, ContributionJournalRecord("122226", "121926", 100, 1, "00000", EnvelopeDescription(1), 1)
             .Encode());
  // The header is read from the hole first, so whatever bytes stand there must not reach the disk
  // as the tail of the new header.
  JournalHeader header = ReadJournalHeader(*journal);
  header.LastJournalRecord = 2;
  header.LastTransaction = 1;
  WriteJournalHeader(*journal, header);
  EXPECT_EQ(journal->Get(1), " 2     1    " + std::string(61, ' '));
  // Bytes kept in a header that has them stay as they are.
  journal->Put(1, " 2     1    KEPT" + std::string(57, ' '));
  WriteJournalHeader(*journal, ReadJournalHeader(*journal));
  EXPECT_EQ(journal->Get(1), " 2     1    KEPT" + std::string(57, ' '));
}

}  // namespace
}  // namespace pews
