#include "accounts/pewcht_steps.h"

namespace pews::pewcht {

void ListBudgetAmounts(Machine&, PewchtRun&) {}

}  // namespace pews::pewcht
