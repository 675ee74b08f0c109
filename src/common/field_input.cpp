#include "common/field_input.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr std::string_view kInvalidEntry = "Invalid entry...please reenter";  // On screen: keep.
constexpr int kInvalidEntryColumn = 26;
constexpr char kBackspace = 8;

int InputColour(const CommonBlock& common, const FieldDescriptor& d) {
  return common.Colour(d.Scheme, d.InputRole);
}

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsKey(Key key, float code) { return !key.IsExtended() && key.Code == static_cast<int>(code); }

// An extended key, a control character or character 127: no character a field shows.
bool IsControlKey(Key key) { return key.IsExtended() || key.Code < 32 || key.Code == 127; }

// Erases a message left on row 21 by the key before, when one stands there.
void EraseMessage(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                  FieldInput& field, int column, int count) {
  if (!field.MessageShown) return;
  BlankRow(m, kMessageRow, column, count, InputColour(common, d), m.Screen.Background());
  field.MessageShown = false;
}

// The characters and attributes of `row`, for RestoreRow.
std::string SaveRow(const TextScreen& screen, int row) {
  const auto& memory = screen.Memory();
  const auto* first = memory.data() + CellOffset(0, row, 1);
  return std::string(first, first + 2 * kScreenColumns);
}

void RestoreRow(TextScreen& screen, int row, const std::string& cells) {
  for (int column = 1; column <= kScreenColumns; ++column) {
    const size_t at = static_cast<size_t>(2 * (column - 1));
    screen.PutCell(row, column, static_cast<uint8_t>(cells[at]),
                   static_cast<uint8_t>(cells[at + 1]));
  }
}

// Bell and "Invalid entry...please reenter" (or the field's own RefusalMessage) on row 21 at
// column 26 in role 4; the input colour
// and the cursor (at `row`, `column`) back as they were.
void RefuseKey(Machine& m, const CommonBlock& common, const FieldDescriptor& d, FieldInput& field,
               int row, int column) {
  TextScreen& screen = m.Screen;
  const int background = screen.Background();
  field.MessageShown = true;
  m.Bell();
  screen.Color(common.Colour(d.Scheme, kRoleError), background);
  screen.Locate(kMessageRow, kInvalidEntryColumn);
  screen.Print(d.RefusalMessage.empty() ? std::string(kInvalidEntry) : d.RefusalMessage);
  screen.Color(InputColour(common, d), background);
  screen.Locate(row, column);
}

bool IsDate(const FieldDescriptor& d) { return d.Kind == FieldKind::kDate; }

// The highest day of `month` a date of `d` takes: 31 without DateYear, else the days of the month
// in the year 20 + DateYear.
int DaysInMonth(const FieldDescriptor& d, int month) {
  if (d.DateYear.size() != 2 || month < 1 || month > 12) return 31;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int year = 2000 + (d.DateYear[0] - '0') * 10 + (d.DateYear[1] - '0');
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The last position of the field: an envelope number takes a fifth character, the minus of a
// correction and four digits, or five digits of which the caller uses the last four.
int LastPosition(const FieldDescriptor& d) {
  return d.Kind == FieldKind::kEnvelope ? d.FieldWidth + 1 : d.FieldWidth;
}

// The screen column of position `p` of the template (a date's "/" after its second and fourth
// digit take a column each).
int PositionColumn(const FieldDescriptor& d, int p) {
  const int offset = p - 1;
  if (!IsDate(d)) return d.Column + offset;
  return d.Column + offset + (p > 2 ? 1 : 0) + (p > 4 ? 1 : 0);
}

// Whether [ENTER] at position `p` ends the field.
bool AcceptsEnter(const FieldDescriptor& d, const FieldInput& field, int p) {
  if (p == 1 && d.EnterAllowedEmpty) return true;
  if (p <= d.MinimumLength) return false;
  if (d.Kind == FieldKind::kText || d.Kind == FieldKind::kLetters || d.ZeroAllowed) return true;
  return std::fabs(TextValue(field.FieldBuffer)) > 0;
}

// Whether character `c` may stand at position `p` after what is already typed.
bool AcceptsCharacter(const FieldDescriptor& d, const FieldInput& field, int p, uint8_t c) {
  if (d.Kind == FieldKind::kText) return c >= 32;  // free text: no control characters
  if (d.Kind == FieldKind::kLetters)
    return c != 0 && d.Letters.find(static_cast<char>(c)) != std::string::npos;
  const bool minus = c == '-' && p == 1 && d.Kind == FieldKind::kEnvelope && d.MinusAsksCorrection;
  if (!IsDigit(c) && !minus) return false;
  const std::string typed = field.FieldBuffer + static_cast<char>(c);
  if (p == LastPosition(d) && TextValue(typed) == 0 && !d.ZeroAllowed) return false;
  if (d.HighestValue > 0 && TextValue(typed) > d.HighestValue) return false;
  if (IsDate(d)) {
    const int two_digits =
        typed.size() >= 2 ? (typed[typed.size() - 2] - '0') * 10 + (c - '0') : c - '0';
    switch (p) {
      case 1:  // first month digit
        return c <= '1';
      case 2:  // the month
        return two_digits >= 1 && two_digits <= 12;
      case 3:  // first day digit
        return c <= '3';
      case 4:  // the day
        return two_digits >= 1 &&
               two_digits <= DaysInMonth(d, (typed[0] - '0') * 10 + (typed[1] - '0'));
      case 5:  // the year, when it is given
      case 6:
        return d.DateYear.size() != 2 || c == static_cast<uint8_t>(d.DateYear[p - 5]);
      default:
        break;
    }
  }
  return true;
}

// Whether `c` is one of the keys that end the field at once (letters in either case).
bool EndsField(const FieldDescriptor& d, uint8_t c) {
  const auto capital = static_cast<char>(std::toupper(c));
  return d.EndingKeys.find(capital) != std::string::npos;
}

// `text` shown in the template of `d` from its first position.
void ShowInTemplate(TextScreen& screen, const FieldDescriptor& d, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    screen.Locate(d.Row, PositionColumn(d, static_cast<int>(i) + 1));
    screen.Print(std::string_view(&text[i], 1));
  }
}

