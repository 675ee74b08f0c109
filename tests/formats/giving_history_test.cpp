/*
 * Checks how giving is summed per member from the linked blocks of MEMCON.DAT, and how such sums
 * are stored in a yearly file. The summing test builds an index whose entries point to the first
 * block of each chain, runs the sum, then swaps in chains with bad links. The other two take
 * single records through decode and encode, and write a whole history and read it back, where the
 * header's count and the file's length both limit what is read.
 */
#include "formats/giving_history.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "platform/run_time_error.h"

#include "support/memory_files.h"

namespace pews {
namespace {

// Integers let NUL bytes and values above 7F be listed one by one; a plain literal would end at
// its first NUL.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

// A slot has 21 characters: five for the transaction, two for the code, eight for the cents and
// six fixed ones. Slot(7, 2, 250) starts with 000070200000250. Six slots fill the 126 characters
// before a block's link.
std::string Slot(int transaction, int code, long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d%02d%08lld011526", transaction, code, cents);
  return text;
}

// A block of MEMCON.DAT: its slots, blank after them, and its link.
std::string Block(const std::string& slots, const char* next) {
  std::string out = slots;
  out.resize(126, ' ');
  return out + next;
}

// Each chain summed by the codes of the pledge categories and the rest, up to its first empty
// slot; a chain that loops or leads past the end of the file is error 63.
TEST(GivingHistoryTest, SumsEachChainToItsFirstEmptySlotAndRefusesABrokenOne) {
  MemoryFiles files;
  std::string six;
  // A full block has no empty slot to stop at, so the sum has to follow its link.
  for (int t = 1; t <= 6; ++t) six += Slot(t, 1, 100);
  // The header is record 1, so the blocks given to sum start at record 2: member 9's chain begins
  // at the first of them, member 4's at the third.
  const std::string header = std::string(126, ' ') + " 5   ";
  EnvelopeIndexEntry a, b;
  a.EnvelopeNumber = 1, a.MemberNumber = 9, a.FirstContribution = 2;
  b.EnvelopeNumber = 2, b.MemberNumber = 4, b.FirstContribution = 4;
  files.Bytes("ENV.NDX") = a.Encode() + b.Encode();
  auto sum = [&](const std::string& blocks) {
    files.Bytes("MEMCON.DAT") = header + blocks;
    auto env = files.OpenRandom("ENV.NDX", kEnvNdxRecordLength);
    auto memcon = files.OpenRandom("MEMCON.DAT", kMemconRecordLength);
    return SumGivingHistory(*env, *memcon, {1, 2});
  };
  // Member 9: six of code 1, then code 2 and code 7, an empty slot and one past it; member 4:
  // one of code 2.
  const GivingHistory history =
      sum(Block(six, "00003") +
          Block(Slot(7, 2, 250) + Slot(8, 7, 5) + std::string(21, ' ') + Slot(9, 1, 999), "00002") +
          Block(Slot(10, 2, 40), "00000"));
  ASSERT_EQ(history.Members.size(), 2u);
  // Member 4 comes first although its index entry is the second.
  EXPECT_EQ(history.Members[0].MemberNumber, 4);
  EXPECT_EQ(history.Members[0].Giving[1], 40.0f);
  EXPECT_EQ(history.Members[1].MemberNumber, 9);
  // Giving[0] and Giving[1] follow the order of the codes {1, 2}, Giving[2] has no code and stays
  // 0, and code 7 falls into Giving[3]. The 999 after the empty slot is left out, and that block's
  // link to 00002, which would loop, is not followed.
  EXPECT_EQ(history.Members[1].Giving[0], 600.0f);
  EXPECT_EQ(history.Members[1].Giving[1], 250.0f);
  EXPECT_EQ(history.Members[1].Giving[2], 0.0f);
  EXPECT_EQ(history.Members[1].Giving[3], 5.0f);
  for (const std::string& broken :
       {Block(six, "00003") + Block(six, "00002") + Block("", "00000"),     // a loop
        Block(six, "00009") + Block("", "00000") + Block("", "00000"),      // past the end
        Block(six, "00001") + Block("", "00000") + Block("", "00000")}) {  // to the header
    try {
      sum(broken);
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number, 63);
    }
  }
}

TEST(GivingHistoryTest, RecordsHaveTheirBytes) {
  // Amounts are four-byte floats with the exponent in the last byte (81 for 1) and the sign in the
  // top bit of the byte before it. For 1250, 8B gives 1024 and 1C 40 gives the factor 1.2207; 80
  // 81 at the end makes -1.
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
  // Offset 24 is past 4 bytes of integers, 12 of pledges and 8 for the first two giving amounts.
  EXPECT_EQ(changed.Encode().substr(24, 4), Bytes({0x00, 0x40, 0x1C, 0x8B}));

  // Six characters of count, three two-character codes and 21 blanks make 33, the length of a
  // member record, so the header fits in record 1.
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
  // A file with nothing in it gives no members and no error.
  EXPECT_TRUE(ReadGivingHistory(*file).Members.empty());
  GivingHistory history;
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
  // The file's three member records limit the 900. This also shows that the third was written
  // although the header said 2.
  EXPECT_EQ(ReadGivingHistory(*file).Members.size(), 3u);
}

}  // namespace
}  // namespace pews
