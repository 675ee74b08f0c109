#include "formats/account_postings.h"

#include <cassert>
#include <source_location>
#include <string>
#include <string_view>

#include "formats/account_bytes.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/run_time_error.h"

namespace pews {

using account_bytes::kCurrentAt;
using account_bytes::kMonthsAt;
using account_bytes::SlotIndex;


void PostAmountTo(AccountRecord& account, int64_t cents, int month) {
  const size_t slot_index = SlotIndex(month);
  // Both texts are made before either field changes, so a sum that does not fit changes nothing.
  std::string balance = BalanceText(PostingSum(account.CurrentCents(), cents));
  std::string slot = SlotText(PostingSum(FieldValue(account.MonthAmounts[slot_index]), cents));
  account.CurrentBalance = std::move(balance);
  account.MonthAmounts[slot_index] = std::move(slot);
}

void PostAmountToRecord(std::string& record, int64_t cents, int month) {
  assert(record.size() == kAccountsRecordLength);
  const size_t slot_at = kMonthsAt + kAccountAmountWidth * SlotIndex(month);
  const std::string_view r(record);
  // Both texts are made before either field changes, as PostAmountTo makes them.
  const std::string balance =
      Fit(BalanceText(PostingSum(FieldValue(r.substr(kCurrentAt, kAccountAmountWidth)), cents)),
          kAccountAmountWidth);
  const std::string slot =
      Fit(SlotText(PostingSum(FieldValue(r.substr(slot_at, kAccountAmountWidth)), cents)),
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

}  // namespace pews
