// The entry screen: the first key, the envelope number or the name search, the member, the total,
// the date and the check number.

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/field_input.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "platform/coding.h"
#include "platform/cp437.h"

namespace pews::pewcon {

// Can be called in the middle of a field: the cursor position is read before printing and put back
// after it, with the input colour, so typing goes on where it was. Setting MessageShown is what
// lets EraseMessage clear the row later; text printed on that row without the flag would stay.
void ShowMessage(Machine& m, PewconRun& run, int column, std::string_view text) {
  m.Bell();
  const int row = m.Screen.CursorRow();
  const int col = m.Screen.CursorColumn();
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, column, text, kRoleError);
  m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
  m.Screen.Locate(row, col);
  run.Field.MessageShown = true;
}

// Does nothing unless a message is up, so it can be called after every key. Unlike ShowMessage, it
// puts back the foreground that was in force, not the input colour.
void EraseMessage(Machine& m, PewconRun& run) {
  if (!run.Field.MessageShown) return;
  const int row = m.Screen.CursorRow();
  const int col = m.Screen.CursorColumn();
  const int fg = m.Screen.Foreground();
  PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 1, std::string(78, ' '), kRoleText);
  m.Screen.Color(fg, run.Colour(kRoleBackground));
  m.Screen.Locate(row, col);
  run.Field.MessageShown = false;
}

namespace {

// On screen: keep the rows, columns and texts.
constexpr int kEnvelopeRow = 10;
// Each input column is the column of its prompt plus the length of the prompt: "Envelope number: "
// starts at 10 and has 17 characters, which gives 27. The total (10 + 27 = 37), the date (10 + 22
// = 32) and the check number (10 + 14 = 24) follow the same rule, so a changed prompt moves its
// field.
constexpr int kEnvelopeColumn = 27;
constexpr int kNameRow = 11;
constexpr int kLastNameColumn = 23;
// The last name fills columns 23 to 52, "  First: " takes the nine from 53, and the first name
// starts at 62.
constexpr int kFirstNameColumn = 62;
constexpr int kTotalRow = 14;
constexpr int kTotalColumn = 37;
constexpr int kDateRow = 16;
constexpr int kDateColumn = 32;
constexpr int kCheckRow = 18;
constexpr int kCheckColumn = 24;

// Draws the fixed part once for each call of AskEnvelope. The envelope and name templates are left
// to DrawEnvelopeTemplates, which runs again for each attempt.
void DrawEntryScreen(Machine& m, PewconRun& run) {
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 1, 24);
  PrintAt(m, run.Common, kSchemeEntry, 4, 27, "MEMBERSHIP CONTRIBUTION ENTRY", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 5, 27, std::string(29, kSingleLine), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 7, 2, ShownDate(run.Common.TodayDate), kRoleText);
  // The number the next contribution will get, not the last one given.
  PrintAt(m, run.Common, kSchemeEntry, 7, 60,
          "TRANSACTION #:" + IntegerToText(run.LastTransaction + 1), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 1, std::string(80, kDoubleLine), kRoleRule);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, 10, "Envelope number: ", kRoleText);
  if (run.NameSearchAllowed())
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, 11, "Name> Last: ", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 12, 1, std::string(79, kSingleLine), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kTotalRow, 10, "Total contribution amount: ", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kTotalRow, kTotalColumn, "$______.__", kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, kDateRow, 10, "Date of contribution: ", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kDateRow, kDateColumn, "__/__/__", kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, kCheckRow, 10, "Check number: ", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kCheckRow, kCheckColumn, "_____", kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, 19, 1, std::string(80, kDoubleLine), kRoleRule);
}

// Wipes what an earlier attempt left in the envelope and name fields and parks the cursor on the
// envelope field, where AskEnvelope waits for the first key. It leaves the message row and rows 23
// and 24 alone, so an error stays readable until that key.
void DrawEnvelopeTemplates(Machine& m, PewconRun& run) {
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, kEnvelopeColumn, "____ ", kRoleInput);
  if (run.NameSearchAllowed()) {
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kLastNameColumn, std::string(30, '_'),
            kRoleInput);
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, 53, "  First: ", kRoleText);
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kFirstNameColumn, std::string(12, '_'),
            kRoleInput);
  }
  m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
  m.Screen.Locate(kEnvelopeRow, kEnvelopeColumn);
}

