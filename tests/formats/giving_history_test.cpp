/*
 * Checks the yearly giving history file, whose 33-byte records are a text header with the member
 * count followed by one binary record for each member. One test fixes the bytes of both kinds of
 * record, and the other writes a whole history and reads it back to show how the count and the
 * file's end limit the result.
 */
#include "formats/giving_history.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_files.h"

namespace pews {
namespace {

// Taking ints lets callers write values such as 0x8B without a cast and keeps NUL bytes in the
// string.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

TEST(GivingHistoryTest, RecordsHaveTheirBytes) {
  // Amounts are Microsoft Binary Format singles: three mantissa bytes, low first, then an exponent
  // biased by 128. 0x8B means 2^11, and 1250 is 0.6103515625 * 2^11. The top bit of the third byte
  // is the sign, which alone separates the final -1 from the 1 above.
  const std::string record =
      Bytes({0x01, 0x00, 0x0C, 0x00}) + Bytes({0x00, 0x40, 0x1C, 0x8B}) +  // 1250
      Bytes({0x00, 0x00, 0x00, 0x00}) +                                    // 0
      Bytes({0x00, 0x00, 0x00, 0x81}) +                                    // 1
      Bytes({0x00, 0x00, 0x7A, 0x8A}) +                                    // 1000
      Bytes({0x00, 0x00, 0x20, 0x84}) +                                    // 10
      Bytes({0x00, 0x00, 0x00, 0x00}) + Bytes({0x00, 0x00, 0x80, 0x81}) + "M";
  ASSERT_EQ(record.size(), 33u);
  const GivingHistoryRecord g = GivingHistoryRecord::Decode(record);
  EXPECT_EQ(g.Unused, 1);
  EXPECT_EQ(g.MemberNumber, 12);
  EXPECT_EQ(g.Pledge[0], 1250.0f);
  EXPECT_EQ(g.Pledge[1], 0.0f);
  EXPECT_EQ(g.Pledge[2], 1.0f);
  EXPECT_EQ(g.Giving[0], 1000.0f);
  EXPECT_EQ(g.Giving[1], 10.0f);
  EXPECT_EQ(g.Giving[3], -1.0f);
  EXPECT_EQ(g.Frequency, "M");
  EXPECT_EQ(g.Encode(), record);

  GivingHistoryRecord changed = g;
  changed.Giving[2] = 1250.0f;
  // Giving[2] starts at 24: 4 bytes of integers, 12 of pledges and 8 for two earlier amounts.
  EXPECT_EQ(changed.Encode().substr(24, 4), Bytes({0x00, 0x40, 0x1C, 0x8B}));

  const std::string header = " 2    010205" + std::string(21, ' ');
  const GivingHistoryHeader h = GivingHistoryHeader::Decode(header);
  EXPECT_EQ(h.MemberCount, 2);
  EXPECT_EQ(h.PledgeCodes[2], "05");
  EXPECT_EQ(h.Encode(), header);
}

TEST(GivingHistoryTest, ReadsTheCountedMembersAndNoMore) {
  MemoryFiles files;
  const FileSet set = FileSet::From("data/", "", "00");
  EXPECT_EQ(GivingHistoryName(set, "2025"), "data/giv2025.dat");
  auto file = files.OpenRandom(GivingHistoryName(set, "2025"), kGivingHistoryRecordLength);
  EXPECT_TRUE(ReadGivingHistory(*file).Members.empty());
  GivingHistory history;
  // The count is one less than the records written, so a reader going by file length would return
  // three.
  history.Header.MemberCount = 2;
  for (int m = 1; m <= 3; ++m) {
    GivingHistoryRecord r;
    r.MemberNumber = m;
    r.Giving[3] = 100.0f * m;
    history.Members.push_back(r);
  }
  WriteGivingHistory(*file, history);
  GivingHistory read = ReadGivingHistory(*file);
  ASSERT_EQ(read.Members.size(), 2u);
  EXPECT_EQ(read.Members[1].Giving[3], 200.0f);
  file->Put(1, "   900");  // a count beyond the file
  EXPECT_EQ(ReadGivingHistory(*file).Members.size(), 3u);
}

}  // namespace
}  // namespace pews