// The left-to-right entry shared by EnterField and EnterFieldFrom, from StartPosition.
void EnterLeftToRight(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                      FieldInput& field) {
  TextScreen& screen = m.Screen;
  field.End = FieldEnd::kTyped;
  field.EndingKey = 0;
  screen.Color(InputColour(common, d), screen.Background());
  const int row = d.Row;
  const int last = LastPosition(d);
  int p = field.StartPosition;
  // A field on the message row itself (a question asked there): the refusal message covers the
  // question and the digits only until the next key, which puts the row back as it stood.
  const bool on_message_row = row == kMessageRow;
  std::string saved_row;
  auto refuse = [&] {
    if (d.Refusal == RefusedKey::kIgnored) return;
    if (d.Refusal == RefusedKey::kBell) {
      m.Bell();
      return;
    }
    if (on_message_row) saved_row = SaveRow(screen, row);
    RefuseKey(m, common, d, field, row, PositionColumn(d, p));
  };
  screen.Locate(row, PositionColumn(d, p));
  bool first_key = true;
  while (p <= last) {
    const Key key = m.ReadKey();
    if (field.MessageShown && !saved_row.empty()) {
      RestoreRow(screen, row, saved_row);
      field.MessageShown = false;
    }
    saved_row.clear();
    EraseMessage(m, common, d, field, 1, 78);
    screen.Locate(row, PositionColumn(d, p));
    if (IsKey(key, common.EscapeKeyCode)) {
      field.End = FieldEnd::kAbandoned;
      return;
    }
    if (d.HelpKeyEnds && common.HelpKeyCode > 0 && IsKey(key, common.HelpKeyCode)) {
      field.End = FieldEnd::kHelp;
      return;
    }
    if (!key.IsExtended() && key.Code != 0 && EndsField(d, key.Code)) {
      field.End = FieldEnd::kEndingKey;
      field.EndingKey = static_cast<char>(std::toupper(key.Code));
      return;
    }
    if (IsKey(key, common.EnterKeyCode)) {
      if (AcceptsEnter(d, field, p)) {
        if (p == 1 && !d.Default.empty()) {
          field.FieldBuffer = d.Default;
          ShowInTemplate(screen, d, d.Default);
        }
        return;
      }
      refuse();
      continue;
    }
    if (!key.IsExtended() && key.Code == kBackspace) {
      if (p == 1) {
        if (!d.BackspaceStepsBack) continue;
        field.End = FieldEnd::kSteppedBack;
        return;
      }
      --p;
      field.FieldBuffer.resize(static_cast<size_t>(p - 1));
      screen.Locate(row, PositionColumn(d, p));
      screen.Print("_");
      screen.Locate(row, PositionColumn(d, p));
      continue;
    }
    if (d.PassesOverControlKeys && IsControlKey(key)) continue;
    if (key.IsExtended() || !AcceptsCharacter(d, field, p, key.Code)) {
      refuse();
      continue;
    }
    if (first_key && d.ClearsOnFirstKey) {
      for (int q = p; q <= last; ++q) {
        screen.Locate(row, PositionColumn(d, q));
        screen.Print("_");
      }
      screen.Locate(row, PositionColumn(d, p));
    }
    first_key = false;
    const char c = static_cast<char>(key.Code);
    field.FieldBuffer += c;
    screen.Print(std::string_view(&c, 1));
    ++p;
    screen.Locate(row, PositionColumn(d, p));
  }
}

// The right-aligned field of `d`: underscores, then the digits typed; the cursor after it.
void ShowRightAligned(TextScreen& screen, const FieldDescriptor& d, const FieldInput& field) {
  screen.Locate(d.Row, d.Column);
  screen.Print(std::string(d.FieldWidth - field.FieldBuffer.size(), '_') + field.FieldBuffer);
  screen.Locate(d.Row, d.Column + d.FieldWidth);
}

}  // namespace