// These rows hold the two members of a duplicate envelope number, or the candidate of a name
// search.
void BlankRows23And24(Machine& m, PewconRun& run) {
  PrintAt(m, run.Common, kSchemeEntry, 23, 1, std::string(80, ' '), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 24, 1, std::string(80, ' '), kRoleText);
}

bool IsDigit(uint8_t code) { return code >= '0' && code <= '9'; }

// A field whose first key has been read: the key shown at the template's first position, then
// EnterFieldFrom from the second position.
void ContinueField(Machine& m, PewconRun& run, const FieldDescriptor& d, char first) {
  FieldInput& f = run.Field;
  m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
  m.Screen.Locate(d.Row, d.Column);
  m.Screen.Print(std::string(1, first));
  // StartPosition and FieldBuffer must agree: one character is already in the buffer, so typing
  // goes on at position 2.
  f.StartPosition = 2;
  f.FieldBuffer = std::string(1, first);
  EnterFieldFrom(m, run.Common, d, f);
}

// Step 3: the rest of the envelope number after its first key. Returns the typed text, or
// nothing: `restart` set for [ESC], clear for backspace out of the field.
std::optional<std::string> EnterEnvelopeNumber(Machine& m, PewconRun& run, char first,
                                               bool& restart) {
  FieldInput& f = run.Field;
  // The minus sign asks for a correction, so it is accepted only once there is a transaction to
  // correct; AskEnvelope applies the same test to the first key.
  ContinueField(m, run,
                {.Kind = FieldKind::kEnvelope,
                 .Row = kEnvelopeRow,
                 .Column = kEnvelopeColumn,
                 .FieldWidth = 4,
                 .MinimumLength = 1,
                 .MinusAsksCorrection = run.LastTransaction > 0},
                first);
  if (f.Abandoned()) {
    restart = true;
    return std::nullopt;
  }
  if (f.SteppedBack()) return std::nullopt;
  return f.FieldBuffer;
}

// The name search: the last name from its first letter, the first name, then NAM.NDX. Returns
// the envelope number of the member taken, 0 when none was, or nothing when the clerk left a
// field.
std::optional<int> SearchByName(Machine& m, PewconRun& run, char letter) {
  FieldInput& f = run.Field;
  ContinueField(m, run,
                {.Kind = FieldKind::kText,
                 .Row = kNameRow,
                 .Column = kLastNameColumn,
                 .FieldWidth = 30,
                 .MinimumLength = 3},
                letter);
  if (f.Abandoned() || f.SteppedBack()) return std::nullopt;
  const std::string last = f.FieldBuffer;
  EnterField(
      m, run.Common,
      {.Kind = FieldKind::kText, .Row = kNameRow, .Column = kFirstNameColumn, .FieldWidth = 12}, f);
  if (f.Abandoned() || f.SteppedBack()) return std::nullopt;
  const std::string first = f.FieldBuffer;

  // The index narrows the search by a key built from both names; the loop below then compares the
  // names themselves.
  const std::vector<NameMatch> matches = FindMembersByName(
      run.Files.Members, static_cast<int>(run.Common.NameIndexCount), NameSearchKey(last, first));
  const std::string typed_last = Fit(last, 30);
  const std::string typed_first = Fit(first, 12);
  for (const NameMatch& match : matches) {
    const MemberRecord& member = match.Member;
    // A member without an envelope cannot be taken, and 0 is also the answer for "nobody".
    if (member.EnvelopeValue() == 0) continue;
    const std::string member_last = Fit(member.LastName, 30);
    const std::string member_first = Fit(member.FirstName, 12);
    // Both names equal over their full padded width: the member is taken without a question. For
    // typed "SMITH" and "JOHN", SMITH JOHN is taken at once, while SMITHSON JOHN goes on to the
    // question below.
    if (member_last == typed_last && member_first == typed_first) return member.EnvelopeValue();
    // Otherwise each typed name must begin the member's name, so "SMI" and "J" offer SMITH JOHN.
    // An empty first name fits every member.
    if (member_last.compare(0, last.size(), last) != 0 ||
        member_first.compare(0, first.size(), first) != 0) {
      continue;
    }
    PrintAt(m, run.Common, kSchemeEntry, 23, 1,
            Fit(member.MemberNumber, 5) + " " + member_last + member_first +
                Fit(member.MiddleInitial, 1) + "  ENV #:" + member.EnvelopeNumber,
            kRoleHighlight);
    m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
    m.Screen.Locate(20, 1);
    const bool yes = AskYesNo(m, run.Common, kSchemeEntry, "Correct person? ");
    // The candidate and the question are cleared after either answer, so the next candidate starts
    // on blank rows.
    PrintAt(m, run.Common, kSchemeEntry, 23, 1, std::string(80, ' '), kRoleText);
    PrintAt(m, run.Common, kSchemeEntry, 20, 1, std::string(80, ' '), kRoleText);
    if (yes) return member.EnvelopeValue();
  }
  // AskEnvelope turns this 0 into the typed text "0" and looks it up like a typed number.
  return 0;
}

