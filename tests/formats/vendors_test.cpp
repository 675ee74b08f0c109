/*
 * Checks the payee records of the vendor file and the calls that find, append, rewrite and delete
 * them. Record 1 is a header of a six-character count and 132 bytes to keep; payees start at
 * record 2, so a count of n ends at record n + 1. FindVendor keeps within that count, AppendVendor
 * raises it, and MarkDeletedVendors writes XXXXXX over the account number without removing the
 * record. The fixture holds five payees under a count of 4, which leaves record 6 uncounted until
 * a test changes the header.
 */
#include "formats/vendors.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_files.h"

namespace pews {
namespace {

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

// The account is not padded, so it must be six characters to keep the record at 138 bytes. It
// starts at byte 120, where the deletion test replaces it.
std::string VendorBytes(const std::string& account, const std::string& name = "Power Company") {
  return Pad(name, 20) + Pad("City Power & Light", 20) + Pad("12 Main St", 20) +
         Pad("Springfield", 15) + "IL" + "627011234" + "2175551212" + "    4500" +
         Pad("CUST-0042", 16) + account + "123126" + "010120";
}

// The count must be six characters, which with the default rest makes a full record of 138.
std::string HeaderBytes(const std::string& count, const std::string& rest = std::string(132, ' ')) {
  return count + rest;
}

TEST(VendorRecordTest, FieldsSitWhereTheFileHasThem) {
  const std::string bytes = VendorBytes("800100");
  ASSERT_EQ(bytes.size(), 138u);
  const VendorRecord v = VendorRecord::Decode(bytes);
  EXPECT_EQ(v.VendorAccountName, Pad("Power Company", 20));
  EXPECT_EQ(v.PayableTo, Pad("City Power & Light", 20));
  EXPECT_EQ(v.VendorAddress, Pad("12 Main St", 20));
  EXPECT_EQ(v.VendorCity, Pad("Springfield", 15));
  EXPECT_EQ(v.VendorState, "IL");
  EXPECT_EQ(v.VendorZip, "627011234");
  EXPECT_EQ(v.VendorPhone, "2175551212");
  EXPECT_EQ(v.PaymentCents(), 4500);
  EXPECT_EQ(v.VendorNumber, Pad("CUST-0042", 16));
  EXPECT_EQ(v.AccountValue(), 800100);
  EXPECT_EQ(v.ExpiresDate, "123126");
  EXPECT_EQ(v.EstablishedDate, "010120");
  EXPECT_EQ(v.Encode(), bytes);
  // XXXXXX is not a number and reads as 0, so a deleted payee has no usable account value.
  EXPECT_EQ(VendorRecord::Decode(VendorBytes("XXXXXX")).AccountValue(), 0);

  // Values shorter than their fields are blank-filled, longer ones cut.
  VendorRecord typed;
  typed.VendorAccountName = "Gas Co";
  typed.VendorState = "OHIO";
  typed.VendorAccount = "800300";
  const std::string encoded = typed.Encode();
  ASSERT_EQ(encoded.size(), 138u);
  EXPECT_EQ(encoded.substr(0, 20), Pad("Gas Co", 20));
  EXPECT_EQ(encoded.substr(75, 2), "OH");
  EXPECT_EQ(encoded.substr(120, 6), "800300");
}

TEST(VendorHeaderTest, CountIsRightAlignedAndTheRestKept) {
  const std::string rest = Pad("kept by another program", 132);
  const VendorHeader h = VendorHeader::Decode(HeaderBytes("     3", rest));
  EXPECT_EQ(h.Count(), 3);
  VendorHeader raised = h;
  raised.SetCount(12);
  EXPECT_EQ(raised.Encode(), HeaderBytes("    12", rest));
  // An empty record, with no count text at all, counts as zero payees.
  EXPECT_EQ(VendorHeader::Decode("").Count(), 0);
}

class VendorFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vendors_ = files_.OpenRandom(kVendorDat, kVendorRecordLength);
    vendors_->Put(1, HeaderBytes("     4"));
    vendors_->Put(2, VendorBytes("XXXXXX", "Old Power"));  // a deleted payee
    vendors_->Put(3, VendorBytes("800100", "Power Company"));
    vendors_->Put(4, VendorBytes("800100", "Second record"));
    vendors_->Put(5, VendorBytes("800200", "Water Works"));
    vendors_->Put(6, VendorBytes("800300", "Not counted"));  // past VendorCount + 1
  }
  MemoryFiles files_;
  std::unique_ptr<RandomFile> vendors_;
};

