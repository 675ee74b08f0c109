#pragma once
// PEWLST, the membership listing selection: the option menu, a chain of up to eight criteria on
// the members (status, family, codes, dates and periods, attendance), the summary to confirm,
// and the cascade of pick-lists that says where and how the listing goes. Everything it decides
// goes to the listing programs PEWLST2 and PEWLST3 (or, for a contribution report, GIVLOG) in the
// COMMON block; it opens no member file. Its code lists come from PEWHLP, which starts it again.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: the selection (or its resumption after PEWHLP), the output options and the
// start of PEWLST2, PEWLST3, GIVLOG, PEWHLP, CONTRIB or PEWS. The screen images list0.bin to
// list8.bin it writes are deleted on every way out, also when a run-time error leaves it. Throws
// ProgramHandOff when the next program has been started.
void RunPewlst(Machine& m, CommonBlock& common);

}  // namespace pews
