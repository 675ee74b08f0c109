// The screen display: one envelope's contributions of the whole year, 28 to a page in two
// columns, with the member's name, pledges, prepaid amounts and the total given.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/direct_video.h"
#include "common/field_input.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "formats/contribution_walk.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "platform/cp437.h"
#include "statements/givstmt_steps.h"
#include "statements/show_amount.h"

namespace pews::givstmt {
namespace {

// On screen: keep.
constexpr int kPromptRow = 24;
constexpr int kKeysRow = 25;
// The 14 grid rows have to match kEntriesPerColumn, and kEntriesPerPage is twice that; the row
// arithmetic in ShowPage depends on all three.
constexpr int kFirstGridRow = 9, kLastGridRow = 22;
constexpr int kEntriesPerPage = 28;
constexpr int kEntriesPerColumn = 14;
constexpr const char* kGridMask = "######.##";

// What the functions of the display share: the machine, the run, the account names and the report
// scheme's colours, looked up once in RunScreenDisplay. It holds references, so it must not
// outlive them.
struct Display {
  Machine& M;
  GivstmtRun& Run;
  ContributionAccountNames& Names;
  int Text, Background, Label, Frame;
};

// An entry of the display: date YYMMDD, amount, code; with its account name.
struct ShownEntry {
  std::string Key;  // 1-6 YYMMDD, 7-14 amount, 15-16 code
  std::string Name;
};

// Blanks both halves and draws the dividing line in column 40 again, so a short page leaves no
// entries of the page before it.
void ClearGrid(Display& d) {
  const std::string blank(39, ' ');
  for (int row = kFirstGridRow; row <= kLastGridRow; ++row) {
    PrintAt(d.M, row, 1, blank, d.Frame, d.Background);
    PrintAt(d.M, row, 40, std::string(1, kSingleVertical), d.Frame, d.Background);
    PrintAt(d.M, row, 41, blank, d.Frame, d.Background);
  }
}

void PaintFrame(Display& d) {
  const CommonBlock& c = d.Run.Common;
  FrameScreen(d.M, c.Colour(kSchemeReport, kRoleError), d.Background, 1, 23);
  const std::string rule(80, kSingleLine);
  PrintAt(d.M, 1, 1, rule, d.Frame, d.Background);
  PrintAt(d.M, 2, 3, "Envelope number:", d.Label, d.Background);
  PrintAt(d.M, 2, 30, "Name:", d.Label, d.Background);
  PrintAt(d.M, 3, 3, "Contribution YTD:", d.Label, d.Background);
  PrintAt(d.M, 3, 66, "Page", d.Label, d.Background);
  for (int k = 1; k <= 3; ++k) {
    const int code = d.Run.Settings.CategoryCode(k);
    if (code <= 0) continue;
    // Labels start at columns 2, 28 and 54. Cut to 13 characters plus the colon they end at 15, 41
    // and 67, short of the amounts ShowEnvelope puts at 17, 43 and 69. A category without a code
    // leaves its place empty, and the others do not move up.
    PrintAt(d.M, 4, 26 * k - 24, d.Names.Name(code).substr(0, 13) + ":", d.Label, d.Background);
  }
  PrintAt(d.M, 5, 1, "Prepaid amount:", d.Label, d.Background);
  PrintAt(d.M, 6, 1, rule, d.Frame, d.Background);
  PrintAt(d.M, 7, 4, "DATE", d.Label, d.Background);
  PrintAt(d.M, 7, 15, "ACCOUNT NAME", d.Label, d.Background);
  PrintAt(d.M, 7, 33, "AMOUNT", d.Label, d.Background);
  PrintAt(d.M, 7, 40, std::string(1, kSingleVertical), d.Frame, d.Background);
  PrintAt(d.M, 7, 44, "DATE", d.Label, d.Background);
  PrintAt(d.M, 7, 55, "ACCOUNT NAME", d.Label, d.Background);
  PrintAt(d.M, 7, 73, "AMOUNT", d.Label, d.Background);
  PrintAt(d.M, 8, 1, std::string(39, kSingleLine) + kSingleVertical + std::string(40, kSingleLine),
          d.Frame, d.Background);
  ClearGrid(d);
  PrintAt(d.M, 23, 1, rule, d.Frame, d.Background);
}

void BlankPromptRows(Display& d) {
  BlankRow(d.M, kPromptRow, 1, 80, d.Text, d.Background);
  BlankRow(d.M, kKeysRow, 1, 80, d.Text, d.Background);
}

// A message on row 24 at `column` after the bell, " [ENTER] to continue", then the row blank.
void Refuse(Display& d, int column, const std::string& message) {
  d.M.Bell();
  BlankRow(d.M, kPromptRow, 1, 80, d.Text, d.Background);
  PrintAt(d.M, kPromptRow, column, message, d.Text, d.Background);
  PauseForEnter(d.M, d.Run.Common, kSchemeReport, kPromptRow);
}

// The envelope number typed at row 2; nothing on [ESC].
std::optional<int> AskEnvelopeNumber(Display& d) {
  // Asks until a number of at least 1 is typed. Backspace at the start of the field and a 0 both
  // begin again with a blank field, as there is no earlier question to step back to.
  for (;;) {
    BlankRow(d.M, kPromptRow, 1, 80, d.Text, d.Background);
    PrintAt(d.M, kPromptRow, 25, "enter desired envelope number", d.Text, d.Background);
    PrintAt(d.M, 2, 20, "____", d.Text, d.Background);
    FieldDescriptor number = AnswerField(FieldKind::kDigits, 2, 20, 4, kSchemeReport);
    number.InputRole = kRoleText;  // typed in the display's text colour
    FieldInput field;
    const FieldEnd end = EnterField(d.M, d.Run.Common, number, field);
    if (end == FieldEnd::kSteppedBack) continue;
    if (end != FieldEnd::kTyped) return std::nullopt;
    const int64_t value = FieldValue(field.FieldBuffer);
    if (value >= 1) return static_cast<int>(value);
  }
}

// The number as PRINT shows it: a blank for the sign, the digits, a blank.
std::string Printed(int number) { return " " + std::to_string(number) + " "; }

// Shows up to 28 entries from index `first`, which counts from 0 and is a multiple of
// kEntriesPerPage.
void ShowPage(Display& d, const std::vector<ShownEntry>& entries, size_t first) {
  ClearGrid(d);
  const int page = static_cast<int>(first / kEntriesPerPage) + 1;
  // Rounds up: 28 entries give 55 / 28 = 1 page, 29 give 56 / 28 = 2.
  const int pages = static_cast<int>((entries.size() + kEntriesPerPage - 1) / kEntriesPerPage);
  PrintAt(d.M, 3, 71, FormatWhole("##", page) + " of " + FormatWhole("##", pages), d.Text,
          d.Background);
  const uint8_t attribute = VideoAttribute(d.Text, d.Background);
  std::string previous_date;
  for (int j = 1; j <= kEntriesPerPage && first + static_cast<size_t>(j - 1) < entries.size();
       ++j) {
    const ShownEntry& e = entries[first + static_cast<size_t>(j - 1)];
    // Entries 1-14 take rows 9-22 on the left, and 15-28 the same rows on the right: 15 - 6 = 9,
    // 28 - 6 = 22.
    const int row = j <= kEntriesPerColumn ? kFirstGridRow - 1 + j : j - 6;
    const int column = j <= kEntriesPerColumn ? 2 : 42;
    const std::string date =
        e.Key.substr(2, 2) + "-" + e.Key.substr(4, 2) + "-" + e.Key.substr(0, 2);
    // A date is printed when it differs from the entry above, and again at the top of each column,
    // where the entry before it is out of line.
    if (j == 1 || j == kEntriesPerColumn + 1 || date != previous_date) {
      PrintAt(d.M, row, column, date, d.Text, d.Background);
    }
    previous_date = date;
    PrintAt(d.M, row, column + 10, e.Name.substr(0, 17), d.Text, d.Background);
    int status = 0;
    // The nine places of the mask take columns 31-39 on the left and 71-79 on the right, clear of
    // the dividing line in column 40.
    ShowAmountAt(d.M.Screen, 0, row, column + 29, attribute, ' ', status,
                 DollarText(FieldValue(std::string_view(e.Key).substr(6, 8))), kGridMask);
  }
}

// One envelope: found, its entries collected and shown page by page until [ESC]; an unknown
// envelope or one without contributions gets its message on row 24 instead.
void ShowEnvelope(Display& d, int envelope) {
  GivstmtFiles& f = d.Run.Files;
  const int count = static_cast<int>(d.Run.Common.EnvelopeIndexCount);
  std::optional<EnvelopeIndexEntry> found;
  // Index records count from 1 and are read in turn up to the first with this envelope number.
  for (int record = 1; record <= count && !found; ++record) {
    EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(f.EnvNdx->Get(record));
    if (e.EnvelopeNumber == envelope) found = e;
  }
  std::optional<MemberRecord> member;
  if (found) member = FindMember(f.Members, found->MemberNumber);
  // The index entry leads to the member, and the member's own record has to carry the same
  // envelope number; if the two disagree, the envelope counts as not on file.
  if (!member || member->EnvelopeValue() != envelope) {
    Refuse(d, 16, "Envelope #" + Printed(envelope) + "not on file...");
    return;
  }
  std::vector<ShownEntry> entries;
  int64_t total = 0;
  if (found->FirstContribution > 0) {
    ContributionWalk walk(*f.Memcon, found->FirstContribution);
    while (walk.Next()) {
      const ContributionSlot& slot = walk.Slot();
      // Transaction 0 marks the end of the entries, while an amount of 0 is just passed over. No
      // period is applied here, unlike in the printed statements.
      if (slot.Transaction() == 0) break;
      if (slot.Cents() == 0) continue;
      ShownEntry e;
      // The stored date is MMDDYY. Moving the year to the front ("031587" becomes "870315") lets
      // plain character order sort by date, then by amount and account code.
      e.Key = slot.Date.substr(4, 2) + slot.Date.substr(0, 2) + slot.Date.substr(2, 2) +
              slot.Amount + slot.AccountCode;
      e.Name = d.Names.Name(slot.Code());
      total += slot.Cents();
      // Inserting after equal keys keeps entries with the same date, amount and code in the order
      // of the chain.
      auto at =
          std::upper_bound(entries.begin(), entries.end(), e,
                           [](const ShownEntry& a, const ShownEntry& b) { return a.Key < b.Key; });
      entries.insert(at, std::move(e));
    }
  }
  // Checked before anything is written into the frame, so an envelope with prepaid amounts but no
  // contributions gets the message too.
  if (entries.empty()) {
    Refuse(d, 6, "No contribution entered for envelope #" + Printed(envelope) + "...");
    return;
  }
  PrintAt(d.M, 2, 20, member->EnvelopeNumber, d.Text, d.Background);
  PrintAt(d.M, 2, 36, TrimField(member->LastName) + ", " + member->FirstName, d.Text, d.Background);
  for (int k = 1; k <= 3; ++k) {
    if (d.Run.Settings.CategoryCode(k) <= 0 || found->PledgeCents(k) <= 0) continue;
    PrintAt(d.M, 4, 26 * k - 9, FormatPicture("#####,.##", found->PledgeCents(k)), d.Text,
            d.Background);
    PrintAt(d.M, 5, 26 * k - 9, FormatPicture("#####,.##", found->PrepaidCents(k)), d.Text,
            d.Background);
    // Prepaid amounts count towards the contribution total, but just for categories that have both
    // a code and a pledge, the same ones whose figures are shown.
    total += found->PrepaidCents(k);
  }
  PrintAt(d.M, 3, 21, FormatPicture("$$######,.##", total), d.Text, d.Background);

  size_t first = 0;
  for (;;) {
    ShowPage(d, entries, first);
    BlankPromptRows(d);
    d.M.Screen.Locate(kKeysRow, entries.size() > kEntriesPerPage ? 13 : 28);
    d.M.Screen.Color(d.Text, d.Background);
    ShowPrompt(d.M, d.Run.Common, kSchemeReport,
               entries.size() > kEntriesPerPage
                   ? "enter 'P' for next page / [ESC] for other envelope"
                   : "[ESC] for other envelope");
    const char key = ReadChoice(d.M, "P\x1b");
    if (key == '\x1b') break;
    first += kEntriesPerPage;
    // After the last page "P" returns to the first. With a single page the key is accepted too and
    // shows that page again.
    if (first >= entries.size()) first = 0;
  }
  BlankPromptRows(d);
}

}  // namespace

// Paints the frame anew for each envelope, which clears the figures of the last one. [ESC] on a
// page returns to the number prompt; [ESC] at that prompt ends the display. The account names
// object serves all envelopes of the session.
void RunScreenDisplay(Machine& m, GivstmtRun& run) {
  const CommonBlock& c = run.Common;
  ContributionAccountNames names(*run.Files.Accounts);
  Display d{m,
            run,
            names,
            c.Colour(kSchemeReport, kRoleText),
            c.Colour(kSchemeReport, kRoleBackground),
            c.Colour(kSchemeReport, kRoleHighlight),
            c.Colour(kSchemeReport, kRoleError)};
  for (;;) {
    PaintFrame(d);
    const std::optional<int> envelope = AskEnvelopeNumber(d);
    if (!envelope) return;
    ShowEnvelope(d, *envelope);
  }
}

}  // namespace pews::givstmt
