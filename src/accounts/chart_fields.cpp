/*
 * Takes typed text, digits, amounts and account numbers from the entry screens and paints the
 * pieces those screens share. Text and digit fields go through one helper that hands its settings
 * to the common field entry; account numbers are built on it from fixed-width groups, each padded
 * with zeros and shown again. PewchtRun supplies the state: the colours, whether the first key
 * clears a field, and whether numbers follow the contribution pattern. A FieldEnd travels back to
 * the caller unchanged, and account number entry stores its result only on kTyped.
 */
#include "accounts/chart_fields.h"

#include <optional>

#include "common/field_input.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace pews::pewcht {
namespace {

int EntryColour(const PewchtRun& run, int role) { return run.Colour(kSchemeEntry, role); }
int Background(const PewchtRun& run) { return EntryColour(run, kRoleBackground); }

// Text or digit entry: [ENTER] ends the field whatever stands typed (nothing too); refused keys
// are ignored; in edit mode the first key clears the value shown.
FieldEnd EnterLeftToRight(Machine& m, const PewchtRun& run, int row, int column, int width,
                          FieldKind kind, std::string* text, int scheme) {
  FieldInput field;
  EnterField(m, run.Common,
             {.Kind = kind,
              .Row = row,
              .Column = column,
              .FieldWidth = width,
              .EnterAllowedEmpty = true,
              .ZeroAllowed = true,
              .Refusal = RefusedKey::kIgnored,
              .ClearsOnFirstKey = run.EditMode,
              .Scheme = scheme},
             field);
  *text = field.FieldBuffer;
  // The text is handed over whatever the end was, so a caller must look at the returned end before
  // using it.
  return field.End;
}

// Typing a group of `width` digits at `column`; completed with zeros on the right and shown.
FieldEnd EnterGroup(Machine& m, const PewchtRun& run, int row, int column, int width,
                    std::string* group) {
  std::string typed;
  const FieldEnd end = EnterDigitField(m, run, row, column, width, &typed);
  // On any other end the caller's group keeps its old value and nothing is redrawn.
  if (end != FieldEnd::kTyped) return end;
  // With width 3, "4" becomes "400" and an empty entry "000".
  typed.resize(static_cast<size_t>(width), '0');
  PrintAt(m, run.Common, kSchemeEntry, row, column, typed, kRoleInput);
  *group = typed;
  return FieldEnd::kTyped;
}

}  // namespace

void PaintEntryScreen(Machine& m, const PewchtRun& run) {
  FrameScreen(m, EntryColour(run, kRoleText), Background(run), 1, 24);
  m.Screen.SetCursorVisible(true);
  PrintAt(m, run.Common, kSchemeEntry, 1, CentredColumn(run.ChurchName), run.ChurchName,
          kRoleHighlight);
  PrintAt(m, run.Common, kSchemeEntry, 1, 70, ShownDate(run.Common.TodayDate));
}

void ClearRows(Machine& m, const PewchtRun& run, int first, int last) {
  // Both ends are included; a first row beyond the last clears nothing.
  for (int row = first; row <= last; ++row) ClearCells(m, run, row, 1, 80);
}

void ClearCells(Machine& m, const PewchtRun& run, int row, int column, int count) {
  BlankRow(m, row, column, count, EntryColour(run, kRoleText), Background(run));
}

void DrawRule(Machine& m, const PewchtRun& run, int row, int width) {
  PrintAt(m, run.Common, kSchemeEntry, row, 1, std::string(static_cast<size_t>(width), kSingleLine),
          kRoleRule);
}

void ShowRefusal(Machine& m, const PewchtRun& run, int row, int column, std::string_view text) {
  m.Bell();
  PrintAt(m, run.Common, kSchemeEntry, row, column, text, kRoleError);
}

bool AskAt(Machine& m, const PewchtRun& run, int row, int column, std::string_view question) {
  // AskYesNo is given no position, so the cursor has to stand at the question's place before the
  // call.
  m.Screen.Locate(row, column);
  m.Screen.Color(EntryColour(run, kRoleText), Background(run));
  return AskYesNo(m, run.Common, kSchemeEntry, question);
}

FieldEnd EnterTextField(Machine& m, const PewchtRun& run, int row, int column, int width,
                        std::string* text, int scheme) {
  return EnterLeftToRight(m, run, row, column, width, FieldKind::kText, text, scheme);
}

FieldEnd EnterDigitField(Machine& m, const PewchtRun& run, int row, int column, int width,
                         std::string* text, int scheme) {
  return EnterLeftToRight(m, run, row, column, width, FieldKind::kDigits, text, scheme);
}

FieldEnd EnterAmountField(Machine& m, const PewchtRun& run, int row, int last_column, int width,
                          std::string* text, std::string_view amount_template,
                          int template_column) {
  FieldInput field;
  // The field is described by its leftmost cell: a last column of 50 and a width of 6 give column
  // 45.
  EnterNumber(m, run.Common,
              {.Row = row,
               .Column = last_column - width + 1,
               .FieldWidth = width,
               .Refusal = RefusedKey::kIgnored,
               .MinusAllowed = true,
               .FirstKeyTemplate = std::string(amount_template),
               .TemplateColumn = template_column},
              field);
  *text = field.FieldBuffer;
  return field.End;
}

std::string CompletedCents(std::string_view typed) {
  std::string cents(typed);
  // Nothing typed gives "00"; more than two characters would be cut to two.
  cents.resize(2, '0');
  return cents;
}

void DrawNumberTemplate(Machine& m, const PewchtRun& run, const NumberPlace& place) {
  PrintAt(m, run.Common, kSchemeEntry, place.Row, place.FirstColumn,
          run.ContributionMode() ? "200.8__" : "___.___", kRoleInput);
}

FieldEnd EnterAccountNumber(Machine& m, const PewchtRun& run, const NumberPlace& place,
                            std::string* number) {
  if (run.ContributionMode()) {
    std::string code;
    // The template's first five characters, "200.8", stay as drawn, so the two digits go in at
    // offset 5.
    const FieldEnd end = EnterGroup(m, run, place.Row, place.FirstColumn + 5, 2, &code);
    if (end != FieldEnd::kTyped) return end;
    if (place.ClearMessageAfterFirstGroup) ClearCells(m, run, kMessageRow, 2, 70);
    *number = "2008" + code;
    return FieldEnd::kTyped;
  }
  std::string first;
  std::string second;
  FieldEnd end = EnterGroup(m, run, place.Row, place.FirstColumn, 3, &first);
  if (end != FieldEnd::kTyped) return end;
  if (place.ClearMessageAfterFirstGroup) ClearCells(m, run, kMessageRow, 2, 70);
  // Offset 4 skips the first group and the dot. Leaving at this group returns before the number is
  // stored, so the caller's old value stands although the first group is already shown completed.
  end = EnterGroup(m, run, place.Row, place.FirstColumn + 4, 3, &second);
  if (end != FieldEnd::kTyped) return end;
  *number = first + second;
  return FieldEnd::kTyped;
}

std::string ShownNumber(std::string_view number) {
  std::string n(number);
  // Padding to six keeps the result seven characters wide and substr(3) within range; a number of
  // "2008" comes out as "200.8" and two blanks.
  n.resize(6, ' ');
  return n.substr(0, 3) + "." + n.substr(3);
}

}  // namespace pews::pewcht
