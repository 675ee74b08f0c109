#include "formats/contributions.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr size_t kSlotsLength = kNextBlockAt;  // 126

[[noreturn]] void BadChain(Here at = Here::current()) {
  throw RunTimeError{kErrBadRecordNumber, at};
}

// Whether record `record` lies wholly past the end of the file: a link there is damage (the
// filing writes every block before the link to it), and following it would grow the file.
bool PastTheEnd(RandomFile& memcon, int record) {
  return static_cast<int64_t>(record - 1) * memcon.RecordLength() >= memcon.Length();
}

bool HoldsEntries(RandomFile& memcon, int record) {
  return BlockFigures::Of(memcon.Get(record)).HoldsEntries();
}

}  // namespace

ContributionSlot ContributionSlot::Decode(std::string_view slot) {
  ContributionSlot s;
  // A whole slot is read where it stands, without a copy (a pass over MEMCON.DAT reads many).
  if (slot.size() < static_cast<size_t>(kSlotLength)) {
    DecodeFields(FitRecord(slot, kSlotLength), kSlotFields, s);
  } else {
    DecodeFields(slot, kSlotFields, s);
  }
  return s;
}

std::string ContributionSlot::Encode() const {
  std::string s(kSlotLength, ' ');
  EncodeFields(*this, kSlotFields, s);
  return s;
}

int ContributionSlot::Transaction() const {
  return static_cast<int>(FieldValue(TransactionNumber));
}
int ContributionSlot::Code() const { return static_cast<int>(FieldValue(AccountCode)); }
int64_t ContributionSlot::Cents() const { return FieldValue(Amount); }

MemconBlock MemconBlock::Decode(std::string_view record) {
  if (record.size() < static_cast<size_t>(kMemconRecordLength)) {
    const std::string r = FitRecord(record, kMemconRecordLength);
    return Decode(r);
  }
  MemconBlock b;
  for (int i = 0; i < kSlotsPerBlock; ++i) {
    b.Slots[i] = ContributionSlot::Decode(record.substr(kSlotLength * i, kSlotLength));
  }
  b.NextBlock = std::string(record.substr(kSlotsLength, 5));
  return b;
}

std::string MemconBlock::Encode() const {
  // Each slot's fields over their places in the block, as ContributionSlot::Encode lays them.
  std::string r(kMemconRecordLength, ' ');
  for (size_t i = 0; i < Slots.size(); ++i) {
    for (const RecordField<ContributionSlot>& f : kSlotFields) {
      r.replace(i * kSlotLength + f.Offset, f.Width, Fit(Slots[i].*f.Member, f.Width));
    }
  }
  r.replace(kSlotsLength, 5, Fit(NextBlock, 5));
  return r;
}

int MemconBlock::Next() const { return static_cast<int>(FieldValue(NextBlock)); }

int MemconBlock::UsedSlots() const {
  int used = 0;
  while (used < kSlotsPerBlock && Slots[used].InUse()) ++used;
  return used;
}

bool MemconBlock::HoldsEntries() const {
  return std::any_of(Slots.begin(), Slots.end(),
                     [](const ContributionSlot& s) { return s.InUse(); });
}

