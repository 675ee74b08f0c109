#include "accounts/chart_fields.h"

#include <optional>

#include "common/report_output.h"
#include "common/screen_kit.h"

namespace pews::pewcht {
namespace {

int EntryColour(const PewchtRun& run, int role) { return run.Colour(kSchemeEntry, role); }
int Background(const PewchtRun& run) { return EntryColour(run, kRoleBackground); }

bool IsCode(Key key, float code) { return !key.IsExtended() && key.code == static_cast<int>(code); }

FieldEnd EnterLeftToRight(Machine& m, const PewchtRun& run, int row, int column, int width,
                          bool digits_only, std::string* text) {
  bool stepped_back = false;
  std::optional<std::string> typed = EnterText(m, row, column, width, EntryColour(run, kRoleInput),
                                               Background(run), &stepped_back, digits_only);
  if (!typed) return stepped_back ? FieldEnd::kBack : FieldEnd::kAbandon;
  *text = *typed;
  return FieldEnd::kDone;
}

// Typing a group of `width` digits at `column`; completed with zeros on the right and shown.
FieldEnd EnterGroup(Machine& m, const PewchtRun& run, int row, int column, int width,
                    std::string* group) {
  std::string typed;
  const FieldEnd end = EnterDigitField(m, run, row, column, width, &typed);
  if (end != FieldEnd::kDone) return end;
  typed.resize(static_cast<size_t>(width), '0');
  ShowAt(m, run, row, column, typed, kRoleInput);
  *group = typed;
  return FieldEnd::kDone;
}

}  // namespace

void PaintEntryScreen(Machine& m, const PewchtRun& run) {
  FrameScreen(m, EntryColour(run, kRoleText), Background(run), 1, 24);
  m.screen.SetCursorVisible(true);
  ShowAt(m, run, 1, CentredColumn(run.ChurchName), run.ChurchName, kRoleHighlight);
  ShowAt(m, run, 1, 70, "<" + run.Month + "/" + run.Day + "/" + run.Year + ">");
}

void ShowAt(Machine& m, const PewchtRun& run, int row, int column, std::string_view text,
            int role) {
  m.screen.Locate(row, column);
  m.screen.Color(EntryColour(run, role), Background(run));
  m.screen.Print(text);
}

void ClearRows(Machine& m, const PewchtRun& run, int first, int last) {
  for (int row = first; row <= last; ++row) ClearCells(m, run, row, 1, 80);
}

void ClearCells(Machine& m, const PewchtRun& run, int row, int column, int count) {
  BlankRow(m, row, column, count, EntryColour(run, kRoleText), Background(run));
}

void DrawRule(Machine& m, const PewchtRun& run, int row, int width) {
  ShowAt(m, run, row, 1, std::string(static_cast<size_t>(width), static_cast<char>(kLineCharacter)),
         kRoleRule);
}

void ShowRefusal(Machine& m, const PewchtRun& run, int row, int column, std::string_view text) {
  m.Bell();
  ShowAt(m, run, row, column, text, kRoleError);
}

bool AskAt(Machine& m, const PewchtRun& run, int row, int column, std::string_view question) {
  m.screen.Locate(row, column);
  m.screen.Color(EntryColour(run, kRoleText), Background(run));
  return AskYesNo(m, run.common, kSchemeEntry, question);
}

FieldEnd EnterTextField(Machine& m, const PewchtRun& run, int row, int column, int width,
                        std::string* text) {
  return EnterLeftToRight(m, run, row, column, width, false, text);
}

FieldEnd EnterDigitField(Machine& m, const PewchtRun& run, int row, int column, int width,
                         std::string* text) {
  return EnterLeftToRight(m, run, row, column, width, true, text);
}

FieldEnd EnterAmountField(Machine& m, const PewchtRun& run, int row, int last_column, int width,
                          std::string* text, std::string_view amount_template,
                          int template_column) {
  TextScreen& screen = m.screen;
  const CommonBlock& common = run.common;
  std::string typed;
  auto show = [&] {
    ShowAt(m, run, row, last_column - width + 1,
           std::string(static_cast<size_t>(width) - typed.size(), '_') + typed, kRoleInput);
    screen.Locate(row, last_column + 1);
  };
  screen.Color(EntryColour(run, kRoleInput), Background(run));
  screen.Locate(row, last_column + 1);
  bool first_key = true;
  while (static_cast<int>(typed.size()) < width) {
    const Key key = m.ReadKey();
    if (IsCode(key, common.EscapeKeyCode)) return FieldEnd::kAbandon;
    if (IsCode(key, common.BackspaceKeyCode)) {
      if (typed.empty()) return FieldEnd::kBack;
      typed.pop_back();
      show();
      continue;
    }
    if (IsCode(key, common.EnterKeyCode) || IsCode(key, '.')) break;
    const bool digit = !key.IsExtended() && key.code >= '0' && key.code <= '9';
    const bool minus = !key.IsExtended() && key.code == '-' && typed.empty() && width > 2;
    if (!digit && !minus) continue;
    if (first_key && !amount_template.empty()) {
      ShowAt(m, run, row, template_column, amount_template, kRoleInput);
    }
    first_key = false;
    typed.push_back(static_cast<char>(key.code));
    show();
  }
  *text = typed;
  return FieldEnd::kDone;
}

std::string CompletedCents(std::string_view typed) {
  std::string cents(typed);
  cents.resize(2, '0');
  return cents;
}

void DrawNumberTemplate(Machine& m, const PewchtRun& run, const NumberPlace& place) {
  ShowAt(m, run, place.Row, place.FirstColumn, run.ContributionMode() ? "200.8__" : "___.___",
         kRoleInput);
}

FieldEnd EnterAccountNumber(Machine& m, const PewchtRun& run, const NumberPlace& place,
                            std::string* number) {
  if (run.ContributionMode()) {
    std::string code;
    const FieldEnd end = EnterGroup(m, run, place.Row, place.FirstColumn + 5, 2, &code);
    if (end != FieldEnd::kDone) return end;
    if (place.ClearMessageAfterFirstGroup) ClearCells(m, run, kMessageRow, 2, 70);
    *number = "2008" + code;
    return FieldEnd::kDone;
  }
  std::string first;
  std::string second;
  FieldEnd end = EnterGroup(m, run, place.Row, place.FirstColumn, 3, &first);
  if (end != FieldEnd::kDone) return end;
  if (place.ClearMessageAfterFirstGroup) ClearCells(m, run, kMessageRow, 2, 70);
  end = EnterGroup(m, run, place.Row, place.FirstColumn + 4, 3, &second);
  if (end != FieldEnd::kDone) return end;
  *number = first + second;
  return FieldEnd::kDone;
}

std::string ShownNumber(std::string_view number) {
  std::string n(number);
  n.resize(6, ' ');
  return n.substr(0, 3) + "." + n.substr(3);
}

}  // namespace pews::pewcht
