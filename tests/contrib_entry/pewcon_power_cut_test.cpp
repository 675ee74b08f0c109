// A power cut between any two writes of one contribution leaves files the next run works on:
// each as before or after the contribution, every chain walkable, no block in two chains, the
// next contribution filed in a block of its own.

#include <gtest/gtest.h>

#include <set>

#include "contrib_entry/pewcon_fixture.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "pewsetup/check_command.h"
#include "support/accounts_fixture.h"

namespace pews::pewcon {
namespace {

class PewconPowerCutTest : public PewconTest {
 protected:
  // The chains of every ENV.NDX entry; fails the test when a block is in two of them.
  std::map<int, std::vector<ChainBlock>> Chains() {
    std::map<int, std::vector<ChainBlock>> chains;
    auto env = tm.files().OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    auto memcon = tm.files().OpenRandom(kMemconDat, kMemconRecordLength);
    std::set<int> seen;
    for (int record = 1; record <= static_cast<int>(common.EnvelopeIndexCount); ++record) {
      const EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env->Get(record));
      chains[entry.EnvelopeNumber] = ReadChain(*memcon, entry.FirstContribution);
      for (const ChainBlock& block : chains[entry.EnvelopeNumber]) {
        EXPECT_TRUE(seen.insert(block.Record).second) << "block " << block.Record << " twice";
      }
    }
    return chains;
  }
};

const std::string kTwoLines =
    "12{ENTER}10{ENTER}{ENTER}122026{ENTER}015{ENTER}{ENTER}025{ENTER}{ENTER}Y";

// The writes of one contribution are units of work: a power cut after any of them leaves each
// file as it stood before the contribution or as the whole contribution left it, never a filing
// half made, and the next run files on.
TEST_F(PewconPowerCutTest, EveryCutOfOneContributionLeavesEachFileBeforeOrAfterIt) {
  WriteLedgerChurch();
  const std::vector<std::string> names = {"ACCOUNTS.DAT", "ENV.NDX", "MEMCON.DAT", "TRANSDAT.DAT"};
  std::map<std::string, std::string> before;
  for (const std::string& name : names) before[name] = File(name);
  ASSERT_EQ(CheckProblems(), std::vector<std::string>{});
  WatchedFiles count(tm.files());
  RunWatched(kTwoLines + "{ESC}I", count);
  const int writes = count.Writes;
  ASSERT_GE(writes, 7);  // block, ENV.NDX, three accounts, two journal records, two headers
  std::map<std::string, std::string> after;
  for (const std::string& name : names) {
    after[name] = File(name);
    EXPECT_NE(after[name], before[name]) << name;
  }

  for (int n = 1; n < writes; ++n) {
    SCOPED_TRACE("cut after write " + std::to_string(n));
    for (const std::string& name : names) tm.temp().WriteFile(name, before[name]);
    WatchedFiles cut(tm.files());
    cut.StopAfter = n;
    RunWatched(kTwoLines + "{ESC}I", cut);
    EXPECT_EQ(cut.Writes, n);
    for (const std::string& name : names) {
      const std::string now = File(name);
      EXPECT_TRUE(now == before[name] || now == after[name]) << name;
    }
    EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
    Chains();

    // The next run files envelope 7 in a block no other chain holds.
    Run(OneLine("7", "3", "122026", "01") + "{ESC}I");
    std::map<int, std::vector<ChainBlock>> chains = Chains();
    ASSERT_EQ(chains[7].size(), 1u);
    const ContributionSlot& slot = chains[7][0].Block.Slots[0];
    EXPECT_EQ(slot.Code(), 1);
    EXPECT_EQ(slot.Cents(), 300);
    EXPECT_FALSE(chains[7][0].Block.Slots[1].InUse());
    for (const ChainBlock& block : chains[12]) {
      for (const ContributionSlot& s : block.Block.Slots) {
        if (s.InUse()) {
          EXPECT_NE(s.Cents(), 300);
        }
      }
    }
  }
}

}  // namespace
}  // namespace pews::pewcon
