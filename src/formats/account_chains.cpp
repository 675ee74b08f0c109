/*
 * Walks the two linked orders of the accounts file and answers from them where an account stands
 * or where a new number or name would go. ChainWalk does the reading: each step fetches one
 * record, takes both links from its bytes and follows the one of the chosen order. The number
 * finds share one walk that starts at a section head, while the name finds start from the header's
 * first name. Nothing here writes, so callers use the records returned to change the links
 * themselves.
 */
#include "formats/account_chains.h"

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "formats/account_bytes.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {

using account_bytes::kBeginningAt;
using account_bytes::kBudgetsAt;
using account_bytes::kFundAt;
using account_bytes::kLinkWidth;
using account_bytes::kMonthsAt;
using account_bytes::kNextByNameAt;
using account_bytes::kNextByNumberAt;
using account_bytes::LinkValue;
using account_bytes::SlotIndex;

namespace {

// The first character of IntegerToText's result, the sign's place, is dropped to leave six digits:
// code 7 gives 200807.
std::string ContributionNumber(int code) {
  return IntegerToText(kContributionAccountBase + code).substr(1);
}

// Relies on numbers rising along the chain, which lets it stop at the first greater one.
// Predecessor stays 0 when the very first record matches, as it does for a section head itself.
// With by_value the starting head is still chosen from the text.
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

}  // namespace

ChainWalk::ChainWalk(RandomFile& accounts, Order order, int first)
    : accounts_(accounts), order_(order), next_(first), limit_(accounts.RecordCount()) {}

bool ChainWalk::Next() {
  if (next_ == 0) return false;
  // A chain visits each record of the file once at most, and one more past its end reads blank.
  // A link from a record to one wholly past the end of the file is damage: a change made there
  // would grow the file by blank records.
  const bool past_the_end = steps_ > 0 && next_ > limit_;
  // LinkValue's -1 for a damaged link is below 2 and is refused here too. In a file of 10 records
  // a link from record 5 to 11 throws, but a walk told to begin at 11 gets one blank record. A
  // loop is caught at the twelfth step at the latest.
  if (next_ < kFirstSectionHead || ++steps_ > limit_ + 1 || past_the_end) {
    throw RunTimeError{kErrBadRecordNumber, std::source_location::current()};
  }
  record_ = next_;
  raw_ = accounts_.Get(record_);
  // The views below cut at fixed offsets, so a record of another length must be fitted first.
  if (raw_.size() != static_cast<size_t>(kAccountsRecordLength)) {
    raw_ = FitRecord(raw_, kAccountsRecordLength);
  }
  decoded_ = false;
  const std::string_view raw(raw_);
  next_by_number_ = LinkValue(raw.substr(kNextByNumberAt, kLinkWidth));
  next_by_name_ = LinkValue(raw.substr(kNextByNameAt, kLinkWidth));
  // The link is taken now, so a caller may rewrite the current record before the next step without
  // changing the walk's path.
  next_ = order_ == Order::kNumber ? next_by_number_ : next_by_name_;
  return true;
}

// Needs a successful Next() first: until then raw_ is empty and substr throws.
int64_t ChainWalk::BeginningCents() const {
  return FieldValue(std::string_view(raw_).substr(kBeginningAt, kAccountAmountWidth));
}
// Month 3 has index 2, so its amount starts two widths after kMonthsAt.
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

// Decodes at most once per step and keeps the result. The reference is to the walk's own entry,
// which is overwritten after a later step, so copy what must outlast it.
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

// A FirstByName of 0 gives an empty list; one outside the link range makes the first step throw.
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
// A code outside 0..99 is answered as not found without reading, since 100 would already name
// 200900.
AccountLookup FindContributionAccount(RandomFile& accounts, int code) {
  if (code < 0 || code > 99) return {};
  return WalkNumberChain(accounts, ContributionNumber(code), false);
}

// The name chain has no section heads, so the walk starts at its beginning. A Predecessor of 0
// tells the caller that the header's FirstByName must change.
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

// Numbers have no order along the name chain, so there is no early stop and a missing number costs
// the whole walk. Next is handed back with Predecessor because unlinking the account needs both.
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

}  // namespace pews