// The envelope number text of a typed number: the rightmost four characters of its absolute
// value as text.
std::string EnvelopeText(std::string_view typed) {
  // The sign is dropped here, so AskEnvelope must look for the minus in the typed text itself.
  const int64_t value = std::llabs(static_cast<long long>(TextCents(typed)));
  const std::string text = IntegerToText(value);
  return text.size() > 4 ? text.substr(text.size() - 4) : text;
}

std::string DuplicateLine(const MemberRecord& member) {
  return Fit(member.MemberNumber, 5) + " " + TrimField(member.LastName) + " " +
         TrimField(member.FirstName);
}

// Copies the member and the index entry into `c` and shows them. The envelope number comes from
// the member record, not from what was typed.
void ShowMember(Machine& m, PewconRun& run, const EnvelopeSearch& found, Contribution& c) {
  const MemberRecord& member = found.Member;
  const std::string envelope = Fit(member.EnvelopeNumber, 4);
  c.Envelope = static_cast<int>(FieldValue(envelope));
  // The key of this giver in run.Givers; CorrectContribution erases the cached history by it.
  c.EnvelopeRecord = found.Record;
  c.Member = static_cast<int16_t>(found.Entry.MemberNumber);
  c.LastName = TrimField(Fit(member.LastName, 30));
  c.FirstName = TrimField(Fit(member.FirstName, 12));
  c.Initial = Fit(member.MiddleInitial, 1);
  // Entry.FirstContribution is where CorrectContribution starts looking for the transaction to
  // cancel.
  c.Entry = found.Entry;
  // Over the whole template "____ ": a fifth typed character must not stay beside the number.
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, kEnvelopeColumn, envelope + " ", kRoleInput);
  if (run.NameSearchAllowed()) {
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kLastNameColumn, c.LastName, kRoleInput);
    PrintAt(m, run.Common, kSchemeEntry, kNameRow, kFirstNameColumn, c.FirstName, kRoleInput);
  }
}

}  // namespace

