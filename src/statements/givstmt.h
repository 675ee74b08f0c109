#pragma once
// GIVSTMT, contribution statements: for every envelope of a range a statement of the period's
// contributions with the pledge summary, the month-by-month table and a message, to the printer
// or a data file; or one envelope's contributions page by page on the screen.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// Runs GIVSTMT from its start-up to the start of PEWS (after [ESC], the last statement, an [F1]
// abort, a printer fault given up or a run-time error).
void RunGivstmt(Machine& m, CommonBlock& common);

}  // namespace pews
