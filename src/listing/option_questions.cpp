// The questions of the options: status and marital status letters, shut-in types and the code
// ranges, ages and school grades, the date kinds and periods, and attendance in its window.

#include "listing/option_questions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "common/screen_kit.h"
#include "listing/coded_field.h"
#include "listing/pick_list.h"
#include "platform/coding.h"
#include "platform/keys.h"

namespace pews::pewlst {
namespace {

// clang-format off
// On screen: keep.
struct CodeRange {
  // One code question. The two layout texts hold the screen places of the blanks in Prompt, which
  // Ask prints from column 2, so a prompt of another length needs new columns in both.
  int Option;
  const char* Prompt;
  const char* LowField;
  const char* HighField;
  const char* Category;
  const char* Text;  // before the codes
};
// In "22330.700201.1OCCU" the field is at row 23, column 34, takes two digits checked against the
// category's count, and its 01.1 lets [ENTER] alone mean all codes. The high field has 0001 there,
// so it needs at least one digit. Options 16 and 17 differ in their text alone; their ranges come
// from the same group codes.
constexpr CodeRange kCodeRanges[] = {
    {12, "enter desired occupation range: __ thru __   ( [ENTER] for all)",
     "22330.700201.1OCCU", "22410.70020001OCCU", "OCCU", "have occupation of "},
    {13, "enter desired geographic area codes: __ thru __   ( [ENTER] for all)",
     "22380.700201.1GEOG", "22460.70020001GEOG", "GEOG", "are in geographic areas "},
    {14, "enter desired talent range: __ thru __   ( [ENTER] for all)",
     "22290.700201.1TALE", "22370.70020001TALE", "TALE", "have talent of "},
    {15, "enter desired interest range: __ thru __   ( [ENTER] for all)",
     "22310.700201.1INTE", "22390.70020001INTE", "INTE", "have interest of "},
    {16, "enter desired group range: __ thru __   ( [ENTER] for all)",
     "22280.700201.1GROU", "22360.70020001GROU", "GROU", "are past members of groups "},
    {17, "enter desired group range: __ thru __   ( [ENTER] for all)",
     "22280.700201.1GROU", "22360.70020001GROU", "GROU", "are present members of groups "},
};

// A key and the words that describe it in the criterion's text. The same letter can stand in both
// tables with different meanings: S is an associate member in one and single in the other.
struct Letter {
  char Key;
  const char* Text;
};
// The keys here must match the status letters that EnterCoded accepts, or a letter could be taken
// that has no text.
constexpr Letter kStatusTexts[] = {
    {'A', "are active"}, {'I', "are inactive"}, {'P', "are potential"},
    {'O', "have status of 'other'"}, {'H', "are on hold"},
    {'C', "have 'child' (not potential) status"}, {'S', "are associate members"},
};
constexpr Letter kMaritalTexts[] = {
    {'S', "are single"}, {'M', "are married"}, {'D', "are divorced"}, {'W', "are widowed"},
    {'P', "are separated"}, {'U', "have unknown marital status"},
};
// clang-format on

constexpr int kAttendanceKinds = 8;  // and "Any of the above": one digit
// "0 Any of the above:" is 19 characters long, so the period starts right behind it. A kind's name
// is cut to 15 characters and makes at most 18 with its "0 " and colon.
constexpr int kPeriodOffset = 19;    // from the item's text to the period in the window

// A key that is not in the table gives an empty text, not an error.
const char* TextOf(const Letter* letters, size_t count, char key) {
  for (size_t i = 0; i < count; ++i) {
    if (letters[i].Key == key) return letters[i].Text;
  }
  return "";
}

// Two digits with a leading zero ("3" gives "03").
std::string TwoDigits(const std::string& typed) {
  // Longer text passes unchanged and empty text gives "00".
  return typed.size() >= 2 ? typed : std::string(2 - typed.size(), '0') + typed;
}

// A whole number as BASIC's STR$ gives it: a leading blank for zero and above.
std::string Str(int n) { return (n >= 0 ? " " : "") + std::to_string(n); }

// Starts a question: rows 22-24 blank, `prompt` at (row, column).
void Ask(Machine& m, PewlstRun& run, int row, int column, std::string_view prompt) {
  ClearPromptRows(m, run, kAnswerRow, kLegendRow);
  PrintAt(m, run.Common, kScheme, row, column, prompt);
}

// A field that may end in the help key: PEWHLP for `category`.
bool Typed(Machine& m, PewlstRun& run, int i, const CodedAnswer& answer,
           std::string_view category) {
  // Help and [ESC] both give false, so the callers return kBack for either without storing
  // anything. The criterion's number i goes along to the help program.
  if (answer.End == FieldEnd::kHelp) StartHelp(m, run, i, category);
  return answer.End == FieldEnd::kTyped;
}

// Value and text belong together under the criterion's number i: the value is the compact form
// with fixed positions, the text the words for the reader. The questions call this after their
// last answer, so leaving early keeps the old pair.
void Store(CommonBlock& c, int i, std::string value, std::string text) {
  c.SelectionValue[i] = std::move(value);
  c.SelectionText[i] = std::move(text);
}

Outcome AskStatus(Machine& m, PewlstRun& run, int i) {
  Ask(m, run, kPromptRow, 2, "Enter desired status code: _");
  PrintAt(m, run.Common, kScheme, kLegendRow, 6,
          "( Active / Inactive / Potential / Child / aSsociate / Other / Hold )");
  const CodedAnswer answer = EnterCoded(m, run, "22281.30010001");
  // The test for empty text also protects the reading of its first character below.
  if (answer.End != FieldEnd::kTyped || answer.Text.empty()) return Outcome::kBack;
  const char key = answer.Text[0];
  Store(run.Common, i, answer.Text, TextOf(kStatusTexts, std::size(kStatusTexts), key));
  // Hold is the one status that also raises the termination date flag, the same flag that kind T
  // of option 20 sets.
  if (key == 'H') run.Common.TerminationDateUsed = 1;
  return Outcome::kDone;
}

Outcome AskMarital(Machine& m, PewlstRun& run, int i) {
  Ask(m, run, kPromptRow, 2, "Enter desired marital status: _");
  PrintAt(m, run.Common, kScheme, kLegendRow, 10,
          "( Single / Married / Divorced / Widowed / seParated / Unknown)");
  m.Screen.Locate(kPromptRow, 32);
  // A single key is read here without EnterCoded, so [ESC] has to be among the choices and the
  // letter has to be shown by the code below.
  const char key = ReadChoice(m, "SMDWPU\x1b");
  if (key == '\x1b') return Outcome::kBack;
  PrintAt(m, run.Common, kScheme, kPromptRow, 32, std::string(1, key), kRoleInput);
  UseColours(m, run.Common, kScheme);
  Store(run.Common, i, std::string(1, key), TextOf(kMaritalTexts, std::size(kMaritalTexts), key));
  return Outcome::kDone;
}

// Three forms of value can result. Without any type codes it is empty and nothing is asked;
// [ENTER] at the first field gives "00"; and types 3 to 7 give "0307".
Outcome AskShutIn(Machine& m, PewlstRun& run, int i) {
  if (CodeCount(run.Common, "TYPE") == 0) {
    Store(run.Common, i, "", "are shut-in");
    return Outcome::kDone;
  }
  Ask(m, run, kPromptRow, 2, "Enter desired shut-in types: __ thru __   ( [ENTER] for all)");
  const CodedAnswer low = EnterCoded(m, run, "22300.700201.1TYPE");
  if (!Typed(m, run, i, low, "TYPE")) return Outcome::kBack;
  if (low.Text.empty()) {
    Store(run.Common, i, "00", "are shut-in");
    return Outcome::kDone;
  }
  const CodedAnswer high = EnterCoded(m, run, "22380.70020001TYPE");
  if (!Typed(m, run, i, high, "TYPE")) return Outcome::kBack;
  const std::string from = TwoDigits(low.Text), to = TwoDigits(high.Text);
  Store(run.Common, i, from + to, "have shut-in types of: " + from + " thru " + to);
  return Outcome::kDone;
}

Outcome AskCodeRange(Machine& m, PewlstRun& run, int i, const CodeRange& range) {
  const int count = CodeCount(run.Common, range.Category);
  // Without codes in the category there is nothing to choose from, so the option is refused,
  // whereas shut-in is still accepted as a plain yes or no.
  if (count == 0) return Outcome::kBack;
  Ask(m, run, kPromptRow, 2, range.Prompt);
  const CodedAnswer low = EnterCoded(m, run, range.LowField);
  if (!Typed(m, run, i, low, range.Category)) return Outcome::kBack;
  std::string from = "01";
  std::string to = Str(count);
  // Str puts a blank before the number, so there are at least two characters to take: 7 gives " 7"
  // and 12 gives "12". With std::to_string alone a one-digit count would make the start position
  // wrap round and substr throw.
  to = to.substr(to.size() - 2);
  // An empty low field means all codes: the high field is then skipped and the range stays 01 to
  // the count.
  if (!low.Text.empty()) {
    const CodedAnswer high = EnterCoded(m, run, range.HighField);
    if (!Typed(m, run, i, high, range.Category)) return Outcome::kBack;
    from = TwoDigits(low.Text);
    to = TwoDigits(high.Text);
  }
  Store(run.Common, i, from + to, range.Text + from + " thru " + to);
  return Outcome::kDone;
}

// Ages and school grades: asked again while the high end is below the low end.
Outcome AskRange(Machine& m, PewlstRun& run, int i, bool ages) {
  for (;;) {
    Ask(m, run, kPromptRow, 2,
        ages ? "Enter age range: __ thru __" : "Enter school grade range: __ thru __");
    const CodedAnswer low = EnterCoded(m, run, ages ? "22180000020001AGE" : "22270020020001");
    if (low.End != FieldEnd::kTyped) return Outcome::kBack;
    const CodedAnswer high = EnterCoded(m, run, ages ? "22260000020001AGE" : "22350020020001");
    if (high.End != FieldEnd::kTyped) return Outcome::kBack;
    // The ends are compared as numbers, so 9 to 12 is accepted although "12" sorts before "9" as
    // text. Equal ends are accepted too.
    if (TextValue(high.Text) < TextValue(low.Text)) continue;
    CommonBlock& c = run.Common;
    if (ages) {
      const int from = static_cast<int>(TextValue(low.Text));
      const int to = static_cast<int>(TextValue(high.Text));
      // Going through a number gives ages one form: 5 to 12 is stored as "0512". Str brings its
      // own blank, so the text has none after "from" and "to".
      Store(c, i, TwoDigits(std::to_string(from)) + TwoDigits(std::to_string(to)),
            "are from" + Str(from) + " to" + Str(to) + " years of age");
      c.AgeUsed = 1;
    } else {
      std::string from = low.Text, to = high.Text;
      // Grades may be letters, so they are filled with blanks on the right and not with zeros: 9
      // to 12 is stored as "9 12". Either way the high end starts at the third character.
      from.resize(2, ' ');
      to.resize(2, ' ');
      Store(c, i, from + to, "are in school grade " + low.Text + " to " + high.Text);
      c.SchoolGradeUsed = 1;
    }
    return Outcome::kDone;
  }
}

// A date typed into a period field: MMDD with "??" for the year, or MMDDYY.
std::string PeriodDate(const std::string& typed) {
  return typed.size() == 4 ? typed + "??" : typed;
}

// The period of options 20-22 on row 23 ("__/__/__  thru: __/__/__"), for R and T with the
// type: the value's dates and type character, or nothing on [ESC].
std::optional<std::string> AskPeriod(Machine& m, PewlstRun& run, char kind) {
  // The dates make 12 characters. Kinds R and T add a thirteenth for the type, which is a digit or
  // a carriage return when [ENTER] is pressed.
  const bool typed_kind = kind == 'R' || kind == 'T';
  ClearPromptRows(m, run, kAnswerRow, kLegendRow);
  PrintAt(m, run.Common, kScheme, kPromptRow, 1, "ENTER TIME PERIOD:  from: ");
  PrintAt(m, run.Common, kScheme, kPromptRow, 27, "__/__/__  thru: __/__/__", kRoleInput);
  UseColours(m, run.Common, kScheme);
  if (typed_kind) PrintAt(m, run.Common, kScheme, kPromptRow, 51, "  and type: _");
  const CodedAnswer from = EnterCoded(m, run, "22260.21060004");
  if (from.End != FieldEnd::kTyped) return std::nullopt;
  const CodedAnswer to = EnterCoded(m, run, "22420.21060004");
  if (to.End != FieldEnd::kTyped) return std::nullopt;
  std::string value = PeriodDate(from.Text) + PeriodDate(to.Text);
  if (!typed_kind) return value;
  // Membership types go up to the number of codes there are, termination types up to 9. With no
  // membership codes each digit from 1 to 9 rings the bell, and [ENTER] or [ESC] is the way on.
  const int types = kind == 'R' ? CodeCount(run.Common, "MEMB") : 9;
  m.Screen.Color(run.Colour(kRoleInput), run.Colour(kRoleBackground));
  m.Screen.Locate(kPromptRow, 63);
  for (;;) {
    const Key key = m.ReadKey();
    // Extended keys are passed over before the codes are compared, so an arrow or function key
    // cannot be taken for a digit. Other keys, 0 among them, are ignored without a bell.
    if (key.IsExtended()) continue;
    if (key.Code == static_cast<int>(run.Common.EscapeKeyCode)) return std::nullopt;
    if (key.Code == static_cast<int>(run.Common.EnterKeyCode)) {
      value.push_back('\r');
      return value;
    }
    if (key.Code >= '1' && key.Code <= '9') {
      if (key.Code - '0' > types) {
        m.Bell();
        continue;
      }
      PrintAt(m, run.Common, kScheme, kPromptRow, 63, std::string(1, static_cast<char>(key.Code)),
              kRoleInput);
      UseColours(m, run.Common, kScheme);
      value.push_back(static_cast<char>(key.Code));
      return value;
    }
  }
}

// Takes the first 12 characters as two dates, so a type character behind them does not show in the
// text. Callers must pass at least the two full dates.
std::string PeriodText(std::string_view date_name, const std::string& from_to) {
  return "have " + std::string(date_name) +
         " in time period: " + SlashedAsTyped(from_to.substr(0, 6)) + " thru " +
         SlashedAsTyped(from_to.substr(6, 6));
}

Outcome AskDateKind(Machine& m, PewlstRun& run, int i) {
  CommonBlock& c = run.Common;
  ClearPromptRows(m, run, kAnswerRow, kLegendRow);
  std::string cdate = run.CDateName;
  // The capitals in this prompt are the keys to press. The name's own first letter is made small
  // so that the (C) behind it is the one that counts.
  if (!cdate.empty() && cdate[0] >= 'A' && cdate[0] <= 'Z')
    cdate[0] = static_cast<char>(cdate[0] - 'A' + 'a');
  m.Screen.Locate(kPromptRow, 3);
  ShowPrompt(m, c, kScheme,
             "( Birth / membeRship / " + cdate + "(C) / baPtism / Marriage / Termination )");
  PrintAt(m, run.Common, kScheme, kAnswerRow, 2, "ENTER LETTER OF DESIRED DATE: _");
  m.Screen.Locate(kAnswerRow, 32);
  const char key = ReadChoice(m, "BRCPMT\x1b");
  if (key == '\x1b') return Outcome::kBack;
  std::string name;
  // Points at the flag of the chosen date but is not written through until the period is complete,
  // so [ESC] in the period leaves the flag as it was.
  int16_t* flag = nullptr;
  switch (key) {
    case 'B':
      name = "birth date";
      flag = &c.BirthDateUsed;
      break;
    case 'R':
      name = "membership date";
      flag = &c.MembershipDateUsed;
      break;
    case 'C':
      name = run.CDateName + " date";
      flag = &c.CDateUsed;
      break;
    case 'P':
      name = "baptism date";
      flag = &c.BaptismDateUsed;
      break;
    case 'M':
      name = "marriage date";
      flag = &c.MarriageDateUsed;
      break;
    // T is the one key left here, as [ESC] has already returned.
    default:
      name = "termination date";
      flag = &c.TerminationDateUsed;
      break;
  }
  const std::optional<std::string> period = AskPeriod(m, run, key);
  if (!period) return Outcome::kBack;
  Store(c, i, std::string(1, key) + *period, PeriodText(name, *period));
  *flag = 1;
  return Outcome::kDone;
}

// The blank as kind means that no type is asked for. The blank before the stored period takes the
// place of the kind's letter, so the dates stand at the same positions as in option 20.
Outcome AskPlainPeriod(Machine& m, PewlstRun& run, int i, std::string_view date_name) {
  const std::optional<std::string> period = AskPeriod(m, run, ' ');
  if (!period) return Outcome::kBack;
  Store(run.Common, i, " " + *period, PeriodText(date_name, *period));
  return Outcome::kDone;
}

// An attendance kind as its window line shows it: first letter a capital, at most 15
// characters, trailing blanks cut.
std::string KindName(std::string name) {
  name = name.substr(0, 15);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Cutting the blanks can leave nothing, and an empty name has no first letter to change.
  if (!name.empty()) name[0] = UpperCase(name.substr(0, 1))[0];
  return name;
}

// Builds a layout text for a field whose place is known only at run time. Layouts count from 0, so
// callers pass the row and column less 1: a field at row 8, column 42 is passed as 7 and 41 and
// starts with "0741".
std::string LayoutAt(int row, int column, std::string_view rest) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d%02d", row % 100, column % 100);
  return buffer + std::string(rest);
}

Outcome AskAttendance(Machine& m, PewlstRun& run, int i, int op) {
  CommonBlock& c = run.Common;
  // The item's number is stored as one digit, so at most 8 kinds are listed and "Any of the above"
  // gets number 9 at the highest.
  const int kinds = std::clamp(static_cast<int>(c.AttendanceCount), 0, kAttendanceKinds);
  PickList list;
  list.Title = op >= 2 ? " Have not attended... " : " Have attended... ";
  for (int k = 1; k <= kinds; ++k)
    list.Items.push_back("0 " + KindName(c.AttendanceNames[k]) + ":");
  list.Items.push_back("0 Any of the above:");
  list.Footer = "use \x18\x19 for selection / [ESC] to exit";
  list.Top = 6;
  list.Left = 20;
  list.Width = 40;
  std::array<uint8_t, kPageImageBytes> under;
  // The screen under the window is kept here and put back at the end on both ways out, whether an
  // answer was stored or not.
  m.Screen.SaveImage(under);
  const PickAnswer answer = PickFromList(m, run, list);
  Outcome outcome = Outcome::kBack;
  if (!answer.Escaped) {
    const int row = ItemRow(list, answer.Item);
    const int column = ItemColumn(list) + kPeriodOffset;
    m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleMenuBox));
    m.Screen.Locate(row, column);
    m.Screen.Print("__/__ thru __/__");
    const CodedAnswer from = EnterCoded(m, run, LayoutAt(row - 1, column - 1, "0.21040004"));
    // The second date starts 11 columns after the first, behind "__/__ thru ", which is column +
    // 10 in a layout. If the first date was abandoned its answer is copied, so the one test below
    // covers both fields.
    const CodedAnswer to = from.End == FieldEnd::kTyped
                               ? EnterCoded(m, run, LayoutAt(row - 1, column + 10, "0.21040004"))
                               : from;
    if (to.End == FieldEnd::kTyped) {
      const std::string year =
          c.ContribYear.size() >= 2 ? c.ContribYear.substr(c.ContribYear.size() - 2) : "??";
      const std::string period = from.Text + year + to.Text + year;
      std::string name = "attended";
      if (answer.Item <= kinds) name += " (" + KindName(c.AttendanceNames[answer.Item]) + ")";
      // The item's digit goes first, so kind 3 with that period is stored as "3010524063024". The
      // text is worded the same for "have not attended", since op changes nothing but the window's
      // title here.
      Store(c, i, std::to_string(answer.Item) + period, PeriodText(name, period));
      outcome = Outcome::kDone;
    }
  }
  m.Screen.LoadImage(under);
  return outcome;
}

}  // namespace

