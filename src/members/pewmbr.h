#pragma once
// PEWMBR, member upkeep (master menu item 6): a person found by member number or by name, shown
// on the member form; a person added (the next member number, the name and envelope indexes in
// order), changed on the form, moved to another household, or marked gone (status H with the
// termination date and type, the record and the contributions kept). Each save is one unit of
// work through the member writer, refused as `pewsetup member --set` refuses. The run's state is in
// pewmbr_steps.h.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// The whole program: the find, the member form and its actions, until [ESC] at the find goes
// back to PEWS. No handler of its own: a run-time error goes on to the caller; a save is whole
// or not written (its unit of work).
void RunPewmbr(Machine& m, CommonBlock& common);

}  // namespace pews