TEST_F(VendorFileTest, FindVendorTakesTheFirstEqualValueWithinTheCount) {
  struct Case {
    const char* Number;
    int Record;  // 0: not found
  };
  // XXXXXX and 000000 both have the value 0, and so has the deleted payee in record 2. Equal
  // values alone would find it, so a value of 0 must not match.
  const Case cases[] = {
      {"800100", 3},                 // the first of two wins; the deleted one never matches
      {"800200", 5}, {"800300", 0},  // beyond the count
      {"XXXXXX", 0}, {"000000", 0}, {"800150", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    const VendorLookup l = FindVendor(*vendors_, c.Number);
    EXPECT_EQ(l.Found, c.Record != 0);
    EXPECT_EQ(l.Record, c.Record);
  }
  EXPECT_EQ(FindVendor(*vendors_, "800200").Vendor.VendorAccountName, Pad("Water Works", 20));
}

// The count alone would allow reading up to record 1000000. Record 6 is now within it and is
// found, and a missing number ends the search at the end of the file.
TEST_F(VendorFileTest, ACountBeyondTheFileStopsAtItsEnd) {
  vendors_->Put(1, HeaderBytes("999999"));
  EXPECT_EQ(FindVendor(*vendors_, "800300").Record, 6);
  EXPECT_FALSE(FindVendor(*vendors_, "800400").Found);
}

TEST_F(VendorFileTest, AppendAndRewrite) {
  const std::string rest = Pad("kept", 132);
  // A count of 5 takes in record 6, so the next payee goes to record 7 and the count becomes 6.
  // The header's other bytes must survive the raise.
  vendors_->Put(1, HeaderBytes("     5", rest));
  const std::string appended = VendorBytes("800400", "Phone Co");
  EXPECT_EQ(AppendVendor(*vendors_, VendorRecord::Decode(appended)), 7);
  EXPECT_EQ(vendors_->Get(1), HeaderBytes("     6", rest));
  EXPECT_EQ(vendors_->Get(7), appended);
  EXPECT_EQ(FindVendor(*vendors_, "800400").Record, 7);

  VendorRecord water = FindVendor(*vendors_, "800200").Vendor;
  water.PayableTo = Pad("City Water Dept", 20);
  // Record 4 is the neighbour just before the rewritten one, so a write at the wrong place would
  // show here.
  const std::string before4 = vendors_->Get(4);
  RewriteVendor(*vendors_, 5, water);
  EXPECT_EQ(vendors_->Get(5).substr(20, 20), Pad("City Water Dept", 20));
  EXPECT_EQ(vendors_->Get(4), before4);
}

TEST_F(VendorFileTest, AppendNeverOverwritesARecordTheCountMisses) {
  // The count says 4 but the file holds a fifth vendor record in record 6.
  const std::string sixth = vendors_->Get(6);
  // The count alone points to record 4 + 2 = 6, which is taken, so the payee goes to 7. The count
  // becomes 6 to reach it, which also brings the old record 6 into the count.
  EXPECT_EQ(AppendVendor(*vendors_, VendorRecord::Decode(VendorBytes("800500"))), 7);
  EXPECT_EQ(vendors_->Get(6), sixth);
  EXPECT_EQ(VendorHeader::Decode(vendors_->Get(1)).Count(), 6);
}

TEST_F(VendorFileTest, MarkingDeletedPayeesIsInclusiveAndTextual) {
  vendors_->Put(1, HeaderBytes("     5"));
  const std::string old_power = vendors_->Get(2);
  const std::string outside = vendors_->Get(6);
  std::string expected[6];
  // Deletion may change bytes 120-125 only; name, address and the rest of the payee stay.
  for (int record : {3, 4, 5}) expected[record] = vendors_->Get(record).replace(120, 6, "XXXXXX");
  // Both bounds belong to the range: two records of 800100 and one of 800200 make 3. Account
  // 800300 is within the count but above the range, so it stays and can still be found.
  EXPECT_EQ(MarkDeletedVendors(*vendors_, "800100", "800200"), 3);
  for (int record : {3, 4, 5}) EXPECT_EQ(vendors_->Get(record), expected[record]) << record;
  EXPECT_EQ(vendors_->Get(2), old_power);
  EXPECT_EQ(vendors_->Get(6), outside);
  EXPECT_FALSE(FindVendor(*vendors_, "800100").Found);
  EXPECT_TRUE(FindVendor(*vendors_, "800300").Found);
}

}  // namespace
}  // namespace pews
