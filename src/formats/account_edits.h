#pragma once
// The changes to the chart of ACCOUNTS.DAT (accounts.h): appending, renaming and deleting
// accounts, each keeping both chains walkable after every write.

#include <string_view>

#include "formats/field_text.h"
#include "platform/files.h"

namespace pews {

// Appends the account `number` named `name` (number already checked with FindNumberSlot, not
// present): record max(LastRecord, records in the file) + 1, linked after `number_predecessor` on
// the number chain (its successor `number_successor`) and after every not greater name on the
// name chain. Writes the new record, then the header, then the number predecessor, then the name
// predecessor, so the chains are walkable after every write. Returns the new record. Throws
// FileFull when the file holds 9999 records, Refusal when `number_predecessor` is below 2.
int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name,
                  int number_predecessor, int number_successor);
// The same after its own FindNumberSlot. Throws Refusal when the number exists.
int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name);

// Renames the account found by FindInNameChain and moves it to its new place on the name chain;
// the number chain is untouched. Writes the unlink, then the record with its new name and link,
// then the link to it. Returns false (nothing written) when `number` is not on the name chain.
bool RenameAccount(RandomFile& accounts, std::string_view number, std::string_view new_name);

// Refused before anything is written: a deletion run falls into more separate groups of the name
// chain than the group table holds.
struct TooManyNameGroups : Refusal {};

// Deletes the accounts from `first` to `last` (both existing, first <= last, neither a heading)
// from both chains, except the heading accounts among them, which stay. When the last deleted run
// ends above "800000", every vendor record whose VendorAccount lies in that run (as text,
// inclusive) is marked "XXXXXX". The records keep their bytes; LastRecord stays. Throws
// TooManyNameGroups (nothing written) and Refusal when `first` is not on the number chain.
void DeleteRange(RandomFile& accounts, RandomFile& vendors, std::string_view first,
                 std::string_view last);

}  // namespace pews
