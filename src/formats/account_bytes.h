#pragma once
// For the files of ACCOUNTS.DAT only: where the fields of an account record stand in its bytes,
// and the reading of a slot number and of a link, shared by the record, the chain walks and the
// postings, which read and change the bytes without decoding the whole record.

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>

#include "formats/accounts.h"
#include "formats/field_text.h"
#include "platform/run_time_error.h"

namespace pews::account_bytes {

// Places of the account record, from its field table.
inline constexpr size_t kNextByNumberAt = kAccountFields[2].Offset;
inline constexpr size_t kNextByNameAt = kAccountFields[3].Offset;
inline constexpr size_t kBeginningAt = kAccountFields[4].Offset;
inline constexpr size_t kCurrentAt = kAccountFields[5].Offset;
inline constexpr size_t kMonthsAt = kMonthAmountSlots.Offset;
inline constexpr size_t kBudgetsAt = kBudgetAmountSlots.Offset;
inline constexpr size_t kFundAt = kAccountFields[11].Offset;
inline constexpr size_t kLinkWidth = kAccountFields[2].Width;
inline constexpr size_t kReservedWidth = kAccountFields[6].Width;

// BASIC's "Illegal function call": a month or budget position that names no slot, as a date
// read from a damaged file gives.
inline constexpr int kErrIllegalFunctionCall = 5;

// The index of slot `position` (1..12) of MonthAmounts or BudgetAmounts. Throws RunTimeError 5
// for any other position, so that a bad month never reads or writes beside the twelve slots.
inline size_t SlotIndex(int position, std::source_location at = std::source_location::current()) {
  if (position < 1 || position > kAmountSlots) throw RunTimeError{kErrIllegalFunctionCall, at};
  return static_cast<size_t>(position - 1);
}

inline int LinkValue(std::string_view text) {
  const int64_t v = FieldValue(text);
  return v < 0 || v > 99999 ? -1 : static_cast<int>(v);
}

}  // namespace pews::account_bytes
