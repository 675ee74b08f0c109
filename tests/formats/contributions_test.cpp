/*
 * Pins the layout of MEMCON.DAT and the rules for filing contributions into it. Record 1 is a
 * header with the allocation number; the later records are blocks of six slots, each linked to the
 * next of its chain, and ENV.NDX holds where an envelope's chain starts. Filing appends to the
 * last block, takes new ones as needed and moves the allocation number on, and only then are the
 * counters written. The cases cover normal growth, an interrupted run, refusals that must write
 * nothing, damaged chains and reading the history back, first in memory and finally on disk.
 */
#include "formats/contributions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "support/member_fixture.h"
#include "support/memory_files.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A slot written out by hand: five digits, two, eight, and the date.
std::string SlotText(int transaction, int code, long long cents, const char* date = "011526") {
  // The largest values the fields hold give exactly 21 characters and the terminating NUL, well
  // inside the buffer.
  char text[32];
  std::snprintf(text, sizeof text, "%05d%02d%08lld%s", transaction, code, cents, date);
  return text;
}
const std::string kEmptySlot(21, ' ');

// Builds the 131-byte record: slots, blank slots up to byte 126, then the link, which must be
// given as five characters. More than six slots would push the link out of place.
std::string BlockText(const std::vector<std::string>& slots, const char* next) {
  std::string out;
  for (const std::string& s : slots) out += s;
  while (out.size() < 126) out += kEmptySlot;
  return out + next;
}

// Fields are read as numbers but kept as text, so encoding a decoded record returns the same bytes
// even when they are not digits at all.
TEST(MemconRecords, HaveTheirBytes) {
  const std::string block = BlockText({SlotText(42, 7, 1250), SlotText(42, 12, 99999999)}, "00317");
  const MemconBlock b = MemconBlock::Decode(block);
  EXPECT_EQ(b.Slots[0].TransactionNumber, "00042");
  EXPECT_EQ(b.Slots[0].Transaction(), 42);
  EXPECT_EQ(b.Slots[0].Code(), 7);
  EXPECT_EQ(b.Slots[0].Cents(), 1250);
  EXPECT_EQ(b.Slots[0].Date, "011526");
  EXPECT_EQ(b.Slots[1].Cents(), 99999999);
  EXPECT_EQ(b.UsedSlots(), 2);
  EXPECT_EQ(b.Next(), 317);
  EXPECT_EQ(b.Encode(), block);

  const std::string header = std::string(126, ' ') + " 41  ";
  EXPECT_EQ(MemconHeader::Decode(header).Value(), 41);
  // A blank or zero number reads as 2, the first record after the header, so a fresh file needs no
  // special case.
  EXPECT_EQ(MemconHeader::Decode(std::string(131, ' ')).Value(), 2);
  EXPECT_EQ(MemconHeader::Decode(std::string(126, ' ') + "    0").Value(), 2);
  EXPECT_EQ(MemconHeader::Decode(header).Encode(), header);

  // 131 bytes of mixed values, many of them not digits; only the round trip is checked, as the
  // numbers would mean nothing.
  std::string garbage(131, '\0');
  for (int i = 0; i < 131; ++i) garbage[i] = static_cast<char>(i * 53 + 7);
  EXPECT_EQ(MemconBlock::Decode(garbage).Encode(), garbage);
  EXPECT_EQ(MemconHeader::Decode(garbage).Encode(), garbage);
}