namespace {

// FieldValue of a field that mostly holds digits only, as the filing writes them: those read at
// once, anything else as FieldValue reads it.
int64_t FieldNumber(const char* text, int length) {
  int64_t value = 0;
  for (int i = 0; i < length; ++i) {
    const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
    if (digit > 9) return FieldValue(std::string_view(text, static_cast<size_t>(length)));
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

BlockFigures BlockFigures::Of(std::string_view record) {
  char padded[kMemconRecordLength] = {};
  if (record.size() < static_cast<size_t>(kMemconRecordLength)) {
    std::copy(record.begin(), record.end(), padded);
    record = std::string_view(padded, kMemconRecordLength);
  }
  BlockFigures f;
  for (int i = 0; i < kSlotsPerBlock; ++i) {
    const char* slot = record.data() + kSlotLength * i;
    f.Transaction[i] = static_cast<int>(FieldNumber(slot, 5));
    if (f.Transaction[i] == 0 || f.Used < i) continue;
    f.Code[i] = static_cast<int>(FieldNumber(slot + 5, 2));
    f.Cents[i] = FieldNumber(slot + 7, 8);
    f.Month[i] = static_cast<int>(FieldNumber(slot + 15, 2));
    f.Year[i] = static_cast<int>(FieldNumber(slot + 19, 2));
    f.Cancelled[i] = std::memcmp(slot + 7, kCancelledAmount, 8) == 0;
    ++f.Used;
  }
  f.Next = static_cast<int>(FieldNumber(record.data() + kSlotsLength, 5));
  return f;
}

bool BlockFigures::HoldsEntries() const {
  return std::any_of(Transaction.begin(), Transaction.end(), [](int t) { return t != 0; });
}

MemconHeader MemconHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kMemconRecordLength);
  return {r.substr(0, kSlotsLength), r.substr(kSlotsLength, 5)};
}

std::string MemconHeader::Encode() const {
  return FitRecord(Blank, kSlotsLength) + Fit(BlockNumber, 5);
}

int MemconHeader::Value() const {
  const int64_t v = FieldValue(BlockNumber);
  return v <= 0 ? kFirstBlock : static_cast<int>(std::min<int64_t>(v, kLastBlock));
}

int ReadBlockNumber(RandomFile& memcon) {
  if (memcon.RecordCount() < 1) return kFirstBlock;
  return MemconHeader::Decode(memcon.Get(1)).Value();
}

std::vector<ChainBlock> ReadChain(RandomFile& memcon, int first_block) {
  std::vector<ChainBlock> chain;
  // A chain cannot have more blocks than the file has records; more means it loops.
  const int most = std::max(memcon.RecordCount(), 1);
  for (int record = first_block; record != 0;) {
    if (record < kFirstBlock || PastTheEnd(memcon, record)) BadChain();
    if (static_cast<int>(chain.size()) >= most) BadChain();
    ChainBlock block{record, MemconBlock::Decode(memcon.Get(record))};
    const int next = block.Block.Next();
    chain.push_back(std::move(block));
    record = next < 0 ? 0 : next;
  }
  return chain;
}

ContributionHistory ReadContributionHistory(RandomFile& memcon, const EnvelopeIndexEntry& entry) {
  ContributionHistory history;
  if (entry.FirstContribution == 0) return history;
  const std::vector<ChainBlock> chain = ReadChain(memcon, entry.FirstContribution);
  if (chain.empty()) return history;
  int current = chain.front().Block.Slots[0].Transaction();
  int64_t total = 0;
  bool any = false;
  auto complete = [&history](int64_t t) {
    ++history.TransactionCount;
    history.LastTotals.push_back(t);
    if (history.LastTotals.size() > 6) history.LastTotals.erase(history.LastTotals.begin());
  };
  for (const ChainBlock& b : chain) {
    // The slots up to the last one whose last character is not blank.
    int last = kSlotsPerBlock;
    while (last > 0 && IsBlank(b.Block.Slots[last - 1].Date.substr(5, 1))) --last;
    for (int i = 0; i < last; ++i) {
      const ContributionSlot& slot = b.Block.Slots[i];
      if (slot.Transaction() == current || slot.Cancelled()) {
        total += slot.Cents();
      } else {
        complete(total);
        current = slot.Transaction();
        total = slot.Cents();
      }
      any = true;
    }
  }
  if (any) complete(total);
  return history;
}

void CheckTransactionNumber(int transaction_number) {
  if (transaction_number < 1 || transaction_number > kLastTransactionNumber) {
    throw FieldOverflow{{"TRANSACTION NUMBERS ARE USED UP (AT MOST 99999)"}};
  }
}

void CheckContributionLine(const ContributionLine& line) {
  if (line.AccountCode < 1 || line.AccountCode > 99) {
    throw FieldOverflow{{"ACCOUNT CODE " + std::to_string(line.AccountCode) + " IS NOT 01-99"}};
  }
  // A slot of amount 0 would read as a cancelled entry.
  if (line.Amount <= 0) throw FieldOverflow{{"AMOUNT MUST BE ABOVE ZERO"}};
  if (line.Amount > 99'999'999) AmountText(line.Amount);  // refused as the slot's text is
}

void CheckChainStart(int record) {
  if (record > kLastChainStart) {
    throw FileFull{{"CONTRIBUTION FILE FULL: NO NEW ENVELOPE CAN BE STARTED (RECORD " +
                    std::to_string(record) + " ABOVE 32767)"}};
  }
}

void CheckBlockRecord(int record) {
  if (record > kLastBlock) {
    throw FileFull{{"CONTRIBUTION FILE FULL: NO ROOM FOR MORE BLOCKS (AT MOST 99999)"}};
  }
}

void AppendContribution(RandomFile& memcon, RandomFile& env_ndx, EnvelopeIndexEntry& entry,
                        int entry_record, int transaction_number,
                        const std::vector<ContributionLine>& lines, std::string_view date,
                        int& block_number, int* last_block) {
  CheckTransactionNumber(transaction_number);
  std::vector<ContributionSlot> slots;
  for (const ContributionLine& line : lines) {
    CheckContributionLine(line);
    slots.push_back({ZeroPadded(transaction_number, 5), ZeroPadded(line.AccountCode, 2),
                     AmountText(line.Amount), Fit(date, 6)});
  }
  if (slots.empty()) return;

  int allocation = std::max(block_number, kFirstBlock);
  // The allocation number stands at a record in use or the one after the file's last record; one
  // farther out is damage, and a block placed after it would grow the file by empty blocks.
  const bool allocation_past_the_end = allocation > std::max(memcon.RecordCount(), 1) + 1;
  std::set<int> planned;  // records this filing writes
  // The first record after `from` that neither holds entries nor is planned.
  auto free_record_after = [&](int from) {
    int record = from + 1;
    while (record <= kLastBlock && (planned.count(record) > 0 || HoldsEntries(memcon, record))) {
      ++record;
    }
    return record;
  };

  // 1.-2. The block to continue: the chain's last block, or the record of a new chain.
  std::vector<ChainBlock> blocks;
  const bool new_chain = entry.FirstContribution == 0;
  if (!new_chain) {
    ChainBlock last;
    const int known = last_block != nullptr ? *last_block : 0;
    if (known >= kFirstBlock && !PastTheEnd(memcon, known)) {
      last = {known, MemconBlock::Decode(memcon.Get(known))};
    }
    // The block known to end the chain only while it still does; else the chain is walked.
    if (last.Record == 0 || last.Block.Next() != 0 || !last.Block.HoldsEntries()) {
      std::vector<ChainBlock> chain = ReadChain(memcon, entry.FirstContribution);
      last = std::move(chain.back());
    }
    for (int i = last.Block.UsedSlots(); i < kSlotsPerBlock; ++i) last.Block.Slots[i] = {};
    blocks.push_back(std::move(last));
  } else {
    int record = allocation;
    if (HoldsEntries(memcon, record)) record = free_record_after(record);
    CheckChainStart(record);
    allocation = record;
    blocks.push_back({record, MemconBlock{}});
  }
  planned.insert(blocks.back().Record);

  // 3. The slots in order, a new block after the allocation number when one fills.
  int used = blocks.back().Block.UsedSlots();
  for (const ContributionSlot& slot : slots) {
    if (used == kSlotsPerBlock) {
      const int record = free_record_after(allocation);
      CheckBlockRecord(record);
      allocation = record;
      blocks.back().Block.NextBlock = ZeroPadded(record, 5);
      blocks.push_back({record, MemconBlock{}});
      planned.insert(record);
      used = 0;
    }
    blocks.back().Block.Slots[used++] = slot;
  }
  // 4. The last block ends the chain.
  blocks.back().Block.NextBlock = "00000";

  if (allocation_past_the_end) BadChain();

  // New blocks first, so that no write leaves a link to a record not yet written.
  for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) memcon.Put(b->Record, b->Block.Encode());
  if (new_chain) {
    std::string bytes = env_ndx.Get(entry_record);
    EncodeInt16(bytes.data() + kFirstContributionAt, static_cast<int16_t>(blocks.front().Record));
    env_ndx.Put(entry_record, bytes);
    entry.FirstContribution = blocks.front().Record;
  }
  // The allocation number never falls below a record in use, so the header covers every block.
  for (const ChainBlock& b : blocks) allocation = std::max(allocation, b.Record);
  block_number = allocation;
  if (last_block != nullptr) *last_block = blocks.back().Record;
}

void WriteCounters(RandomFile& journal, int last_journal_record, int last_transaction,
                   RandomFile& memcon, int block_number) {
  JournalHeader header = ReadJournalHeader(journal);
  header.LastJournalRecord = last_journal_record;
  header.LastTransaction = last_transaction;
  const std::string journal_bytes = header.Encode();
  const std::string memcon_bytes =
      MemconHeader{std::string(126, ' '), NumberText(block_number, 5)}.Encode();
  journal.Put(1, journal_bytes);
  memcon.Put(1, memcon_bytes);
}

}  // namespace pews
