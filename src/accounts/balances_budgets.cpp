#include "accounts/pewcht_steps.h"

namespace pews::pewcht {

void EnterStartingBalances(Machine&, PewchtRun&) {}
void EnterBudgetAmounts(Machine&, PewchtRun&) {}
void EditBudgetAmounts(Machine&, PewchtRun&) {}

}  // namespace pews::pewcht
