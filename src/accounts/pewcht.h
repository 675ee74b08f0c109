#pragma once
// PEWCHT, the chart of accounts: its main menu, the entry, edit and deletion of accounts and
// payees, the starting balances and budget amounts, the chart listing and the projected budget
// report. Started from the master menu (all eight functions) or from the contribution menu
// (MenuChoice non-zero: the first four, on contribution accounts only). The run's state and the
// steps are in pewcht_steps.h.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: start, the main menu until [ESC], PEWS started. A run-time error closes the
// files, opens them again and shows the main menu. Throws ProgramHandOff when PEWS is started.
void RunPewcht(Machine& m, CommonBlock& common);

}  // namespace pews
