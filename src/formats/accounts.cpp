#include "formats/accounts.h"

#include <algorithm>
#include <cassert>
#include <source_location>

#include "formats/right_text.h"
#include "formats/vendors.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// Places of the account record, from its field table.
constexpr size_t kNextByNumberAt = kAccountFields[2].Offset;
constexpr size_t kNextByNameAt = kAccountFields[3].Offset;
constexpr size_t kBeginningAt = kAccountFields[4].Offset;
constexpr size_t kCurrentAt = kAccountFields[5].Offset;
constexpr size_t kMonthsAt = kMonthAmountSlots.Offset;
constexpr size_t kBudgetsAt = kBudgetAmountSlots.Offset;
constexpr size_t kFundAt = kAccountFields[11].Offset;
constexpr size_t kLinkWidth = kAccountFields[2].Width;
constexpr size_t kReservedWidth = kAccountFields[6].Width;

// BASIC's "Illegal function call": a month or budget position that names no slot, as a date
// read from a damaged file gives.
constexpr int kErrIllegalFunctionCall = 5;

// The index of slot `position` (1..12) of MonthAmounts or BudgetAmounts. Throws RunTimeError 5
// for any other position, so that a bad month never reads or writes beside the twelve slots.
size_t SlotIndex(int position, std::source_location at = std::source_location::current()) {
  if (position < 1 || position > kAmountSlots) throw RunTimeError{kErrIllegalFunctionCall, at};
  return static_cast<size_t>(position - 1);
}

int LinkValue(std::string_view text) {
  const int64_t v = FieldValue(text);
  return v < 0 || v > 99999 ? -1 : static_cast<int>(v);
}

int64_t Sum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    throw FieldOverflow{{"AMOUNT TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
  return sum;
}

std::string ContributionNumber(int code) {
  return IntegerToText(kContributionAccountBase + code).substr(1);
}

AccountLookup WalkNumberChain(RandomFile& accounts, std::string_view number, bool by_value) {
  const std::string wanted = Fit(number, kAccountNumberWidth);
  const int64_t wanted_value = FieldValue(number);
  AccountLookup result;
  ChainWalk walk(accounts, ChainWalk::Order::kNumber, SectionHeadFor(wanted));
  while (walk.Next()) {
    const std::string_view here = walk.Number();
    const bool equal = by_value ? FieldValue(here) == wanted_value : here == wanted;
    const bool greater = by_value ? FieldValue(here) > wanted_value : here > wanted;
    if (equal) {
      result.Found = true;
      result.Record = walk.Record();
      result.Account = walk.Current().Account;
      return result;
    }
    if (greater) {
      result.Successor = walk.Record();
      return result;
    }
    result.Predecessor = walk.Record();
  }
  return result;
}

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

AccountsHeader AccountsHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kAccountsRecordLength);
  return {r.substr(0, 6), r.substr(6, 5), r.substr(11, 5), r.substr(16)};
}
std::string AccountsHeader::Encode() const {
  return Fit(LastRecord, 6) + Fit(Reserved, 5) + Fit(FirstByName, 5) + Fit(Rest, 251);
}
int AccountsHeader::LastRecordValue() const {
  return static_cast<int>(std::clamp<int64_t>(FieldValue(LastRecord), 0, 999999));
}
int AccountsHeader::FirstByNameValue() const { return LinkValue(FirstByName); }
void AccountsHeader::SetLastRecord(int record) { LastRecord = RightAligned(record, 6); }
void AccountsHeader::SetFirstByName(int record) { FirstByName = RightAligned(record, kLinkWidth); }

AccountRecord::AccountRecord() {
  MonthAmounts.fill(std::string(kAccountAmountWidth, ' '));
  BudgetAmounts.fill(std::string(kAccountAmountWidth, ' '));
}

AccountRecord AccountRecord::NewAccount(std::string_view number, std::string_view name,
                                        int next_by_number, int next_by_name) {
  AccountRecord a;
  a.AccountNumber = Fit(number, kAccountNumberWidth);
  a.AccountName = Fit(name, kAccountNameWidth);
  a.SetNextByNumber(next_by_number);
  a.SetNextByName(next_by_name);
  a.BeginningBalance = std::string(kAccountAmountWidth - 1, ' ') + "0";
  a.CurrentBalance = std::string(kAccountAmountWidth - 1, ' ') + "0";
  const std::string zero = std::string(kReservedWidth - 1, ' ') + "0";
  a.Reserved1 = a.Reserved2 = a.Reserved3 = a.Reserved4 = zero;
  a.BudgetType = "A";
  a.FundNumber = "00";
  return a;
}

