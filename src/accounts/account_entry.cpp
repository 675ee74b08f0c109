#include "accounts/pewcht_steps.h"

namespace pews::pewcht {

void EnterNewAccounts(Machine&, PewchtRun&) {}
void EditAccounts(Machine&, PewchtRun&) {}
void DeleteAccounts(Machine&, PewchtRun&) {}

}  // namespace pews::pewcht
