/*
 * Files a two-line contribution into in-memory files, reverses it, and checks the counters, chain
 * start, slots, account sums and journal records after each step. The tests run once with the
 * ledger journal, which gains a record for each line, and once with the journal that holds
 * counters alone. SetUp writes the file contents before it opens the handles, and the posting
 * calls reach those handles through Files(). Counters pass from call to call: what one posting
 * returns is what the next one takes in.
 */
#include "formats/contribution_filing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "formats/accounts.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "support/accounts_fixture.h"
#include "support/member_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// Envelope 10 at ENV.NDX record 1 without contributions; accounts 200801 (record 6) and 200802
// (record 7); the journal's counters 5 and 41.
class ContributionFilingTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    MemberFixture members(files_, FileSet::From("", "", ledger() ? "01" : "00"));
    FixtureMember giver;
    giver.LastName = "GIVER";
    giver.Envelope = 10;
    members.Add(giver);
    members.Write();
    AccountsFixture(files_)
        .Add(FixtureAccount{.Number = "200801", .Name = "GENERAL FUND", .CurrentCents = 1000})
        .Add("200802", "BUILDING FUND")
        .Write();
    // Each counter takes six bytes and the 61 blanks complete the header record: 6 + 6 + 61 = 73.
    files_.Bytes(journal_name()) = Fit(" 5", 6) + Fit(" 41", 6) + std::string(61, ' ');
    // Six blank slots of 21 bytes make the 126, then comes the five-byte block number. The header
    // is the file's one record, so block 2 is named but not yet in use; the first filing starts
    // its chain there and the number stays 2.
    files_.Bytes(kMemconDat) = std::string(126, ' ') + " 2   ";
    memcon_ = files_.OpenRandom(kMemconDat, kMemconRecordLength);
    env_ = files_.OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    accounts_ = files_.OpenRandom(kAccountsDat, kAccountsRecordLength);
    journal_ = files_.OpenRandom(journal_name(), kJournalRecordLength);
  }
  bool ledger() const { return GetParam(); }
  std::string journal_name() const { return ledger() ? kTransdatDat : kTransconDat; }
  // The journal handle and the flag both follow ledger(), so a run cannot pair one journal with
  // the other's rules.
  ContributionFiles Files() {
    return ContributionFiles{*memcon_, *env_, *accounts_, *journal_, ledger()};
  }
  int64_t Balance(int record) { return ReadAccount(*accounts_, record).CurrentCents(); }
  int64_t March(int record) { return ReadAccount(*accounts_, record).MonthCents(3); }
  // 15.00 to code 01 and 5.00 to code 02 by check 123, given March 15, filed March 18.
  static ContributionFiling TwoLines() {
    ContributionFiling c;
    c.EnvelopeRecord = 1;
    c.Envelope = 10;
    c.Date = "031526";
    c.Check = "00123";
    c.FiledOn = "031826";
    // Each line is code, account record and cents: code 1 posts 1500 to record 6.
    c.Lines = {{1, 6, 1500}, {2, 7, 500}};
    return c;
  }

  // Declared ahead of the handles opened from it, so it is destroyed after them.
  MemoryFiles files_;
  std::unique_ptr<RandomFile> memcon_, env_, accounts_, journal_;
};

