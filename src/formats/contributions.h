#pragma once
// MEMCON.DAT, the contribution file: record 1 the header with the allocation number, every other
// record a block of six entry slots in the chain of one envelope. ReadContributionHistory groups
// a chain into transactions; AppendContribution files a contribution at the end of a chain;
// WriteCounters rewrites the journal's and MEMCON.DAT's headers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/env_index.h"
#include "formats/journal.h"
#include "formats/record_layout.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kMemconDat = "MEMCON.DAT";
inline constexpr int kMemconRecordLength = 131;
inline constexpr int kSlotsPerBlock = 6;
inline constexpr int kSlotLength = 21;
inline constexpr int kFirstBlock = 2;
inline constexpr int kLastChainStart = 32767;  // ENV.NDX holds the first block in 2 bytes
inline constexpr int kLastBlock = 99999;       // the next-block field holds five digits
inline constexpr const char* kCancelledAmount = "00000000";

// An entry slot, 21 characters:
//   1-5 TransactionNumber (zero-padded)  6-7 AccountCode  8-15 Amount (cents, zero-padded)
//   16-21 Date (MMDDYY)
struct ContributionSlot {
  std::string TransactionNumber = std::string(5, ' ');
  std::string AccountCode = std::string(2, ' ');
  std::string Amount = std::string(8, ' ');
  std::string Date = std::string(6, ' ');
  static ContributionSlot Decode(std::string_view slot);  // REQUIRES: 21 bytes
  std::string Encode() const;                             // exactly 21 bytes
  int Transaction() const;                                // 0 = empty slot
  int Code() const;
  int64_t Cents() const;
  bool InUse() const { return Transaction() != 0; }
  bool Cancelled() const { return Amount == kCancelledAmount; }
};

// The fields of a slot, in slot order (offsets from the slot's first byte). On disk: keep.
// clang-format off
inline constexpr RecordField<ContributionSlot> kSlotFields[] = {
    {"TransactionNumber", 0, 5, &ContributionSlot::TransactionNumber},
    {"AccountCode", 5, 2, &ContributionSlot::AccountCode},
    {"Amount", 7, 8, &ContributionSlot::Amount},
    {"Date", 15, 6, &ContributionSlot::Date},
};
// clang-format on

// Where NextBlock stands in a block, after the six slots.
inline constexpr int kNextBlockAt = kSlotsPerBlock * kSlotLength;
inline constexpr int kNextBlockWidth = 5;

// A block, records 2 and up: 131 bytes.
//   1-126 Slots(1..6), slot i at byte 21i-20  127-131 NextBlock ("00000" = last block)
struct MemconBlock {
  std::array<ContributionSlot, kSlotsPerBlock> Slots;
  std::string NextBlock = "00000";
  static MemconBlock Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                          // exactly 131 bytes
  int Next() const;
  int UsedSlots() const;  // slots before the first empty one
  bool HoldsEntries() const;
};

// The numbers of a block, read once from its bytes, for a pass over many blocks that would
// otherwise decode each field into a string and parse it again at every look: what
// ContributionSlot's Transaction(), Code(), Cents() and Cancelled() and MemconBlock's UsedSlots()
// and Next() give, and the month and year (MMDDYY's first and last two characters) of each
// slot. The transaction of every slot; the other fields of the slots before the first empty one
// (0 after it).
struct BlockFigures {
  std::array<int, kSlotsPerBlock> Transaction{};  // 0 = empty slot
  std::array<int, kSlotsPerBlock> Code{};
  std::array<int64_t, kSlotsPerBlock> Cents{};
  std::array<int, kSlotsPerBlock> Month{};
  std::array<int, kSlotsPerBlock> Year{};
  std::array<bool, kSlotsPerBlock> Cancelled{};
  int Used = 0;  // slots before the first empty one
  int Next = 0;
  bool HoldsEntries() const;
  static BlockFigures Of(std::string_view record);  // short input read as padded with NUL
};