// Loops until an envelope leads to exactly one member or the clerk leaves. [ESC] as the first key
// ends the run, while [ESC] inside the envelope number returns kRestart; backing out of a field,
// or leaving the name search either way, only starts another attempt. `c` describes a member only
// after kFound.
EnvelopeAnswer AskEnvelope(Machine& m, PewconRun& run, Contribution& c) {
  DrawEntryScreen(m, run);
  // A line left by CorrectContribution is shown once on the fresh screen. It is printed directly,
  // so MessageShown has to be set by hand for the first key to erase it.
  if (!run.NextScreenLine.empty()) {
    PrintAt(m, run.Common, kSchemeEntry, kPewconMessageRow, 1, run.NextScreenLine, kRoleText);
    run.NextScreenLine.clear();
    run.Field.MessageShown = true;
  }
  for (;;) {
    DrawEnvelopeTemplates(m, run);
    const Key key = m.ReadKey();
    // Messages of the previous attempt go only now, after a key, so the clerk has had time to read
    // them.
    EraseMessage(m, run);
    if (key == kKeyEscape) return EnvelopeAnswer::kEndRun;
    BlankRows23And24(m, run);
    m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
    m.Screen.Locate(kEnvelopeRow, kEnvelopeColumn);

    std::string typed;
    // Extended keys are shut out first, because their Code could equal that of a digit or letter.
    if (!key.IsExtended() && (IsDigit(key.Code) || (key.Code == '-' && run.LastTransaction > 0))) {
      bool restart = false;
      std::optional<std::string> number =
          EnterEnvelopeNumber(m, run, static_cast<char>(key.Code), restart);
      if (restart) return EnvelopeAnswer::kRestart;
      if (!number) continue;
      typed = *number;
    } else if (!key.IsExtended() && run.NameSearchAllowed() && key.Code >= 'A' && key.Code <= 'Z') {
      std::optional<int> envelope = SearchByName(m, run, static_cast<char>(key.Code));
      if (!envelope) continue;
      typed = std::to_string(*envelope);
    } else {
      m.Bell();
      continue;
    }

    // Starts from an empty contribution so that nothing of a refused attempt is carried over. It
    // must come before Correcting is set.
    c = Contribution{};
    c.Correcting = !typed.empty() && typed[0] == '-';
    const std::string text = EnvelopeText(typed);
    // The text " 0" skips the index and gets an empty result, so it takes the path of an envelope
    // that was not found.
    const EnvelopeSearch found =
        text == " 0" ? EnvelopeSearch{}
                     : FindEnvelope(*run.Files.EnvIndex, run.Files.Members,
                                    static_cast<int>(run.Common.EnvelopeIndexCount), text);
    // With two members on one number the giver is uncertain, so both are listed and neither is
    // taken. This is tested before Found.
    if (found.Duplicate()) {
      ShowMessage(m, run, 15, "Duplicate envelope number assigned for envelope #" + text);
      PrintAt(m, run.Common, kSchemeEntry, 23, 1, DuplicateLine(found.Member), kRoleHighlight);
      PrintAt(m, run.Common, kSchemeEntry, 24, 1, DuplicateLine(found.OtherMember), kRoleHighlight);
      continue;
    }
    if (!found.Found()) {
      ShowMessage(m, run, 16, "MEMBER NOT FOUND OR NO ENVELOPE NUMBER ESTABLISHED");
      continue;
    }
    ShowMember(m, run, found, c);
    return EnvelopeAnswer::kFound;
  }
}

namespace {

// The last two digits of the contribution year, the year every contribution date must be in.
std::string ContributionYearDigits(const CommonBlock& common) {
  // "1998" gives "98"; a year that is not four characters long gives an empty string.
  const std::string& year = common.ContribYear;
  return year.size() == 4 ? year.substr(2, 2) : std::string();
}

enum class Step { kTotal, kDate, kCheck, kDone };

}  // namespace

