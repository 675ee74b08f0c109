/*
 * Turns numbers into fixed-width field text and back. Plain text is cut to its width, but a number
 * that needs more characters than its field is refused with FieldOverflow, since a cut would store
 * a different value.
 */
#include "formats/field_text.h"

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
  std::string digits;
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude > 0);
  // The sign takes one place: -42 in width 5 leaves room for 4 digits and gives "-0042".
  const int room = negative ? width - 1 : width;
  if (room < 1 || static_cast<int>(digits.size()) > room) {
    throw FieldOverflow{{"NUMBER " + std::string(negative ? "-" : "") + digits +
                         " DOES NOT FIT ITS " + std::to_string(width) + "-DIGIT FIELD"}};
  }
  return (negative ? "-" : "") + std::string(room - digits.size(), '0') + digits;
}

std::string AmountText(int64_t cents) {
  try {
    return ZeroPadded(cents, 8);
  } catch (const FieldOverflow&) {
    // Eight digits hold at most 99999999 cents, the limit the message names.
    throw FieldOverflow{{"AMOUNT TOO LARGE FOR THE FILE (AT MOST $999,999.99)"}};
  }
}

std::string FittingNumber(int64_t value, int width) {
  std::string text = IntegerToText(value);
  // Only the blank in the sign's place may go: 1234567 fits width 7 without it, while -1234567
  // keeps its minus and is refused.
  if (static_cast<int>(text.size()) == width + 1 && text[0] == ' ') text.erase(0, 1);
  if (static_cast<int>(text.size()) > width) {
    throw FieldOverflow{
        {"NUMBER" + text + " DOES NOT FIT ITS " + std::to_string(width) + "-CHARACTER FIELD"}};
  }
  return text;
}

std::string NumberText(int64_t value, int width) { return Fit(FittingNumber(value, width), width); }

}  // namespace pews
