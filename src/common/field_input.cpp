#include "common/field_input.h"

#include <cmath>
#include <string_view>

#include "common/screen_kit.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr std::string_view kInvalidEntry = "Invalid entry...please reenter";  // On screen: keep.
constexpr int kInvalidEntryColumn = 26;
constexpr char kBackspace = 8;

int InputColour(const CommonBlock& common) { return common.Colour(kSchemeEntry, kRoleInput); }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool IsKey(Key key, float code) { return !key.IsExtended() && key.code == static_cast<int>(code); }

// Erases a message left on row 21 by the key before, when one stands there.
void EraseMessage(Machine& m, const CommonBlock& common, FieldInput& field, int column, int count) {
  if (!field.MessageShown) return;
  BlankRow(m, kMessageRow, column, count, InputColour(common), m.screen.Background());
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

// Bell and "Invalid entry...please reenter" on row 21 at column 26 in role 4; the input colour
// and the cursor (at `row`, `column`) back as they were.
void RefuseKey(Machine& m, const CommonBlock& common, FieldInput& field, int row, int column) {
  TextScreen& screen = m.screen;
  const int background = screen.Background();
  field.MessageShown = true;
  m.Bell();
  screen.Color(common.Colour(kSchemeEntry, kRoleError), background);
  screen.Locate(kMessageRow, kInvalidEntryColumn);
  screen.Print(kInvalidEntry);
  screen.Color(InputColour(common), background);
  screen.Locate(row, column);
}

// The last digit of a fractional minimum length (1.1 gives 1), or -1 when it is whole.
int FractionDigit(double minimum_length) {
  const long tenths = std::lround(minimum_length * 10);
  if (tenths % 10 == 0) return -1;
  return static_cast<int>(tenths % 10);
}

// Whether [ENTER] at position `p` ends the field.
bool AcceptsEnter(const FieldInput& field, int p) {
  if (p > field.MinimumLength && std::fabs(TextValue(field.FieldBuffer)) > 0) return true;
  if (FractionDigit(field.MinimumLength) == p && field.KeepsEarlierDate) return true;
  if (field.FieldWidth >= 10 && p > field.MinimumLength) return true;
  return false;
}

// Whether character `c` may stand at position `p` (of `last`) after what is already typed.
bool AcceptsCharacter(const FieldInput& field, int p, int last, uint8_t c) {
  if (field.FieldWidth >= 10) return c >= 32;  // free text: no control characters
  const bool minus = c == '-' && p == 1 && field.FieldWidth == 4 && field.AllowsCorrection;
  if (!IsDigit(c) && !minus) return false;
  const std::string typed = field.FieldBuffer + static_cast<char>(c);
  if (p == last && TextValue(typed) == 0) return false;
  if (field.FieldType == 1) {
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
        return two_digits >= 1 && two_digits <= 31;
      default:
        break;
    }
  }
  return true;
}

// The left-to-right entry shared by EnterField and EnterFieldFrom, from StartPosition.
void EnterLeftToRight(Machine& m, const CommonBlock& common, FieldInput& field) {
  TextScreen& screen = m.screen;
  field.Abandoned = false;
  field.SteppedBack = false;
  screen.Color(InputColour(common), screen.Background());
  const int row = field.FieldRow + 1;
  const bool date = field.FieldType == 1;
  // An envelope number (width 4) takes a fifth character: the minus of a correction and four
  // digits, or five digits of which the caller uses the last four.
  const int last = field.FieldWidth == 4 ? 5 : field.FieldWidth;
  int p = field.StartPosition;
  // A field on the message row itself (a question asked there): the refusal message covers the
  // question and the digits only until the next key, which puts the row back as it stood.
  const bool on_message_row = row == kMessageRow;
  std::string saved_row;
  auto refuse = [&] {
    if (on_message_row) saved_row = SaveRow(screen, row);
    RefuseKey(m, common, field, row, field.FieldColumn + 1);
  };
  screen.Locate(row, field.FieldColumn + 1);
  while (p <= last) {
    const Key key = m.ReadKey();
    if (field.MessageShown && !saved_row.empty()) {
      RestoreRow(screen, row, saved_row);
      field.MessageShown = false;
    }
    saved_row.clear();
    EraseMessage(m, common, field, 1, 78);
    screen.Locate(row, field.FieldColumn + 1);
    if (IsKey(key, common.EscapeKeyCode)) {
      field.Abandoned = true;
      return;
    }
    if (IsKey(key, common.EnterKeyCode)) {
      if (AcceptsEnter(field, p)) return;
      refuse();
      continue;
    }
    if (!key.IsExtended() && key.code == kBackspace) {
      if (p == 1) {
        field.SteppedBack = true;
        return;
      }
      --p;
      field.FieldColumn -= date && (p == 2 || p == 4) ? 2 : 1;
      field.FieldBuffer.resize(static_cast<size_t>(p - 1));
      screen.Locate(row, field.FieldColumn + 1);
      screen.Print("_");
      screen.Locate(row, field.FieldColumn + 1);
      continue;
    }
    if (key.IsExtended() || !AcceptsCharacter(field, p, last, key.code)) {
      refuse();
      continue;
    }
    const char c = static_cast<char>(key.code);
    field.FieldBuffer += c;
    screen.Print(std::string_view(&c, 1));
    field.FieldColumn += date && (p == 2 || p == 4) ? 2 : 1;
    ++p;
    screen.Locate(row, field.FieldColumn + 1);
  }
}

