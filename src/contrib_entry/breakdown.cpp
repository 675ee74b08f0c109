// The breakdown screen: the total spread over up to ten contribution accounts, the giver's
// pledges below, and "Is information correct?".

#include <string>

#include "common/field_input.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/cp437.h"

namespace pews::pewcon {
namespace {

// On screen: keep the rows, columns and texts.
constexpr int kFirstLineRow = 10;  // line L on row L + 9
constexpr int kCodeColumn = 15;
constexpr int kNameColumn = 22;
constexpr int kAmountColumn = 47;
constexpr int kSubtotalColumn = 61;

int LineRow(int line) { return kFirstLineRow + line - 1; }

// The string printed from column 17 must stay in step with the column constants: five blanks lead
// to the name at 22, its 20 underscores and four blanks to the dollar sign at 46, the amount fills
// 47 to 55, and four blanks and another sign lead to the subtotal at 61.
void DrawLineTemplate(Machine& m, PewconRun& run, int line) {
  const int row = LineRow(line);
  const std::string dollar = line == 1 ? "$" : " ";
  PrintAt(m, run.Common, kSchemeEntry, row, 10, "200.8", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, row, kCodeColumn, "__", kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, row, 17,
          std::string(5, ' ') + std::string(20, '_') + std::string(4, ' ') + dollar + "______.__" +
              std::string(4, ' ') + dollar + "______.__",
          kRoleInput);
}

void ShowPledges(Machine& m, PewconRun& run, const Contribution& c) {
  const int n = static_cast<int>(run.PledgeAccountNames.size());
  bool pledge_shown = false;
  bool prepaid_shown = false;
  for (int k = 1; k <= n && k <= 3; ++k) {
    const int64_t pledge = c.Entry.PledgeCents(k);
    // A category without a pledge is passed over whole, so its prepaid amount is not looked at
    // either. The two flags keep the row labels off the screen when no amount stands beside them.
    if (pledge <= 0) continue;
    // Spreads the categories over the row: three start at columns 5, 30 and 55, two at 17 and 42,
    // a single one at 30. The count is that of the account names, so a category without a pledge
    // leaves its place empty.
    const int column = 25 * (k - 1) + 5 + (n == 2 ? 12 : 0) + (n == 1 ? 25 : 0);
    PrintAt(m, run.Common, kSchemeEntry, 22, column, run.PledgeAccountNames[k - 1], kRoleText);
    PrintAt(m, run.Common, kSchemeEntry, 23, column + 5, FormatPicture("$$#####,.##", pledge),
            kRoleInput);
    pledge_shown = true;
    const int64_t prepaid = c.Entry.PrepaidCents(k);
    if (prepaid > 0) {
      PrintAt(m, run.Common, kSchemeEntry, 24, column + 5, FormatPicture("$$#####,.##", prepaid),
              kRoleInput);
      prepaid_shown = true;
    }
  }
  if (pledge_shown) {
    // An empty frequency is read as a blank, which, like an unlisted letter, gives an empty label.
    const char f = c.Entry.Frequency.empty() ? ' ' : c.Entry.Frequency[0];
    const char* label = f == 'A'   ? "Annually:"
                        : f == 'Q' ? "Quarter:"
                        : f == 'M' ? "Monthly:"
                        : f == 'W' ? "Weekly:"
                                   : "";
    PrintAt(m, run.Common, kSchemeEntry, 23, 1, label, kRoleText);
  }
  if (prepaid_shown) PrintAt(m, run.Common, kSchemeEntry, 24, 1, "Prepaid:", kRoleText);
}

void DrawBreakdownScreen(Machine& m, PewconRun& run, const Contribution& c) {
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 1, 24);
  PrintAt(m, run.Common, kSchemeEntry, 3, 2, ShownDate(run.Common.TodayDate), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 3, 60, "Transaction #:", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 3, 74, IntegerToText(run.LastTransaction + 1), kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 4, 20, "Breakdown of $", kRoleText);
  m.Screen.Color(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
  m.Screen.Print(FormatPicture("######,.##", c.Total));
  m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
  m.Screen.Print(" ON ");
  m.Screen.Color(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
  m.Screen.Print(SlashedDate(c.Date));
  std::string envelope = "Envelope #: " + ZeroPadded(c.Envelope, 4);
  if (run.NameSearchAllowed()) {
    envelope += "     Name: " + c.LastName + ", " + c.FirstName + " " + c.Initial;
  }
  PrintAt(m, run.Common, kSchemeEntry, 5, 10, envelope, kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 6, 1, std::string(80, kDoubleLine), kRoleRule);
  PrintAt(m, run.Common, kSchemeEntry, 7, 10, "Account", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 7, 27, "Account", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 7, 47, "Breakdown", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 7, 64, "Sub-", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 10, "Number", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 28, "Name", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 49, "Amount", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 63, "Total", kRoleText);
  for (int line = 1; line <= kBreakdownLines; ++line) DrawLineTemplate(m, run, line);
  PrintAt(m, run.Common, kSchemeEntry, 20, 1, std::string(80, kDoubleLine), kRoleRule);
  ShowPledges(m, run, c);
}

// The code of line `line`: typed, or the code accepted last on [ENTER]; it must name an account
// that no earlier line uses.
FieldEnd EnterCode(Machine& m, PewconRun& run, int line, const Contribution& c,
                   BreakdownLine& out) {
  FieldInput& f = run.Field;
  const int row = LineRow(line);
  for (;;) {
    PrintAt(m, run.Common, kSchemeEntry, row, kCodeColumn, "__", kRoleInput);
    // [ENTER] on the empty field repeats the code accepted last.
    EnterField(m, run.Common,
               {.Row = row,
                .Column = kCodeColumn,
                .FieldWidth = 2,
                .MinimumLength = 2,
                .EnterAllowedEmpty = run.LastCode != 0},
               f);
    // Leaves before `out` is touched; the code and record are filled in only once the account has
    // been found.
    if (!f.Typed()) return f.End;
    // The empty field is allowed only when LastCode is not 0, so [ENTER] here stands for a real
    // earlier code.
    const int value =
        f.FieldBuffer.empty() ? run.LastCode : static_cast<int>(FieldValue(f.FieldBuffer));
    PrintAt(m, run.Common, kSchemeEntry, row, kCodeColumn, ZeroPadded(value, 2), kRoleInput);
    bool used = false;
    // `c.Lines` holds only the lines accepted so far. A line reopened by stepping back has been
    // taken out of it, so its old code may be typed again.
    for (const BreakdownLine& earlier : c.Lines) used = used || earlier.Code == value;
    const int record = used || value < 1 ? 0 : ContributionAccountRecord(run, value);
    if (record == 0) {
      ShowMessage(m, run, 21, "Invalid account number...please reenter");
      continue;
    }
    out.Code = value;
    out.AccountRecord = record;
    const std::optional<std::string> name = ContributionAccountName(run, value);
    // The trimmed name over the underscores: those after it stay.
    PrintAt(m, run.Common, kSchemeEntry, row, kNameColumn, TrimField(name.value_or("")),
            kRoleInput);
    return FieldEnd::kTyped;
  }
}

void BlankLine(Machine& m, PewconRun& run, int line) { DrawLineTemplate(m, run, line); }

// Steps 10.1-10.5 over the ten lines. kTyped with the lines in `c`; kAbandoned for [ESC] (at line
// 1's code: `restart` set).
FieldEnd EnterLines(Machine& m, PewconRun& run, Contribution& c, bool& restart) {
  // At each start of the loop below, `c.Lines` holds line - 1 entries and `subtotal` is the sum of
  // their amounts. Accepting a line or stepping back must change all three together.
  c.Lines.clear();
  int64_t subtotal = 0;
  int line = 1;
  while (line <= kBreakdownLines) {
    BreakdownLine entry;
    const FieldEnd code = EnterCode(m, run, line, c, entry);
    if (code == FieldEnd::kAbandoned) {
      // Only [ESC] at the first line's code sets `restart`. Further down, and at any amount, the
      // flag stays false and EnterBreakdown starts the screen over instead of leaving it.
      restart = line == 1;
      return FieldEnd::kAbandoned;
    }
    if (code == FieldEnd::kSteppedBack) {
      if (line > 1) {
        --line;
        subtotal -= c.Lines.back().Amount;
        c.Lines.pop_back();
        BlankLine(m, run, line);
      }
      continue;
    }
    const int row = LineRow(line);
    bool back_to_code = false;
    for (;;) {
      const std::optional<int64_t> amount = EnterAmount(
          m, run.Common,
          {.Kind = FieldKind::kAmount, .Row = row, .Column = kAmountColumn, .FieldWidth = 6},
          run.Field);
      // Stepping back has to be tested first, because the check below takes a missing amount for
      // [ESC]. Nothing has been added to the subtotal yet, so there is nothing to undo.
      if (run.Field.SteppedBack()) {
        back_to_code = true;
        break;
      }
      if (!amount) return FieldEnd::kAbandoned;
      entry.Amount = *amount;
      // The amount is added first and judged afterwards; a refused one is taken off again at the
      // end of the loop. With a total of 100.00 and 60.00 already entered, 50.00 makes 110.00, is
      // refused, and the subtotal returns to 60.00.
      subtotal += entry.Amount;
      if (subtotal <= c.Total) {
        PrintAt(m, run.Common, kSchemeEntry, row, kSubtotalColumn,
                FormatPicture("######.##", subtotal), kRoleInput);
        run.LastCode = entry.Code;
      }
      // A line is accepted when it reaches the total, or stays below it while lines remain. On the
      // tenth line a smaller subtotal is refused as well, since no line is left for the rest.
      if (subtotal == c.Total || (subtotal < c.Total && line < kBreakdownLines)) break;
      ShowMessage(m, run, 11, "Subtotal exceeds total amount...please reenter");
      PrintAt(m, run.Common, kSchemeEntry, row, kAmountColumn, "______.__", kRoleInput);
      subtotal -= entry.Amount;
    }
    // The same line starts again at its code. No entry was stored, so only the code and name
    // fields go back to underscores.
    if (back_to_code) {
      PrintAt(m, run.Common, kSchemeEntry, row, kCodeColumn, "__", kRoleInput);
      PrintAt(m, run.Common, kSchemeEntry, row, kNameColumn, std::string(20, '_'), kRoleInput);
      continue;
    }
    c.Lines.push_back(entry);
    if (subtotal == c.Total) return FieldEnd::kTyped;
    ++line;
  }
  return FieldEnd::kTyped;  // not reached: the tenth line is accepted only at the total
}

}  // namespace

// Repeats the whole screen until the breakdown is confirmed. False comes only from [ESC] at the
// first line's code; [ESC] elsewhere or an answer of "N" repaints the screen and begins with no
// lines, as EnterLines clears them. When it returns true, the amounts in `c.Lines` add up to
// `c.Total`.
bool EnterBreakdown(Machine& m, PewconRun& run, Contribution& c) {
  for (;;) {
    DrawBreakdownScreen(m, run, c);
    bool restart = false;
    if (EnterLines(m, run, c, restart) == FieldEnd::kAbandoned) {
      if (restart) return false;
      continue;
    }
    m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
    m.Screen.Locate(kPewconMessageRow, 1);
    const bool correct = AskYesNo(m, run.Common, kSchemeEntry, "Is information correct? ");
    // The key was read without echo, so the answer is printed here, where AskYesNo left the
    // cursor: on the prompt's underscore.
    m.Screen.Print(correct ? "Y" : "N");
    if (correct) return true;
  }
}

}  // namespace pews::pewcon
