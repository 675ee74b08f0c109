// The chart group of the installation check: ACCOUNTS.DAT and VENDOR.DAT, and CHECK.NDX.

#include <map>
#include <set>
#include <string>

#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/field_text.h"
#include "formats/vendors.h"
#include "pewsetup/check_context.h"

namespace pews::check {
namespace {

// Tests only the fields that can be judged from the record alone; CheckAccounts tests the number
// and the links, since those need the record's neighbours. It runs for each record the number
// chain reaches.
void CheckAccountFields(CheckContext& c, const FileBytes& f, int record, const AccountRecord& a) {
  // The second test works on the index of the last non-blank: "AB" padded with blanks gives 1 and
  // is too short, "ABC" gives 2 and passes. An all-blank name never gets that far, because the
  // first test has taken it.
  if (a.AccountName.empty() || a.AccountName[0] == ' ' || a.AccountName[0] == '\0') {
    c.Problem(f.Name, record,
              "account name " + QuotedField(a.AccountName) + " is empty or begins blank");
  } else if (a.AccountName.find_last_not_of(' ') < 2) {
    c.Problem(f.Name, record,
              "account name " + QuotedField(a.AccountName) + " is shorter than 3 characters");
  }
  c.Numeric(f, record, a.BeginningBalance, "BeginningBalance");
  c.Numeric(f, record, a.CurrentBalance, "CurrentBalance");
  for (int m = 0; m < kAmountSlots; ++m) {
    c.Numeric(f, record, a.MonthAmounts[m], "MonthAmounts slot");
    c.Numeric(f, record, a.BudgetAmounts[m], "BudgetAmounts slot");
  }
  if (a.BudgetType != "A" && a.BudgetType != "M") {
    c.Problem(f.Name, record, "BudgetType " + QuotedField(a.BudgetType) + " is neither A nor M");
  }
  // With the sign off, a minus is refused here, while the amounts above may carry one. An
  // all-blank field still passes as a number.
  if (!IsNumberText(a.FundNumber, false)) {
    c.Problem(f.Name, record, "FundNumber " + QuotedField(a.FundNumber) + " is not a number");
  }
}

// ACCOUNTS.DAT: the header, the section heads and both chains. Fills `live` (account number ->
// record, on the number chain) and the chart's findings; the file's name, empty when it could
// not be read.
std::string CheckAccounts(CheckContext& c, std::map<std::string, int>& live) {
  std::optional<FileBytes> f = c.Load(c.Set.Data(kAccountsDat), kAccountsRecordLength, true);
  if (!f) return "";
  const int count = f->Count();
  // The header and the section heads are read below at fixed records, and Record() needs a number
  // within the file, so a shorter file ends here with `live` empty and Chart.Walked still false.
  if (count < kPayeeHead) {
    c.Problem(f->Name, 0,
              "holds " + std::to_string(count) +
                  " records; the header and the four section heads need 5");
    return "";
  }
  const AccountsHeader header = AccountsHeader::Decode(f->Record(1));
  c.Numeric(*f, 1, header.LastRecord, "LastRecord");
  c.Numeric(*f, 1, header.FirstByName, "FirstByName");
  const int last = header.LastRecordValue();
  // A wrong count is only reported. Both walks below go by the records the file really holds, so
  // they stay inside it whatever the header says.
  if (last != count) {
    c.Problem(f->Name, 1,
              "header says the last record is " + std::to_string(last) + ", the file holds " +
                  std::to_string(count));
  }
  static constexpr const char* kHeads[] = {"100000", "200000", "400000", "800000"};
  for (int i = 0; i < 4; ++i) {
    const AccountRecord a = AccountRecord::Decode(f->Record(kFirstSectionHead + i));
    if (a.AccountNumber != kHeads[i]) {
      c.Problem(f->Name, kFirstSectionHead + i,
                "holds account " + QuotedField(a.AccountNumber) + " where section head " +
                    kHeads[i] + " belongs");
    }
  }

  // The number chain: from record 2, ascending, through the other section heads.
  std::set<int> by_number;
  std::string previous;
  int at = kFirstSectionHead;
  // The record whose link led to `at`, so that a bad link is reported where it stands and not
  // where it points.
  int from = 0;
  bool walked = true;  // the chain ends at a link of 0, not at a broken one
  while (at != 0) {
    // Must come before the decode: Record() needs a record number that exists. Record 1 is the
    // header and can't be an account.
    if (at < kFirstSectionHead || at > count) {
      c.Problem(f->Name, from,
                "NextByNumber " + std::to_string(at) + " lies outside records 2 to " +
                    std::to_string(count));
      walked = false;
      break;
    }
    // The set makes the walk finite: links 2, 7, 2 stop at the second visit to record 2, reported
    // against record 7. It serves again below, for the section heads and for the comparison with
    // the name chain.
    if (!by_number.insert(at).second) {
      c.Problem(f->Name, from, "number chain comes back to record " + std::to_string(at));
      walked = false;
      break;
    }
    const AccountRecord a = AccountRecord::Decode(f->Record(at));
    c.Numeric(*f, at, a.NextByNumber, "NextByNumber", false);
    // The walk goes on with whatever value the link yields, but what follows can't be taken as the
    // whole chain.
    if (!IsNumberText(a.NextByNumber, false)) walked = false;
    if (!IsDigits(a.AccountNumber) || a.AccountNumber.size() != 6) {
      c.Problem(f->Name, at,
                "account number " + QuotedField(a.AccountNumber) + " is not six digits");
    } else if (!previous.empty() && a.AccountNumber <= previous) {
      // Between two six-digit numbers text order is number order, and the test with <= catches the
      // same number twice as well as a step back.
      c.Problem(f->Name, at,
                "account " + a.AccountNumber + " follows " + previous +
                    " on the number chain (not ascending)");
    } else if (at > kFirstSectionHead && at <= kPayeeHead &&
               SectionHeadFor(a.AccountNumber) != at) {
      c.Problem(f->Name, at, "section head out of its place on the number chain");
    }
    if (IsDigits(a.AccountNumber)) {
      // Moves on even after a step back, so one misplaced account isn't reported again at those
      // after it: in 100100, 100300, 100200, 100250 only 100200 is named.
      previous = a.AccountNumber;
      live[a.AccountNumber] = at;
      const int64_t value = FieldValue(a.AccountNumber);
      // Both bounds are strict, so the difference is a code from 1 to 99 and fits the arrays of
      // 100; account 200805 sets place 5. Place 0 stays unused.
      if (value > kContributionAccountBase && value < kContributionAccountBase + 100) {
        c.Chart.ContributionCodes[static_cast<size_t>(value - kContributionAccountBase)] = true;
        c.Chart.ContributionRecords[static_cast<size_t>(value - kContributionAccountBase)] = at;
      }
    }
    CheckAccountFields(c, *f, at, a);
    from = at;
    at = a.NextByNumberValue();
  }
  // A chain can end properly at 0 and still bypass a section head. Accounts may then be hidden, so
  // it doesn't count as whole either.
  for (int head = kIncomeHead; head <= kPayeeHead; ++head) {
    if (by_number.count(head) == 0) {
      c.Problem(f->Name, head, "section head is not on the number chain");
      walked = false;
    }
  }
  // Broken links and absent section heads clear this; bad fields or numbers out of order don't, as
  // the accounts were still reached.
  c.Chart.Walked = walked;

  // The name chain: from FirstByName, names not descending.
  std::set<int> by_name;
  std::string previous_name;
  at = header.FirstByNameValue();
  from = 1;
  while (at != 0) {
    if (at < kFirstSectionHead || at > count) {
      // `from` is 1 only for the header's own link, since no record below 2 gets onto the chain;
      // that tells which field to name.
      c.Problem(f->Name, from,
                std::string(from == 1 ? "FirstByName " : "NextByName ") + std::to_string(at) +
                    " lies outside records 2 to " + std::to_string(count));
      break;
    }
    if (!by_name.insert(at).second) {
      c.Problem(f->Name, from, "name chain comes back to record " + std::to_string(at));
      break;
    }
    const AccountRecord a = AccountRecord::Decode(f->Record(at));
    c.Numeric(*f, at, a.NextByName, "NextByName", false);
    // Equal names are allowed, unlike equal numbers on the other chain.
    if (!previous_name.empty() && a.AccountName < previous_name) {
      c.Problem(f->Name, at,
                "name " + QuotedField(a.AccountName) + " follows " + QuotedField(previous_name) +
                    " on the name chain (not in name order)");
    }
    previous_name = a.AccountName;
    from = at;
    at = a.NextByNameValue();
  }
  if (header.FirstByNameValue() == 0) c.Problem(f->Name, 1, "FirstByName is 0: no name chain");
  // The two chains must hold the same records, so they are compared both ways. When one chain
  // broke off early, the records it didn't reach are named here too.
  for (int r : by_number) {
    if (by_name.count(r) == 0) {
      c.Problem(f->Name, r, "on the number chain but not on the name chain");
    }
  }
  for (int r : by_name) {
    if (by_number.count(r) == 0) {
      c.Problem(f->Name, r, "on the name chain but not on the number chain");
    }
  }
  if (walked) c.Chart.Accounts = f->Bytes;
  return f->Name;
}

// VENDOR.DAT: the count, and each payee account once and in the chart (`live`); each payee
// account of the chart (ACCOUNTS.DAT as `accounts_name`) with a record.
void CheckVendors(CheckContext& c, const std::map<std::string, int>& live,
                  const std::string& accounts_name) {
  std::optional<FileBytes> f = c.Load(c.Set.Data(kVendorDat), kVendorRecordLength, true);
  if (!f) return;
  if (f->Count() < 1) {
    c.Problem(f->Name, 0, "empty: record 1 must hold the count");
    return;
  }
  const VendorHeader header = VendorHeader::Decode(f->Record(1));
  c.Numeric(*f, 1, header.VendorCount, "VendorCount", false);
  const int count = header.Count();
  // Record 1 is the header, so a count of 12 needs a file of 13 records.
  if (count + 1 != f->Count()) {
    c.Problem(f->Name, 1,
              "header counts " + std::to_string(count) + " vendor records, the file " + "holds " +
                  std::to_string(f->Count() - 1));
  }
  std::map<std::string, int> first_for;
  // Bounded by both the header's count and the file: a count too high can't lead past the last
  // record, and records beyond the count aren't examined.
  for (int r = 2; r <= std::min(count + 1, f->Count()); ++r) {
    const VendorRecord v = VendorRecord::Decode(f->Record(r));
    c.Numeric(*f, r, v.StandardPayment, "StandardPayment");
    // Skipped before the test for second records, as many deleted payees may share the same mark.
    if (v.VendorAccount == kDeletedVendorAccount) continue;
    if (!IsDigits(v.VendorAccount) || v.VendorAccount.size() != 6) {
      c.Problem(
          f->Name, r,
          "VendorAccount " + QuotedField(v.VendorAccount) + " is neither six digits nor XXXXXX");
      continue;
    }
    if (v.VendorAccount <= std::string(kFirstPayeeAccount)) {
      c.Problem(f->Name, r, "VendorAccount " + v.VendorAccount + " is no payee account");
    } else if (c.Chart.Walked && live.count(v.VendorAccount) == 0) {
      // Asked only of a chart walked whole; with a broken chain `live` lacks accounts that may
      // well exist, and each would be reported here.
      c.Problem(f->Name, r,
                "payee account " + v.VendorAccount +
                    " is not in the chart (a deleted payee is marked XXXXXX)");
    }
    // emplace keeps the first record, so with one payee in records 4, 9 and 12 both 9 and 12 are
    // reported against 4.
    const auto [it, fresh] = first_for.emplace(v.VendorAccount, r);
    if (!fresh) {
      c.Problem(f->Name, r,
                "second record of payee " + v.VendorAccount + " (first in record " +
                    std::to_string(it->second) + ")");
    }
  }
  // Needs no test of Walked: whatever is in `live` was really found on the chain, so a payee
  // without a record is a true finding even when the walk broke off.
  for (const auto& [number, record] : live) {
    if (number > std::string(kFirstPayeeAccount) && first_for.count(number) == 0) {
      c.Problem(accounts_name, record, "payee account " + number + " has no VENDOR.DAT record");
    }
  }
}

}  // namespace

void CheckChartFiles(CheckContext& c) {
  // Filled by the first call and read by the second. If ACCOUNTS.DAT can't be read it stays empty,
  // and VENDOR.DAT is still checked by itself.
  std::map<std::string, int> live;
  const std::string accounts_name = CheckAccounts(c, live);
  CheckVendors(c, live, accounts_name);
}

void CheckCheckIndex(CheckContext& c) {
  // The result isn't needed: Load itself reports a file that can't be read or has a partial
  // record. A missing one passes without a word.
  c.Load(c.Set.Data(kCheckNdx), kCheckNdxRecordLength, false);
}

}  // namespace pews::check
