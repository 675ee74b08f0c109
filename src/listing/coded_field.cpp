// The listing selection's fields: each a layout text read into the shared field
// descriptor, so the typing itself is the common field input's.

#include "listing/coded_field.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/field_input.h"
#include "platform/coding.h"

namespace pews::pewlst {
namespace {

int Digits(std::string_view layout, size_t at, size_t count) {
  if (layout.size() < at + count) return 0;
  return static_cast<int>(TextValue(std::string(layout.substr(at, count))));
}

// The letters of a letter field, small ones too (the answer is made capital).
std::string WithSmall(std::string_view capitals) {
  std::string letters(capitals);
  for (char c : capitals) letters.push_back(static_cast<char>(c - 'A' + 'a'));
  return letters;
}

// On screen: keep.
constexpr std::string_view kStatusLetters = "AIPOHSC";
constexpr std::string_view kMaritalLetters = "SMDWPU";

bool IsCategory(std::string_view tag) { return !tag.empty() && tag != "AGE"; }

}  // namespace

FieldLayout ReadFieldLayout(std::string_view layout) {
  FieldLayout s;
  s.Row = Digits(layout, 0, 2) + 1;
  s.Column = Digits(layout, 2, 2) + 1;
  const double tk = layout.size() >= 7 ? TextValue(std::string(layout.substr(4, 3))) : 0;
  s.T = static_cast<int>(std::floor(tk));
  s.K = static_cast<int>(std::lround((tk - s.T) * 10));
  s.DateTemplate = layout.size() > 7 && layout[7] == '1';
  s.Length = Digits(layout, 8, 2);
  s.Minimum = layout.size() > 10 ? TextValue(std::string(layout.substr(10, 4))) : 0;
  if (layout.size() > 14) s.Tag = std::string(layout.substr(14));
  return s;
}

int CodeCount(const CommonBlock& common, std::string_view category) {
  size_t at = 0;
  if (category == "OCCU")
    at = 1;
  else if (category == "GEOG")
    at = 3;
  else if (category == "TALE")
    at = 5;
  else if (category == "INTE")
    at = 7;
  else if (category == "TYPE")
    at = 11;
  else if (category == "GROU")
    at = 13;
  else if (category == "MEMB")
    at = 21;
  if (at == 0 || common.CodeCounts.size() < at + 1) return 0;
  return static_cast<int>(TextValue(common.CodeCounts.substr(at - 1, 2)));
}

CodedAnswer EnterCoded(Machine& m, PewlstRun& run, std::string_view layout_text) {
  const FieldLayout layout = ReadFieldLayout(layout_text);
  FieldDescriptor d;
  d.Row = layout.Row;
  d.Column = layout.Column;
  d.FieldWidth = layout.Length;
  d.MinimumLength = static_cast<int>(std::floor(layout.Minimum));
  // A tenths digit d takes [ENTER] at position d: the fields here have d = 1 ("all").
  d.EnterAllowedEmpty = std::lround(layout.Minimum * 10) % 10 == 1;
  d.Scheme = kScheme;
  d.Refusal = RefusedKey::kBell;
  d.BackspaceStepsBack = false;  // at the first position nothing is taken back
  d.ZeroAllowed = layout.Tag == "AGE";
  if (layout.T == 1) {
    d.Kind = FieldKind::kLetters;
    d.Letters = WithSmall(layout.K == 3 ? kStatusLetters : kMaritalLetters);
    d.Refusal = RefusedKey::kIgnored;
  } else if (layout.T == 2) {
    d.Kind = FieldKind::kText;  // school grades may be letters
  } else if (layout.K == 2 || layout.DateTemplate) {
    d.Kind = FieldKind::kDate;
  } else {
    d.Kind = FieldKind::kDigits;
    if (layout.K == 7) d.HighestValue = CodeCount(run.Common, layout.Tag);
  }
  d.HelpKeyEnds = layout.T == 0 && IsCategory(layout.Tag) && CodeCount(run.Common, layout.Tag) > 0;

  FieldInput field;
  for (;;) {
    const FieldEnd end = EnterField(m, run.Common, d, field);
    if (end == FieldEnd::kAbandoned || end == FieldEnd::kHelp) return {end, ""};
    std::string text = field.FieldBuffer;
    // A period's date is month and day, or month, day and year: not half a year.
    if (d.Kind == FieldKind::kDate && d.FieldWidth == 6 && text.size() == 5) {
      m.Bell();
      m.Screen.Locate(d.Row, d.Column);
      m.Screen.Print("__/__/__");
      continue;
    }
    if (d.Kind == FieldKind::kLetters) {
      for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
    }
    return {FieldEnd::kTyped, text};
  }
}

}  // namespace pews::pewlst
