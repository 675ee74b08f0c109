/*
 * Splits separated text into rows of fields in one pass over the characters, and works out from
 * the first line which separator the text uses. The two are independent: ParseCsv splits at commas
 * unless its caller hands it another separator, such as the result of CsvSeparator.
 */
#include "pewsetup/csv_reader.h"

namespace pews {

std::vector<CsvRow> ParseCsv(std::string_view text, int* unclosed_line, char separator) {
  std::vector<CsvRow> rows;
  *unclosed_line = 0;
  int line = 1;
  size_t at = 0;
  // A leading byte order mark is no part of the first column's name.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
  while (at < text.size()) {
    CsvRow row;
    row.Line = line;
    std::string field;
    bool row_done = false;
    bool any = false;  // anything but a bare line end
    while (!row_done) {
      if (at >= text.size()) {
        row_done = true;
        break;
      }
      const char c = text[at];
      // A quote opens a quoted part only while the field is empty; after other characters it is
      // kept as text.
      if (c == '"' && field.empty()) {
        const int quote_line = line;
        ++at;
        bool closed = false;
        while (at < text.size()) {
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            closed = true;
            break;
          }
          if (text[at] == '\n') ++line;
          field += text[at++];
        }
        if (!closed && *unclosed_line == 0) *unclosed_line = quote_line;
        any = true;
        continue;
      }
      if (c == separator) {
        row.Fields.push_back(field);
        field.clear();
        any = true;
        ++at;
      } else if (c == '\n' || (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n')) {
        at += c == '\r' ? 2 : 1;
        ++line;
        row_done = true;
      } else {
        field += c;
        any = true;
        ++at;
      }
    }
    // The last field has no separator after it, so it is added here: "a," gives "a" and an empty
    // field.
    row.Fields.push_back(field);
    // A bare line end is dropped, but a line holding only "" is kept as one empty field.
    if (any) rows.push_back(std::move(row));
  }
  return rows;
}

char CsvSeparator(std::string_view text) {
  bool quoted = false, comma = false, semicolon = false;
  for (const char c : text) {
    // A doubled quote flips the state twice and so leaves it unchanged.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n') break;
    comma = comma || c == ',';
    semicolon = semicolon || c == ';';
  }
  return semicolon && !comma ? ';' : ',';
}

}  // namespace pews
