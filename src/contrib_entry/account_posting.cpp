// The contribution accounts in ACCOUNTS.DAT: the lookup of a code and the posting of an amount.

#include <map>
#include <string>
#include <vector>

#include "contrib_entry/pewcon_steps.h"
#include "formats/accounts.h"
#include "formats/field_text.h"

namespace pews::pewcon {

int ContributionAccountRecord(PewconRun& run, int code) {
  // A code outside 1 to 99 is turned away without a lookup. The result 0 means no account, and
  // CheckPostings passes over postings with that record.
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

// Rehearses the postings on copies in memory and does not write the changed accounts back.
// Postings to the same record share one copy, so the second is tried on the result of the first.
// As nothing is returned, only an exception can tell the caller of a failure.
void CheckPostings(PewconRun& run, const std::vector<Posting>& postings) {
  std::map<int, AccountRecord> accounts;  // each record as the postings before would leave it
  for (const Posting& p : postings) {
    if (p.Record == 0) continue;
    auto it = accounts.find(p.Record);
    if (it == accounts.end()) {
      it = accounts.emplace(p.Record, ReadAccount(*run.Files.Accounts, p.Record)).first;
    }
    PostAmountTo(it->second, p.Cents, static_cast<int>(FieldValue(p.Date.substr(0, 2))));
  }
}

void PostToAccount(PewconRun& run, int record, int64_t cents, std::string_view date) {
  // The month is the first two characters of the date, as in CheckPostings: "070426" posts to
  // month 7.
  const int month = static_cast<int>(FieldValue(date.substr(0, 2)));
  PostAmount(*run.Files.Accounts, record, cents, month);
}

}  // namespace pews::pewcon
