// The contribution accounts in ACCOUNTS.DAT: the lookup of a code and the posting of an amount.

#include <string>

#include "contrib_entry/pewcon_steps.h"
#include "formats/accounts.h"
#include "formats/field_text.h"

namespace pews {

int FindContributionAccount(PewconRun& run, int code) {
  if (code < 1 || code > 99) return 0;
  const AccountLookup lookup = FindContributionAccount(*run.Files.Accounts, code);
  return lookup.Found ? lookup.Record : 0;
}

std::optional<std::string> ContributionAccountName(PewconRun& run, int code) {
  if (code < 1 || code > 99) return std::nullopt;
  const AccountLookup lookup = FindContributionAccount(*run.Files.Accounts, code);
  if (!lookup.Found) return std::nullopt;
  return lookup.Account.AccountName;
}

void PostToAccount(PewconRun& run, int record, int64_t cents, std::string_view date) {
  const int month = static_cast<int>(FieldValue(date.substr(0, 2)));
  PostAmount(*run.Files.Accounts, record, cents, month);
}

}  // namespace pews
