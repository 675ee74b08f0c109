/*
 * Holds the batch filing of contributions to the one-at-a-time routine, byte for byte. Two
 * identical churches are set up in memory; one is posted to directly, the other through a batch
 * that keeps its changes to itself until Save. After each filing the counters and chain starts
 * must match, and after Save the contribution file, envelope index, accounts and journal must
 * match too. Refused contributions must leave no trace in either, and the parameter runs it all
 * against both journals.
 */
#include "formats/contribution_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "support/accounts_fixture.h"
#include "support/member_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// Envelopes 10, 11 and 12 at ENV.NDX records 1-3 without contributions; accounts 200801
// (record 6, a balance of 10.00) and 200802 (record 7); the journal's counters 5 and 41.
struct Church {
  // The members are written before the files are opened and the index entries decoded, since those
  // entries come from the ENV.NDX that the fixture writes. The flag picks both the file set and
  // the journal's name.
  explicit Church(bool ledger) : ledger(ledger) {
    MemberFixture members(files, FileSet::From("", "", ledger ? "01" : "00"));
    for (const int envelope : {10, 11, 12}) {
      FixtureMember giver;
      giver.LastName = "GIVER" + std::to_string(envelope);
      giver.Envelope = envelope;
      members.Add(giver);
    }
    members.Write();
    AccountsFixture(files)
        .Add(FixtureAccount{.Number = "200801", .Name = "GENERAL FUND", .CurrentCents = 1000})
        .Add("200802", "BUILDING FUND")
        .Write();
    // The journal record is 6 + 6 + 61 = 73 bytes: two text counters, then blanks.
    files.Bytes(Journal()) = Fit(" 5", 6) + Fit(" 41", 6) + std::string(61, ' ');
    // One 131-byte header and no blocks. Its number 2 is the record where the first chain will
    // start.
    files.Bytes(kMemconDat) = std::string(126, ' ') + " 2   ";
    memcon = files.OpenRandom(kMemconDat, kMemconRecordLength);
    env = files.OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    accounts = files.OpenRandom(kAccountsDat, kAccountsRecordLength);
    journal = files.OpenRandom(Journal(), kJournalRecordLength);
    for (int r = 1; r <= 3; ++r) entries.push_back(EnvelopeIndexEntry::Decode(env->Get(r)));
  }
  std::string Journal() const { return ledger ? kTransdatDat : kTransconDat; }
  ContributionFiles Files() { return {*memcon, *env, *accounts, *journal, ledger}; }
  // A snapshot by value, so a copy taken before filing stays as it was while the files change.
  std::vector<std::string> Bytes() {
    return {files.Bytes(kMemconDat), files.Bytes(kEnvNdx), files.Bytes(kAccountsDat),
            files.Bytes(Journal())};
  }

  bool ledger;
  MemoryFiles files;
  std::unique_ptr<RandomFile> memcon, env, accounts, journal;
  std::vector<EnvelopeIndexEntry> entries;  // of ENV.NDX records 1-3
};

// A few months of contributions of the three givers: one to three lines each (code 03 without an
// account, so not posted), chains that cross into new blocks, and a first contribution of eight
// lines that needs two blocks at once.
std::vector<ContributionFiling> Contributions() {
  std::vector<ContributionFiling> out;
  for (int week = 0; week < 14; ++week) {
    for (int giver = 0; giver < 3; ++giver) {
      // Leaves gaps so that the givers do not file in lockstep: giver 0 misses week 3, giver 1
      // week 2 and giver 2 week 1, then each misses every fourth week after that.
      if ((week + giver) % 4 == 3) continue;
      ContributionFiling c;
      c.EnvelopeRecord = giver + 1;
      c.Envelope = 10 + giver;
      // Four weeks make a month, which keeps the days at 1, 8, 15 and 22. Week 13 gives month 1 +
      // 13 / 4 = 4 and day 1 + 7 * 1 = 8, so 040826.
      c.Date = ZeroPadded(1 + week / 4, 2) + ZeroPadded(1 + 7 * (week % 4), 2) + "26";
      c.FiledOn = c.Date;
      c.Check = giver == 1 ? "00000" : ZeroPadded(100 + week, 5);
      // Each line is the account code, the ACCOUNTS.DAT record to post to, and the cents; record 0
      // stands for no account.
      c.Lines.push_back({1, 6, 1000 + 100 * week});
      if ((week + giver) % 2 == 0) c.Lines.push_back({2, 7, 250});
      if (giver == 2 && week % 3 == 0) c.Lines.push_back({3, 0, 75});
      if (giver == 2 && week == 0) {
        for (int i = 0; i < 6; ++i) c.Lines.push_back({1 + i % 2, 6 + i % 2, 10 + i});
      }
      out.push_back(c);
    }
  }
  return out;
}

