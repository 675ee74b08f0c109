#pragma once
// PEWENV's run: its files, the entry on the screen and the state of one run.

#include <memory>
#include <string>

#include "common/common_block.h"
#include "envelopes/pewenv.h"
#include "formats/env_index.h"
#include "formats/member_files.h"
#include "platform/files.h"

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

}  // namespace pews
