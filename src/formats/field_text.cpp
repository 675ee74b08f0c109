/*
 * Turns numbers and text into fixed-width fields and back, refusing a number that will not fit
 * instead of cutting it. ZeroPadded fills with zeros, and AmountText narrows it to eight
 * characters with a message of its own. FittingNumber makes the form led by a blank or minus, and
 * NumberText pads that with blanks. The text helpers Fit and FitRecord cut over-long input
 * silently.
 */
#include "formats/field_text.h"

#include <algorithm>
#include <charconv>

#include "platform/coding.h"

namespace pews {
std::string Fit(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string FitRecord(std::string_view record, size_t length) {
  std::string out(record.substr(0, length));
  out.resize(length, '\0');
  return out;
}

int64_t FieldValue(std::string_view text) { return TextCents(text); }

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\0') return false;
  }
  return true;
}

std::string ZeroPadded(int64_t value, int width) {
  const bool negative = value < 0;
  // Digits of the magnitude without overflow for the most negative value.
  char digits[24];
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const size_t count =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  // The minus sign takes one place of the width: -42 in width 5 has room for 4 digits and gives
  // -0042, while -12345 needs 5 and throws.
  const int room = negative ? width - 1 : width;
  if (room < 1 || static_cast<int>(count) > room) {
    throw FieldOverflow{{"NUMBER " + std::string(negative ? "-" : "") +
                         std::string(digits, count) + " DOES NOT FIT ITS " +
                         std::to_string(width) + "-DIGIT FIELD"}};
  }
  std::string out(static_cast<size_t>(width), '0');
  if (negative) out[0] = '-';
  std::copy(digits, digits + count, out.end() - static_cast<std::ptrdiff_t>(count));
  return out;
}

std::string AmountText(int64_t cents) {
  try {
    // Eight characters hold at most 99999999 cents, or 9999999 below zero, where the sign takes a
    // place.
    return ZeroPadded(cents, 8);
  } catch (const FieldOverflow&) {
    throw FieldOverflow{{"AMOUNT TOO LARGE FOR THE FILE (AT MOST $999,999.99)"}};
  }
}

std::string FittingNumber(int64_t value, int width) {
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char text[24];  // STR$: a blank or "-", then the digits
  text[0] = value < 0 ? '-' : ' ';
  const char* end = std::to_chars(text + 1, text + sizeof text, magnitude).ptr;
  const char* from = text;
  // 12345 in width 5 starts as six characters and loses its blank; -12345 is six as well, but its
  // sign must stay, so it throws.
  if (end - from == width + 1 && *from == ' ') ++from;
  if (end - from > width) {
    throw FieldOverflow{{"NUMBER" + std::string(from, end) + " DOES NOT FIT ITS " +
                         std::to_string(width) + "-CHARACTER FIELD"}};
  }
  return std::string(from, end);
}

std::string NumberText(int64_t value, int width) {
  std::string text = FittingNumber(value, width);
  text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return text;
}

}  // namespace pews
