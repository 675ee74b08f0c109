#pragma once
// The programs outside the system that its programs start by name: SORT after the envelope
// numbers changed and PEWHLP for code lists. Each does what the system relies on and shows what
// it was asked for.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// SORT: when SortRequest(1) is set, ENV.NDX (SystemPath) records 1..EnvelopeIndexCount (no more
// than the file holds) are put in ascending order of envelope number, free entries (10000) last
// and entries of equal number in their order, and the ENVNY.NDX records move with them, so record
// n of both still belongs to the same envelope (SortEnvelopeIndexes: sorted copies put in place
// together, so a cut leaves both indexes as before or both sorted). Without the request only a
// sort cut off earlier is brought to its end. Then starts ReturnProgram (CONTRIB when it is
// empty). Throws RunTimeError on a file error.
void RunSort(Machine& m, CommonBlock& common);

// PEWHLP: names the code list asked for (HelpCategory), the criterion it was asked in
// (HelpCriterion) and the colours it came with (HelpResume) and waits for a key; then starts
// ReturnProgram (PEWLST when it is empty) with the block as it came, so PEWLST resumes.
void RunPewhlp(Machine& m, CommonBlock& common);

}  // namespace pews