// BlockFigures takes all numbers of a block from its raw text in one go. This holds it to the
// slower route of decoding each slot, which serves as the reference.
TEST(MemconRecords, FiguresReadOnceAreWhatTheDecodedSlotsSay) {
  // Digits as the filing writes them, a cancelled slot, text numbers with blanks and signs as
  // an old church's files may hold them, an empty slot and a slot after it.
  const std::string odd = " 4302" + std::string(" 7") + "  -12 50" + "0715 6";
  const std::string blocks[] = {
      BlockText({SlotText(42, 7, 1250), SlotText(42, 12, 0), SlotText(43, 3, 99999999, "123126")},
                "00317"),
      BlockText({odd, kEmptySlot, SlotText(9, 1, 100)}, "  41 "),
      BlockText({}, "00000"),
      std::string(60, '0'),  // a short record reads as padded with NUL
  };
  for (const std::string& block : blocks) {
    SCOPED_TRACE(block);
    const BlockFigures f = BlockFigures::Of(block);
    const MemconBlock b = MemconBlock::Decode(block);
    EXPECT_EQ(f.Used, b.UsedSlots());
    EXPECT_EQ(f.Next, b.Next());
    EXPECT_EQ(f.HoldsEntries(), b.HoldsEntries());
    for (int i = 0; i < kSlotsPerBlock; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(f.Transaction[i], b.Slots[i].Transaction());
      // Only the transaction number is compared past the first empty slot. Going on would also
      // make std::stoi throw on a blank date.
      if (i >= b.UsedSlots()) continue;
      EXPECT_EQ(f.Code[i], b.Slots[i].Code());
      EXPECT_EQ(f.Cents[i], b.Slots[i].Cents());
      EXPECT_EQ(f.Cancelled[i], b.Slots[i].Cancelled());
      EXPECT_EQ(f.Month[i], std::stoi(b.Slots[i].Date.substr(0, 2)));
      EXPECT_EQ(f.Year[i], std::stoi(b.Slots[i].Date.substr(4, 2)));
    }
  }
  const BlockFigures second = BlockFigures::Of(blocks[1]);
  EXPECT_EQ(second.Transaction[0], 4302);
  // Blanks inside the amount are skipped: "  -12 50" reads as -1250.
  EXPECT_EQ(second.Cents[0], -1250);
  // Counting stops at the first empty slot, so the filled third slot is not counted.
  EXPECT_EQ(second.Used, 1);
  EXPECT_EQ(second.Transaction[2], 9);  // after the empty slot: its number, nothing more
  EXPECT_EQ(second.Cents[2], 0);
  // An amount of zero is what marks a slot as cancelled.
  EXPECT_TRUE(BlockFigures::Of(blocks[0]).Cancelled[1]);
}

// Three envelopes, 10, 20 and 30, at ENV.NDX records 1 to 3, none with a chain yet. The allocation
// number lives in the fixture between filings as it would during a run, and tests reset it from
// the header to play a restart.
class Filing : public ::testing::Test {
 protected:
  void SetUp() override {
    MemberFixture f(files_, set_);
    for (int e : {10, 20, 30}) {
      FixtureMember m;
      m.LastName = "GIVER" + std::to_string(e);
      m.Envelope = e;
      m.Pledge = {52000, 0, 1300};
      f.Add(m);
    }
    f.Write();
    memcon_ = files_.OpenRandom(kMemconDat, kMemconRecordLength);
    env_ = files_.OpenRandom(kEnvNdx, kEnvNdxRecordLength);
    block_number_ = ReadBlockNumber(*memcon_);
  }
  // Reads the file anew each time, so a test sees the chain start that was really written.
  EnvelopeIndexEntry Entry(int record) { return EnvelopeIndexEntry::Decode(env_->Get(record)); }
  // Files `lines` for the envelope at ENV.NDX record `record` and writes the counters.
  void File(int record, int transaction, const std::vector<ContributionLine>& lines,
            bool counters = true) {
    EnvelopeIndexEntry e = Entry(record);
    // Advances block_number_ when it takes a block. The number reaches the header only through
    // WriteCounters, and that gap is what a cut-short filing leaves behind.
    AppendContribution(*memcon_, *env_, e, record, transaction, lines, "011526", block_number_);
    if (counters) WriteCounters(*journal_, 0, transaction, *memcon_, block_number_);
  }
  // Line i has code i and i times the amount, so a misplaced line is visible: Lines(3) is 100, 200
  // and 300 cents.
  std::vector<ContributionLine> Lines(int n, int64_t cents = 100) {
    std::vector<ContributionLine> lines;
    for (int i = 1; i <= n; ++i) lines.push_back({i, cents * i});
    return lines;
  }
  std::string Record(int record) { return memcon_->Get(record); }