// Walks through total, date and check number as steps, so backspace out of a field can return to
// the one before: check to date, date to total. Out of the total it returns false, as [ESC] does
// in any of the three fields. True means that Total, Date and Check are all set; on false `c` may
// be partly filled.
bool EnterAmountDateCheck(Machine& m, PewconRun& run, Contribution& c) {
  FieldInput& f = run.Field;
  Step step = Step::kTotal;
  while (step != Step::kDone) {
    switch (step) {
      case Step::kTotal: {
        PrintAt(m, run.Common, kSchemeEntry, kTotalRow, kTotalColumn, "$______.__", kRoleInput);
        const std::optional<int64_t> amount = EnterAmount(m, run.Common,
                                                          {.Kind = FieldKind::kAmount,
                                                           .Row = kTotalRow,
                                                           .Column = kTotalColumn,
                                                           .FieldWidth = 6,
                                                           .DollarSign = true},
                                                          f);
        if (f.SteppedBack()) {
          PrintAt(m, run.Common, kSchemeEntry, 20, 16, std::string(30, ' '), kRoleText);
          return false;
        }
        if (!amount) return false;
        c.Total = *amount;
        step = Step::kDate;
        break;
      }
      case Step::kDate: {
        PrintAt(m, run.Common, kSchemeEntry, kDateRow, kDateColumn, "__/__/__", kRoleInput);
        // [ENTER] on the empty template keeps the date of the contribution before.
        EnterField(m, run.Common,
                   {.Kind = FieldKind::kDate,
                    .Row = kDateRow,
                    .Column = kDateColumn,
                    .FieldWidth = 6,
                    .MinimumLength = 6,
                    .EnterAllowedEmpty = !run.LastDate.empty(),
                    // A day of the contribution year only: the amounts are posted to its months.
                    .DateYear = ContributionYearDigits(run.Common),
                    .RefusalMessage =
                        "Date must be a day of " + run.Common.ContribYear + "...please reenter"},
                   f);
        if (f.Abandoned()) return false;
        if (f.SteppedBack()) {
          step = Step::kTotal;
          break;
        }
        // An empty buffer means [ENTER] was pressed to repeat the last date, which the field
        // allows only when there is one. CorrectContribution clears LastDate, so the date must be
        // typed after a correction.
        c.Date = f.FieldBuffer.empty() ? run.LastDate : f.FieldBuffer;
        // Kept at once, even if this contribution is abandoned at the check number.
        run.LastDate = c.Date;
        // Needed for a repeated date, which would otherwise leave the empty template on screen.
        PrintAt(m, run.Common, kSchemeEntry, kDateRow, kDateColumn, SlashedDate(c.Date),
                kRoleInput);
        step = Step::kCheck;
        break;
      }
      case Step::kCheck: {
        PrintAt(m, run.Common, kSchemeEntry, kCheckRow, kCheckColumn, "_____", kRoleInput);
        // An empty check number means cash.
        EnterField(m, run.Common,
                   {.Row = kCheckRow,
                    .Column = kCheckColumn,
                    .FieldWidth = 5,
                    .MinimumLength = 1,
                    .EnterAllowedEmpty = true},
                   f);
        if (f.Abandoned()) return false;
        if (f.SteppedBack()) {
          step = Step::kDate;
          break;
        }
        // An empty field gives 0, the value by which the deposit slip recognises cash.
        c.Check = static_cast<int>(FieldValue(f.FieldBuffer));
        // A number that fills all five places needs a confirming key. [ESC] rejects it; any other
        // key confirms.
        if (f.FieldBuffer.size() == 5) {
          PrintAt(m, run.Common, kSchemeEntry, 20, 21, " [ENTER] ", kRoleHighlight);
          m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
          m.Screen.Print("to confirm or ");
          m.Screen.Color(run.Colour(kRoleHighlight), run.Colour(kRoleBackground));
          m.Screen.Print("[ESC] ");
          m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
          m.Screen.Print("to reenter");
          // Just past the five places of the field: 24 + 5 = 29.
          m.Screen.Locate(kCheckRow, 29);
          const Key key = m.ReadKey();
          // The prompt covers columns 21 to 59; the blanks run from 20 to 69.
          PrintAt(m, run.Common, kSchemeEntry, 20, 20, std::string(50, ' '), kRoleText);
          if (key == kKeyEscape) {
            // The break leaves only the switch. `step` is still kCheck, so the loop draws the
            // template and asks again.
            c.Check = 0;
            break;  // asks the check number again
          }
        }
        step = Step::kDone;
        break;
      }
      case Step::kDone:
        break;
    }
  }
  return true;
}

}  // namespace pews::pewcon
