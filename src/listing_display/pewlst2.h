#pragma once
// PEWLST2, the listings on the display: the selected members page by page at the print level
// and in the sequence PEWLST handed over, the summary count, and the church directory (the
// selected members household by household in name order, with address and telephone) on the
// display, the printer or a data file.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// Reads the members once, selects them by the block's chain, and shows or prints what
// OutputTarget, SequenceCode and DirectoryFlag ask for; then starts CONTRIB when MenuChoice is
// non-zero, else PEWS. A run-time error shows "ERROR NUMBER n IN LINE n" and goes the same way.
// Throws ProgramHandOff when the menu has been started.
void RunPewlst2(Machine& m, CommonBlock& common);

}  // namespace pews
