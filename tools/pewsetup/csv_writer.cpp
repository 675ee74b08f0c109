/*
 * Builds the text of CSV rows in memory: fields quoted only where needed, and cents turned into
 * dollars by integer arithmetic, without rounding.
 */
#include "pewsetup/csv_writer.h"

namespace pews {

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  return line + "\r\n";
}

std::string CsvDollars(int64_t cents) {
  const bool negative = cents < 0;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose positive value does
  // not fit the signed type.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
  std::string hundredths = std::to_string(magnitude % 100);
  // 1005 cents leave 5 here, padded to "05" for "10.05".
  if (hundredths.size() < 2) hundredths.insert(0, "0");
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + hundredths;
}

}  // namespace pews
