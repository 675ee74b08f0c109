// Filing and posting of a contribution: the deviation check against the giver's last six
// transactions, the entries in MEMCON.DAT, the amounts in ACCOUNTS.DAT and the journal, and the
// run's lists.

#include <cstdlib>
#include <numeric>
#include <string>

#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "contrib_entry/deposit_slip.h"
#include "contrib_entry/exception_report.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "formats/right_text.h"

namespace pews::pewcon {
namespace {

constexpr int kHistoryNeeded = 6;
constexpr int64_t kDeviationPercent = 15;  // On screen: keep.
constexpr int kSectionHeadRecord = 2;      // ACCOUNTS.DAT record of account 100000

// The next journal record after `last`: record 1 is the header.
int NextJournalRecord(int last) { return last < 1 ? 2 : last + 1; }

// Flushes every open file, closes them and opens them again.
void ReopenFiles(Machine& m, PewconRun& run) {
  PewconFiles& f = run.Files;
  for (RandomFile* file : {f.Accounts.get(), f.Journal.get(), f.Memcon.get(), f.EnvIndex.get(),
                           f.Members.MemberFile.get(), f.Members.MasNdx.get(), f.DepSlip.get(),
                           f.GivSum.get(), f.Members.NamNdx.get()}) {
    if (file != nullptr) file->Flush();
  }
  ClosePewconFiles(run);
  OpenPewconFiles(m, run);
}

}  // namespace

bool CheckDeviation(Machine& m, PewconRun& run, const Contribution& c) {
  if (!run.DeviationCheckOn() || c.Entry.FirstContribution == 0) return true;
  const ContributionHistory history = ReadContributionHistory(*run.Files.Memcon, c.Entry);
  if (history.TransactionCount < kHistoryNeeded ||
      static_cast<int>(history.LastTotals.size()) < kHistoryNeeded) {
    return true;
  }
  const int64_t sum = std::accumulate(history.LastTotals.end() - kHistoryNeeded,
                                      history.LastTotals.end(), int64_t{0});
  const int64_t average = sum / kHistoryNeeded;  // cut to whole cents
  // Without a positive average there is nothing to compare with (the last six were cancelled).
  if (average <= 0) return true;
  const int64_t difference = c.Total - average;
  if (std::llabs(static_cast<long long>(difference)) * 100 < kDeviationPercent * average) {
    return true;
  }

  m.Bell();
  PrintAt(m, run, kPewconMessageRow, 1, std::string(79, ' '), kRoleText);
  PrintAt(m, run, kPewconMessageRow, 4,
          "AMOUNT DEVIATES BY MORE THAN +-15% OF AVERAGE CONTRIBUTION OF ", kRoleError);
  m.screen.Color(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
  m.screen.Print(FormatPicture("$$######,.##", average));
  // Row 22 holds the pledge names: blanked, so the prompt does not stand in a half name.
  PrintAt(m, run, kPewconMessageRow + 1, 1, std::string(80, ' '), kRoleText);
  m.screen.Locate(kPewconMessageRow + 1, 15);
  const char answer = AskCorrectOrReenter(m, run.common, kSchemeEntry);
  if (answer == 'R') return false;

  ExceptionEntry entry;
  entry.Date = c.Date.substr(0, 4);
  entry.Member = c.Member;
  entry.Envelope = RightAligned(FieldValue(c.Envelope), 4);
  const double average_dollars = static_cast<double>(average) / 100.0;
  entry.Deviation = static_cast<float>((static_cast<double>(c.Total) / 100.0 - average_dollars) /
                                       average_dollars * 100.0);
  entry.Average = average_dollars;
  entry.Amount = static_cast<double>(c.Total);
  InsertException(run.ExceptionList, std::move(entry));
  return true;
}

void FileContribution(Machine& m, PewconRun& run, const Contribution& c) {
  const int transaction = run.LastTransaction + 1;
  std::vector<ContributionLine> lines;
  for (const BreakdownLine& line : c.Lines) {
    lines.push_back(ContributionLine{static_cast<int>(FieldValue(line.Code)), line.Amount});
  }
  const bool ledger = run.common.UsesLedgerJournal();
  const int envelope = static_cast<int>(FieldValue(c.Envelope));
  std::vector<JournalRecord> journal;
  try {
    // Journal records and account sums are made first, so a number that does not fit stops the
    // filing before any write (a chain written without its counters would give its transaction
    // number out again).
    if (ledger) {
      for (const ContributionLine& line : lines) {
        journal.push_back(ContributionJournalRecord(run.common.TodayDate, c.Date, line.Amount,
                                                    line.AccountCode, c.Check,
                                                    EnvelopeDescription(envelope), transaction));
      }
    }
    std::vector<Posting> postings{{kSectionHeadRecord, c.Total, c.Date}};
    for (const BreakdownLine& line : c.Lines) {
      postings.push_back({line.AccountRecord, line.Amount, c.Date});
    }
    CheckPostings(run, postings);
    EnvelopeIndexEntry entry = c.Entry;
    AppendContribution(*run.Files.Memcon, *run.Files.EnvIndex, entry, c.EnvelopeRecord, transaction,
                       lines, c.Date, run.BlockNumber);
  } catch (const Refusal& refusal) {
    ShowRefusal(m, run, refusal);
    return;
  }

  PostToAccount(run, kSectionHeadRecord, c.Total, c.Date);
  run.LastTransaction = transaction;
  run.LastJournalRecord = NextJournalRecord(run.LastJournalRecord);
  for (size_t i = 0; i < c.Lines.size(); ++i) {
    PostToAccount(run, c.Lines[i].AccountRecord, c.Lines[i].Amount, c.Date);
    if (ledger) {
      run.Files.Journal->Put(run.LastJournalRecord + static_cast<int>(i), journal[i].Encode());
    }
    AddGivingTotal(run.GivingTotals, lines[i].AccountCode, lines[i].Amount);
  }
  run.LastJournalRecord += static_cast<int>(c.Lines.size()) - 1;
  WriteRunCounters(run);
  run.RunList.push_back(
      DepositEntry{envelope, static_cast<int>(FieldValue(c.Check)), c.Total, transaction});
  run.LastDate = c.Date;
  ++run.Contributions;
  if (run.Contributions % kReopenEvery == 0) ReopenFiles(m, run);
}

// A refusal from the files (a number that no longer fits, a full MEMCON.DAT): the message, then
// [ENTER]; nothing of the contribution has been written.
void ShowRefusal(Machine& m, PewconRun& run, const Refusal& refusal) {
  // The row may still hold a question: blanked, and the pause put after the message.
  PrintAt(m, run, kPewconMessageRow, 1, std::string(79, ' '), kRoleText);
  ShowMessage(m, run, 2, refusal.message);
  m.screen.Locate(kPewconMessageRow, 2 + static_cast<int>(refusal.message.size()));
  m.screen.Print(" ");
  PauseForEnter(m, run.common, kSchemeEntry, kPewconMessageRow);
  run.Field.MessageShown = false;
}

void WriteRunCounters(PewconRun& run) {
  WriteCounters(*run.Files.Journal, run.LastJournalRecord, run.LastTransaction, *run.Files.Memcon,
                run.BlockNumber);
}

}  // namespace pews::pewcon
