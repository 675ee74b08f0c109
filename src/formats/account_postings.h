#pragma once
// The posting of an amount to an account of ACCOUNTS.DAT (accounts.h): its balance and its
// month slot.

#include <cstdint>
#include <string>

#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/files.h"

namespace pews {

// Posts `cents` to account record `record`: CurrentBalance becomes its value + cents (BalanceText)
// and MonthAmounts slot `month` (calendar month 1..12) its value + cents (SlotText); every other
// byte is written back as read. Throws FieldOverflow (nothing written) when a sum does not fit,
// RunTimeError 63 for a record below 2, RunTimeError 5 (nothing written) for a month outside
// 1..12, as a date from a damaged contribution slot gives.
void PostAmount(RandomFile& accounts, int record, int64_t cents, int month);
// A field's value with `cents` posted to it; FieldOverflow when the sum is beyond any number.
inline int64_t PostingSum(int64_t value, int64_t cents) {
  int64_t sum = 0;
  if (__builtin_add_overflow(value, cents, &sum)) {
    throw FieldOverflow{{"AMOUNT TOO LARGE FOR THE ACCOUNTS FILE"}};
  }
  return sum;
}
// The same on a record in hand.
void PostAmountTo(AccountRecord& account, int64_t cents, int month);
// The same on a record's bytes in hand (kAccountsRecordLength of them): the two fields changed
// where they stand, every other byte as it was. REQUIRES: record.size() == kAccountsRecordLength.
void PostAmountToRecord(std::string& record, int64_t cents, int month);

}  // namespace pews
