#include "formats/contribution_batch.h"

#include <algorithm>
#include <cstring>
#include <source_location>

#include "formats/account_bytes.h"
#include "formats/account_postings.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// `value` (0 or more, known to fit) as `width` zero-padded digits at `at`, as ZeroPadded writes
// it; two digits a step.
void PutDigits(char* at, uint32_t value, size_t width) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  size_t i = width;
  while (i >= 2) {
    const uint32_t pair = value % 100;
    value /= 100;
    i -= 2;
    at[i] = kPairs[2 * pair];
    at[i + 1] = kPairs[2 * pair + 1];
  }
  if (i == 1) at[0] = static_cast<char>('0' + value % 10);
}

// One slot's fields over their places in the block's bytes at `slot`, as ContributionSlot's
// Encode lays them: transaction, code and amount zero-padded, the date fitted to its width.
void PutSlot(char* slot, int transaction, int code, int64_t cents, std::string_view date) {
  const auto& f = kSlotFields;
  PutDigits(slot + f[0].Offset, static_cast<uint32_t>(transaction), f[0].Width);
  PutDigits(slot + f[1].Offset, static_cast<uint32_t>(code), f[1].Width);
  PutDigits(slot + f[2].Offset, static_cast<uint32_t>(cents), f[2].Width);
  char* d = slot + f[3].Offset;
  const size_t n = std::min(date.size(), f[3].Width);
  std::memcpy(d, date.data(), n);
  std::memset(d + n, ' ', f[3].Width - n);
}

[[noreturn]] void BadRecord(std::source_location at = std::source_location::current()) {
  throw RunTimeError{kErrBadRecordNumber, at};
}

}  // namespace

ContributionBatch::ContributionBatch(const ContributionFiles& files)
    : memcon_file_(files.Memcon),
      memcon_(files.Memcon),
      env_(files.EnvIndex),
      accounts_(files.Accounts),
      journal_(files.Journal),
      ledger_(files.Ledger) {
  if (memcon_.RecordCount() > 1) {
    throw Refusal{"the contribution file already holds contributions"};
  }
  counters_ = ReadFilingCounters(journal_, memcon_);
  allocation_ = counters_.BlockNumber;
  empty_block_ = MemconBlock{}.Encode();
}

int ContributionBatch::NewBlock() {
  blocks_ += empty_block_;
  return kFirstBlock + static_cast<int>(blocks_.size() / kMemconRecordLength) - 1;
}

// `value` as the new value of `field`, refused (FieldOverflow) as `text` refuses it: made into
// text only when it may be longer than one known to fit.
void ContributionBatch::CheckField(AccountField& field, int64_t value,
                                   std::string (*text)(int64_t)) {
  if (value < 1 || value > field.Fits) {
    text(value);
    if (value >= 1) {
      // Every value of as many digits fits as well.
      int64_t top = 9;
      while (top < value && top <= (INT64_MAX - 9) / 10) top = top * 10 + 9;
      field.Fits = std::max(field.Fits, std::max(top, value));
    }
  }
  field.Value = value;
}

ContributionBatch::AccountSums& ContributionBatch::Sums(int record) {
  using account_bytes::kCurrentAt;
  using account_bytes::kMonthsAt;
  const size_t at = static_cast<size_t>(record);
  if (sums_.size() <= at) sums_.resize(at + 1);
  AccountSums& sums = sums_[at];
  if (!sums.Read) {
    const std::string bytes = accounts_.Get(record);
    const std::string_view r(bytes);
    sums.Balance.Value = FieldValue(r.substr(kCurrentAt, kAccountAmountWidth));
    for (size_t m = 0; m < 12; ++m) {
      sums.Month[m].Value =
          FieldValue(r.substr(kMonthsAt + kAccountAmountWidth * m, kAccountAmountWidth));
    }
    sums.Read = true;
  }
  return sums;
}

void ContributionBatch::Post(int record, int64_t cents, int month) {
  const size_t slot = account_bytes::SlotIndex(month);
  auto p = std::find_if(pending_.begin(), pending_.end(),
                        [record](const Pending& q) { return q.Record == record; });
  if (p == pending_.end()) {
    const AccountSums& sums = Sums(record);
    pending_.push_back({record, sums.Balance, sums.Month[slot], 0});
    p = pending_.end() - 1;
  }
  CheckField(p->Balance, PostingSum(p->Balance.Value, cents), BalanceText);
  CheckField(p->Month, PostingSum(p->Month.Value, cents), SlotText);
  p->Added += cents;
}