class ContributionBatchTest : public testing::TestWithParam<bool> {};

TEST_P(ContributionBatchTest, LeavesTheFilesAsTheFilingRoutineDoes) {
  Church one_by_one(GetParam());
  Church batched(GetParam());
  FilingCounters counters = ReadFilingCounters(*one_by_one.journal, *one_by_one.memcon);
  const std::vector<std::string> untouched = batched.Bytes();
  ContributionBatch batch(batched.Files());
  for (const ContributionFiling& c : Contributions()) {
    // ENV.NDX records count from 1, the entries vector from 0.
    const size_t giver = static_cast<size_t>(c.EnvelopeRecord - 1);
    counters = PostContribution(one_by_one.Files(), counters, one_by_one.entries[giver], c);
    // Each church passes its own entry, because filing sets the chain start in it. The batch has
    // written nothing to ENV.NDX yet, so later filings of the same giver depend on that entry
    // being kept.
    EXPECT_EQ(batch.File(batched.entries[giver], c), counters);
    EXPECT_EQ(batched.entries[giver].FirstContribution,
              one_by_one.entries[giver].FirstContribution);
  }
  EXPECT_EQ(batched.Bytes(), untouched);  // nothing written before Save
  batch.Save();
  const std::vector<std::string> expected = one_by_one.Bytes();
  const std::vector<std::string> made = batched.Bytes();
  // The index in a failure message follows Bytes(): 0 contributions, 1 envelope index, 2 accounts,
  // 3 journal.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(made[i], expected[i]) << "file " << i;
}

TEST_P(ContributionBatchTest, RefusesAContributionAsTheRoutineDoesAndFilesTheNextOneAfterIt) {
  ContributionFiling good = Contributions().front();
  // Each refused before anything of it is kept; the next good one takes the number it did not.
  std::vector<std::pair<FilingLine, std::string>> refused = {
      {{0, 6, 100}, "ACCOUNT CODE 0 IS NOT 01-99"},
      {{1, 6, 0}, "AMOUNT MUST BE ABOVE ZERO"},
      {{1, 6, 99'999'999}, "ACCOUNT BALANCE TOO LARGE FOR THE ACCOUNTS FILE"},
  };
  Church one_by_one(GetParam());
  Church batched(GetParam());
  FilingCounters counters = ReadFilingCounters(*one_by_one.journal, *one_by_one.memcon);
  ContributionBatch batch(batched.Files());
  for (const auto& [line, message] : refused) {
    ContributionFiling bad = good;
    // The bad line goes last, behind lines that are valid on their own, so a routine that kept
    // lines as it checked them would be caught.
    bad.Lines.push_back(line);
    std::string routine_said, batch_said;
    try {
      PostContribution(one_by_one.Files(), counters, one_by_one.entries[0], bad);
    } catch (const FieldOverflow& e) {
      routine_said = e.Message;
    }
    try {
      batch.File(batched.entries[0], bad);
    } catch (const FieldOverflow& e) {
      batch_said = e.Message;
    }
    EXPECT_EQ(batch_said, routine_said);
    EXPECT_EQ(batch_said, message);
    EXPECT_EQ(batch.Counters(), counters);
  }
  // Both sides now file the good contribution with the counters the refusals left alone. A balance
  // or slot left over from a refused one would show in the byte comparison after Save.
  counters = PostContribution(one_by_one.Files(), counters, one_by_one.entries[0], good);
  EXPECT_EQ(batch.File(batched.entries[0], good), counters);
  batch.Save();
  EXPECT_EQ(batched.Bytes(), one_by_one.Bytes());
}

INSTANTIATE_TEST_SUITE_P(Journals, ContributionBatchTest, testing::Bool());

TEST(ContributionBatch, TakesOnlyAContributionFileWithoutBlocks) {
  Church church(false);
  // One block after the header is enough for the constructor to refuse, even though the block is
  // empty.
  church.files.Bytes(kMemconDat) += MemconBlock{}.Encode();
  EXPECT_THROW(ContributionBatch batch(church.Files()), Refusal);
}

}  // namespace
}  // namespace pews
