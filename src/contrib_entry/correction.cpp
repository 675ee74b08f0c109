// The correction of a contribution: its entries cancelled in the giver's chain, the amounts
// booked back, and the contribution taken off the deposit slip.

#include <string>
#include <vector>

#include "common/field_input.h"
#include "contrib_entry/deposit_slip.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "formats/spool.h"
#include "platform/coding.h"

namespace pews::pewcon {
namespace {

constexpr int kSectionHeadRecord = 2;  // ACCOUNTS.DAT record of account 100000

struct ReversalLine {
  int Code = 0;
  int AccountRecord = 0;
  int64_t Amount = 0;  // the cancelled amount, negated
  std::string Date;
};

// "Enter transaction number of contribution in error: _____". Nothing for [ESC].
std::optional<std::string> AskTransaction(Machine& m, PewconRun& run) {
  FieldInput& f = run.Field;
  for (;;) {
    PrintAt(m, run, kPewconMessageRow, 2,
            "Enter transaction number of contribution in error: _____", kRoleText);
    EnterField(m, run.common,
               {.Row = kPewconMessageRow, .Column = 53, .FieldWidth = 5, .MinimumLength = 1}, f);
    if (f.Abandoned) return std::nullopt;
    if (f.SteppedBack || FieldValue(f.FieldBuffer) > run.LastTransaction) continue;
    return f.FieldBuffer;
  }
}

// The cancellation of transaction `t` in the chain from `first_block`: the blocks with their
// slots of `t` set to "00000000", and the reversal lines. Reads only.
struct Cancellation {
  std::vector<ChainBlock> Changed;
  std::vector<ReversalLine> Reversal;
};

Cancellation FindEntries(PewconRun& run, int first_block, int t) {
  Cancellation out;
  for (ChainBlock& chain : ReadChain(*run.Files.Memcon, first_block)) {
    bool changed = false;
    for (ContributionSlot& slot : chain.Block.Slots) {
      if (!slot.InUse() || slot.Transaction() != t) continue;
      const int code = slot.Code();
      out.Reversal.push_back(
          ReversalLine{code, ContributionAccountRecord(run, code), -slot.Cents(), slot.Date});
      slot.Amount = kCancelledAmount;
      changed = true;
    }
    const bool last = chain.Block.Slots[kSlotsPerBlock - 1].Transaction() > t;
    if (changed) out.Changed.push_back(std::move(chain));
    if (last) break;
  }
  return out;
}

// The postings of the reversal: each line to its account, the sum to account 100000.
std::vector<Posting> ReversalPostings(const std::vector<ReversalLine>& reversal) {
  const std::string date = reversal.back().Date;
  std::vector<Posting> postings;
  int64_t sum = 0;
  for (const ReversalLine& line : reversal) {
    postings.push_back({line.AccountRecord, line.Amount, date});
    sum += line.Amount;
  }
  postings.push_back({kSectionHeadRecord, sum, date});
  return postings;
}

void WaitForSpace(Machine& m) {
  for (;;) {
    const Key key = m.ReadKey();
    if (key == CharKey(' ')) return;
  }
}

// Takes transaction `t` of `envelope` off this run's deposit list, or else off the saved
// DEPSLIP.SPL. The envelope must match as well: after a filing cut short by a power failure, the
// same transaction number can have been given to two envelopes.
void TakeOffDepositSlip(PewconRun& run, int t, int envelope) {
  for (DepositEntry& entry : run.RunList) {
    if (entry.TransactionNumber == t && entry.EnvelopeNumber == envelope) {
      entry.TransactionNumber = 0;
      return;
    }
  }
  if (!run.Files.DepSlip) return;
  RandomFile& slip = *run.Files.DepSlip;
  const int key = DepositTransactionKey(t);
  const int last = LastDepslipRecord(slip);
  for (int record = 2; record <= last; ++record) {
    DepslipRecord saved = DepslipRecord::Decode(slip.Get(record));
    if (saved.TransactionKey != key || saved.EnvelopeNumber != envelope) continue;
    saved.TransactionKey = 0;
    slip.Put(record, saved.Encode());
    return;
  }
}

// The ledger journal's records of the reversal, under the next transaction number; none without
// the ledger journal.
std::vector<JournalRecord> ReversalJournal(const PewconRun& run,
                                           const std::vector<ReversalLine>& reversal,
                                           const std::string& typed) {
  std::vector<JournalRecord> journal;
  if (!run.common.UsesLedgerJournal()) return journal;
  const std::string date = reversal.back().Date;
  for (const ReversalLine& line : reversal) {
    journal.push_back(ContributionJournalRecord(run.common.TodayDate, date, line.Amount, line.Code,
                                                "     ", "CORRECTION - #" + typed,
                                                run.LastTransaction + 1));
  }
  return journal;
}

// Books the reversal: each line to its account (and the ledger journal, `journal`), the giving
// totals, and the sum to account 100000.
void BookReversal(PewconRun& run, const std::vector<ReversalLine>& reversal,
                  const std::vector<JournalRecord>& journal) {
  const bool ledger = run.common.UsesLedgerJournal();
  const std::string date = reversal.back().Date;
  if (ledger) {
    run.LastTransaction += 1;
    run.LastJournalRecord = run.LastJournalRecord < 1 ? 2 : run.LastJournalRecord + 1;
  }
  int64_t sum = 0;
  for (size_t i = 0; i < reversal.size(); ++i) {
    const ReversalLine& line = reversal[i];
    // An account deleted since the contribution was filed cannot take the amount back.
    if (line.AccountRecord != 0) PostToAccount(run, line.AccountRecord, line.Amount, date);
    if (ledger) {
      run.Files.Journal->Put(run.LastJournalRecord + static_cast<int>(i), journal[i].Encode());
    }
    AddGivingTotal(run.GivingTotals, line.Code, line.Amount);
    sum += line.Amount;
  }
  if (ledger) run.LastJournalRecord += static_cast<int>(reversal.size()) - 1;
  PostToAccount(run, kSectionHeadRecord, sum, date);
}

}  // namespace

void CorrectContribution(Machine& m, PewconRun& run, const Contribution& c) {
  const std::optional<std::string> typed = AskTransaction(m, run);
  if (!typed) return;
  const int t = static_cast<int>(FieldValue(*typed));
  PrintAt(m, run, kPewconMessageRow, 2, std::string(60, ' '), kRoleText);
  const std::string correcting = "* CORRECTING CONTRIBUTION ENTRY #" + *typed + " *";
  PrintAt(m, run, kPewconMessageRow, 21, correcting, kRoleText);

  Cancellation cancel;
  if (t > 0) cancel = FindEntries(run, c.Entry.FirstContribution, t);
  const std::vector<ReversalLine>& reversal = cancel.Reversal;
  if (reversal.empty()) {
    PrintAt(m, run, kPewconMessageRow, 1, std::string(80, ' '), kRoleText);
    m.Bell();
    PrintAt(m, run, kPewconMessageRow, 15, "Invalid transaction number...[SPACE] to continue",
            kRoleError);
    WaitForSpace(m);
    return;
  }
  // A number that would not fit refuses the correction before anything is written.
  const std::vector<JournalRecord> journal = ReversalJournal(run, reversal, *typed);
  CheckPostings(run, ReversalPostings(reversal));
  for (const ChainBlock& block : cancel.Changed) {
    run.Files.Memcon->Put(block.Record, block.Block.Encode());
  }
  TakeOffDepositSlip(run, t, static_cast<int>(FieldValue(c.Envelope)));
  BookReversal(run, reversal, journal);
  run.LastDate.clear();
  WriteRunCounters(run);
  run.NextScreenLine = std::string(20, ' ') + correcting;
}

}  // namespace pews::pewcon
