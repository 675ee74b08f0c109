#pragma once
// GIVLOG2, the contribution reports of the contribution menu: the pledge comparison (this year's
// pledges beside next year's), the contribution log (the entries of MEMCON.DAT within ranges of
// transaction, envelope, account and date) and the pledge/giving history of up to five earlier
// years; each to the display, the printer or a data file, then back to CONTRIB.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The report to run is MenuChoice: 7 the contribution log, 8 the pledge/giving history, any
// other value the pledge comparison. Every way out (the report done, [ESC] in its options, a
// printer fault left with [ESC], a run-time error) starts CONTRIB; throws ProgramHandOff then.
void RunGivlog2(Machine& m, CommonBlock& common);

}  // namespace pews
