#include "accounts/pewcht_steps.h"

namespace pews::pewcht {

void ListAccountBalances(Machine&, PewchtRun&) {}

}  // namespace pews::pewcht
