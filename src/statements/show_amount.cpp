/*
 * Turns cents into a number text and lays such a text into a mask of fixed width for the screen.
 * DollarText makes the text, AmountByMask formats it, and ShowAmountAt writes the result when the
 * status is kAmountShown. The mask step works on characters and does no arithmetic, so surplus
 * decimals are cut, not rounded.
 */
#include "statements/show_amount.h"

#include <cstdlib>

#include "common/direct_video.h"

namespace pews::givstmt {

// A blank or a minus comes first, and zeros that carry no value are dropped: 1250 gives " 12.5", 5
// gives " .05", -300 gives "-3" and 0 gives " 0".
std::string DollarText(int64_t cents) {
  std::string text = cents < 0 ? "-" : " ";
  // Negating as unsigned also covers the lowest int64_t, whose positive value does not fit the
  // signed type.
  const uint64_t magnitude =
      cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  const uint64_t dollars = magnitude / 100;
  const uint64_t rest = magnitude % 100;
  if (dollars > 0) text += std::to_string(dollars);
  if (rest > 0) {
    text += '.';
    text += static_cast<char>('0' + rest / 10);
    if (rest % 10 != 0) text += static_cast<char>('0' + rest % 10);
  }
  if (dollars == 0 && rest == 0) text += '0';
  return text;
}

// The result is as long as the mask: " 12.5" in "######.##" with a blank fill gives "    12.50".
// An empty text or one over 20 characters, for number or mask, sets the status and returns "".
std::string AmountByMask(std::string_view number, std::string_view mask, char fill, int& status) {
  if (number.empty() || number.size() > 20) {
    status = kBadNumberText;
    return "";
  }
  if (mask.empty() || mask.size() > 20) {
    status = kBadMask;
    return "";
  }
  status = kAmountShown;
  const int width = static_cast<int>(mask.size());
  const bool comma = mask.find(',') != std::string_view::npos;
  const bool double_dollar = mask.find("$$") != std::string_view::npos;
  const bool single_dollar = !double_dollar && mask.find('$') != std::string_view::npos;
  const char last = mask.back();
  const bool trailing_sign = last == '-' || last == '+';
  const bool negative = number.find('-') != std::string_view::npos;
  const size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : number.substr(point + 1);

  std::string out(static_cast<size_t>(width), fill);
  int end = width;  // positions before the sign position
  if (trailing_sign) {
    out[static_cast<size_t>(width - 1)] =
        last == '-' ? (negative ? '-' : ' ') : (negative ? '-' : '+');
    end = width - 1;
  }
  const size_t mask_point = mask.rfind('.');
  int digits_end = end;  // the whole digits stand before this position (0-based)
  if (mask_point != std::string_view::npos) {
    const int d = static_cast<int>(mask_point);
    out[static_cast<size_t>(d)] = '.';
    size_t next = 0;
    // Characters other than digits are skipped, missing decimals become 0, and those beyond the
    // mask are dropped.
    for (int at = d + 1; at < end; ++at) {
      char c = '0';
      while (next < decimals.size() && (decimals[next] < '0' || decimals[next] > '9')) ++next;
      if (next < decimals.size()) c = decimals[next++];
      out[static_cast<size_t>(at)] = c;
    }
    digits_end = d;
  }
  // The rest is placed right to left; a character left of the first position gives "%".
  int at = digits_end - 1;
  bool overflow = false;
  // After an overflow nothing more is placed: 12345 in "##.##" ends as "%5.00".
  auto place = [&](char c) {
    if (overflow) return;
    if (at < 0) {
      out[0] = '%';
      overflow = true;
      return;
    }
    out[static_cast<size_t>(at--)] = c;
  };
  std::string digits;
  for (char c : whole) {
    if (c >= '0' && c <= '9') digits += c;
  }
  // A text such as " .05" has no whole digits and is shown with a leading 0.
  if (digits.empty()) digits = "0";
  int placed = 0;
  for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
    if (comma && placed > 0 && placed % 3 == 0) place(',');
    place(digits[static_cast<size_t>(i)]);
    ++placed;
  }
  // Placing runs leftwards, so the minus goes in after the dollar sign and stands before it, as in
  // "-$5".
  if (double_dollar) place('$');
  if (negative && !trailing_sign) place('-');
  // The single dollar sign is fixed in the first position and left out when the number already
  // fills it.
  if (!overflow && single_dollar && at >= 0) out[0] = '$';
  return out;
}

void ShowAmountAt(TextScreen& screen, int page, int row, int column, uint8_t attribute, char fill,
                  int& status, std::string_view number, std::string_view mask) {
  const std::string text = AmountByMask(number, mask, fill, status);
  // On a bad number or mask the screen stays as it was, and the caller learns of it through
  // status.
  if (status != kAmountShown) return;
  WriteText(screen, page, text, row, column, attribute);
}

}  // namespace pews::givstmt
