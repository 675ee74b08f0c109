#pragma once
// PEWENV, envelope number maintenance: a walk through ENV.NDX in envelope order from a starting
// number, one member after another, giving a member another envelope number, taking the number
// away, or (with the full member file) transferring it with its contributions and pledges to
// another member record. At the end SORT puts the indexes back in envelope order and returns to
// CONTRIB. The run's state is in pewenv_steps.h.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: start, the starting point, the walk, and the end through SORT (ReturnProgram
// CONTRIB), changed or not. PEWENV has no error handler: a run-time error or the end of the key
// script goes on to the caller, but only after the indexes have been put back in envelope order
// when an entry was changed. Throws ProgramHandOff when SORT has been started.
void RunPewenv(Machine& m, CommonBlock& common);

}  // namespace pews
