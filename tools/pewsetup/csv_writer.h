#pragma once
// Comma-separated text as RFC 4180 writes it, for spreadsheets: rows ended by CR LF, a field in
// double quotes (its quotes doubled) when it holds a comma, a quote or a line end.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pews {

// One field: as it stands, or quoted when it must be.
std::string CsvField(std::string_view text);
// A row: the fields joined by commas, then CR LF.
std::string CsvLine(const std::vector<std::string>& fields);
// An amount of cents as dollars with two decimals and no thousands separators ("1040.50",
// "-0.25", "0.00").
std::string CsvDollars(int64_t cents);

}  // namespace pews