  MemoryFiles files_;
  FileSet set_ = FileSet::From("", "", "00");
  std::unique_ptr<RandomFile> memcon_;
  std::unique_ptr<RandomFile> env_;
  // Opened by its initializer, which works because files_ is declared above it and so is
  // constructed first.
  std::unique_ptr<RandomFile> journal_ = files_.OpenRandom(kTransconDat, kJournalRecordLength);
  int block_number_ = 0;
};

// Six lines fill record 2, whose link becomes 00003; the seventh starts record 3, which ends the
// chain with 00000. The header then holds 3, the last record taken.
TEST_F(Filing, SevenLinesOnANewEnvelopeFillOneBlockAndContinueInTheNext) {
  const std::string env_before = env_->Get(2);
  File(2, 1, Lines(7));
  EXPECT_EQ(Record(2), BlockText({SlotText(1, 1, 100), SlotText(1, 2, 200), SlotText(1, 3, 300),
                                  SlotText(1, 4, 400), SlotText(1, 5, 500), SlotText(1, 6, 600)},
                                 "00003"));
  EXPECT_EQ(Record(3), BlockText({SlotText(1, 7, 700)}, "00000"));
  EXPECT_EQ(Record(1), std::string(126, ' ') + " 3   ");
  // Only bytes 5-6 of the envelope's entry changed: the chain starts at record 2.
  std::string env_after = env_before;
  // The chain start is a 16-bit number, low byte first, so record 2 is 02 00.
  env_after.replace(4, 2, std::string("\x02\x00", 2));
  EXPECT_EQ(env_->Get(2), env_after);
  EXPECT_EQ(memcon_->RecordCount(), 3);
}

// The last argument is a hint, read and updated by the call. It must be checked against the file
// before use, since a wrong one would put lines into a block in the middle of a chain or outside
// it.
TEST_F(Filing, AKnownLastBlockSparesTheWalkOnlyWhileItStillEndsTheChain) {
  // The same entry goes through every call, so the chain start set by the first filing leads the
  // later ones to the same chain.
  EnvelopeIndexEntry e = Entry(1);
  int last = 0;
  AppendContribution(*memcon_, *env_, e, 1, 1, Lines(7), "011526", block_number_, &last);
  EXPECT_EQ(last, 3);  // the chain 2 -> 3
  AppendContribution(*memcon_, *env_, e, 1, 2, Lines(1), "011526", block_number_, &last);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(Record(3), BlockText({SlotText(1, 7, 700), SlotText(2, 1, 100)}, "00000"));
  // A block that no longer ends the chain (here: record 2) is not taken; the chain is walked.
  last = 2;
  AppendContribution(*memcon_, *env_, e, 1, 3, Lines(1), "011526", block_number_, &last);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(Record(3), BlockText({SlotText(1, 7, 700), SlotText(2, 1, 100), SlotText(3, 1, 100)},
                                 "00000"));
  // Nor is an empty record past the chain.
  last = 9;
  // The file ends at record 3. Trusting 9 would write beyond it, which the record count below
  // would show.
  AppendContribution(*memcon_, *env_, e, 1, 4, Lines(1), "011526", block_number_, &last);
  EXPECT_EQ(last, 3);
  EXPECT_EQ(memcon_->RecordCount(), 3);
}

TEST_F(Filing, ABlockWithFourSlotsTakesTwoLinesAndContinuesAfterTheAllocationNumber) {
  File(1, 1, Lines(4));  // envelope 10: record 2, four slots
  File(2, 2, Lines(1));  // envelope 20: record 2 is in use, so record 3
  EXPECT_EQ(Entry(2).FirstContribution, 3);
  const std::string other_chain = Record(3);
  // Slots 5 and 6 of record 2 take the first two lines. The third needs a new block, and record 3
  // belongs to envelope 20, so it goes to record 4.
  File(1, 3, Lines(3, 1000));
  EXPECT_EQ(Record(2), BlockText({SlotText(1, 1, 100), SlotText(1, 2, 200), SlotText(1, 3, 300),
                                  SlotText(1, 4, 400), SlotText(3, 1, 1000), SlotText(3, 2, 2000)},
                                 "00004"));
  EXPECT_EQ(Record(4), BlockText({SlotText(3, 3, 3000)}, "00000"));
  EXPECT_EQ(Record(3), other_chain);
  EXPECT_EQ(block_number_, 4);
  // A new chain now takes the record after the header's number.
  File(3, 4, Lines(1));
  // The number is 4 and record 4 is in use, so the chain starts at 5.
  EXPECT_EQ(Entry(3).FirstContribution, 5);
}

