/*
 * Checks the slot-by-slot walk along an envelope's chain of blocks and the naming of contribution
 * accounts. The walk cases write MEMCON.DAT as literal text, follow it from a given record and
 * list each slot reached, so the visiting order and the errors on bad links are both pinned. The
 * name cases look codes up in a small chart, once through a reusable object and once through a
 * free function, and expect the same text from both.
 */
#include "formats/contribution_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "platform/run_time_error.h"
#include "support/accounts_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// 21 characters: transaction 5, code 2, cents 8, date 6. Six of them fill the 126 bytes before a
// block's link.
std::string Slot(int transaction, int code, long long cents) {
  char text[32];
  std::snprintf(text, sizeof text, "%05d%02d%08lld011526", transaction, code, cents);
  return text;
}

// MEMCON.DAT with the header and the blocks given, record 2 on.
std::string Memcon(const std::vector<std::string>& blocks) {
  std::string bytes = std::string(126, ' ') + " 2   ";
  for (const std::string& b : blocks) bytes += b;
  return bytes;
}
// Unused slots become blanks, and `next` must be exactly five characters to keep the record at 131
// bytes.
std::string Block(std::vector<std::string> slots, const char* next) {
  std::string out;
  for (const std::string& s : slots) out += s;
  out.resize(126, ' ');
  return out + next;
}

// Record and slot number of every slot reached.
std::vector<std::string> Walk(RandomFile& memcon, int first) {
  std::vector<std::string> seen;
  ContributionWalk walk(memcon, first);
  while (walk.Next()) {
    seen.push_back(std::to_string(walk.Record()) + "." + std::to_string(walk.SlotNumber()) + " " +
                   std::to_string(walk.Slot().Transaction()));
  }
  return seen;
}

TEST(ContributionWalk, GoesSlotBySlotAlongTheChainAndStopsAtBrokenLinks) {
  MemoryFiles files;
  // Chain 2 -> 4 -> end; record 3 belongs to another envelope.
  files.Bytes("MEMCON.DAT") =
      Memcon({Block({Slot(1, 1, 100), Slot(1, 2, 200), Slot(2, 1, 300), Slot(3, 1, 0),
                     Slot(4, 1, 5), Slot(5, 1, 6)},
                    "00004"),
              Block({Slot(9, 9, 9)}, "00000"), Block({Slot(6, 1, 700)}, "00000")});
  auto memcon = files.OpenRandom("MEMCON.DAT", kMemconRecordLength);
  // Each entry reads record.slot and transaction. The zero-amount slot 2.4 is still reached, and
  // so are the blank slots of record 4, which read as transaction 0; stopping at the first blank
  // is left to the caller.
  const std::vector<std::string> expected = {"2.1 1", "2.2 1", "2.3 2", "2.4 3", "2.5 4", "2.6 5",
                                             "4.1 6", "4.2 0", "4.3 0", "4.4 0", "4.5 0", "4.6 0"};
  EXPECT_EQ(Walk(*memcon, 2), expected);
  // Record 0 means the envelope has no chain, so the walk ends at once without an error.
  EXPECT_TRUE(Walk(*memcon, 0).empty());
  // A link past the end of the file is damage.
  try {
    Walk(*memcon, 40);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number, 63);
  }

  // A link back to record 1, and a chain that loops, are error 63.
  files.Bytes("MEMCON.DAT") = Memcon({Block({Slot(1, 1, 1)}, "00001")});
  auto to_header = files.OpenRandom("MEMCON.DAT", kMemconRecordLength);
  try {
    Walk(*to_header, 2);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number, 63);
  }
  files.Bytes("MEMCON.DAT") = Memcon({Block({Slot(1, 1, 1)}, "00003"), Block({}, "00002")});
  auto loop = files.OpenRandom("MEMCON.DAT", kMemconRecordLength);
  try {
    // 2 -> 3 -> 2 has valid record numbers throughout, so only a check for looping can end this
    // walk.
    Walk(*loop, 2);
    FAIL() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number, 63);
  }
}

TEST(ContributionAccountNames, GiveTheNameOrAPlaceholderForACodeOffTheChart) {
  MemoryFiles files;
  AccountsFixture chart(files);
  // Code 1 stands for account 200801, so 200800 plus the code. The 300000 account gives code 99
  // something to land on that is not a contribution account.
  chart.Add("200801", "GENERAL FUND").Add("200805", "Missions").Add("300000", "OTHER INCOME");
  chart.Write();
  auto accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
  ContributionAccountNames names(*accounts);
  struct Case {
    int Code;
    const char* Name;
    bool OnChart;
  };
  const Case cases[] = {
      {1, "GENERAL FUND        ", true},   {5, "Missions            ", true},
      {3, "(NO ACCOUNT 200.803)", false},   // between two accounts
      {99, "(NO ACCOUNT 200.899)", false},  // past the last contribution account
      {0, "(NO ACCOUNT 200.800)", false},  {100, "(NO ACCOUNT 200.800)", false},
  };
  for (const Case& c : cases) {
    // One object answers all cases in turn, so a miss must not spoil a later answer.
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(names.Name(c.Code), c.Name);
    EXPECT_EQ(names.OnChart(c.Code), c.OnChart);
    EXPECT_EQ(ContributionAccountName(*accounts, c.Code), c.Name);
  }
  // The placeholder is as wide as a real name, 12 + 7 + 1 characters, so columns stay aligned.
  EXPECT_EQ(MissingAccountName(7).size(), 20u);
}

}  // namespace
}  // namespace pews