// Sends an option to its question and returns kDone once criterion i has been stored, or kBack if
// it was left or refused. Options 12 to 17 are found in the table first and do not reach the
// switch. Options without a question store fixed values at once.
Outcome AskOptionQuestions(Machine& m, PewlstRun& run, int i, int option, int op) {
  CommonBlock& c = run.Common;
  for (const CodeRange& range : kCodeRanges) {
    if (range.Option == option) return AskCodeRange(m, run, i, range);
  }
  switch (option) {
    case 2:
      Store(c, i, "", "have family");
      return Outcome::kDone;
    case 3:
      Store(c, i, "H", "are head of household");
      return Outcome::kDone;
    case 4:
      Store(c, i, "", "are parents");
      return Outcome::kDone;
    case 5:
      Store(c, i, "C", "are children of head of household");
      return Outcome::kDone;
    case 6:
      return AskStatus(m, run, i);
    case 7:
      return AskMarital(m, run, i);
    case 8:
      Store(c, i, "M", "are male");
      return Outcome::kDone;
    case 9:
      Store(c, i, "F", "are female");
      return Outcome::kDone;
    case 10:
      return AskShutIn(m, run, i);
    case 11:
      Store(c, i, "", "have envelope number");
      // Besides the text, this option raises a flag in the COMMON block, which DrawOptionMenu
      // clears again for a new selection.
      c.EnvelopeUsed = 1;
      return Outcome::kDone;
    case 18:
      return AskRange(m, run, i, true);
    case 19:
      return AskRange(m, run, i, false);
    case 20:
      return AskDateKind(m, run, i);
    case 21:
      return AskPlainPeriod(m, run, i, "pastoral date");
    case 22:
      return AskPlainPeriod(m, run, i, "received visit");
    case 23:
      return AskAttendance(m, run, i, op);
    // Option 1 and numbers outside the menu have no question here and store nothing.
    default:
      return Outcome::kBack;
  }
}

}  // namespace pews::pewlst
