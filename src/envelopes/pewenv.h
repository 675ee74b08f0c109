#pragma once
// PEWENV, envelope number maintenance: a walk through ENV.NDX in envelope order from a starting
// number, one member after another, giving a member another envelope number, taking the number
// away, or (with the full member file) transferring it with its contributions and pledges to
// another member record. At the end SORT puts the indexes back in envelope order and returns to
// CONTRIB.

#include <memory>
#include <string>

#include "common/common_block.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews {

namespace pewenv {

// The files of the run, in the order they are opened.
struct PewenvFiles {
  MemberFiles Members;                   // 1 MAS.NDX, 3 the member file (and NAM.NDX)
  std::unique_ptr<RandomFile> EnvIndex;  // 2 ENV.NDX
  std::unique_ptr<RandomFile> NextYear;  // 4 ENVNY.NDX
};

// The entry on the screen.
struct ShownEntry {
  int Record = 0;            // ENV.NDX record
  EnvelopeIndexEntry Entry;  // as read
  MemberRecord Member;       // as read
  int MemberRecordNumber = 0;
};

// The state of one run of PEWENV.
struct PewenvRun {
  explicit PewenvRun(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  PewenvFiles Files;

  bool TransferAllowed() const { return Common.UsesFullMemberFile(); }
  int Colour(int role) const { return Common.Colour(kSchemeEntry, role); }
};

}  // namespace pewenv

// The whole program: start, the starting point, the walk, and the end through SORT (ReturnProgram
// CONTRIB), changed or not. PEWENV has no error handler: a run-time error or the end of the key
// script goes on to the caller, but only after the indexes have been put back in envelope order
// when an entry was changed. Throws ProgramHandOff when SORT has been started.
void RunPewenv(Machine& m, CommonBlock& common);

}  // namespace pews