// After a stop between the blocks and the counters, the header lags behind the records in use.
// Allocation therefore cannot rely on the number alone: it has to pass over records 2 and 3, or
// envelope 20 would write into envelope 10's chain.
TEST_F(Filing, AFilingCutShortBeforeTheCountersNeverCrossLinksChains) {
  File(1, 1, Lines(7), /*counters=*/false);   // records 2 and 3; the header still reads 2
  block_number_ = ReadBlockNumber(*memcon_);  // the next run starts from the header
  ASSERT_EQ(block_number_, 2);
  const std::string first = Record(2);
  const std::string second = Record(3);
  File(2, 2, Lines(1));
  EXPECT_EQ(Entry(2).FirstContribution, 4);
  EXPECT_EQ(Record(2), first);
  EXPECT_EQ(Record(3), second);
  EXPECT_EQ(block_number_, 4);
  // The first chain, continued past its full block, takes the record after every used one.
  File(1, 3, Lines(6));
  // Record 3 held one line and takes five of the six. The last one goes to record 5, because
  // record 4 now starts envelope 20's chain.
  EXPECT_EQ(MemconBlock::Decode(Record(3)).Next(), 5);
  EXPECT_EQ(MemconBlock::Decode(Record(3)).UsedSlots(), 6);
  EXPECT_EQ(MemconBlock::Decode(Record(5)).UsedSlots(), 1);
  EXPECT_EQ(MemconBlock::Decode(Record(4)).Slots[0].Transaction(), 2);
}

// All limits are checked before the first write, so a refused filing leaves both files and the
// caller's allocation number as they were.
TEST_F(Filing, RefusesBeforeWritingWhatTheFileCannotHold) {
  File(1, 1, Lines(6));  // record 2 full
  const std::string memcon_bytes = files_.Bytes(kMemconDat);
  const std::string env_bytes = files_.Bytes(kEnvNdx);
  // `kind` is passed only for its type, which names the exception expected. The entry is read
  // afresh for each call, so one refusal cannot influence the next.
  auto refuses = [&](auto kind, int entry_record, int transaction,
                     std::vector<ContributionLine> lines, int block_number) {
    EnvelopeIndexEntry e = Entry(entry_record);
    int number = block_number;
    EXPECT_THROW(
        AppendContribution(*memcon_, *env_, e, entry_record, transaction, lines, "011526", number),
        decltype(kind));
    EXPECT_EQ(number, block_number);
    EXPECT_EQ(files_.Bytes(kMemconDat), memcon_bytes);
    EXPECT_EQ(files_.Bytes(kEnvNdx), env_bytes);
  };
  refuses(FileFull{}, 2, 2, Lines(1), 32767 + 1);  // a chain start beyond ENV.NDX's reach
  // Envelope 10's only block is full, so this filing needs a further block, whose number would be
  // 100000 and not fit the five-digit link.
  refuses(FileFull{}, 1, 2, Lines(1), 99999);      // a block beyond five digits
  // 100000000 cents has nine digits where a slot has eight. The next ones fail on a negative
  // amount, a six-digit transaction and a three-digit code.
  refuses(FieldOverflow{}, 2, 2, {{1, 100000000}}, 2);
  refuses(FieldOverflow{}, 2, 2, {{1, -5}}, 2);
  refuses(FieldOverflow{}, 2, 100000, Lines(1), 2);
  refuses(FieldOverflow{}, 2, 2, {{100, 5}}, 2);
  // The last record a chain may start at is still taken, in a file that reaches it.
  memcon_->Put(32766, BlockText({}, "00000"));
  EnvelopeIndexEntry e = Entry(2);
  // With record 32766 written, 32767 directly follows the end of the file, and it is also the
  // largest value a signed 16-bit chain start can hold.
  int number = 32767;
  AppendContribution(*memcon_, *env_, e, 2, 2, Lines(1), "011526", number);
  EXPECT_EQ(Entry(2).FirstContribution, 32767);
}