FilingCounters ContributionBatch::File(EnvelopeIndexEntry& entry, const ContributionFiling& c) {
  // Every refusal first, in the order PostContribution meets them, so a refused contribution
  // leaves nothing behind.
  const int transaction = counters_.LastTransaction + 1;
  int64_t total = 0;
  for (const FilingLine& line : c.Lines) total += line.Amount;
  std::vector<std::string> journal;
  if (ledger_) {
    const std::string description = EnvelopeDescription(c.Envelope);
    for (const FilingLine& line : c.Lines) {
      journal.push_back(ContributionJournalRecord(c.FiledOn, c.Date, line.Amount, line.AccountCode,
                                                  c.Check, description, transaction)
                            .Encode());
    }
  }
  // The postings made on copies of the accounts' fields, kept only when the filing is.
  if (c.Date != month_of_) {  // a run of filings of one day reads its month once
    month_of_ = c.Date;
    month_ = MonthOf(c.Date);
  }
  const int month = month_;
  pending_.clear();
  Post(kSectionHeadRecord, total, month);
  for (const FilingLine& line : c.Lines) {
    if (line.AccountRecord != 0) Post(line.AccountRecord, line.Amount, month);
  }
  for (const FilingLine& line : c.Lines) {
    // Record 1 is the header: PostAmount refuses it.
    if (line.AccountRecord != 0 && line.AccountRecord < kFirstSectionHead) BadRecord();
  }
  CheckTransactionNumber(transaction);
  for (const FilingLine& line : c.Lines) {
    CheckContributionLine(ContributionLine{line.AccountCode, line.Amount});
  }
  const int lines = static_cast<int>(c.Lines.size());
  const size_t at = static_cast<size_t>(c.EnvelopeRecord);
  if (chains_.size() <= at) chains_.resize(at + 1);
  const bool new_chain = entry.FirstContribution == 0;
  if (lines > 0) {
    const int next = kFirstBlock + static_cast<int>(blocks_.size() / kMemconRecordLength);
    if (new_chain) {
      CheckChainStart(next);
      // The header's allocation number past the record after the file's last is damage.
      if (allocation_ > kFirstBlock) BadRecord();
    } else if (chains_[at].Record == 0) {
      BadRecord();  // a chain into a file that holds none
    }
    const int used = new_chain ? kSlotsPerBlock : chains_[at].Used;
    const int more =
        (std::max(0, used + lines - kSlotsPerBlock) + kSlotsPerBlock - 1) / kSlotsPerBlock;
    if (more > 0) CheckBlockRecord(next + more - 1);
  }

  // The chain: a new one starts at the record after the last, a full block continues there.
  if (lines > 0) {
    ChainEnd& end = chains_[at];
    if (new_chain) {
      end = {NewBlock(), 0};
      std::string bytes = env_.Get(c.EnvelopeRecord);
      EncodeInt16(bytes.data() + kFirstContributionAt, static_cast<int16_t>(end.Record));
      env_.Put(c.EnvelopeRecord, bytes);
      entry.FirstContribution = end.Record;
    }
    for (const FilingLine& line : c.Lines) {
      if (end.Used == kSlotsPerBlock) {
        const int record = NewBlock();
        PutDigits(Block(end.Record) + kNextBlockAt, static_cast<uint32_t>(record), kNextBlockWidth);
        end = {record, 0};
      }
      PutSlot(Block(end.Record) + static_cast<size_t>(kSlotLength * end.Used++), transaction,
              line.AccountCode, line.Amount, c.Date);
    }
  }
  const size_t slot = static_cast<size_t>(month - 1);
  for (const Pending& p : pending_) {
    AccountSums& sums = sums_[static_cast<size_t>(p.Record)];
    sums.Balance = p.Balance;
    sums.Month[slot] = p.Month;
    sums.Added[slot] += p.Added;
    sums.Posted[slot] = true;
  }
  const int first_record = NextJournalRecord(counters_.LastJournalRecord);
  for (size_t i = 0; i < journal.size(); ++i) {
    journal_.Put(first_record + static_cast<int>(i), journal[i]);
  }
  counters_.LastTransaction = transaction;
  counters_.LastJournalRecord = first_record + lines - 1;
  // The allocation number stands at the last record in use.
  counters_.BlockNumber =
      std::max(counters_.BlockNumber,
               kFirstBlock + static_cast<int>(blocks_.size() / kMemconRecordLength) - 1);
  filed_ = true;
  return counters_;
}

void ContributionBatch::Save() {
  for (size_t record = 0; record < sums_.size(); ++record) {
    const AccountSums& sums = sums_[record];
    if (std::none_of(std::begin(sums.Posted), std::end(sums.Posted), [](bool b) { return b; })) {
      continue;
    }
    std::string bytes = accounts_.Get(static_cast<int>(record));
    for (int month = 1; month <= 12; ++month) {
      if (sums.Posted[month - 1]) PostAmountToRecord(bytes, sums.Added[month - 1], month);
    }
    accounts_.Put(static_cast<int>(record), bytes);
  }
  if (filed_) {
    WriteCounters(journal_, counters_.LastJournalRecord, counters_.LastTransaction, memcon_,
                  counters_.BlockNumber);
  }
  // MEMCON.DAT's header, then its blocks straight from where they were made; the blocks before
  // the chain starts that point to them.
  memcon_.Save();
  if (!blocks_.empty()) memcon_file_.PutRecords(kFirstBlock, blocks_);
  for (FileBuffer* buffer : {&env_, &accounts_, &journal_}) buffer->Save();
}

}  // namespace pews
