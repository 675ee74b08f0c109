#pragma once
// The vendor screen of a payee account (numbers above 800000): its details typed for a new
// payee, or shown and edited for one that is there.

#include <string>
#include <string_view>

#include "accounts/pewcht_steps.h"
#include "formats/vendors.h"
#include "platform/machine.h"

namespace pews::pewcht {

// The vendor screen in new mode for the account named `account_name`: every value starts empty
// and is stored as typed; "Payable to" left empty takes the account's name. [ESC] after the first
// field starts the screen again from its first field; [ESC] in the first field or the end of the
// last goes on. Returns the details (VendorAccountName and VendorAccount left to the caller).
VendorRecord EnterNewPayee(Machine& m, PewchtRun& run, std::string_view account_name);

// The vendor edit of payee account `number`: the stored details shown and edited (an empty entry
// keeps a stored value), then written back at their record, also when [ESC] left the screen. A
// payee without a vendor record gets one, holding the account's number and name and what was
// typed.
void EditPayee(Machine& m, PewchtRun& run, std::string_view number);

}  // namespace pews::pewcht
