/*
 * Checks which contribution codes the contribution blocks and the journal mark as in use, and
 * which account a number range then yields. Slot, Block and JournalLine build fixed-width records
 * for files held in memory. ContributionAccountsInUse turns both files into 100 flags, and
 * FirstContributionAccountInUse answers from those flags without reading the files again. Data
 * starts at record 2 in both files, and record 1 of the journal holds its count.
 */
#include "formats/account_use.h"

#include <gtest/gtest.h>

#include <string>

#include "support/memory_files.h"

namespace pews {
namespace {

std::string Slot(const char* transaction, const char* code, const char* amount) {
  return std::string(transaction) + code + amount + "122026";
}
// Six slots of 21 bytes fill the first 126 bytes; the five-byte tail completes the 131-byte
// record.
std::string Block(const std::string& slots) {
  std::string b = slots;
  b.resize(126, ' ');
  return b + "00000";
}
// The pieces must add up to 73 bytes, with the account at bytes 33-38 and the kind at byte 69.
std::string JournalLine(const char* account, char kind) {
  return "122226" + std::string("122026") + "000000" + "00001250" + "100000" + account + "00000" +
         std::string("ENV: 12") + std::string(13, ' ') + "00001" + std::string(1, kind) + "    ";
}

TEST(ContributionAccountsInUse, EveryBlockAndTheJournalUpToItsCount) {
  MemoryFiles files;
  auto memcon = files.OpenRandom("MEMCON.DAT", 131);
  auto journal = files.OpenRandom("TRANSDAT.DAT", 73);
  memcon->Put(1, std::string(126, ' ') + " 4   ");
  memcon->Put(2, Block(Slot("00001", "01", "00001250") + Slot("00001", "02", "00000500")));
  // A cancelled entry still names its account; a slot after the empty one is not read.
  memcon->Put(3, Block(Slot("00002", "04", "00000000") + std::string(21, ' ') +
                       Slot("00003", "09", "00000100")));
  memcon->Put(4, Block(Slot("00004", "11", "00002000")));
  journal->Put(1, "     4     4" + std::string(61, ' '));
  journal->Put(2, JournalLine("200805", '1'));  // not a contribution
  journal->Put(3, JournalLine("200807", '6'));
  journal->Put(4, JournalLine("200310", '6'));  // no contribution account
  journal->Put(5, JournalLine("200808", '6'));  // past the count

  const std::array<bool, 100> in_use = ContributionAccountsInUse(*memcon, *journal);
  std::string marked;
  for (int code = 0; code < 100; ++code) {
    if (in_use[static_cast<size_t>(code)]) marked += std::to_string(code) + " ";
  }
  // 1, 2, 4 and 11 come from the blocks and 7 from the journal; a 5, 8 or 9 would mean a skipped
  // entry was read.
  EXPECT_EQ(marked, "1 2 4 7 11 ");

  struct Case {
    const char* First;
    const char* Last;
    const char* Found;  // "" for none
  };
  const Case cases[] = {
      {"200800", "200899", "200801"}, {"200803", "200810", "200804"}, {"200805", "200806", ""},
      {"200811", "200811", "200811"}, {"100000", "200800", ""},       {"200812", "999999", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.First) + ".." + c.Last);
    EXPECT_EQ(FirstContributionAccountInUse(in_use, c.First, c.Last).value_or(""), c.Found);
  }
}

TEST(ContributionAccountsInUse, EmptyFilesMarkNothing) {
  MemoryFiles files;
  auto memcon = files.OpenRandom("MEMCON.DAT", 131);
  auto journal = files.OpenRandom("TRANSCON.DAT", 73);
  const std::array<bool, 100> in_use = ContributionAccountsInUse(*memcon, *journal);
  for (bool b : in_use) EXPECT_FALSE(b);
}

}  // namespace
}  // namespace pews
