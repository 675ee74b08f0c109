/*
 * Reads a giver's contribution chain at two levels and finds account names for the codes in it.
 * The block walk follows the links, checking each before its read, and hands out raw bytes; the
 * slot walk sits on top and decodes a block only when its slots are used up. Name lookups go to
 * ACCOUNTS.DAT, and the caching class keeps each result for codes 1 to 99, found or not.
 */
#include "formats/contribution_walk.h"

#include <algorithm>
#include <string>

#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/run_time_error.h"

namespace pews {

BlockWalk::BlockWalk(RandomFile& memcon, int first_block)
    : memcon_(memcon), next_(first_block), most_(std::max(memcon.RecordCount(), 1)) {}

BlockWalk::BlockWalk(FileImage& memcon, int first_block)
    : BlockWalk(static_cast<RandomFile&>(memcon), first_block) {
  image_ = &memcon;
}

bool BlockWalk::Next() {
  if (next_ == 0) return false;
  // A chain cannot have more blocks than the file has records; more means it loops.
  // A link wholly past the end of the file is damage too.
  const bool past_the_end =
      static_cast<int64_t>(next_ - 1) * memcon_.RecordLength() >= memcon_.Length();
  // With 3 records in the file, a fourth block throws. The product above is 64-bit so that a large
  // link cannot overflow it.
  if (next_ < kFirstBlock || blocks_ >= most_ || past_the_end) {
    throw RunTimeError{kErrBadRecordNumber, Here::current()};
  }
  record_ = next_;
  block_ = image_ != nullptr ? image_->Held(record_) : std::string_view();
  // Without an image, or when its view is not exactly one record long, the block is read through
  // the file and padded.
  if (block_.size() != static_cast<size_t>(kMemconRecordLength)) {
    memcon_.GetInto(record_, bytes_);
    if (bytes_.size() < static_cast<size_t>(kMemconRecordLength)) {
      bytes_.resize(static_cast<size_t>(kMemconRecordLength), '\0');
    }
    block_ = bytes_;
  }
  ++blocks_;
  const int next =
      static_cast<int>(FieldValue(block_.substr(kSlotsPerBlock * kSlotLength, 5)));
  // A negative link ends the chain as 0 does, so only a negative first_block reaches the check
  // above.
  next_ = next < 0 ? 0 : next;
  if (image_ != nullptr && next_ >= kFirstBlock) {
    // The chain's next block lies anywhere in the file: fetched while this one is read.
    const std::string_view ahead = image_->Held(next_);
    for (size_t at = 0; at < ahead.size(); at += 64) __builtin_prefetch(ahead.data() + at);
  }
  return true;
}

ContributionWalk::ContributionWalk(RandomFile& memcon, int first_block)
    : blocks_(memcon, first_block) {}

bool ContributionWalk::Next() {
  // slot_ starts at kSlotsPerBlock and Record() at 0, so the first call always fetches a block.
  if (slot_ < kSlotsPerBlock && blocks_.Record() != 0) {
    ++slot_;
    return true;
  }
  if (!blocks_.Next()) return false;
  block_ = MemconBlock::Decode(blocks_.Bytes());
  slot_ = 1;
  return true;
}

std::string MissingAccountName(int code) {
  std::string name = "(NO ACCOUNT 200.8";
  // Code 7 gives "(NO ACCOUNT 200.807)".
  name += static_cast<char>('0' + (code / 10) % 10);
  name += static_cast<char>('0' + code % 10);
  name += ')';
  return name;
}

namespace {

struct Lookup {
  std::string Name;
  bool OnChart = false;
};

Lookup LookUpCode(RandomFile& accounts, int code) {
  // Code 123 is shown as 23, a negative one as 00.
  if (code < 1 || code > 99) return {MissingAccountName(code < 0 ? 0 : code % 100), false};
  const AccountLookup found = FindContributionAccount(accounts, code);
  if (!found.Found) return {MissingAccountName(code), false};
  return {Fit(found.Account.AccountName, kAccountNameWidth), true};
}

}  // namespace

std::string ContributionAccountName(RandomFile& accounts, int code) {
  return LookUpCode(accounts, code).Name;
}

const ContributionAccountNames::Known& ContributionAccountNames::Look(int code) {
  if (code < 1 || code > 99) {
    // The returned reference holds only until the next code outside 1..99 overwrites outside_.
    outside_ = Known{MissingAccountName(code < 0 ? 0 : code % 100), false};
    return outside_;
  }
  std::optional<Known>& known = names_[static_cast<size_t>(code)];
  if (!known) {
    Lookup found = LookUpCode(accounts_, code);
    known = Known{std::move(found.Name), found.OnChart};
  }
  return *known;
}

const std::string& ContributionAccountNames::Name(int code) { return Look(code).Name; }

bool ContributionAccountNames::OnChart(int code) { return Look(code).OnChart; }

}  // namespace pews