// Record 1: 131 bytes.
//   1-126 blank (kept)  127-131 BlockNumber: STR$ of the number, its rightmost five characters,
//   left-aligned; 0 or blank means 2
struct MemconHeader {
  std::string Blank = std::string(126, ' ');
  std::string BlockNumber = std::string(5, ' ');
  static MemconHeader Decode(std::string_view record);
  std::string Encode() const;  // exactly 131 bytes
  int Value() const;           // the allocation number, 2 for 0 or blank
};

// Reads MEMCON.DAT's allocation number (2 for a new or empty file).
int ReadBlockNumber(RandomFile& memcon);

// The chain of an envelope from `first_block`, block by block, with the record number of each.
// `first_block` 0 gives no blocks. Throws RunTimeError 63 for a link to record 1, below 0 or wholly
// past the end of the file, and for a chain longer than the file has records (a loop).
struct ChainBlock {
  int Record = 0;
  MemconBlock Block;
};
std::vector<ChainBlock> ReadChain(RandomFile& memcon, int first_block);

struct ContributionHistory {
  int TransactionCount = 0;
  std::vector<int64_t> LastTotals;  // the totals of the last six transactions, oldest first
};
// Groups the chain of `entry` into transactions: consecutive slots with the same transaction
// number, cancelled slots ("00000000") counted into the transaction they follow. Reads only;
// throws RunTimeError as ReadChain.
ContributionHistory ReadContributionHistory(RandomFile& memcon, const EnvelopeIndexEntry& entry);

struct ContributionLine {
  int AccountCode = 0;  // 1..99
  int64_t Amount = 0;   // cents
};

// The refusals of a filing, before anything is written, for AppendContribution and for the
// writer of many filings at once (ContributionBatch): FieldOverflow for a transaction number
// outside 1..99999, an account code outside 1..99, an amount not above 0 or beyond eight digits;
// FileFull for a new chain's first block above record 32767 or any block above 99999.
void CheckTransactionNumber(int transaction_number);
void CheckContributionLine(const ContributionLine& line);
void CheckChainStart(int record);
void CheckBlockRecord(int record);

// Files one contribution of `lines` (in order) with `transaction_number` and `date` (MMDDYY) at
// the end of the chain of `entry`, the ENV.NDX entry at `entry_record`. Without a chain a new one
// starts at the record of `block_number` (the run's allocation number), or the next record when
// that one holds entries; its number goes into bytes 5-6 of the entry, which is written back.
// A block that fills continues in the record after the allocation number. A new chain or block
// never takes a record that holds entries (after a filing cut short the header may lag behind).
// `block_number` is left at the last record allocated; WriteCounters puts it on disk.
// New blocks are written before the block or entry that points to them, so every write leaves
// each chain walkable. Refuses before writing anything: FieldOverflow for a transaction number
// above 99999, an account code outside 1..99 or an amount not above 0 or beyond eight digits;
// FileFull when a new chain would start above record 32767 or a block lie above 99999.
// Throws RunTimeError on a file error, a damaged chain, or an allocation number past the record
// after the file's last (63), all before writing anything.
// `last_block`, when given, is what the caller knows of the chain: the record of its last block
// (0: nothing known). A known block that still ends a chain and holds entries is taken as the
// chain's end without walking the chain; otherwise the chain is walked. On return it holds the
// record of the chain's last block, for the next filing of the same giver.
void AppendContribution(RandomFile& memcon, RandomFile& env_ndx, EnvelopeIndexEntry& entry,
                        int entry_record, int transaction_number,
                        const std::vector<ContributionLine>& lines, std::string_view date,
                        int& block_number, int* last_block = nullptr);

// Rewrites the journal's record 1 with the counters (its other bytes kept) and MEMCON.DAT's
// record 1 with `block_number` (blank entries). Throws FieldOverflow, before writing, when a
// counter needs more than six characters or the block number more than five.
void WriteCounters(RandomFile& journal, int last_journal_record, int last_transaction,
                   RandomFile& memcon, int block_number);

}  // namespace pews
