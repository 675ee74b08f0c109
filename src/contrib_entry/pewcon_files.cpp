// The files of a PEWCON run: where they are opened, closed and opened again, and nowhere else.

#include "contrib_entry/pewcon_steps.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"

namespace pews::pewcon {

void OpenPewconFiles(Machine& m, PewconRun& run) {
  const FileSet set = FileSetOf(run.Common);
  PewconFiles& f = run.Files;
  f.Accounts = m.Files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  f.Journal = m.Files.OpenRandom(JournalName(set), kJournalRecordLength);
  f.Memcon = m.Files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  f.EnvIndex = m.Files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  f.Members = MemberFiles::Open(m.Files, set);
  // The spool files exist only from a Save to a confirmed print: opening must not make them.
  if (m.Files.Exists(set.Data(kDepslipSpl)) || m.Files.Exists(set.Data(kGivsumSpl))) {
    OpenSpoolFiles(m, run);
  }
}

void OpenSpoolFiles(Machine& m, PewconRun& run) {
  const FileSet set = FileSetOf(run.Common);
  run.Files.DepSlip = m.Files.OpenRandom(set.Data(kDepslipSpl), kDepslipRecordLength);
  run.Files.GivSum = m.Files.OpenRandom(set.Data(kGivsumSpl), kGivsumRecordLength);
}

void ClosePewconFiles(PewconRun& run) { run.Files = PewconFiles{}; }

void ReopenPewconFiles(Machine& m, PewconRun& run) {
  PewconFiles& f = run.Files;
  for (RandomFile* file : {f.Accounts.get(), f.Journal.get(), f.Memcon.get(), f.EnvIndex.get(),
                           f.Members.MemberFile.get(), f.Members.MasNdx.get(), f.DepSlip.get(),
                           f.GivSum.get(), f.Members.NamNdx.get()}) {
    if (file != nullptr) file->Flush();
  }
  ClosePewconFiles(run);
  OpenPewconFiles(m, run);
}

}  // namespace pews::pewcon
