/*
 * Saves deposits and giving totals to two spool files, loads them back and checks the bytes on
 * file and the lists that result. Record 1 of each file is a header with the number of the last
 * record as text, so the data start at record 2. A save appends deposits but merges totals by
 * code, and a load adds to the lists it is given. Cancelling leaves the deposit in place with
 * transaction number 0.
 */
#include "formats/spool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/field_text.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// Takes bytes as numbers, so NULs and values above 127 need no escapes and cannot end the string
// early.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}
// Twelve dollars fifty and ten dollars in cents as MBF doubles.
const std::string kMbf1250 = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x1C, 0x8B});
// The last byte is the exponent plus 128, and the top bit of the byte before it is the sign,
// standing where the mantissa has an implied 1. Here 8A is 2^10 and 7A 00 reads as FA00, so 0xFA00
// / 65536 * 1024 = 1000.
const std::string kMbf1000 = Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7A, 0x8A});

class Spool : public ::testing::Test {
 protected:
  MemoryFiles files_;
  std::unique_ptr<RandomFile> depslip_ = files_.OpenRandom(kDepslipSpl, kDepslipRecordLength);
  std::unique_ptr<RandomFile> givsum_ = files_.OpenRandom(kGivsumSpl, kGivsumRecordLength);
};

TEST_F(Spool, RecordsHaveTheirBytes) {
  SaveDepositEntries(*depslip_, *givsum_, {{42, 123, 1250, 7}, {9, 0, 1000, 40000}},
                     {{5, 1000}, {12, 1250}});
  EXPECT_EQ(depslip_->Get(1), " 3   " + std::string(12, ' '));
  EXPECT_EQ(depslip_->Get(2), " 123 " + kMbf1250 + Bytes({42, 0, 7, 0}));
  // 40000 is 9C40 in hex, stored low byte first. It is above 32767, so the two bytes have to be
  // read as unsigned.
  EXPECT_EQ(depslip_->Get(3), " 0   " + kMbf1000 + Bytes({9, 0, 0x40, 0x9C}));
  EXPECT_EQ(givsum_->Get(1), "   3      ");
  EXPECT_EQ(givsum_->Get(2), " 5" + kMbf1000);
  EXPECT_EQ(givsum_->Get(3), "12" + kMbf1250);

  const std::string record = "12345" + kMbf1250 + Bytes({0x0F, 0x27, 0xFF, 0xFF});
  const DepslipRecord d = DepslipRecord::Decode(record);
  EXPECT_EQ(d.ToEntry(), (DepositEntry{9999, 12345, 1250, 65535}));
  EXPECT_EQ(d.Encode(), record);
}

TEST_F(Spool, TwoSavesThenALoadGiveEveryContributionAndTheSumsPerCode) {
  SaveDepositEntries(*depslip_, *givsum_, {{1, 0, 500, 1}, {2, 77, 2500, 2}},
                     {{1, 2000}, {5, 1000}});
  SaveDepositEntries(*depslip_, *givsum_, {{3, 12, 100, 3}}, {{5, 250}, {12, 100}});
  std::vector<DepositEntry> run_list = {{8, 0, 900, 10}};
  std::vector<GivingTotal> totals = {{12, 1}, {3, 40}};
  LoadDepositEntries(*depslip_, *givsum_, run_list, totals);
  EXPECT_EQ(run_list, (std::vector<DepositEntry>{
                          {8, 0, 900, 10}, {1, 0, 500, 1}, {2, 77, 2500, 2}, {3, 12, 100, 3}}));
  // Code 12 adds 100 to the 1 already in the list, code 3 stays, and codes new to the list follow:
  // 5 with 1000 + 250.
  EXPECT_EQ(totals, (std::vector<GivingTotal>{{12, 101}, {3, 40}, {1, 2000}, {5, 1250}}));
  // Code 5 was saved twice but has one record: the header and codes 1, 5 and 12 end at record 4.
  EXPECT_EQ(LastGivsumRecord(*givsum_), 4);
}

TEST_F(Spool, EveryTransactionNumberCanBeSavedAndCorrected) {
  struct Case {
    int Transaction;
    int Key;
  };
  // Above 65535 the key is the number less 65535, so 70000 gives 4465 and 65536 gives 1. It skips
  // 0, which marks a cancelled deposit.
  const Case cases[] = {{1, 1},     {32767, 32767}, {32768, 32768}, {65535, 65535},
                        {65536, 1}, {70000, 4465},  {99999, 34464}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Transaction);
    EXPECT_EQ(DepositTransactionKey(c.Transaction), c.Key);
  }
  EXPECT_THROW(DepositTransactionKey(100000), FieldOverflow);
  EXPECT_THROW(SaveDepositEntries(*depslip_, *givsum_, {{1, 0, 5, 100000}}, {}), FieldOverflow);
  // The overflow must be found before anything is written, the header included.
  EXPECT_EQ(depslip_->RecordCount(), 0);

  SaveDepositEntries(*depslip_, *givsum_, {{1, 0, 5, 40000}, {2, 0, 5, 70000}, {3, 0, 5, 99999}},
                     {});
  EXPECT_FALSE(CancelSavedDeposit(*depslip_, 12));
  EXPECT_TRUE(CancelSavedDeposit(*depslip_, 70000));
  EXPECT_TRUE(CancelSavedDeposit(*depslip_, 99999));
  std::vector<DepositEntry> run_list;
  std::vector<GivingTotal> totals;
  LoadDepositEntries(*depslip_, *givsum_, run_list, totals);
  ASSERT_EQ(run_list.size(), 3u);
  EXPECT_EQ(run_list[0].TransactionNumber, 40000);
  EXPECT_EQ(run_list[1].TransactionNumber, 0);
  EXPECT_EQ(run_list[2].TransactionNumber, 0);
  EXPECT_EQ(run_list[1].EnvelopeNumber, 2);
}

TEST_F(Spool, AHeaderThatLiesReadsNoMoreThanTheFile) {
  SaveDepositEntries(*depslip_, *givsum_, {{1, 0, 5, 1}}, {{1, 5}});
  depslip_->Put(1, "99999");
  givsum_->Put(1, "  garbage");
  std::vector<DepositEntry> run_list;
  std::vector<GivingTotal> totals;
  LoadDepositEntries(*depslip_, *givsum_, run_list, totals);
  // A count of 99999 stops at the one deposit on file, while a header that is no number counts as
  // no totals, though one is there.
  EXPECT_EQ(run_list.size(), 1u);
  EXPECT_TRUE(totals.empty());
}

}  // namespace
}  // namespace pews
