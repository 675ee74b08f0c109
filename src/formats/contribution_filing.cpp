#include "formats/contribution_filing.h"

#include <map>

#include "formats/account_chains.h"
#include "formats/account_postings.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "formats/journal.h"

namespace pews {
namespace {

// One amount to post: the ACCOUNTS.DAT record (0: none, passed over) and cents.
struct Posting {
  int Record = 0;
  int64_t Cents = 0;
};

// Throws FieldOverflow when one of `postings`, made in order on `date`, would not fit its
// account's fields; reads only. Run before the first write, so that a filing is refused whole.
void CheckPostings(RandomFile& accounts, const std::vector<Posting>& postings,
                   std::string_view date) {
  std::map<int, std::string> after;  // each record as the postings before would leave it
  for (const Posting& p : postings) {
    if (p.Record == 0) continue;
    auto it = after.find(p.Record);
    if (it == after.end()) it = after.emplace(p.Record, accounts.Get(p.Record)).first;
    PostAmountToRecord(it->second, p.Cents, MonthOf(date));
  }
}

void Post(RandomFile& accounts, int record, int64_t cents, std::string_view date) {
  if (record != 0) PostAmount(accounts, record, cents, MonthOf(date));
}

// Throws FieldOverflow, as WriteCounters would, when the journal's counters of `counters` do not
// fit its header: checked before the first write of a filing.
void CheckCounters(const FilingCounters& counters) {
  JournalHeader header;
  header.LastJournalRecord = counters.LastJournalRecord;
  header.LastTransaction = counters.LastTransaction;
  header.Encode();
}

void WriteFilingCounters(const ContributionFiles& files, const FilingCounters& counters) {
  WriteCounters(files.Journal, counters.LastJournalRecord, counters.LastTransaction, files.Memcon,
                counters.BlockNumber);
}

}  // namespace

int MonthOf(std::string_view date) { return static_cast<int>(FieldValue(date.substr(0, 2))); }

int NextJournalRecord(int last) { return last < 1 ? 2 : last + 1; }

int ContributionAccountRecord(RandomFile& accounts, int code) {
  if (code < 1 || code > 99) return 0;
  const AccountLookup lookup = FindContributionAccount(accounts, code);
  return lookup.Found ? lookup.Record : 0;
}

FilingCounters ReadFilingCounters(RandomFile& journal, RandomFile& memcon) {
  const JournalHeader header = ReadJournalHeader(journal);
  return FilingCounters{header.LastJournalRecord, header.LastTransaction, ReadBlockNumber(memcon)};
}

FilingCounters PostContribution(const ContributionFiles& files, const FilingCounters& counters,
                                EnvelopeIndexEntry& entry, const ContributionFiling& c,
                                int* last_block) {
  const int transaction = counters.LastTransaction + 1;
  std::vector<ContributionLine> lines;
  int64_t total = 0;
  for (const FilingLine& line : c.Lines) {
    lines.push_back(ContributionLine{line.AccountCode, line.Amount});
    total += line.Amount;
  }
  // Journal records and account sums are made first, so a number that does not fit stops the
  // filing before any write (a chain written without its counters would give its transaction
  // number out again).
  std::vector<JournalRecord> journal;
  if (files.Ledger) {
    for (const FilingLine& line : c.Lines) {
      journal.push_back(ContributionJournalRecord(c.FiledOn, c.Date, line.Amount, line.AccountCode,
                                                  c.Check, EnvelopeDescription(c.Envelope),
                                                  transaction));
    }
  }
  std::vector<Posting> postings{{kSectionHeadRecord, total}};
  for (const FilingLine& line : c.Lines) postings.push_back({line.AccountRecord, line.Amount});
  CheckPostings(files.Accounts, postings, c.Date);
  FilingCounters after = counters;
  after.LastTransaction = transaction;
  const int first_record = NextJournalRecord(counters.LastJournalRecord);
  after.LastJournalRecord = first_record + static_cast<int>(c.Lines.size()) - 1;
  CheckCounters(after);

  AppendContribution(files.Memcon, files.EnvIndex, entry, c.EnvelopeRecord, transaction, lines,
                     c.Date, after.BlockNumber, last_block);
  Post(files.Accounts, kSectionHeadRecord, total, c.Date);
  for (size_t i = 0; i < c.Lines.size(); ++i) {
    Post(files.Accounts, c.Lines[i].AccountRecord, c.Lines[i].Amount, c.Date);
    if (files.Ledger) files.Journal.Put(first_record + static_cast<int>(i), journal[i].Encode());
  }
  WriteFilingCounters(files, after);
  return after;
}

Reversal FindReversal(RandomFile& memcon, RandomFile& accounts, int first_block, int transaction) {
  Reversal out;
  for (ChainBlock& chain : ReadChain(memcon, first_block)) {
    bool changed = false;
    for (ContributionSlot& slot : chain.Block.Slots) {
      if (!slot.InUse() || slot.Transaction() != transaction) continue;
      const int code = slot.Code();
      out.Lines.push_back(
          FilingLine{code, ContributionAccountRecord(accounts, code), -slot.Cents()});
      out.Date = slot.Date;
      slot.Amount = kCancelledAmount;
      changed = true;
    }
    const bool last = chain.Block.Slots[kSlotsPerBlock - 1].Transaction() > transaction;
    if (changed) out.Changed.push_back(std::move(chain));
    if (last) break;
  }
  return out;
}

FilingCounters PostReversal(const ContributionFiles& files, const FilingCounters& counters,
                            const Reversal& reversal, std::string_view filed_on,
                            std::string_view corrected) {
  // The ledger journal's records under the next transaction number, and the postings: a number
  // that would not fit refuses the reversal before anything is written.
  std::vector<JournalRecord> journal;
  if (files.Ledger) {
    const std::string description = "CORRECTION - #" + std::string(corrected);
    for (const FilingLine& line : reversal.Lines) {
      journal.push_back(ContributionJournalRecord(filed_on, reversal.Date, line.Amount,
                                                  line.AccountCode, "     ", description,
                                                  counters.LastTransaction + 1));
    }
  }
  std::vector<Posting> postings;
  int64_t sum = 0;
  for (const FilingLine& line : reversal.Lines) {
    postings.push_back({line.AccountRecord, line.Amount});
    sum += line.Amount;
  }
  postings.push_back({kSectionHeadRecord, sum});
  CheckPostings(files.Accounts, postings, reversal.Date);
  FilingCounters after = counters;
  const int first_record = NextJournalRecord(counters.LastJournalRecord);
  if (files.Ledger) {
    after.LastTransaction += 1;
    after.LastJournalRecord = first_record + static_cast<int>(reversal.Lines.size()) - 1;
  }
  CheckCounters(after);

  for (const ChainBlock& block : reversal.Changed) {
    files.Memcon.Put(block.Record, block.Block.Encode());
  }
  for (size_t i = 0; i < reversal.Lines.size(); ++i) {
    // An account deleted since the contribution was filed cannot take the amount back.
    Post(files.Accounts, reversal.Lines[i].AccountRecord, reversal.Lines[i].Amount, reversal.Date);
    if (files.Ledger) files.Journal.Put(first_record + static_cast<int>(i), journal[i].Encode());
  }
  Post(files.Accounts, kSectionHeadRecord, sum, reversal.Date);
  WriteFilingCounters(files, after);
  return after;
}

}  // namespace pews
