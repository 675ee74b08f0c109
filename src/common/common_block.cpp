/*
 * Turns a CommonBlock into lines of the form name=value and reads such text back. Both directions
 * walk the block through VisitFields: the writer formats each field as it is visited, while the
 * reader first gathers the lines by name and then lets each visited field fetch its own, so the
 * order of lines in the text does not matter. Fields are parsed into a copy, which replaces the
 * caller's block only after every field was found and no unknown line is left over.
 */
#include "common/common_block.h"

#include <charconv>
#include <map>
#include <system_error>
#include <type_traits>
#include <utility>

namespace pews {
namespace {

// Calls `visit(name, field)` for every field of the block in its order; arrays element by element
// as "Name(i)" and "Name(i,j)". One list for both directions, so the writer and the reader cannot
// disagree on a name or the order.
template <typename Block, typename Visit>
void VisitFields(Block& b, Visit&& visit) {
  // Element 0 is visited as well, even where the programs leave it unused: WorkText gives
  // WorkText(0) to WorkText(13), and the reader demands all of them.
  auto array = [&](const char* name, auto& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
      visit(std::string(name) + "(" + std::to_string(i) + ")", elements[i]);
    }
  };
  // These names are the text format, so changing one makes text written earlier fail to read. A
  // field of the block without a visit here would be lost without an error: it is not written, and
  // on reading it keeps the value the block already had.
  visit("TodayDate", b.TodayDate);
  visit("ContribYear", b.ContribYear);
  visit("CodeCounts", b.CodeCounts);
  visit("InstallOptions", b.InstallOptions);
  visit("DataPath", b.DataPath);
  visit("ReturnProgram", b.ReturnProgram);
  visit("MonthNames", b.MonthNames);
  visit("YearPart", b.YearPart);
  visit("MonthPart", b.MonthPart);
  visit("DayPart", b.DayPart);
  visit("NumberText", b.NumberText);
  visit("DaysPerMonth", b.DaysPerMonth);
  array("WorkText", b.WorkText);
  visit("MemberField9", b.MemberField9);
  visit("MemberEnvelope", b.MemberEnvelope);
  visit("MemberInitial", b.MemberInitial);
  visit("MemberLastName", b.MemberLastName);
  visit("MemberFirstName", b.MemberFirstName);
  array("MoreWorkText", b.MoreWorkText);
  visit("HelpCategory", b.HelpCategory);
  visit("OutputFile", b.OutputFile);
  array("SelectionText", b.SelectionText);
  array("SelectionValue", b.SelectionValue);
  array("AttendanceNames", b.AttendanceNames);
  visit("SystemPath", b.SystemPath);
  visit("RetrieveYear", b.RetrieveYear);
  visit("DataFileOption", b.DataFileOption);
  visit("VideoSegment", b.VideoSegment);
  visit("EnterKeyCode", b.EnterKeyCode);
  visit("EscapeKeyCode", b.EscapeKeyCode);
  visit("BackspaceKeyCode", b.BackspaceKeyCode);
  visit("HelpKeyCode", b.HelpKeyCode);
  visit("ListingOption", b.ListingOption);
  visit("NameIndexCount", b.NameIndexCount);
  visit("EnvelopeIndexCount", b.EnvelopeIndexCount);
  visit("WorkNumber", b.WorkNumber);
  visit("MenuChoice", b.MenuChoice);
  visit("DataFileOverride", b.DataFileOverride);
  visit("OutputTarget", b.OutputTarget);
  visit("SequenceCode", b.SequenceCode);
  visit("RangeFrom", b.RangeFrom);
  visit("RangeTo", b.RangeTo);
  visit("PrintLevel", b.PrintLevel);
  array("SortRequest", b.SortRequest);
  visit("MemberRecordNumber", b.MemberRecordNumber);
  visit("AddressConfiguration", b.AddressConfiguration);
  visit("LabelsAcross", b.LabelsAcross);
  visit("LabelGap", b.LabelGap);
  visit("LabelColumn2", b.LabelColumn2);
  visit("LabelColumn3", b.LabelColumn3);
  // The scheme is the outer index, so the lines run from ColourTable(0,0) through ColourTable(0,7)
  // to ColourTable(10,7), 88 in all.
  for (size_t s = 0; s < b.ColourTable.size(); ++s) {
    for (size_t r = 0; r < b.ColourTable[s].size(); ++r) {
      visit("ColourTable(" + std::to_string(s) + "," + std::to_string(r) + ")",
            b.ColourTable[s][r]);
    }
  }
  array("SelectionCode", b.SelectionCode);
  array("SelectionNumber", b.SelectionNumber);
  visit("SelectionLast", b.SelectionLast);
  visit("StatusLimit", b.StatusLimit);
  visit("HelpResume", b.HelpResume);
  visit("HelpCriterion", b.HelpCriterion);
  visit("AttendanceCount", b.AttendanceCount);
  visit("DirectoryFlag", b.DirectoryFlag);
  visit("EnvelopeUsed", b.EnvelopeUsed);
  visit("AgeUsed", b.AgeUsed);
  visit("SchoolGradeUsed", b.SchoolGradeUsed);
  visit("BirthDateUsed", b.BirthDateUsed);
  visit("MembershipDateUsed", b.MembershipDateUsed);
  visit("CDateUsed", b.CDateUsed);
  visit("BaptismDateUsed", b.BaptismDateUsed);
  visit("MarriageDateUsed", b.MarriageDateUsed);
  visit("TerminationDateUsed", b.TerminationDateUsed);
}

bool NeedsEscape(unsigned char c) { return c < 0x20 || c > 0x7E || c == '%' || c == '\\'; }

// A value such as C:\DATA becomes C:%5CDATA. Line breaks must be escaped because the reader splits
// on them, and "%" because it starts an escape.
std::string EscapeText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Without the unsigned type a byte above 0x7F could be negative, and the shift below would
    // index before the start of kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Gives 0 to 15, or -1 for any other character. Lower case is accepted on reading, though
// EscapeText writes capitals.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes EscapeText; false on a "%" not followed by two hexadecimal digits.
bool UnescapeText(std::string_view text, std::string& out) {
  // After a failure this holds the part decoded so far, so callers must not use it then.
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      // Bytes that EscapeText would have escaped are accepted unescaped too, so a plain backslash
      // reads as itself.
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;  // fewer than two characters follow
    const int high = HexDigit(text[i + 1]);
    const int low = HexDigit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high << 4 | low);
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
  return true;
}

