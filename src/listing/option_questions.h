#pragma once
// The questions of each option of the listing selection, and what they leave in the criterion's
// entries of SelectionValue and SelectionText and in the Used flags.

#include "listing/pewlst_steps.h"

namespace pews::pewlst {

// Asks option `option` (2-23) of criterion `i`, joined by operator `op` (0 and, 1 or, 2 and not,
// 3 or not): kDone with the criterion's value and text set, kBack when one of its questions was
// abandoned with [ESC] (or its code category has no codes). The help key in a code field starts
// PEWHLP and does not return.
Outcome AskOptionQuestions(Machine& m, PewlstRun& run, int i, int option, int op);

}  // namespace pews::pewlst
