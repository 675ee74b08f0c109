#pragma once
// PEWLST3, the listings on paper and in files: the membership listing on the printer or in a
// report-format data file at the three print levels, mailing labels (display, printer, data
// file; one to three across on the stock PEWLST chose), and the mail-merge file (CSV).

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// Reads the members once, selects them by the block's chain, puts them in the sequence handed
// over and writes what OutputTarget asks for; then starts CONTRIB when MenuChoice is non-zero,
// else PEWS. A run-time error shows "ERROR NUMBER n IN LINE n" and goes the same way. Throws
// ProgramHandOff when the menu has been started.
void RunPewlst3(Machine& m, CommonBlock& common);

}  // namespace pews
