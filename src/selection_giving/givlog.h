#pragma once
// GIVLOG, the giving of a member selection: the contributions of the open year of each person
// PEWLST selected (from the contribution menu), person by person in name order with each
// person's total, and the total of them all, on the display, the printer or a data file.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// Reads the members once and selects them by the block's chain, asks "Display, Printer, or data
// File" ([ESC] goes back), lists the contributions in ENV.NDX/MEMCON.DAT of each selected person
// with an envelope; then starts CONTRIB when MenuChoice is non-zero, else PEWS. A run-time error
// shows "ERROR NUMBER n IN LINE n" and goes the same way. Throws ProgramHandOff when the menu has
// been started.
void RunGivlog(Machine& m, CommonBlock& common);

}  // namespace pews
