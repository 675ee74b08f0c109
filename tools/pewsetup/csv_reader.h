#pragma once
// Comma-separated text as spreadsheets write it: fields split at commas, a field in double quotes
// may hold commas, line ends and doubled quotes; a line end is LF or CR LF.

#include <string>
#include <string_view>
#include <vector>

namespace pews {

struct CsvRow {
  int Line = 0;  // the line the row starts on, from 1
  std::vector<std::string> Fields;
};

// The rows of `text`, fields split at `separator`, blank lines left out. A quote left open runs
// to the end of the text; its row is still returned, with `unclosed_line` set to the line where
// the quote began (else 0).
std::vector<CsvRow> ParseCsv(std::string_view text, int* unclosed_line, char separator = ',');

// The separator of a file as a spreadsheet saved it: ';' when its first line holds semicolons
// outside quotes and no comma (as spreadsheets of countries with a decimal comma save it), else
// ','.
char CsvSeparator(std::string_view text);

}  // namespace pews