// Slots are gathered into transactions by number, so the 15 slots filed here give 8 totals, of
// which the last six are kept.
TEST_F(Filing, HistoryGroupsTransactionsOverTheChain) {
  // Transactions 1..8 of 1, 2, 3 lines in turn: each line is $1, $2, ...; 7 runs over a block.
  for (int t = 1; t <= 8; ++t) File(1, t, Lines(1 + (t - 1) % 3));
  const ContributionHistory h = ReadContributionHistory(*memcon_, Entry(1));
  EXPECT_EQ(h.TransactionCount, 8);
  // Totals 100, 300, 600, 100, 300, 600, 100, 300: the last six, oldest first.
  EXPECT_EQ(h.LastTotals, (std::vector<int64_t>{600, 100, 300, 600, 100, 300}));
  // An envelope without a chain has an empty history, not an error.
  EXPECT_EQ(ReadContributionHistory(*memcon_, Entry(2)).TransactionCount, 0);
}

// A cancelled slot adds nothing and does not start a transaction of its own. The sums are 1000 + 0
// + 500 = 1500, 2500 + 500 = 3000 across the two blocks, and 300.
TEST_F(Filing, CancelledEntriesCountIntoTheTransactionTheyFollow) {
  memcon_->Put(2, BlockText({SlotText(5, 1, 1000), SlotText(4, 2, 0), SlotText(5, 3, 500),
                             SlotText(6, 1, 0), SlotText(6, 2, 0), SlotText(7, 1, 2500)},
                            "00003"));
  memcon_->Put(3, BlockText({SlotText(7, 2, 500), SlotText(8, 1, 300)}, "00000"));
  EnvelopeIndexEntry e = Entry(1);
  // Set only in memory: the history is read from the entry passed in, so ENV.NDX need not be
  // changed.
  e.FirstContribution = 2;
  const ContributionHistory h = ReadContributionHistory(*memcon_, e);
  // 5 takes the cancelled 4 inside it; the cancelled 6 falls into 5; 7 runs into record 3.
  EXPECT_EQ(h.TransactionCount, 3);
  EXPECT_EQ(h.LastTotals, (std::vector<int64_t>{1500, 3000, 300}));
}

// Reading and appending both follow the chain, so both must stop at a bad link with the same error
// instead of looping or using a record outside the chain.
TEST_F(Filing, DamagedChainsEndInARunTimeError) {
  EnvelopeIndexEntry e = Entry(1);
  e.FirstContribution = 2;
  auto error_number = [&](auto read) {
    try {
      read();
    } catch (const RunTimeError& error) {
      return error.Number;
    }
    // 0 means the read ran through, which no case expects, so a missed error fails the comparison.
    return 0;
  };
  struct Case {
    const char* Name;
    const char* LinkOf2;
    const char* LinkOf3;
    int Error;
  };
  const Case cases[] = {
      {"a loop back to the first block", "00003", "00002", kErrBadRecordNumber},
      {"a block linked to itself", "00002", "00000", kErrBadRecordNumber},
      {"a link to the header", "00001", "00000", kErrBadRecordNumber},
      {"a link past the end of the file", "00009", "00000", kErrBadRecordNumber},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    memcon_->Put(2, BlockText({SlotText(1, 1, 100)}, c.LinkOf2));
    memcon_->Put(3, BlockText({SlotText(2, 1, 100)}, c.LinkOf3));
    EXPECT_EQ(error_number([&] { ReadContributionHistory(*memcon_, e); }), c.Error);
    int number = 3;
    // Appending may change the entry, so it gets a copy and `e` still points at record 2 for the
    // next case.
    EnvelopeIndexEntry copy = e;
    EXPECT_EQ(error_number([&] {
                AppendContribution(*memcon_, *env_, copy, 1, 9, Lines(1), "011526", number);
              }),
              c.Error);
  }
  // The chain start is signed, so a damaged index can also hold a negative one; it is an error and
  // not taken for "no chain".
  e.FirstContribution = -4;
  EXPECT_EQ(error_number([&] { ReadContributionHistory(*memcon_, e); }), kErrBadRecordNumber);
}

