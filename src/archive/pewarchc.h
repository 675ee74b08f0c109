#pragma once
// PEWARCHC, the archive of a contribution year: the member diskette (with the contribution-only
// member file), then the numbered contribution diskettes with the envelope indexes, the
// transaction counter, the accounts, the giving files of the five years before and MEMCON.DAT,
// split over as many diskettes as it takes; each with its check file. Ends by starting CONTRIB.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: the destination drive, the diskettes, CONTRIB. [ESC] at a prompt and any
// run-time error end on the abort screen; what is on the diskettes already stays there. Throws
// ProgramHandOff when CONTRIB has been started.
void RunPewarchc(Machine& m, CommonBlock& common);

}  // namespace pews
