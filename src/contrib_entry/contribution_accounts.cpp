// The contribution accounts in ACCOUNTS.DAT: the lookup of a code and its name.

#include <string>

#include "contrib_entry/pewcon_steps.h"
#include "formats/account_chains.h"
#include "formats/contribution_filing.h"

namespace pews::pewcon {

int ContributionAccountRecord(PewconRun& run, int code) {
  return pews::ContributionAccountRecord(*run.Files.Accounts, code);
}

std::optional<std::string> ContributionAccountName(PewconRun& run, int code) {
  if (code < 1 || code > 99) return std::nullopt;
  const AccountLookup lookup = FindContributionAccount(*run.Files.Accounts, code);
  if (!lookup.Found) return std::nullopt;
  return lookup.Account.AccountName;
}

}  // namespace pews::pewcon