TEST_F(Filing, APointerFarPastTheEndIsRefusedWithNothingWritten) {
  File(2, 1, Lines(1));
  const std::string memcon_before = files_.Bytes(kMemconDat);
  const std::string env_before = files_.Bytes(kEnvNdx);
  // Takes the entry and the number by value, so each attempt starts clean. It is true only for the
  // bad record number error; a filing that succeeds or fails with another number gives false.
  auto refused = [&](EnvelopeIndexEntry e, int block_number) {
    try {
      AppendContribution(*memcon_, *env_, e, 3, 2, Lines(1), "011526", block_number);
    } catch (const RunTimeError& error) {
      return error.Number == kErrBadRecordNumber;
    }
    return false;
  };
  // An ENV.NDX chain pointer of 32000, and an allocation number of 32000 for a new chain.
  EnvelopeIndexEntry far = Entry(3);
  far.FirstContribution = 32000;
  EXPECT_TRUE(refused(far, block_number_));
  EXPECT_TRUE(refused(Entry(3), 32000));
  EXPECT_EQ(files_.Bytes(kMemconDat), memcon_before);
  EXPECT_EQ(files_.Bytes(kEnvNdx), env_before);
  // The record right after the last one is where a new chain starts.
  EXPECT_FALSE(refused(Entry(3), memcon_->RecordCount() + 1));
}

// Only the first 12 bytes of the journal record, two six-character counters, are replaced. The
// block number has five characters: 99999 fills them without the leading blank that smaller
// numbers get.
TEST_F(Filing, WriteCountersKeepsTheJournalsOtherBytes) {
  journal_->Put(1, std::string(12, ' ') + "KEPT");
  WriteCounters(*journal_, 5, 42, *memcon_, 99999);
  EXPECT_EQ(journal_->Get(1), " 5     42   KEPT" + std::string(57, ' '));
  EXPECT_EQ(memcon_->Get(1), std::string(126, ' ') + "99999");
  // Seven digits do not fit a six-character counter. The header must still read 99999 and not 3,
  // so the refusal has to come before the header is written.
  EXPECT_THROW(WriteCounters(*journal_, 1000000, 42, *memcon_, 3), FieldOverflow);
  EXPECT_EQ(memcon_->Get(1), std::string(126, ' ') + "99999");
}

// Repeats a two-block filing through real files, with the highest transaction number a slot can
// hold. Comparing whole files also catches stray bytes at the end: MEMCON.DAT is three records of
// 131 bytes and nothing more.
TEST(FilingOnDisk, TheFileHoldsExactlyTheHeaderAndTheBlocks) {
  TempDir dir;
  std::unique_ptr<FileSystem> files = MakeDosFiles(dir.path(), {});
  const FileSet set = FileSet::From("data/", "", "00");
  std::filesystem::create_directories(dir.path() / "data");
  MemberFixture f(*files, set);
  FixtureMember m;
  m.LastName = "DISK";
  m.Envelope = 77;
  f.Add(m);
  f.Write();
  // Contributions and journal lie under data/, while the envelope index lies in the directory
  // above.
  auto memcon = files->OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  auto env = files->OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto journal = files->OpenRandom(set.Data(kTransconDat), kJournalRecordLength);
  int block_number = ReadBlockNumber(*memcon);
  EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(1));
  std::vector<ContributionLine> lines;
  for (int code = 11; code <= 17; ++code) lines.push_back({code, 5});
  AppendContribution(*memcon, *env, e, 1, 99999, lines, "123126", block_number);
  WriteCounters(*journal, 0, 99999, *memcon, block_number);
  std::vector<std::string> first;
  for (int code = 11; code <= 16; ++code) first.push_back(SlotText(99999, code, 5, "123126"));
  // The random files are still open here, so the writes must have reached the disk without a
  // close.
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT"),
            std::string(126, ' ') + " 3   " + BlockText(first, "00003") +
                BlockText({SlotText(99999, 17, 5, "123126")}, "00000"));
  EXPECT_EQ(dir.ReadFile("data/TRANSCON.DAT"), " 0     99999" + std::string(61, ' '));
  EXPECT_EQ(dir.ReadFile("ENV.NDX").substr(4, 2), std::string("\x02\x00", 2));
}

}  // namespace
}  // namespace pews
