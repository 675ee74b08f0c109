#pragma once
// PEWCON, contribution entry: envelope contributions typed by envelope number or name, broken down
// over contribution accounts, filed in the giver's MEMCON.DAT chain and posted to ACCOUNTS.DAT and
// the journal; corrections by a leading minus; at the end the exception report, the bank deposit
// slip and the giving summary. The run's state and the steps are in pewcon_steps.h.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: start, one contribution after another until [ESC] (or 300 of them), the
// end-of-run reports, the shut-down to PEWS. Throws ProgramHandOff when PEWS has been started.
void RunPewcon(Machine& m, CommonBlock& common);

}  // namespace pews
