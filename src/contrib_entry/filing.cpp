// Filing and posting of a contribution: the deviation check against the giver's last six
// transactions, the entries in MEMCON.DAT, the amounts in ACCOUNTS.DAT and the journal, and the
// run's lists.

#include <cstdlib>
#include <numeric>
#include <string>

#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "contrib_entry/exception_report.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/contribution_filing.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/right_text.h"
#include "formats/spool.h"

namespace pews::pewcon {
namespace {

constexpr int kHistoryNeeded = 6;
constexpr int64_t kDeviationPercent = 15;  // On screen: keep.

}  // namespace

bool CheckDeviation(Machine& m, PewconRun& run, const Contribution& c) {
  if (!run.DeviationCheckOn() || c.Entry.FirstContribution == 0) return true;
  // The chain is walked at the giver's first contribution of the run; the run keeps it up after.
  std::optional<ContributionHistory>& known =
      KnownChain(run, c.EnvelopeRecord, c.Entry.FirstContribution).History;
  if (!known) known = ReadContributionHistory(*run.Files.Memcon, c.Entry);
  const ContributionHistory& history = *known;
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
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 1, std::string(79, ' '), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 4,
          "AMOUNT DEVIATES BY MORE THAN +-15% OF AVERAGE CONTRIBUTION OF ", kRoleError);
  m.Screen.Color(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
  m.Screen.Print(FormatPicture("$$######,.##", average));
  // Row 22 holds the pledge names: blanked, so the prompt does not stand in a half name.
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow + 1, 1, std::string(80, ' '), kRoleText);
  m.Screen.Locate(kPewconMessageRow + 1, 15);
  const char answer = AskCorrectOrReenter(m, run.Common, kSchemeEntry);
  if (answer == 'R') return false;

  ExceptionEntry entry;
  entry.Date = c.Date.substr(0, 4);
  entry.Member = c.Member;
  entry.Envelope = RightAligned(c.Envelope, 4);
  const double average_dollars = static_cast<double>(average) / 100.0;
  entry.Deviation = static_cast<float>((static_cast<double>(c.Total) / 100.0 - average_dollars) /
                                       average_dollars * 100.0);
  entry.Average = average_dollars;
  entry.Amount = c.Total;
  InsertException(run.ExceptionList, std::move(entry));
  return true;
}

void FileContribution(Machine& m, PewconRun& run, const Contribution& c) {
  ContributionFiling filing;
  filing.EnvelopeRecord = c.EnvelopeRecord;
  filing.Envelope = c.Envelope;
  filing.Date = c.Date;
  filing.Check = ZeroPadded(c.Check, 5);
  filing.FiledOn = run.Common.TodayDate;
  for (const BreakdownLine& line : c.Lines) {
    filing.Lines.push_back(FilingLine{line.Code, line.AccountRecord, line.Amount});
  }
  EnvelopeIndexEntry entry = c.Entry;
  GiverChain& giver = KnownChain(run, c.EnvelopeRecord, c.Entry.FirstContribution);
  int last_block = giver.LastBlock;
  try {
    // The chain, the postings, the journal and the counters, whole or not at all.
    UnitOfWork unit(m.Files);
    const FilingCounters counters =
        PostContribution(RunContributionFiles(run), RunCounters(run), entry, filing, &last_block);
    unit.Commit();
    SetRunCounters(run, counters);
  } catch (const Refusal& refusal) {
    ShowRefusal(m, run, refusal);
    return;
  } catch (...) {
    run.Givers.erase(c.EnvelopeRecord);  // the files stand as before: read them again
    throw;
  }
  // The filing is one transaction more at the end of the chain.
  giver.FirstBlock = entry.FirstContribution;
  giver.LastBlock = last_block;
  if (giver.History) {
    int64_t total = 0;
    for (const FilingLine& line : filing.Lines) total += line.Amount;
    ++giver.History->TransactionCount;
    giver.History->LastTotals.push_back(total);
    if (giver.History->LastTotals.size() > kHistoryNeeded) {
      giver.History->LastTotals.erase(giver.History->LastTotals.begin());
    }
  }
  for (const FilingLine& line : filing.Lines) {
    AddGivingTotal(run.GivingTotals, line.AccountCode, line.Amount);
  }
  run.RunList.push_back(DepositEntry{c.Envelope, c.Check, c.Total, run.LastTransaction});
  run.LastDate = c.Date;
  ++run.Contributions;
  if (run.Contributions % kReopenEvery == 0) ReopenPewconFiles(m, run);
}

// A refusal from the files (a number that no longer fits, a full MEMCON.DAT): the message, then
// [ENTER]; nothing of the contribution has been written.
void ShowRefusal(Machine& m, PewconRun& run, const Refusal& refusal) {
  // The row may still hold a question: blanked, and the pause put after the message.
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 1, std::string(79, ' '), kRoleText);
  ShowMessage(m, run, 2, refusal.Message);
  m.Screen.Locate(kPewconMessageRow, 2 + static_cast<int>(refusal.Message.size()));
  m.Screen.Print(" ");
  PauseForEnter(m, run.Common, kSchemeEntry, kPewconMessageRow);
  run.Field.MessageShown = false;
}

GiverChain& KnownChain(PewconRun& run, int record, int first_block) {
  GiverChain& known = run.Givers[record];
  if (known.FirstBlock != first_block) known = GiverChain{first_block, 0, std::nullopt};
  return known;
}

ContributionFiles RunContributionFiles(PewconRun& run) {
  return ContributionFiles{*run.Files.Memcon, *run.Files.EnvIndex, *run.Files.Accounts,
                           *run.Files.Journal, run.Common.UsesLedgerJournal()};
}

FilingCounters RunCounters(const PewconRun& run) {
  return FilingCounters{run.LastJournalRecord, run.LastTransaction, run.BlockNumber};
}

void SetRunCounters(PewconRun& run, const FilingCounters& counters) {
  run.LastJournalRecord = counters.LastJournalRecord;
  run.LastTransaction = counters.LastTransaction;
  run.BlockNumber = counters.BlockNumber;
}

}  // namespace pews::pewcon
