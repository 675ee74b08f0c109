/*
 * Runs the giving statements from start to end: start-up values, data files, option box, then the
 * display or the printed form. Whichever way the run ends, the files are closed before control
 * passes on to PEWS.
 */
#include "statements/givstmt.h"

#include "common/error_handler.h"
#include "common/program_frame.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "statements/givstmt_steps.h"

namespace pews {
namespace {

using givstmt::GivstmtRun;

void OpenGivstmtFiles(Machine& m, GivstmtRun& run) {
  const FileSet set = FileSetOf(run.Common);
  givstmt::GivstmtFiles& f = run.Files;
  f.Accounts = m.Files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  f.Memcon = m.Files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  f.EnvNdx = m.Files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  f.Members = MemberFiles::Open(m.Files, set);
}

// Assigning an empty set lets go of whatever is open, so it also serves when opening failed
// halfway.
void CloseGivstmtFiles(GivstmtRun& run) { run.Files = givstmt::GivstmtFiles{}; }

}  // namespace

void RunGivstmt(Machine& m, CommonBlock& common) {
  // Declared outside both lambdas, so the error path can close the files that the normal path
  // opened.
  GivstmtRun run{common, {}, {}};
  RunWithErrorHandler(
      m, givstmt::kHintRow,
      [&] {
        common.MonthNames = givstmt::kMonthNames;
        givstmt::ReadStartUpValues(m, common, run.Settings);
        OpenGivstmtFiles(m, run);
        if (givstmt::RunOptionBox(m, run)) {
          if (run.Settings.Target.Device == OutputDevice::kDisplay) {
            givstmt::RunScreenDisplay(m, run);
          } else {
            givstmt::PrintStatements(m, run);
          }
        }
        CloseGivstmtFiles(run);
        ShutDown(m, common, "PEWS", givstmt::kHintRow);
      },
      [&] {
        CloseGivstmtFiles(run);
        StartProgram(m, "PEWS", common);
      });
}

}  // namespace pews
