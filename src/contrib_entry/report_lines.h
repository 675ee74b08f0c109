#pragma once
// The printed reports of PEWCON as lists of output statements: each item is the bytes one print
// statement sends to LPT1: (a line with its CR LF, or a lone form feed), so the printing loop can
// look for [F1] and retry a printer fault between two of them.

#include <string>
#include <string_view>
#include <vector>

#include "common/report_output.h"

namespace pews::pewcon {

using PrintedReport = std::vector<std::string>;

inline constexpr std::string_view kPrintedLineEnd = "\r\n";  // On paper: keep.
inline constexpr std::string_view kFormFeed = "\f";

// Builds one printed line with BASIC's TAB: text placed from a column (from 1).
class ReportLine {
 public:
  // Moves to `column` with blanks; a column the line has passed is ignored (the text follows).
  ReportLine& Tab(int column) {
    while (static_cast<int>(text_.size()) < column - 1) text_ += ' ';
    return *this;
  }
  ReportLine& Add(std::string_view text) {
    text_ += text;
    return *this;
  }
  ReportLine& At(int column, std::string_view text) { return Tab(column).Add(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

inline void AddLine(PrintedReport& report, const ReportLine& line) {
  report.push_back(line.Text() + std::string(kPrintedLineEnd));
}
inline void AddEmptyLine(PrintedReport& report) { report.emplace_back(kPrintedLineEnd); }
inline void AddFormFeed(PrintedReport& report) { report.emplace_back(kFormFeed); }

// Today's date MMDDYY as MM/DD/YY.
inline std::string SlashedDate(std::string_view mmddyy) {
  std::string d(mmddyy);
  d.resize(6, ' ');
  return d.substr(0, 2) + "/" + d.substr(2, 2) + "/" + d.substr(4, 2);
}

}  // namespace pews::pewcon
