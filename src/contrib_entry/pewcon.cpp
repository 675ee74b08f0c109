#include "contrib_entry/pewcon.h"

#include "common/error_handler.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "contrib_entry/deposit_slip.h"
#include "contrib_entry/exception_report.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/contributions.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/journal.h"
#include "platform/interrupts.h"
#include "platform/run_time_error.h"

namespace pews::pewcon {
namespace {

// Start: the date split, the church name, SYSFL.DAT's pledge accounts and option letters, the
// files, the pledge account names and the counters.
void StartPewcon(Machine& m, PewconRun& run) {
  const StartUp start = StartProgramFrame(m, run.Common, kChurchDatBare);
  run.ChurchName = start.ChurchName;
  for (int record = kSysflPledgeAccount1; record < kSysflPledgeAccount1 + 3; ++record) {
    const int64_t account = FieldValue(ReadSysflRecord(m, run.Common, record));
    if (account > 0) run.PledgeAccounts.push_back(static_cast<int>(account));
  }
  run.OptionLetters = UpperCase(ReadSysflRecord(m, run.Common, kSysflEntryOptions));
  OpenPewconFiles(m, run);
  for (int account : run.PledgeAccounts) {
    const int code = account - 200800;
    if (code < 1 || code > 99) continue;
    if (std::optional<std::string> name = ContributionAccountName(run, code)) {
      run.PledgeAccountNames.push_back(Fit(*name, 20));
    }
  }
  const JournalHeader header = ReadJournalHeader(*run.Files.Journal);
  run.LastJournalRecord = header.LastJournalRecord;
  run.LastTransaction = header.LastTransaction;
  run.BlockNumber = ReadBlockNumber(*run.Files.Memcon);
}

// Steps 1-13, one contribution after another, until [ESC] at the first key or a full run.
void EnterContributions(Machine& m, PewconRun& run) {
  for (;;) {
    Contribution c;
    const EnvelopeAnswer answer = AskEnvelope(m, run, c);
    if (answer == EnvelopeAnswer::kEndRun) return;
    if (answer == EnvelopeAnswer::kRestart) continue;
    try {
      if (c.Correcting) {
        CorrectContribution(m, run, c);
        continue;
      }
      if (!EnterAmountDateCheck(m, run, c)) continue;
      if (!EnterBreakdown(m, run, c)) continue;
      if (!CheckDeviation(m, run, c)) continue;
      FileContribution(m, run, c);
    } catch (const Refusal& refusal) {  // a sum that no longer fits its field
      ShowRefusal(m, run, refusal);
    }
    if (static_cast<int>(run.RunList.size()) >= kRunListLimit) return;
  }
}

}  // namespace

void SaveUnsettledSlip(Machine& m, PewconRun& run) noexcept {
  if (run.SlipSettled || run.RunList.empty()) return;
  try {
    SaveSlipEntries(m, run);
  } catch (...) {
    // The way out goes on; the entries are in MEMCON.DAT and the journal all the same.
  }
}

}  // namespace pews::pewcon

namespace pews {

void RunPewcon(Machine& m, CommonBlock& common) {
  using namespace pewcon;
  PewconRun run{common};
  // Every way out that did not settle the slip (a run-time error, [ESC] at a printer fault, an
  // [F1] abort, Ctrl-C or a closed window, the end of the key script) saves this run's entries
  // as Save does, so no filed contribution misses the deposit slip.
  try {
    RunWithErrorHandler(
        m, kPewconHintRow,
        [&] {
          StartPewcon(m, run);
          EnterContributions(m, run);
          AskExceptionReport(m, run);
          AskDepositSlip(m, run);
          ClosePewconFiles(run);
          ShutDown(m, common, "PEWS", kPewconMessageRow);
        },
        [&] {
          SaveUnsettledSlip(m, run);
          ClosePewconFiles(run);
          StartProgram(m, "PEWS", common);
        });
  } catch (const SessionEnded&) {
    SaveUnsettledSlip(m, run);
    throw;
  } catch (const Interrupted&) {
    SaveUnsettledSlip(m, run);
    throw;
  }
}

}  // namespace pews
