#pragma once
// PEWRETC, the retrieval of an archived contribution year: the numbered contribution diskettes in
// order, each known by its check file before anything is copied, then the member diskette (with
// the contribution-only member file). A copy of the open year's files is kept in the
// installation before the first file is overwritten. The files of the installation change once,
// when the last diskette has been read, all of them or none. Ends by starting CONTRIB.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: the source drive, the diskettes of RetrieveYear, EnvelopeIndexCount set
// from the archive, CONTRIB. A diskette of another year or number is refused with a line saying
// what it is, and the same diskette asked for again; [ESC] at a prompt and any run-time error end
// on the abort screen with the installation's files as they were (a failure while they are
// written puts them back). Throws ProgramHandOff when CONTRIB has been started.
void RunPewretc(Machine& m, CommonBlock& common);

}  // namespace pews