TEST_P(ContributionFilingTest, FilesAndReversesWithTheCountersOfItsJournal) {
  const FilingCounters before = ReadFilingCounters(*journal_, *memcon_);
  // The inner parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(before, (FilingCounters{5, 41, 2}));
  EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env_->Get(1));
  // The entry is updated in place as well as in ENV.NDX, so later calls can go on using it without
  // another read.
  const FilingCounters filed = PostContribution(Files(), before, entry, TwoLines());

  // Transaction 42 and two journal records (6 and 7) with either journal.
  EXPECT_EQ(filed, (FilingCounters{7, 42, 2}));
  EXPECT_EQ(ReadFilingCounters(*journal_, *memcon_), filed);
  EXPECT_EQ(entry.FirstContribution, 2);
  EXPECT_EQ(EnvelopeIndexEntry::Decode(env_->Get(1)).FirstContribution, 2);
  const MemconBlock block = MemconBlock::Decode(memcon_->Get(2));
  EXPECT_EQ(block.Slots[0].Encode(),
            "00042"
            "01"
            "00001500"
            "031526");
  EXPECT_EQ(block.Slots[1].Encode(),
            "00042"
            "02"
            "00000500"
            "031526");
  EXPECT_FALSE(block.Slots[2].InUse());
  // The section head takes both lines, 1500 + 500 = 2000. The opening 10.00 of 200801 is not part
  // of it.
  EXPECT_EQ(Balance(kSectionHeadRecord), 2000);
  EXPECT_EQ(March(kSectionHeadRecord), 2000);
  EXPECT_EQ(Balance(6), 2500);
  EXPECT_EQ(March(7), 500);
  if (ledger()) {
    ASSERT_EQ(journal_->RecordCount(), 7);
    const JournalRecord first = JournalRecord::Decode(journal_->Get(6));
    EXPECT_EQ(first.PostingDate, "031826");
    EXPECT_EQ(first.ContributionDate, "031526");
    EXPECT_EQ(first.AmountCents(), 1500);
    EXPECT_EQ(first.CreditAccount, "200801");
    EXPECT_EQ(first.CheckNumber, "00123");
    EXPECT_EQ(first.Description, Fit("ENV: 10", 20));
    EXPECT_EQ(JournalRecord::Decode(journal_->Get(7)).CreditAccount, "200802");
  } else {
    EXPECT_EQ(journal_->RecordCount(), 1);  // TRANSCON.DAT keeps its counters alone
  }

  // The reversal is rebuilt from the chain: each slot of transaction 42 becomes a line with its
  // sign turned, so 500 comes back as -500, with the account record found again from the code.
  const Reversal reversal = FindReversal(*memcon_, *accounts_, entry.FirstContribution, 42);
  ASSERT_EQ(reversal.Lines.size(), 2u);
  EXPECT_EQ(reversal.Lines[0].AccountRecord, 6);
  EXPECT_EQ(reversal.Lines[1].Amount, -500);
  EXPECT_EQ(reversal.Date, "031526");
  // No slot carries transaction 41, and that gives an empty reversal, not an error.
  EXPECT_TRUE(FindReversal(*memcon_, *accounts_, entry.FirstContribution, 41).Lines.empty());
  const FilingCounters reversed = PostReversal(Files(), filed, reversal, "031926", "00042");

  // The ledger journal takes transaction 43 for the reversal; TRANSCON.DAT moves no counter.
  EXPECT_EQ(reversed, (ledger() ? FilingCounters{9, 43, 2} : filed));
  EXPECT_EQ(ReadFilingCounters(*journal_, *memcon_), reversed);
  const MemconBlock cancelled = MemconBlock::Decode(memcon_->Get(2));
  EXPECT_TRUE(cancelled.Slots[0].Cancelled());
  EXPECT_TRUE(cancelled.Slots[1].Cancelled());
  EXPECT_EQ(Balance(kSectionHeadRecord), 0);
  // 2500 - 1500 leaves the opening balance.
  EXPECT_EQ(Balance(6), 1000);
  EXPECT_EQ(March(7), 0);
  if (ledger()) {
    ASSERT_EQ(journal_->RecordCount(), 9);
    const JournalRecord back = JournalRecord::Decode(journal_->Get(9));
    EXPECT_EQ(back.PostingDate, "031926");
    EXPECT_EQ(back.AmountCents(), -500);
    EXPECT_EQ(back.CheckNumber, "     ");
    EXPECT_EQ(back.Description, Fit("CORRECTION - #00042", 20));
    EXPECT_EQ(back.TransactionNumber, " 43  ");
  } else {
    EXPECT_EQ(journal_->RecordCount(), 1);
  }
}

// A filing or reversal that cannot be made whole writes nothing: an account sum that would not
// fit, or a journal counter beyond six digits.
TEST_P(ContributionFilingTest, ARefusedFilingWritesNothing) {
  EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env_->Get(1));
  // This filing must succeed: it gives the refused calls below an existing chain, filled accounts
  // and a reversal to work with. The snapshot is taken after it.
  const FilingCounters filed =
      PostContribution(Files(), ReadFilingCounters(*journal_, *memcon_), entry, TwoLines());
  const Reversal reversal = FindReversal(*memcon_, *accounts_, entry.FirstContribution, 42);
  std::map<std::string, std::string> before;
  for (const char* name : {kMemconDat, kEnvNdx, kAccountsDat}) before[name] = files_.Bytes(name);
  before[journal_name()] = files_.Bytes(journal_name());
  auto unchanged = [&] {
    for (const auto& [name, bytes] : before) EXPECT_EQ(files_.Bytes(name), bytes) << name;
  };

  ContributionFiling too_much = TwoLines();
  // The amount alone still fits eight digits; it is the sum, 2,500 + 99,999,000 = 100,001,500,
  // that does not.
  too_much.Lines[0].Amount = 99'999'000;  // 200801 holds 25.00 already: nine digits
  EXPECT_THROW(PostContribution(Files(), filed, entry, too_much), Refusal);
  unchanged();

  FilingCounters full = filed;
  // Two lines would bring the counter to 1,000,000. Filing advances it with either journal, so
  // both runs must refuse.
  full.LastJournalRecord = 999'998;
  EXPECT_THROW(PostContribution(Files(), full, entry, TwoLines()), Refusal);
  unchanged();
  // A reversal takes journal records only in the ledger run, so the other run has no counter that
  // could overflow here.
  if (ledger()) {
    EXPECT_THROW(PostReversal(Files(), full, reversal, "031926", "42"), Refusal);
    unchanged();
  }
}

INSTANTIATE_TEST_SUITE_P(Journals, ContributionFilingTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Ledger" : "Counters";
                         });

}  // namespace
}  // namespace pews