// The right-aligned field ending in `field.FieldColumn`: underscores, then the digits typed.
void ShowRightAligned(TextScreen& screen, const FieldInput& field) {
  const int row = field.FieldRow + 1;
  screen.Locate(row, field.FieldColumn - field.FieldWidth + 1);
  screen.Print(std::string(field.FieldWidth - field.FieldBuffer.size(), '_') + field.FieldBuffer);
  screen.Locate(row, field.FieldColumn + 1);
}

}  // namespace

void EnterField(Machine& m, const CommonBlock& common, FieldInput& field) {
  field.FieldBuffer.clear();
  field.StartPosition = 1;
  EnterLeftToRight(m, common, field);
}

void EnterFieldFrom(Machine& m, const CommonBlock& common, FieldInput& field) {
  EnterLeftToRight(m, common, field);
}

void EnterNumber(Machine& m, const CommonBlock& common, FieldInput& field) {
  TextScreen& screen = m.screen;
  field.Abandoned = false;
  field.SteppedBack = false;
  field.FieldBuffer.clear();
  screen.Color(InputColour(common), screen.Background());
  const int row = field.FieldRow + 1;
  screen.Locate(row, field.FieldColumn + 1);
  while (static_cast<int>(field.FieldBuffer.size()) < field.FieldWidth) {
    const Key key = m.ReadKey();
    EraseMessage(m, common, field, 3, 70);
    screen.Locate(row, field.FieldColumn + 1);
    if (IsKey(key, common.EscapeKeyCode)) {
      field.Abandoned = true;
      return;
    }
    if (IsKey(key, common.BackspaceKeyCode)) {
      if (field.FieldBuffer.empty()) {
        field.SteppedBack = true;
        return;
      }
      field.FieldBuffer.pop_back();
      ShowRightAligned(screen, field);
      continue;
    }
    // "." moves from the dollars part of an amount on to its cents.
    if (IsKey(key, common.EnterKeyCode) || (field.FieldWidth > 2 && IsKey(key, '.'))) return;
    if (key.IsExtended() || !IsDigit(key.code)) {
      RefuseKey(m, common, field, row, field.FieldColumn + 1);
      continue;
    }
    field.FieldBuffer += static_cast<char>(key.code);
    ShowRightAligned(screen, field);
  }
}

std::string EnterAmount(Machine& m, const CommonBlock& common, FieldInput& field, int row,
                        int column, bool* stepped_back, std::string_view amount_template) {
  TextScreen& screen = m.screen;
  if (stepped_back != nullptr) *stepped_back = false;
  // The template ends in "______.__": the dollars' last column is four before its end.
  const int last_column = column + static_cast<int>(amount_template.size()) - 1;
  auto show_template = [&] {
    screen.Color(InputColour(common), screen.Background());
    screen.Locate(row, column);
    screen.Print(amount_template);
  };
  FieldInput dollars = field;
  dollars.FieldRow = row - 1;
  dollars.FieldColumn = last_column - 3;
  dollars.FieldWidth = 6;
  FieldInput cents = dollars;
  cents.FieldColumn = last_column;
  cents.FieldWidth = 2;
  auto finish = [&](FieldInput& last) {
    field.MessageShown = last.MessageShown;
    field.Abandoned = last.Abandoned;
    field.SteppedBack = last.SteppedBack;
  };
  for (;;) {
    show_template();
    EnterNumber(m, common, dollars);
    if (dollars.Abandoned || dollars.SteppedBack) {
      finish(dollars);
      if (stepped_back != nullptr) *stepped_back = dollars.SteppedBack;
      return "";
    }
    cents.MessageShown = dollars.MessageShown;
    EnterNumber(m, common, cents);
    dollars.MessageShown = cents.MessageShown;
    if (cents.Abandoned) {
      finish(cents);
      return "";
    }
    if (cents.SteppedBack) continue;  // back to the dollars, typed anew
    std::string cents_text = cents.FieldBuffer;
    cents_text.resize(2, '0');
    std::string amount =
        std::string(6 - dollars.FieldBuffer.size(), ' ') + dollars.FieldBuffer + cents_text;
    if (TextCents(amount) == 0) continue;
    screen.Locate(row, last_column - 1);
    screen.Print(cents_text);
    finish(cents);
    return amount;
  }
}

}  // namespace pews
