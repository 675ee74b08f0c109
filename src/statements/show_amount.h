#pragma once
// ShowAmountAt: a number laid out by a mask and written straight into the screen memory.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_screen.h"

namespace pews::givstmt {

// What ShowAmountAt reports. On screen: keep.
inline constexpr int kAmountShown = 0;
inline constexpr int kBadNumberText = 1;
inline constexpr int kBadMask = 2;

// The number text of an amount in dollars as number-to-text conversion gives it: a leading
// blank or "-", the digits, "." and the decimals only when there are any (" 1234.5", "-3",
// " .05").
std::string DollarText(int64_t cents);

// The mask's layout of `number` (a number text as DollarText gives it): "." and the decimals
// (copied, not rounded, padded with "0"), the whole digits right to left with "," after every
// three when the mask has one, "$" before them for "$$", "-" for a negative number unless the
// mask ends in a sign, then `fill` up to the first position, which takes a single "$" of the
// mask; "%" in the first position when the digits do not fit. Empty when either text is not 1
// to 20 characters long (`status` 1 for the number, 2 for the mask); `status` 0 otherwise.
std::string AmountByMask(std::string_view number, std::string_view mask, char fill, int& status);

// Writes AmountByMask(number, mask, fill) with `attribute` at (row, column) of `page` by direct
// video; nothing when the status is not 0.
void ShowAmountAt(TextScreen& screen, int page, int row, int column, uint8_t attribute, char fill,
                  int& status, std::string_view number, std::string_view mask);

}  // namespace pews::givstmt