AccountRecord AccountRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kAccountsRecordLength);
  AccountRecord a;
  DecodeFields(r, kAccountFields, a);
  DecodeSlots(r, kMonthAmountSlots, a);
  DecodeSlots(r, kBudgetAmountSlots, a);
  return a;
}

std::string AccountRecord::Encode() const {
  std::string out(kAccountsRecordLength, ' ');
  EncodeFields(*this, kAccountFields, out);
  EncodeSlots(*this, kMonthAmountSlots, out);
  EncodeSlots(*this, kBudgetAmountSlots, out);
  return out;
}

int AccountRecord::NextByNumberValue() const { return LinkValue(NextByNumber); }
int AccountRecord::NextByNameValue() const { return LinkValue(NextByName); }
void AccountRecord::SetNextByNumber(int record) { NextByNumber = RightAligned(record, kLinkWidth); }
void AccountRecord::SetNextByName(int record) { NextByName = RightAligned(record, kLinkWidth); }
int64_t AccountRecord::BeginningCents() const { return FieldValue(BeginningBalance); }
int64_t AccountRecord::CurrentCents() const { return FieldValue(CurrentBalance); }
int64_t AccountRecord::MonthCents(int month) const {
  return FieldValue(MonthAmounts[SlotIndex(month)]);
}
int64_t AccountRecord::BudgetCents(int position) const {
  return FieldValue(BudgetAmounts[SlotIndex(position)]);
}
int AccountRecord::FundValue() const { return static_cast<int>(FieldValue(FundNumber)); }

