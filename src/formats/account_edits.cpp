#include "formats/account_edits.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "formats/vendors.h"

namespace pews {

namespace {

// Makes `record` follow `predecessor` on the name chain, or the first in name order when
// `predecessor` is 0.
void LinkByName(RandomFile& accounts, int predecessor, int record) {
  if (predecessor != 0) {
    AccountRecord before = AccountRecord::Decode(accounts.Get(predecessor));
    before.SetNextByName(record);
    accounts.Put(predecessor, before.Encode());
  } else {
    AccountsHeader header = AccountsHeader::Decode(accounts.Get(1));
    header.SetFirstByName(record);
    accounts.Put(1, header.Encode());
  }
}

// A run of consecutive accounts of a deletion range with no heading account among them.
struct DeletionRun {
  std::string First;
  std::string Last;
  int Predecessor = 0;  // the record before First on the number chain
  int Successor = 0;    // Last's NextByNumber
};

// A group of consecutive records of the name chain that are all deleted.
struct NameGroup {
  int Predecessor = 0;  // the record before the group (0: the group starts the chain)
  int Successor = 0;    // the NextByName of its last record
};

std::vector<DeletionRun> CutIntoRuns(RandomFile& accounts, const AccountLookup& start,
                                     const std::string& last) {
  std::vector<DeletionRun> runs;
  bool open = false;
  int previous = start.Predecessor;
  ChainWalk walk(accounts, ChainWalk::Order::kNumber, start.Record);
  while (walk.Next()) {
    const ChainEntry& e = walk.Current();
    const std::string& number = e.Account.AccountNumber;
    if (number > last) break;
    if (IsHeadingAccount(number)) {
      open = false;
    } else {
      if (!open) runs.push_back({number, number, previous, 0});
      open = true;
      runs.back().Last = number;
      runs.back().Successor = e.Account.NextByNumberValue();
    }
    previous = e.Record;
    if (number == last) break;
  }
  return runs;
}

}  // namespace

int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name,
                  int number_predecessor, int number_successor) {
  if (number_predecessor < kFirstSectionHead) {
    throw Refusal{"Accounts file has no section head for this account"};
  }
  const NameSlot slot = FindNameSlot(accounts, name);
  AccountsHeader header = ReadAccountsHeader(accounts);
  // A header that counts fewer records than the file holds would put the new account over a
  // live one: take the record after both.
  const int record = std::max(header.LastRecordValue(), accounts.RecordCount()) + 1;
  if (record > kLastAccountRecord) throw FileFull{{"Accounts file is full (9999 records)"}};
  const int next_by_name = slot.Predecessor == 0 ? header.FirstByNameValue() : slot.Successor;
  WriteAccount(
      accounts, record,
      AccountRecord::NewAccount(number, name, number_successor, std::max(next_by_name, 0)));
  header.SetLastRecord(record);
  if (slot.Predecessor == 0) header.SetFirstByName(record);
  WriteAccountsHeader(accounts, header);
  AccountRecord before = ReadAccount(accounts, number_predecessor);
  before.SetNextByNumber(record);
  WriteAccount(accounts, number_predecessor, before);
  if (slot.Predecessor != 0) {
    AccountRecord named_before = ReadAccount(accounts, slot.Predecessor);
    named_before.SetNextByName(record);
    WriteAccount(accounts, slot.Predecessor, named_before);
  }
  return record;
}

int AppendAccount(RandomFile& accounts, std::string_view number, std::string_view name) {
  const AccountLookup slot = FindNumberSlot(accounts, number);
  if (slot.Found) throw Refusal{"Account number already exists"};
  return AppendAccount(accounts, number, name, slot.Predecessor, slot.Successor);
}

bool RenameAccount(RandomFile& accounts, std::string_view number, std::string_view new_name) {
  const NameChainPlace place = FindInNameChain(accounts, number);
  if (!place.Found) return false;
  // Unlink from the old place.
  LinkByName(accounts, place.Predecessor, place.Next);
  // The record gets its new name and link while it is off the chain, so linking it in is the one
  // write that puts it back.
  const NameSlot slot = FindNameSlot(accounts, new_name);
  AccountRecord renamed = ReadAccount(accounts, place.Record);
  renamed.AccountName = Fit(new_name, kAccountNameWidth);
  renamed.SetNextByName(slot.Successor);
  WriteAccount(accounts, place.Record, renamed);
  LinkByName(accounts, slot.Predecessor, place.Record);
  return true;
}

void DeleteRange(RandomFile& accounts, RandomFile& vendors, std::string_view first,
                 std::string_view last) {
  const std::string from = Fit(first, kAccountNumberWidth);
  const std::string to = Fit(last, kAccountNumberWidth);
  const AccountLookup start = FindAccount(accounts, from);
  if (!start.Found) throw Refusal{"Account number does not exist"};
  const std::vector<DeletionRun> runs = CutIntoRuns(accounts, start, to);
  if (runs.empty()) return;

  // One pass over the name chain finds the groups of deleted records (records of any run that
  // follow each other in name order make one group) and counts each run's own groups.
  auto run_of = [&runs](const std::string& number) {
    for (size_t i = 0; i < runs.size(); ++i) {
      if (number >= runs[i].First && number <= runs[i].Last) return static_cast<int>(i);
    }
    return -1;
  };
  std::vector<NameGroup> groups;
  std::vector<int> groups_of_run(runs.size(), 0);
  int last_kept = 0;
  int previous_run = -1;
  bool in_group = false;
  ChainWalk walk(accounts, ChainWalk::Order::kName,
                 ReadAccountsHeader(accounts).FirstByNameValue());
  while (walk.Next()) {
    const int run = run_of(std::string(walk.Number()));
    if (run >= 0 && run != previous_run) ++groups_of_run[run];
    previous_run = run;
    if (run >= 0) {
      if (!in_group) groups.push_back({last_kept, 0});
      in_group = true;
    } else {
      if (in_group) groups.back().Successor = walk.Record();
      in_group = false;
      last_kept = walk.Record();
    }
  }
  for (int count : groups_of_run) {
    if (count > kNameGroupLimit) {
      throw TooManyNameGroups{{"Too many accounts scattered by name...delete a smaller range"}};
    }
  }

  for (const DeletionRun& run : runs) {
    AccountRecord before = ReadAccount(accounts, run.Predecessor);
    before.SetNextByNumber(run.Successor);
    WriteAccount(accounts, run.Predecessor, before);
  }
  for (const NameGroup& group : groups) LinkByName(accounts, group.Predecessor, group.Successor);
  const DeletionRun& payees = runs.back();
  if (payees.Last > kFirstPayeeAccount) MarkDeletedVendors(vendors, payees.First, payees.Last);
}

}  // namespace pews