std::string FormatValue(const std::string& v) { return EscapeText(v); }
std::string FormatValue(int16_t v) { return std::to_string(v); }
std::string FormatValue(float v) {
  // The shortest text that reads back to the same bits, independent of the locale.
  char buffer[64];
  // 13 is written as "13" and 0.1 as "0.1". to_chars adds no terminating zero, so the string is
  // built up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

bool ParseValue(std::string_view text, std::string& out) { return UnescapeText(text, out); }
// A whole text that from_chars reads as a `Number`; `out` is left alone otherwise.
template <typename Number>
bool ParseNumber(std::string_view text, Number& out) {
  Number value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The pointer test rejects trailing characters such as "12x", and the error code rejects values
  // out of range, such as 40000 for an int16_t. Leading blanks or a plus sign fail as well.
  if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    return false;
  }
  out = value;
  return true;
}
bool ParseValue(std::string_view text, int16_t& out) { return ParseNumber(text, out); }
bool ParseValue(std::string_view text, float& out) { return ParseNumber(text, out); }

// Value points into the text given to DecodeCommonBlock and is valid only as long as that text.
struct Line {
  int Number;
  std::string_view Value;
  bool Used = false;
};

}  // namespace

FileSet FileSetOf(const CommonBlock& block) {
  return FileSet::From(block.DataPath, block.SystemPath, block.InstallOptions);
}

std::string EncodeCommonBlock(const CommonBlock& block) {
  std::string out;
  // A "=" within a value needs no escape, because the reader splits at the first one and no field
  // name contains any.
  VisitFields(block, [&](const std::string& name, const auto& field) {
    out += name;
    out += '=';
    out += FormatValue(field);
    out += '\n';
  });
  return out;
}

bool DecodeCommonBlock(std::string_view text, CommonBlock& block, std::string* error) {
  auto fail = [&](std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
  };

  std::map<std::string, Line, std::less<>> lines;
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line feed; start then passes the end of the text and the loop
    // stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Empty lines are counted before they are skipped, so the numbers in messages match the text.
    ++number;
    // Accepts CR LF line ends. A carriage return belonging to a value is written as %0D and is not
    // lost here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return fail("COMMON.BLK line " + std::to_string(number) + ": no \"=\" in \"" +
                  EscapeText(line) + "\"");
    }
    std::string name(line.substr(0, equals));
    // Tested before the insertion, since emplace would silently keep the first line and drop the
    // second.
    if (lines.count(name) != 0) {
      return fail("COMMON.BLK line " + std::to_string(number) + ": " + name +
                  " appears twice (first on line " + std::to_string(lines[name].Number) + ")");
    }
    lines.emplace(std::move(name), Line{number, line.substr(equals + 1)});
  }

  CommonBlock decoded = block;
  std::string problem;
  VisitFields(decoded, [&](const std::string& name, auto& field) {
    // The walk cannot be stopped early, so later visits do nothing once a problem is set. The one
    // reported is the first in the block's order, not in the text's.
    if (!problem.empty()) return;
    auto it = lines.find(name);
    if (it == lines.end()) {
      problem = "COMMON.BLK: no line for " + name;
      return;
    }
    it->second.Used = true;
    if (!ParseValue(it->second.Value, field)) {
      problem = "COMMON.BLK line " + std::to_string(it->second.Number) + ": bad value for " + name +
                ": \"" + EscapeText(it->second.Value) + "\"";
    }
  });
  if (!problem.empty()) return fail(problem);
  // The map is sorted by name, so the smallest line number has to be searched for. A misspelt
  // field name never gets this far: it is reported above as a missing line.
  const std::pair<const std::string, Line>* unknown = nullptr;
  for (const auto& entry : lines) {
    if (!entry.second.Used &&
        (unknown == nullptr || entry.second.Number < unknown->second.Number)) {
      unknown = &entry;
    }
  }
  if (unknown != nullptr) {
    return fail("COMMON.BLK line " + std::to_string(unknown->second.Number) + ": unknown field \"" +
                EscapeText(unknown->first) + "\"");
  }
  block = std::move(decoded);
  return true;
}

}  // namespace pews
