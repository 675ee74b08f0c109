#pragma once
// PEWCLOSE, item 9 of the contribution menu once the office has said yes to it: the turn of the
// year (CloseContributionYear) on the installation the program runs in, what came of it on the
// screen, and back to the contribution menu.

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// Closes the open year of the installation of `m.files` (the folder that holds its PEWS.INI)
// and shows what was done, or the refusal and that nothing changed; after a key starts CONTRIB.
void RunPewclose(Machine& m, CommonBlock& common);

}  // namespace pews