FieldDescriptor AnswerField(FieldKind kind, int row, int column, int width, int scheme) {
  return {.Kind = kind,
          .Row = row,
          .Column = column,
          .FieldWidth = width,
          .ZeroAllowed = true,
          .Refusal = kind == FieldKind::kText ? RefusedKey::kIgnored : RefusedKey::kBell,
          .ClearsOnFirstKey = true,
          .PassesOverControlKeys = true,
          .Scheme = scheme};
}

FieldEnd EnterField(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                    FieldInput& field) {
  field.FieldBuffer.clear();
  field.StartPosition = 1;
  EnterLeftToRight(m, common, d, field);
  return field.End;
}

FieldEnd EnterFieldFrom(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                        FieldInput& field) {
  EnterLeftToRight(m, common, d, field);
  return field.End;
}

FieldEnd EnterNumber(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                     FieldInput& field) {
  TextScreen& screen = m.Screen;
  field.End = FieldEnd::kTyped;
  field.FieldBuffer.clear();
  screen.Color(InputColour(common, d), screen.Background());
  const int row = d.Row;
  const int after = d.Column + d.FieldWidth;  // the column after the last position
  screen.Locate(row, after);
  while (static_cast<int>(field.FieldBuffer.size()) < d.FieldWidth) {
    const Key key = m.ReadKey();
    EraseMessage(m, common, d, field, 3, 70);
    screen.Locate(row, after);
    if (IsKey(key, common.EscapeKeyCode)) {
      field.End = FieldEnd::kAbandoned;
      return field.End;
    }
    if (IsKey(key, common.BackspaceKeyCode)) {
      if (field.FieldBuffer.empty()) {
        field.End = FieldEnd::kSteppedBack;
        return field.End;
      }
      field.FieldBuffer.pop_back();
      ShowRightAligned(screen, d, field);
      continue;
    }
    // "." moves from the dollars part of an amount on to its cents.
    if (IsKey(key, common.EnterKeyCode) || (d.FieldWidth > 2 && IsKey(key, '.'))) return field.End;
    const bool minus = !key.IsExtended() && key.Code == '-' && d.MinusAllowed &&
                       field.FieldBuffer.empty() && d.FieldWidth > 2;
    if (key.IsExtended() || (!IsDigit(key.Code) && !minus)) {
      if (d.Refusal == RefusedKey::kMessage) RefuseKey(m, common, d, field, row, after);
      if (d.Refusal == RefusedKey::kBell) m.Bell();
      continue;
    }
    if (field.FieldBuffer.empty() && !d.FirstKeyTemplate.empty()) {
      screen.Locate(row, d.TemplateColumn);
      screen.Print(d.FirstKeyTemplate);
    }
    field.FieldBuffer += static_cast<char>(key.Code);
    ShowRightAligned(screen, d, field);
  }
  return field.End;
}

std::optional<int64_t> EnterAmount(Machine& m, const CommonBlock& common, const FieldDescriptor& d,
                                   FieldInput& field) {
  TextScreen& screen = m.Screen;
  const int dollar_digits = d.FieldWidth > 0 ? d.FieldWidth : 6;
  const std::string amount_template =
      (d.DollarSign ? "$" : "") + std::string(static_cast<size_t>(dollar_digits), '_') + ".__";
  // The template ends in "_.__": the dollars' last column is three before its end.
  const int last_column = d.Column + static_cast<int>(amount_template.size()) - 1;
  auto show_template = [&] {
    screen.Color(InputColour(common, d), screen.Background());
    screen.Locate(d.Row, d.Column);
    screen.Print(amount_template);
  };
  const FieldDescriptor dollars_field{
      .Row = d.Row, .Column = last_column - 3 - dollar_digits + 1, .FieldWidth = dollar_digits};
  const FieldDescriptor cents_field{.Row = d.Row, .Column = last_column - 1, .FieldWidth = 2};
  FieldInput dollars{.MessageShown = field.MessageShown};
  FieldInput cents;
  auto finish = [&](const FieldInput& last) {
    field.MessageShown = last.MessageShown;
    field.End = last.End;
  };
  for (;;) {
    show_template();
    if (EnterNumber(m, common, dollars_field, dollars) != FieldEnd::kTyped) {
      finish(dollars);
      return std::nullopt;
    }
    cents.MessageShown = dollars.MessageShown;
    EnterNumber(m, common, cents_field, cents);
    dollars.MessageShown = cents.MessageShown;
    if (cents.Abandoned()) {
      finish(cents);
      return std::nullopt;
    }
    if (cents.SteppedBack()) continue;  // back to the dollars, typed anew
    std::string cents_text = cents.FieldBuffer;
    cents_text.resize(2, '0');
    const int64_t amount = FieldValue(dollars.FieldBuffer) * 100 + FieldValue(cents_text);
    if (amount == 0) continue;
    screen.Locate(d.Row, last_column - 1);
    screen.Print(cents_text);
    finish(cents);
    return amount;
  }
}

}  // namespace pews
