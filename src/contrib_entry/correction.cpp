// The correction of a contribution: its entries cancelled in the giver's chain, the amounts
// booked back, and the contribution taken off the deposit slip.

#include <string>

#include "common/field_input.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/contribution_filing.h"
#include "formats/field_text.h"
#include "formats/spool.h"
#include "platform/files.h"

namespace pews::pewcon {
namespace {

// "Enter transaction number of contribution in error: _____". Nothing for [ESC].
std::optional<std::string> AskTransaction(Machine& m, PewconRun& run) {
  FieldInput& f = run.Field;
  for (;;) {
    PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 2,
            "Enter transaction number of contribution in error: _____", kRoleText);
    EnterField(m, run.Common,
               {.Row = kPewconMessageRow, .Column = 53, .FieldWidth = 5, .MinimumLength = 1}, f);
    if (f.Abandoned()) return std::nullopt;
    if (f.SteppedBack() || FieldValue(f.FieldBuffer) > run.LastTransaction) continue;
    return f.FieldBuffer;
  }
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

}  // namespace

void CorrectContribution(Machine& m, PewconRun& run, const Contribution& c) {
  const std::optional<std::string> typed = AskTransaction(m, run);
  if (!typed) return;
  const int t = static_cast<int>(FieldValue(*typed));
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 2, std::string(60, ' '), kRoleText);
  const std::string correcting = "* CORRECTING CONTRIBUTION ENTRY #" + *typed + " *";
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 21, correcting, kRoleText);

  Reversal reversal;
  if (t > 0) {
    reversal = FindReversal(*run.Files.Memcon, *run.Files.Accounts, c.Entry.FirstContribution, t);
  }
  if (reversal.Lines.empty()) {
    PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 1, std::string(80, ' '), kRoleText);
    m.Bell();
    PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 15,
            "Invalid transaction number...[SPACE] to continue", kRoleError);
    WaitForSpace(m);
    return;
  }
  // A number that would not fit refuses the correction before anything is written; the
  // cancelled slots, the postings, the journal and the counters go whole or not at all.
  UnitOfWork unit(m.Files);
  const FilingCounters counters = PostReversal(RunContributionFiles(run), RunCounters(run),
                                               reversal, run.Common.TodayDate, *typed);
  unit.Commit();
  SetRunCounters(run, counters);
  run.Givers.erase(c.EnvelopeRecord);  // its history changed: read again at its next filing
  for (const FilingLine& line : reversal.Lines) {
    AddGivingTotal(run.GivingTotals, line.AccountCode, line.Amount);
  }
  TakeOffDepositSlip(run, t, c.Envelope);
  run.LastDate.clear();
  run.NextScreenLine = std::string(20, ' ') + correcting;
}

}  // namespace pews::pewcon