std::string BalanceText(int64_t cents) {
  try {
    return NumberText(cents, kAccountAmountWidth);
  } catch (const FieldOverflow&) {
    throw FieldOverflow{{"ACCOUNT BALANCE TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
}

std::string SlotText(int64_t cents) {
  const std::string text = cents > 0 ? IntegerToText(cents).substr(1) : IntegerToText(cents);
  if (text.size() > static_cast<size_t>(kAccountAmountWidth)) {
    throw FieldOverflow{{"MONTH AMOUNT TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
  return std::string(kAccountAmountWidth - text.size(), ' ') + text;
}

int SectionHeadFor(std::string_view number) {
  return kFirstSectionHead + (number >= "200000" ? 1 : 0) + (number >= "400000" ? 1 : 0) +
         (number >= "800000" ? 1 : 0);
}

bool IsHeadingAccount(std::string_view number) {
  if (number.size() != static_cast<size_t>(kAccountNumberWidth)) return false;
  const std::string_view list = kHeadingAccounts;
  for (size_t at = 0; at < list.size(); at += kAccountNumberWidth + 1) {
    if (list.substr(at, kAccountNumberWidth) == number) return true;
  }
  return false;
}

AccountRecord ReadAccount(RandomFile& accounts, int record) {
  return AccountRecord::Decode(accounts.Get(record));
}
void WriteAccount(RandomFile& accounts, int record, const AccountRecord& account) {
  accounts.Put(record, account.Encode());
}
AccountsHeader ReadAccountsHeader(RandomFile& accounts) {
  return AccountsHeader::Decode(accounts.Get(1));
}
void WriteAccountsHeader(RandomFile& accounts, const AccountsHeader& header) {
  accounts.Put(1, header.Encode());
}

ChainWalk::ChainWalk(RandomFile& accounts, Order order, int first)
    : accounts_(accounts), order_(order), next_(first), limit_(accounts.RecordCount()) {}

bool ChainWalk::Next() {
  if (next_ == 0) return false;
  // A chain visits each record of the file once at most, and one more past its end reads blank.
  // A link from a record to one wholly past the end of the file is damage: a change made there
  // would grow the file by blank records.
  const bool past_the_end = steps_ > 0 && next_ > limit_;
  if (next_ < kFirstSectionHead || ++steps_ > limit_ + 1 || past_the_end) {
    throw RunTimeError{kErrBadRecordNumber, std::source_location::current()};
  }
  record_ = next_;
  raw_ = accounts_.Get(record_);
  if (raw_.size() != static_cast<size_t>(kAccountsRecordLength)) {
    raw_ = FitRecord(raw_, kAccountsRecordLength);
  }
  decoded_ = false;
  const std::string_view raw(raw_);
  next_by_number_ = LinkValue(raw.substr(kNextByNumberAt, kLinkWidth));
  next_by_name_ = LinkValue(raw.substr(kNextByNameAt, kLinkWidth));
  next_ = order_ == Order::kNumber ? next_by_number_ : next_by_name_;
  return true;
}

int64_t ChainWalk::BeginningCents() const {
  return FieldValue(std::string_view(raw_).substr(kBeginningAt, kAccountAmountWidth));
}
int64_t ChainWalk::MonthCents(int month) const {
  return FieldValue(std::string_view(raw_).substr(
      kMonthsAt + kAccountAmountWidth * SlotIndex(month), kAccountAmountWidth));
}
int64_t ChainWalk::BudgetCents(int position) const {
  return FieldValue(std::string_view(raw_).substr(
      kBudgetsAt + kAccountAmountWidth * SlotIndex(position), kAccountAmountWidth));
}
int ChainWalk::FundValue() const {
  return static_cast<int>(FieldValue(std::string_view(raw_).substr(kFundAt, 2)));
}

const ChainEntry& ChainWalk::Current() const {
  if (!decoded_) {
    current_.Record = record_;
    current_.Account = AccountRecord::Decode(raw_);
    decoded_ = true;
  }
  return current_;
}

std::vector<ChainEntry> AccountsByNumber(RandomFile& accounts) {
  std::vector<ChainEntry> out;
  ChainWalk walk(accounts, ChainWalk::Order::kNumber, kFirstSectionHead);
  while (walk.Next()) out.push_back(walk.Current());
  return out;
}

std::vector<ChainEntry> AccountsByName(RandomFile& accounts) {
  std::vector<ChainEntry> out;
  ChainWalk walk(accounts, ChainWalk::Order::kName,
                 ReadAccountsHeader(accounts).FirstByNameValue());
  while (walk.Next()) out.push_back(walk.Current());
  return out;
}

AccountLookup FindAccount(RandomFile& accounts, std::string_view number) {
  return WalkNumberChain(accounts, number, false);
}
AccountLookup FindNumberSlot(RandomFile& accounts, std::string_view number) {
  return WalkNumberChain(accounts, number, false);
}
AccountLookup FindAccountByValue(RandomFile& accounts, std::string_view number) {
  return WalkNumberChain(accounts, number, true);
}
AccountLookup FindContributionAccount(RandomFile& accounts, int code) {
  if (code < 0 || code > 99) return {};
  return WalkNumberChain(accounts, ContributionNumber(code), false);
}

NameSlot FindNameSlot(RandomFile& accounts, std::string_view name) {
  const std::string wanted = Fit(name, kAccountNameWidth);
  NameSlot slot;
  ChainWalk walk(accounts, ChainWalk::Order::kName,
                 ReadAccountsHeader(accounts).FirstByNameValue());
  while (walk.Next()) {
    if (walk.Name() > wanted) {
      slot.Successor = walk.Record();
      break;
    }
    slot.Predecessor = walk.Record();
  }
  return slot;
}

NameChainPlace FindInNameChain(RandomFile& accounts, std::string_view number) {
  const std::string wanted = Fit(number, kAccountNumberWidth);
  NameChainPlace place;
  int previous = 0;
  ChainWalk walk(accounts, ChainWalk::Order::kName,
                 ReadAccountsHeader(accounts).FirstByNameValue());
  while (walk.Next()) {
    if (walk.Number() == wanted) {
      place.Found = true;
      place.Record = walk.Record();
      place.Predecessor = previous;
      place.Next = walk.NextByName();
      place.Account = walk.Current().Account;
      return place;
    }
    previous = walk.Record();
  }
  return place;
}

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

void PostAmountTo(AccountRecord& account, int64_t cents, int month) {
  const size_t slot_index = SlotIndex(month);
  // Both texts are made before either field changes, so a sum that does not fit changes nothing.
  std::string balance = BalanceText(Sum(account.CurrentCents(), cents));
  std::string slot = SlotText(Sum(FieldValue(account.MonthAmounts[slot_index]), cents));
  account.CurrentBalance = std::move(balance);
  account.MonthAmounts[slot_index] = std::move(slot);
}

void PostAmountToRecord(std::string& record, int64_t cents, int month) {
  assert(record.size() == kAccountsRecordLength);
  const size_t slot_at = kMonthsAt + kAccountAmountWidth * SlotIndex(month);
  const std::string_view r(record);
  // Both texts are made before either field changes, as PostAmountTo makes them.
  const std::string balance =
      Fit(BalanceText(Sum(FieldValue(r.substr(kCurrentAt, kAccountAmountWidth)), cents)),
          kAccountAmountWidth);
  const std::string slot =
      Fit(SlotText(Sum(FieldValue(r.substr(slot_at, kAccountAmountWidth)), cents)),
          kAccountAmountWidth);
  record.replace(kCurrentAt, kAccountAmountWidth, balance);
  record.replace(slot_at, kAccountAmountWidth, slot);
}

void PostAmount(RandomFile& accounts, int record, int64_t cents, int month) {
  // Record 1 is the header: an amount posted there would break both chains.
  if (record < kFirstSectionHead) {
    throw RunTimeError{kErrBadRecordNumber, std::source_location::current()};
  }
  SlotIndex(month);
  // The record's bytes changed in the two fields only: what decoding, posting and encoding the
  // record would write, without a string for each of its fields.
  std::string bytes = accounts.Get(record);
  PostAmountToRecord(bytes, cents, month);
  accounts.Put(record, bytes);
}

void CreateAccountsFile(RandomFile& accounts, const std::vector<ChartAccount>& chart) {
  static constexpr const char* kHeads[] = {"100000", "200000", "400000", "800000"};
  if (chart.size() < 4) throw Refusal{"A chart needs its four section heads"};
  if (static_cast<int>(chart.size()) + 1 > kLastAccountRecord) {
    throw FileFull{{"Accounts file is full (9999 records)"}};
  }
  std::vector<std::string> numbers;
  for (size_t i = 0; i < chart.size(); ++i) {
    const std::string& n = chart[i].Number;
    const bool digits = n.size() == static_cast<size_t>(kAccountNumberWidth) &&
                        n.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || (i < 4 && n != kHeads[i])) {
      throw Refusal{"Account number " + n + " cannot stand in record " + std::to_string(i + 2)};
    }
    numbers.push_back(n);
  }
  std::vector<size_t> by_number(chart.size());
  for (size_t i = 0; i < by_number.size(); ++i) by_number[i] = i;
  std::vector<size_t> by_name = by_number;
  std::stable_sort(by_number.begin(), by_number.end(),
                   [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
  for (size_t k = 1; k < by_number.size(); ++k) {
    if (numbers[by_number[k]] == numbers[by_number[k - 1]]) {
      throw Refusal{"Account number " + numbers[by_number[k]] + " is there twice"};
    }
  }
  std::stable_sort(by_name.begin(), by_name.end(), [&](size_t a, size_t b) {
    return Fit(chart[a].Name, kAccountNameWidth) < Fit(chart[b].Name, kAccountNameWidth);
  });
  std::vector<int> next_number(chart.size(), 0);
  std::vector<int> next_name(chart.size(), 0);
  for (size_t k = 0; k + 1 < chart.size(); ++k) {
    next_number[by_number[k]] = static_cast<int>(by_number[k + 1]) + 2;
    next_name[by_name[k]] = static_cast<int>(by_name[k + 1]) + 2;
  }
  // The records first, then the header that names them.
  for (size_t i = 0; i < chart.size(); ++i) {
    WriteAccount(
        accounts, static_cast<int>(i) + 2,
        AccountRecord::NewAccount(chart[i].Number, chart[i].Name, next_number[i], next_name[i]));
  }
  AccountsHeader header;
  header.SetLastRecord(static_cast<int>(chart.size()) + 1);
  header.SetFirstByName(static_cast<int>(by_name.front()) + 2);
  WriteAccountsHeader(accounts, header);
}

}  // namespace pews
