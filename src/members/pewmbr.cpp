/*
 * Runs the member maintenance screen: a person is found by number or name, or added, then shown on
 * a paged form and changed through the member writer. RunPewmbr alternates between the find and
 * the person until the find is ended. The prompts share one FieldInput in PewmbrRun, so a typed
 * value has to be copied out before the next EnterField. Edits gather in a MemberEntry beside a
 * list of the field names typed, and that list tells the writer which fields to change. After an
 * action the person is read again from the files, so the form shows what was stored.
 */
#include "members/pewmbr.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/field_input.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/attendance.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_fields.h"
#include "formats/member_writer.h"
#include "members/pewmbr_steps.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace pewmbr {
namespace {

// On screen: keep the rows, columns and texts.
constexpr int kTitleRow = 2;
constexpr int kFormTop = 5;
constexpr int kFormBottom = 16;
constexpr int kHintRow = 18;
constexpr int kAskRow = 19;
constexpr int kSecondAskRow = 20;
constexpr int kRefusalRow = kMessageRow;  // 21
constexpr int kPauseRow = 22;
constexpr int kEndRow = 21;
// 16 - 5 + 1 = 12 lines. The list of names found uses the rows of the form, so BlankForm clears
// either of them.
constexpr int kListLines = kFormBottom - kFormTop + 1;

// A field of the member form: its name (formats/member_fields.h), page, row, label and template.
struct FormField {
  // The key that ties the row to the rest: the record is read by it, TakeMemberField checks by it,
  // and the maps of typed values and pledges are looked up by it. A spelling changed here must
  // change there too.
  const char* Name;
  // The page in the full member file; PageOf turns it into the page shown.
  int Page;
  int Row;
  int LabelColumn;
  const char* Label;  // "" for a second line of the field before; "*" for the C-date
  // Column + Width - 1 is the last column used: the e-mail field runs from 14 to 77. A wider field
  // must still end before the next label on its row.
  int Column;
  int Width;
};

// clang-format off
constexpr FormField kForm[] = {
    {"title",            1,  5,  3, "TITLE:",            14,  4},
    {"last_name",        1,  6,  3, "LAST NAME:",        14, 30},
    {"first_name",       1,  6, 46, "FIRST:",            53, 12},
    {"middle_initial",   1,  6, 67, "INITIAL:",          76,  1},
    {"address1",         1,  7,  3, "ADDRESS:",          14, 25},
    {"address2",         1,  8,  3, "",                  14, 25},
    {"city",             1,  9,  3, "CITY:",             14, 15},
    {"state",            1,  9, 31, "STATE:",            38,  2},
    {"zip",              1,  9, 42, "ZIP:",              47,  9},
    {"telephone",        1, 10,  3, "TELEPHONE:",        14, 14},
    {"email",            1, 11,  3, "E-MAIL:",           14, 64},
    {"envelope",         1, 12,  3, "ENVELOPE:",         14,  4},
    {"status",           1, 12, 22, "STATUS:",           30,  1},
    {"marital_status",   1, 12, 34, "MARITAL STATUS:",   50,  1},
    {"sex",              1, 12, 54, "SEX:",              59,  1},
    {"household_head",   1, 13,  3, "HOUSEHOLD HEAD:",   19,  5},
    {"relation",         1, 13, 27, "RELATION:",         37,  2},
    {"preferred_name",   1, 13, 42, "PREFERRED NAME:",   58, 10},
    {"carrier_route",    1, 14,  3, "CARRIER ROUTE:",    18,  4},
    {"school_grade",     1, 14, 25, "YEAR IN SCHOOL:",   41,  2},
    {"seasonal_street",  1, 15,  3, "SEASONAL ADDRESS:", 21, 25},
    {"seasonal_from",    1, 15, 49, "FROM:",             55,  4},
    {"seasonal_to",      1, 15, 61, "TO:",               65,  4},
    {"seasonal_city",    1, 16,  3, "",                  21, 15},
    {"seasonal_state",   1, 16, 37, "",                  38,  2},
    {"seasonal_zip",     1, 16, 41, "",                  42,  9},
    {"birth_date",       2,  5,  3, "BIRTH DATE:",       23, 10},
    {"membership_date",  2,  5, 41, "MEMBERSHIP DATE:",  59, 10},
    {"membership_type",  2,  5, 70, "TYPE:",             76,  1},
    {"c_date",           2,  6,  3, "*",                 23, 10},
    {"baptism_date",     2,  6, 41, "BAPTISM DATE:",     59, 10},
    {"marriage_date",    2,  7,  3, "MARRIAGE DATE:",    23, 10},
    {"termination_date", 2,  7, 41, "TERMINATION DATE:", 59, 10},
    {"termination_type", 2,  7, 70, "TYPE:",             76,  1},
    {"pastoral_date",    2,  8,  3, "PASTORAL DATE:",    23, 10},
    {"last_visit_date",  2,  8, 41, "LAST VISIT:",       59, 10},
    {"occupation",       2, 10,  3, "OCCUPATION:",       23,  2},
    {"geographic_area",  2, 10, 41, "GEOGRAPHIC AREA:",  59,  2},
    {"shut_in",          2, 11,  3, "SHUT IN:",          23,  3},
    {"talents",          2, 12,  3, "TALENTS:",          23, 17},
    {"interests",        2, 12, 41, "INTERESTS:",        59, 17},
    {"present_groups",   2, 13,  3, "PRESENT GROUPS:",   23, 17},
    {"past_groups",      2, 13, 41, "PAST GROUPS:",      59, 17},
    {"frequency",        3,  5,  3, "FREQUENCY:",        15,  1},
    {"pledge1",          3,  7,  3, "PLEDGE 1:",         15, 10},
    {"prepaid1",         3,  7, 28, "PREPAID 1:",        40, 10},
    {"next_pledge1",     3,  7, 53, "NEXT YEAR 1:",      67, 10},
    {"pledge2",          3,  8,  3, "PLEDGE 2:",         15, 10},
    {"prepaid2",         3,  8, 28, "PREPAID 2:",        40, 10},
    {"next_pledge2",     3,  8, 53, "NEXT YEAR 2:",      67, 10},
    {"pledge3",          3,  9,  3, "PLEDGE 3:",         15, 10},
    {"prepaid3",         3,  9, 28, "PREPAID 3:",        40, 10},
    {"next_pledge3",     3,  9, 53, "NEXT YEAR 3:",      67, 10},
};
// clang-format on

constexpr const char* kPageTitles[] = {"", "NAME AND ADDRESS", "DATES AND CODES",
                                       "ENVELOPE AND PLEDGES"};

void BlankLine(Machine& m, const PewmbrRun& run, int row) {
  BlankRow(m, row, 1, 79, run.Colour(kRoleText), run.Colour(kRoleBackground));
}

// Row 4, with the member number and the page heading, is not part of this; code that leaves a
// person blanks it separately.
void BlankForm(Machine& m, const PewmbrRun& run) {
  for (int row = kFormTop; row <= kFormBottom; ++row) BlankLine(m, run, row);
}

// This takes the message row with it, so a result such as "MEMBER 00012 SAVED" has to be printed
// after the call, not before.
void BlankPrompts(Machine& m, const PewmbrRun& run) {
  for (int row : {kHintRow, kAskRow, kSecondAskRow, kRefusalRow, kPauseRow}) BlankLine(m, run, row);
}

// A refusal on the message row, the bell, and " [ENTER] to continue" below it.
void ShowRefusal(Machine& m, PewmbrRun& run, std::string_view message) {
  m.Bell();
  BlankLine(m, run, kRefusalRow);
  // 78 characters from column 2 end in column 79, so a long refusal is cut instead of running on
  // to the next row.
  PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2, message.substr(0, 78), kRoleError);
  m.Screen.Locate(kPauseRow, 25);
  PauseForEnter(m, run.Common, kSchemeEntry, kPauseRow);
  BlankLine(m, run, kRefusalRow);
}

// The contribution member file's title: 15 characters where the full member file has 4.
constexpr FormField kLongTitle = {"title", 1, 5, 3, "TITLE:", 14, 15};

// The fields of the member file in use, in the order of the form.
std::vector<const FormField*> FormFields(const PewmbrRun& run) {
  // The pointers lead into constant tables that last as long as the program, so callers may keep
  // them.
  std::vector<const FormField*> fields;
  for (const FormField& f : kForm) {
    if (!InMemberFile(f.Name, run.Full())) continue;
    // Only the title differs in width between the two files. Swapping in the long row here lets
    // the drawing and the input use Width without asking which file is in use.
    fields.push_back(!run.Full() && std::string_view(f.Name) == "title" ? &kLongTitle : &f);
  }
  return fields;
}

bool PledgeName(std::string_view name) { return PledgeField(name); }

// What the form shows of `name` for `shown` (PC characters).
std::string ShownText(const ShownMember& shown, std::string_view name) {
  // These values come from the map ReadShown fills and not from the member record. A person
  // without an envelope has an empty map, so the fields show as blank.
  if (PledgeName(name)) {
    const auto it = shown.Pledges.find(std::string(name));
    return it == shown.Pledges.end() ? "" : it->second;
  }
  return Utf8TextToCp437(MemberFieldText(shown.Record, name));
}

// `text` in the template of `f`: the text, then underscores to its width.
void ShowField(Machine& m, const PewmbrRun& run, const FormField& f, const std::string& text) {
  // The text is in PC characters, one byte each, so cutting and padding by size keeps the columns
  // right. "12" in the four-wide envelope field shows as "12__".
  std::string shown = text.substr(0, static_cast<size_t>(f.Width));
  shown.resize(static_cast<size_t>(f.Width), '_');
  PrintAt(m, run.Common, kSchemeEntry, f.Row, f.Column, shown, kRoleInput);
}

// With the contribution member file, pages 1 and 3 of the form table are shown as pages 1 and 2.
int Pages(const PewmbrRun& run) { return run.Full() ? 3 : 2; }
// The page of the form a field is on: the pledges are page 2 with the contribution member file.
int PageOf(const PewmbrRun& run, const FormField& f) {
  return !run.Full() && f.Page == 3 ? 2 : f.Page;
}

// Draws one page with the values of `typed` laid over those of the record. Work not yet saved
// therefore survives a change of page or a refused save; ShowPerson passes an empty map and gets
// the record alone. Number 0 stands for a person not yet added.
void DrawPage(Machine& m, const PewmbrRun& run, int page, const ShownMember& shown,
              const std::map<std::string, std::string>& typed) {
  BlankForm(m, run);
  BlankLine(m, run, 4);
  const std::string number =
      shown.Number == 0 ? "NEW PERSON" : "MEMBER " + ZeroPadded(shown.Number, 5);
  PrintAt(m, run.Common, kSchemeEntry, 4, 3, number, kRoleHighlight);
  // The titles are indexed by the page of the form table, so page 2 of the contribution member
  // file takes title 3, ENVELOPE AND PLEDGES.
  const int content = !run.Full() && page == 2 ? 3 : page;
  const std::string heading = "PAGE " + std::to_string(page) + " OF " +
                              std::to_string(Pages(run)) + ": " + kPageTitles[content];
  // Set to the right, ending in column 77. "PAGE 2 OF 3: DATES AND CODES" has 28 characters and
  // starts at column 50.
  PrintAt(m, run.Common, kSchemeEntry, 4, 78 - static_cast<int>(heading.size()), heading,
          kRoleText);
  for (const FormField* f : FormFields(run)) {
    if (PageOf(run, *f) != page) continue;
    std::string label = f->Label;
    // The name of this date is read at the start of the run, so the table can hold only a mark for
    // it.
    if (label == "*") label = UpperCase(run.CDateName) + " DATE:";
    if (!label.empty()) {
      PrintAt(m, run.Common, kSchemeEntry, f->Row, f->LabelColumn, label, kRoleText);
    }
    // Looked up by presence and not by content: a field the user has cleared is in the map as an
    // empty text and must not fall back to the old value.
    const auto t = typed.find(f->Name);
    ShowField(m, run, *f, t != typed.end() ? t->second : ShownText(shown, f->Name));
  }
  // Row 15 is free on either second page, as the dates end at row 13 and the pledges at row 9. A
  // new person has no number to look for yet.
  if (page == 2 && shown.Number > 0) {
    // What ATTEND.DAT holds of the open year, kind by kind.
    std::string line;
    const int year = static_cast<int>(FieldValue(run.Common.ContribYear));
    for (const AttendanceRecord& a : ReadAttendance(m.Files, run.Set)) {
      if (a.MemberValue() != shown.Number || a.YearValue() != year) continue;
      const int kind = a.KindValue();
      // The range is tested before the array is indexed, since the kind comes from a file. A kind
      // out of range or without a name is shown by number, such as "KIND 23".
      std::string name = kind >= 1 && kind <= 20 ? TrimField(run.Common.AttendanceNames[kind])
                                                 : std::string();
      if (name.empty()) name = "KIND " + std::to_string(kind);
      line += (line.empty() ? "" : ", ") + UpperCase(name) + " " +
              std::to_string(a.DaysAttended());
    }
    PrintAt(m, run.Common, kSchemeEntry, 15, 3, "ATTENDED IN " + run.Common.ContribYear + ": ",
            kRoleText);
    // With a four-digit year the label takes 18 columns, 3 to 20, so the list begins at 21. Cut to
    // 58 characters, it ends at column 78.
    PrintAt(m, run.Common, kSchemeEntry, 15, 21,
            (line.empty() ? std::string("NOTHING RECORDED") : line).substr(0, 58), kRoleInput);
  }
}

// Drawn once for the whole run. The title rows and the rule on row 17 lie outside the rows that
// the blanking helpers clear, so they stay while the form and prompts change around them.
void DrawScreen(Machine& m, const PewmbrRun& run) {
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 1, 24);
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow, 31, "MEMBER MAINTENANCE", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow, 67, ShownDate(run.Common.TodayDate), kRoleText);
  // 18 is the length of the title above it; the two change together.
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow + 1, 31, std::string(18, kSingleLine), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 17, 1, std::string(80, kDoubleLine), kRoleRule);
}

// The index counts of the block as the files stand after a save.
void CountIndexes(Machine& m, PewmbrRun& run) {
  // FindByName hands NameIndexCount to the name search, so the counts in the block have to be
  // brought up to date after a save that may have lengthened an index.
  auto nam = m.Files.OpenRandom(run.Set.System(kNamNdx), kNamNdxRecordLength);
  auto env = m.Files.OpenRandom(run.Set.System(kEnvNdx), kEnvNdxRecordLength);
  run.Common.NameIndexCount = static_cast<float>(nam->RecordCount());
  run.Common.EnvelopeIndexCount = static_cast<float>(env->RecordCount());
}

// Gathers the limits a typed value is checked against. They are read at the time of use, so a
// person added a moment ago already counts in HighestMember.
FieldRules Rules(Machine& m, const PewmbrRun& run) {
  FieldRules rules;
  rules.FullMemberFile = run.Full();
  auto mas = m.Files.OpenRandom(run.Set.System(kMasNdx), kMasNdxRecordLength);
  rules.HighestMember = mas->RecordCount();
  // Members are numbered by their place in this index: with 250 records the next person is 251.
  // EditAndSave works out the new number in the same way.
  rules.FirstNew = rules.HighestMember + 1;
  rules.CodeCounts = run.Common.CodeCounts;
  rules.ContribYear = static_cast<int>(FieldValue(run.Common.ContribYear));
  rules.AttendanceKinds = static_cast<int>(run.Common.AttendanceCount);
  return rules;
}

// Dollars of a pledge text as the form shows them: "520.00"; "" for nothing.
std::string Dollars(int64_t cents) {
  if (cents == 0) return "";
  // The cents are padded to two digits: 52005 gives "520.05", where plain joining would give
  // "520.5".
  return std::to_string(cents / 100) + "." + ZeroPadded(cents % 100, 2);
}

// Member `number` as the form shows it: the record and the pledges of its envelope's entries.
std::optional<ShownMember> ReadShown(Machine& m, const PewmbrRun& run, int number) {
  // Nothing is returned when there is no such member, and the find and the household move also use
  // that as their test of whether a number exists.
  const MemberFiles files = MemberFiles::Open(m.Files, run.Set);
  std::optional<MemberRecord> record = FindMember(files, number);
  if (!record) return std::nullopt;
  ShownMember shown{number, *record, {}};
  const int envelope = record->EnvelopeValue();
  // Envelope 0 means none. The pledges stay empty and the index files need not be opened.
  if (envelope == 0) return shown;
  auto env = m.Files.OpenRandom(run.Set.System(kEnvNdx), kEnvNdxRecordLength);
  // The file for next year runs parallel to the current one: record r of both belongs to the same
  // entry, which is why only the first has to be searched.
  auto envny = m.Files.OpenRandom(run.Set.System(kEnvnyNdx), kEnvNdxRecordLength);
  const int count = env->RecordCount();
  // The whole index is read at once and cut up in memory instead of one read per entry. An empty
  // index is not read at all.
  const std::string all = count > 0 ? env->GetRecords(1, count) : "";
  for (int r = 1; r <= count; ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(
        std::string_view(all).substr(static_cast<size_t>(r - 1) * kEnvNdxRecordLength,
                                     kEnvNdxRecordLength));
    // Both the envelope and the member must agree, so an entry of the same envelope under another
    // member is passed over. The first entry that fits ends the search.
    if (e.EnvelopeNumber != envelope || e.MemberNumber != number) continue;
    const EnvelopeIndexEntry next = EnvelopeIndexEntry::Decode(envny->Get(r));
    for (int k = 1; k <= kPledgeCategories; ++k) {
      const std::string n = std::to_string(k);
      // These names must equal those in the form table, for instance "next_pledge2", or ShownText
      // would find nothing and show a blank.
      shown.Pledges["pledge" + n] = Dollars(e.PledgeCents(k));
      shown.Pledges["prepaid" + n] = Dollars(e.PrepaidCents(k));
      shown.Pledges["next_pledge" + n] = Dollars(next.PledgeCents(k));
    }
    shown.Pledges["frequency"] = TrimField(e.Frequency);
    break;
  }
  return shown;
}

// ---- the form --------------------------------------------------------------------------------

// The form walked field by field from the first: [ENTER] keeps what a field shows, typing
// replaces it (a blank alone clears it), backspace at a field's start goes back one field,
// [ESC] leaves the form. Each typed value is checked as it is left. True with `entry` and
// `names` holding the fields typed when the last field is left.
bool WalkForm(Machine& m, PewmbrRun& run, const ShownMember& shown,
              std::map<std::string, std::string>& typed, MemberEntry& entry,
              std::vector<std::string>& names) {
  // `typed`, `entry` and `names` belong to the caller and are added to, not reset. After a refused
  // save the walk starts again at the first field with everything typed earlier still there.
  const std::vector<const FormField*> fields = FormFields(run);
  const FieldRules rules = Rules(m, run);
  BlankPrompts(m, run);
  m.Screen.Locate(kHintRow, 3);
  ShowPrompt(m, run.Common, kSchemeEntry,
             "[ENTER] keeps a field, a blank clears it, [BACKSPACE] goes back, [ESC] leaves");
  // No field is on page 0, so the first turn of the loop draws a page.
  int page = 0;
  size_t i = 0;
  while (i < fields.size()) {
    const FormField& f = *fields[i];
    // The test works in both directions: stepping back from the first field of page 2 brings page
    // 1 up again. Fields on the same page are not redrawn.
    if (PageOf(run, f) != page) {
      page = PageOf(run, f);
      DrawPage(m, run, page, shown, typed);
    }
    FieldInput& input = run.Field;
    EnterField(m, run.Common,
               {.Kind = FieldKind::kText,
                .Row = f.Row,
                .Column = f.Column,
                .FieldWidth = f.Width,
                .EnterAllowedEmpty = true,
                .ClearsOnFirstKey = true},
               input);
    if (input.Abandoned()) return false;
    // At the first field there is nowhere to go back to, so the same field is entered again.
    if (input.SteppedBack()) {
      if (i > 0) --i;
      continue;
    }
    // An empty buffer means [ENTER] alone. A single blank is still in the buffer, so it goes on to
    // the check below and clears the field.
    if (input.FieldBuffer.empty()) {
      // Kept: shown again as it stood.
      const auto t = typed.find(f.Name);
      ShowField(m, run, f, t != typed.end() ? t->second : ShownText(shown, f.Name));
      ++i;
      continue;
    }
    // The value is tried on a copy, so a refused one cannot leave `entry` partly changed. The copy
    // replaces it only after it has been accepted.
    MemberEntry trial = entry;
    if (const std::optional<std::string> refused =
            TakeMemberField(trial, f.Name, Cp437TextToUtf8(input.FieldBuffer), rules)) {
      // The refusal does not wait for [ENTER] here. The message stays on its row, the field shows
      // its earlier value, and the loop enters the same field again because `i` has not moved.
      m.Bell();
      BlankLine(m, run, kRefusalRow);
      PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2, refused->substr(0, 78), kRoleError);
      input.MessageShown = true;
      const auto t = typed.find(f.Name);
      ShowField(m, run, f, t != typed.end() ? t->second : ShownText(shown, f.Name));
      continue;
    }
    entry = trial;
    // A field typed again after going back is listed once; `entry` holds its latest value.
    if (std::find(names.begin(), names.end(), f.Name) == names.end()) names.push_back(f.Name);
    std::string kept = input.FieldBuffer;
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    // For a blank typed to clear a field this stores an empty text, and its presence in the map is
    // what keeps the old value from being shown again.
    typed[f.Name] = kept;
    ShowField(m, run, f, kept);
    ++i;
  }
  return true;
}

// A person being added needs a last name, an envelope no one has, and a name and address that
// are not a member's already; the refusal, or nothing.
std::optional<std::string> RefuseNewPerson(Machine& m, const PewmbrRun& run,
                                           const MemberEntry& entry) {
  // The checks run from cheapest to dearest: the missing name is found without reading the
  // members.
  if (TrimField(entry.LastName).empty()) return "A last name is needed for a new person";
  const ExistingMembers existing = ReadExistingMembers(m.Files, run.Set);
  // Envelope 0 means none was given, and several people may be without one, so it is not looked
  // up.
  if (entry.Envelope > 0 && existing.Envelopes.count(entry.Envelope) != 0) {
    return "Envelope " + std::to_string(entry.Envelope) + " is member " +
           std::to_string(existing.Envelopes.at(entry.Envelope)) + "'s";
  }
  // The key is made of the last name, the first name and the first address line. A different
  // middle initial alone does not make a new person.
  if (const auto there = existing.Members.find(
          SameMemberKey(entry.LastName, entry.FirstName, entry.AddressLine1));
      there != existing.Members.end()) {
    return "Member " + std::to_string(there->second) + " has this name and address already";
  }
  return std::nullopt;
}

// The form, then "Save?": the change written through the member writer. Refused saves go back
// to the form with what was typed. Returns the member number saved, or 0 when nothing was.
int EditAndSave(Machine& m, PewmbrRun& run, const ShownMember& shown) {
  // Kept outside the loop so that a refused save returns to the form with the work intact. Leaving
  // the form or answering no drops all of it.
  std::map<std::string, std::string> typed;
  MemberEntry entry;
  std::vector<std::string> names;
  while (true) {
    if (!WalkForm(m, run, shown, typed, entry, names)) {
      BlankPrompts(m, run);
      return 0;
    }
    BlankPrompts(m, run);
    // Nothing typed for an existing member means nothing to ask or write. A new person goes on
    // even then, and is refused for want of a last name.
    if (names.empty() && shown.Number > 0) return 0;
    m.Screen.Locate(kAskRow, 3);
    if (!AskYesNo(m, run.Common, kSchemeEntry,
                  shown.Number == 0 ? "Add this person? " : "Save the changes? ")) {
      BlankPrompts(m, run);
      return 0;
    }
    BlankPrompts(m, run);
    try {
      if (shown.Number == 0) {
        if (const std::optional<std::string> refused = RefuseNewPerson(m, run, entry)) {
          ShowRefusal(m, run, *refused);
          continue;
        }
        auto mas = m.Files.OpenRandom(run.Set.System(kMasNdx), kMasNdxRecordLength);
        // The number must be worked out before the entry is added, since afterwards the count
        // already includes the new person: 250 records before the save make this member 251.
        const int number = mas->RecordCount() + 1;
        // The index is let go before the writer works on the same files.
        mas.reset();
        AddMemberEntries(m.Files, run.Set, {entry});
        CountIndexes(m, run);
        return number;
      }
      // Only the fields in `names` are to be changed; the rest of `entry` holds defaults, not the
      // values of the member.
      ChangeMemberFields(m.Files, run.Set, shown.Number, entry, names);
      CountIndexes(m, run);
      return shown.Number;
    } catch (const Refusal& r) {
      // After the message the loop starts the form again. Errors of other kinds are not caught
      // here and leave the function.
      ShowRefusal(m, run, r.Message);
    }
  }
}

// ---- the actions on a person -------------------------------------------------------------

std::string NameLine(const MemberRecord& r) {
  return TrimField(Fit(r.LastName, 30)) + " " + TrimField(Fit(r.FirstName, 12));
}

// One save of named fields, each given as the form would take it; the refusal shown.
bool SaveFields(Machine& m, PewmbrRun& run, int number,
                const std::vector<std::pair<std::string, std::string>>& fields) {
  // Every value is checked into one entry before the writer is called, so a refusal of the last
  // field leaves the files as they were. False means that the refusal has already been shown.
  const FieldRules rules = Rules(m, run);
  MemberEntry entry;
  std::vector<std::string> names;
  for (const auto& [name, value] : fields) {
    if (const std::optional<std::string> refused = TakeMemberField(entry, name, value, rules)) {
      // The field name is put in front because the user is not standing on that field, as on the
      // form, and could not tell which value was meant.
      ShowRefusal(m, run, name + ": " + *refused);
      return false;
    }
    names.push_back(name);
  }
  try {
    ChangeMemberFields(m.Files, run.Set, number, entry, names);
  } catch (const Refusal& r) {
    ShowRefusal(m, run, r.Message);
    return false;
  }
  CountIndexes(m, run);
  return true;
}

// Move: the member number of the new household's head (found, shown), the relation in it, and
// whether the person takes that household's address, telephone and carrier route.
void MoveToHousehold(Machine& m, PewmbrRun& run, const ShownMember& shown) {
  BlankPrompts(m, run);
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "Move to the household of member number: _____",
          kRoleText);
  FieldInput& f = run.Field;
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDigits, .Row = kAskRow, .Column = 43, .FieldWidth = 5,
              .MinimumLength = 1, .Refusal = RefusedKey::kBell, .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return BlankPrompts(m, run);
  // Taken now because the relation is entered into the same buffer.
  const int head = static_cast<int>(FieldValue(f.FieldBuffer));
  const std::optional<ShownMember> household = ReadShown(m, run, head);
  if (!household) {
    ShowRefusal(m, run, "There is no member " + std::to_string(head));
    return BlankPrompts(m, run);
  }
  // Showing the name lets the user see whose household was typed before going on. From column 50,
  // 29 characters end at column 78.
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 50, NameLine(household->Record).substr(0, 29),
          kRoleHighlight);
  PrintAt(m, run.Common, kSchemeEntry, kSecondAskRow, 3,
          "Relation in the household (two digits): __", kRoleText);
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDigits, .Row = kSecondAskRow, .Column = 43, .FieldWidth = 2,
              .MinimumLength = 1, .EnterAllowedEmpty = true, .Default = "03",
              .Refusal = RefusedKey::kBell, .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return BlankPrompts(m, run);
  // These two fields are saved whatever the next answer is. Yes adds the seven address fields
  // below to the same save; no leaves the person's own address alone.
  std::vector<std::pair<std::string, std::string>> fields = {
      {"household_head", std::to_string(head)}, {"relation", f.FieldBuffer}};
  BlankLine(m, run, kHintRow);
  m.Screen.Locate(kHintRow, 3);
  if (AskYesNo(m, run.Common, kSchemeEntry, "Take the household's address and telephone? ")) {
    for (const char* name : {"address1", "address2", "city", "state", "zip", "telephone",
                             "carrier_route"}) {
      // A blank clears the field, as on the form.
      const std::string value = MemberFieldText(household->Record, name);
      fields.push_back({name, value.empty() ? " " : value});
    }
  }
  // Cleared before the save, because the refusal or the success message that follows uses one of
  // these rows.
  BlankPrompts(m, run);
  if (SaveFields(m, run, shown.Number, fields)) {
    PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2,
            "MEMBER " + ZeroPadded(shown.Number, 5) + " MOVED TO THE HOUSEHOLD OF " +
                ZeroPadded(head, 5),
            kRoleHighlight);
  }
}

// Gone: the termination date (today unless another is typed) and type; status H. The record and
// the contributions stay.
void MarkGone(Machine& m, PewmbrRun& run, const ShownMember& shown) {
  BlankPrompts(m, run);
  const std::string slashed = SlashedDate(run.Common.TodayDate);  // MM/DD/YY
  // The form takes dates with a four-digit year, so the century is put in after the second slash:
  // "03/09/24" becomes "03/09/2024".
  const std::string today = slashed.substr(0, 6) + "20" + slashed.substr(6);
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "Termination date (MM/DD/YYYY): __________",
          kRoleText);
  FieldInput& f = run.Field;
  while (true) {
    EnterField(m, run.Common,
               {.Kind = FieldKind::kText, .Row = kAskRow, .Column = 34, .FieldWidth = 10,
                .EnterAllowedEmpty = true, .Default = today, .BackspaceStepsBack = false},
               f);
    if (f.Abandoned()) return BlankPrompts(m, run);
    // A throwaway entry, used only to check the date while the user is still at the prompt. The
    // real save comes after the type and the question.
    MemberEntry probe;
    // A returned text is a refusal. A blank is accepted as clearing the date, which leaves it
    // empty, and that is turned down as well because a person marked gone needs a date.
    if (TakeMemberField(probe, "termination_date", f.FieldBuffer, Rules(m, run)) ||
        probe.TerminationDate.empty()) {
      m.Bell();
      continue;
    }
    break;
  }
  // Copied before the type is entered into the same buffer.
  const std::string date = f.FieldBuffer;
  PrintAt(m, run.Common, kSchemeEntry, kSecondAskRow, 3,
          "Termination type (1-9, [ENTER] for none): _", kRoleText);
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDigits, .Row = kSecondAskRow, .Column = 45, .FieldWidth = 1,
              .EnterAllowedEmpty = true, .Refusal = RefusedKey::kBell,
              .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return BlankPrompts(m, run);
  // A blank clears a type left from an earlier termination; an empty text here would not say so in
  // the way the form does.
  const std::string type = f.FieldBuffer.empty() ? " " : f.FieldBuffer;
  BlankLine(m, run, kHintRow);
  m.Screen.Locate(kHintRow, 3);
  if (!AskYesNo(m, run.Common, kSchemeEntry,
                "Mark " + NameLine(shown.Record).substr(0, 40) + " gone? ")) {
    return BlankPrompts(m, run);
  }
  BlankPrompts(m, run);
  // Status, date and type go in one save, so they are checked together before any of them is
  // written. The name list shows "GONE" for this status.
  if (SaveFields(m, run, shown.Number,
                 {{"status", "H"}, {"termination_date", date}, {"termination_type", type}})) {
    PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2,
            "MEMBER " + ZeroPadded(shown.Number, 5) + " MARKED GONE ON " + date +
                " (RECORD AND CONTRIBUTIONS KEPT)",
            kRoleHighlight);
  }
}

// Attended: a kind of event of PEWS.INI's list and a day of the open year, added to ATTEND.DAT.
void RecordAttendance(Machine& m, PewmbrRun& run, const ShownMember& shown) {
  // The count decides what can be recorded: with no kinds there is nothing to choose, and the
  // function returns before it has touched the form.
  const int kinds = static_cast<int>(run.Common.AttendanceCount);
  if (kinds == 0) {
    ShowRefusal(m, run, "PEWS.INI names no kinds of attendance (attendance = ...)");
    return;
  }
  // The list takes the place of the form. It is not put back here, as ShowPerson draws the page
  // again on its next turn.
  BlankForm(m, run);
  // Bound by the configured count and by the fixed number of kinds, whichever is smaller, so a
  // larger count does not run past the list.
  for (int k = 1; k <= kinds && k <= kAttendanceKinds; ++k) {
    const std::string line = (k < 10 ? " " : "") + std::to_string(k) + "  " +
                             UpperCase(TrimField(run.Common.AttendanceNames[k])).substr(0, 30);
    // Ten kinds to a column: 1 to 10 stand at column 3 and later ones at column 41. Kind 13 gives
    // (13 - 1) % 10 = 2 and so lands on row 7.
    PrintAt(m, run.Common, kSchemeEntry, kFormTop + (k - 1) % 10, k <= 10 ? 3 : 41, line,
            kRoleText);
  }
  BlankPrompts(m, run);
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "Kind of event: __", kRoleText);
  FieldInput& f = run.Field;
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDigits, .Row = kAskRow, .Column = 18, .FieldWidth = 2,
              .MinimumLength = 1, .HighestValue = kinds, .Refusal = RefusedKey::kBell,
              .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return BlankPrompts(m, run);
  // Both answers pass through the same buffer, so the kind is set aside before the day is entered.
  const std::string kind = f.FieldBuffer;
  PrintAt(m, run.Common, kSchemeEntry, kSecondAskRow, 3,
          "Day attended in " + run.Common.ContribYear + ": __/__", kRoleText);
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDate, .Row = kSecondAskRow, .Column = 25, .FieldWidth = 4,
              .MinimumLength = 4, .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return BlankPrompts(m, run);
  const std::string day = f.FieldBuffer;
  BlankPrompts(m, run);
  // Kind and day travel as one value: kind 2 and day "0314" make "2:0314". The year is not part of
  // it; SaveFields supplies the open year through the rules.
  if (SaveFields(m, run, shown.Number, {{"attendance", kind + ":" + day}})) {
    PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2,
            "ATTENDANCE OF " + day.substr(0, 2) + "/" + day.substr(2, 2) + "/" +
                run.Common.ContribYear + " RECORDED",
            kRoleHighlight);
  }
}

// The person on the form, page by page, with the actions: C change, M move, G gone, A attended,
// N the next page; [ESC] goes back to the find.
void ShowPerson(Machine& m, PewmbrRun& run, int number) {
  int page = 1;
  while (true) {
    // Read afresh on each turn, so the page shows the result of the last action. A member who can
    // no longer be read ends the display.
    const std::optional<ShownMember> shown = ReadShown(m, run, number);
    if (!shown) return;
    DrawPage(m, run, page, *shown, {});
    // Only these two rows are blanked, and not all the prompts, so that the message of the last
    // action stays readable on row 21 until a key is pressed.
    BlankLine(m, run, kHintRow);
    BlankLine(m, run, kAskRow);
    const std::string actions = run.Full()
                                    ? "Change, Move household, mark Gone, Attended, Next page, "
                                      "[ESC] back: _"
                                    : "Change, Next page, [ESC] another person: _";
    m.Screen.Locate(kAskRow, 3);
    ShowPrompt(m, run.Common, kSchemeEntry, actions);
    // The prompt ends in an underscore, and this puts the cursor on it: the text starts at column
    // 3, so its last character is at 3 + size - 1.
    m.Screen.Locate(kAskRow, 3 + static_cast<int>(actions.size()) - 1);
    // Only the keys on offer are accepted, so moving, marking gone and attendance cannot be
    // reached with the contribution member file.
    const std::string keys = run.Full() ? "CMGAN\x1b\r" : "CN\x1b\r";
    const char key = ReadChoice(m, keys);
    BlankLine(m, run, kRefusalRow);
    switch (key) {
      case 'C':
        if (EditAndSave(m, run, *shown) > 0) {
          PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2,
                  "MEMBER " + ZeroPadded(number, 5) + " SAVED", kRoleHighlight);
        }
        // The form may have ended on any page; the display starts over at the first one whether or
        // not something was saved.
        page = 1;
        break;
      case 'M':
        MoveToHousehold(m, run, *shown);
        break;
      case 'G':
        MarkGone(m, run, *shown);
        break;
      case 'A':
        RecordAttendance(m, run, *shown);
        break;
      case 'N':
      case '\r':
        // Goes round: with three pages 1, 2, 3 lead to 2, 3, 1, and with two pages 2 leads back to
        // 1.
        page = page % Pages(run) + 1;
        break;
      // What is left is [ESC]. The heading on row 4 is cleared too, or the find would still show
      // the number of the person just left.
      default:
        BlankForm(m, run);
        BlankLine(m, run, 4);
        BlankPrompts(m, run);
        return;
    }
  }
}

// ---- the find ------------------------------------------------------------------------------

// The name search over NAM.NDX, the matches listed (twelve at a time) for a line to be chosen.
// The member number chosen, or 0.
int FindByName(Machine& m, PewmbrRun& run) {
  BlankPrompts(m, run);
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "LAST NAME: " + std::string(30, '_'), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kAskRow, 46, "FIRST NAME: " + std::string(12, '_'),
          kRoleText);
  m.Screen.Locate(kHintRow, 3);
  ShowPrompt(m, run.Common, kSchemeEntry, "(the first letters of the names are enough)");
  FieldInput& f = run.Field;
  EnterField(m, run.Common,
             {.Kind = FieldKind::kText, .Row = kAskRow, .Column = 14, .FieldWidth = 30,
              .MinimumLength = 1, .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return 0;
  // The names are compared letter by letter below, so what was typed is put in capitals first.
  const std::string last = UpperCase(f.FieldBuffer);
  EnterField(m, run.Common,
             {.Kind = FieldKind::kText, .Row = kAskRow, .Column = 58, .FieldWidth = 12,
              .EnterAllowedEmpty = true, .BackspaceStepsBack = false},
             f);
  if (f.Abandoned()) return 0;
  // May be empty, and an empty start agrees with any first name, so the last name alone then
  // decides.
  const std::string first = UpperCase(f.FieldBuffer);
  const MemberFiles files = MemberFiles::Open(m.Files, run.Set);
  std::vector<NameMatch> matches;
  // A last name typed shorter than the key's four letters is looked for as the start of one.
  const std::string key = last.size() < 4 ? last : NameSearchKey(last, first);
  for (NameMatch& match :
       FindMembersByName(files, static_cast<int>(run.Common.NameIndexCount), key)) {
    // The key holds four letters of the last name and two of the first: the rest must agree.
    if (Fit(match.Member.LastName, 30).compare(0, last.size(), last) != 0 ||
        Fit(match.Member.FirstName, 12).compare(0, first.size(), first) != 0) {
      continue;
    }
    matches.push_back(std::move(match));
  }
  if (matches.empty()) {
    ShowRefusal(m, run, "Nobody of that name");
    return 0;
  }
  // Each turn shows up to twelve matches, numbered from 1 again. With 30 matches the screens hold
  // 12, 12 and 6.
  for (size_t from = 0; from < matches.size(); from += kListLines) {
    BlankForm(m, run);
    const size_t to = std::min(matches.size(), from + kListLines);
    for (size_t k = from; k < to; ++k) {
      const MemberRecord& r = matches[k].Member;
      std::string line = (k - from + 1 < 10 ? " " : "") + std::to_string(k - from + 1) + "  " +
                         Fit(r.MemberNumber, 5) + " " + Fit(r.LastName, 30) + " " +
                         Fit(r.FirstName, 12) + " " + Fit(r.MiddleInitial, 1);
      if (r.EnvelopeValue() > 0) line += "  ENV #:" + Fit(r.EnvelopeNumber, 4);
      // Status is looked at only for records of the full member file.
      if (r.FullMemberFile && r.Status == "H") line += "  GONE";
      PrintAt(m, run.Common, kSchemeEntry, kFormTop + static_cast<int>(k - from), 3, line,
              kRoleText);
    }
    BlankPrompts(m, run);
    PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "Line number: __", kRoleText);
    m.Screen.Locate(kHintRow, 3);
    ShowPrompt(m, run.Common, kSchemeEntry,
               to < matches.size() ? "([ENTER] for more names, [ESC] to search again)"
                                   : "([ESC] to search again)");
    // [ENTER] alone is accepted only while more names follow; on the last screen a line or [ESC]
    // is needed. The highest value is the number of lines shown, so a shorter last screen does not
    // offer its empty rows.
    EnterField(m, run.Common,
               {.Kind = FieldKind::kDigits, .Row = kAskRow, .Column = 16, .FieldWidth = 2,
                .MinimumLength = 1, .EnterAllowedEmpty = to < matches.size(),
                .HighestValue = static_cast<int>(to - from), .Refusal = RefusedKey::kBell,
                .BackspaceStepsBack = false},
               f);
    // Done before the answer is looked at, so the list is gone on every way out as well as before
    // the next screen.
    BlankForm(m, run);
    if (f.Abandoned()) return 0;
    if (f.FieldBuffer.empty()) continue;
    return matches[from + static_cast<size_t>(FieldValue(f.FieldBuffer)) - 1].MemberNumber;
  }
  return 0;
}

// What the find gives: a member number, a person to add, or the end.
struct Found {
  // At most one of the two flags is set, and Number has a meaning only when neither is.
  bool End = false;
  bool Add = false;
  int Number = 0;
};

Found FindPerson(Machine& m, PewmbrRun& run) {
  while (true) {
    BlankPrompts(m, run);
    PrintAt(m, run.Common, kSchemeEntry, kAskRow, 3, "MEMBER NUMBER: _____", kRoleText);
    m.Screen.Locate(kHintRow, 3);
    ShowPrompt(m, run.Common, kSchemeEntry,
               "([ENTER] to find by name, 'A' to add a person, [ESC] to end)");
    FieldInput& f = run.Field;
    EnterField(m, run.Common,
               {.Kind = FieldKind::kDigits, .Row = kAskRow, .Column = 18, .FieldWidth = 5,
                .MinimumLength = 1, .EnterAllowedEmpty = true, .Refusal = RefusedKey::kBell,
                .EndingKeys = "A", .BackspaceStepsBack = false},
               f);
    if (f.Abandoned()) return {true, false, 0};
    // Tested before the empty buffer: 'A' pressed at once leaves no digits and would otherwise
    // start the name search.
    if (f.EndingKey == 'A') return {false, true, 0};
    if (f.FieldBuffer.empty()) {
      // 0 covers both a search given up and a name not found; either way the number is asked for
      // again.
      if (const int number = FindByName(m, run); number > 0) return {false, false, number};
      continue;
    }
    const int number = static_cast<int>(FieldValue(f.FieldBuffer));
    // Read here only to see that the member exists; ShowPerson reads the record again for itself.
    if (ReadShown(m, run, number)) return {false, false, number};
    ShowRefusal(m, run, "There is no member " + std::to_string(number));
  }
}

void AddPerson(Machine& m, PewmbrRun& run) {
  // Number 0 is what makes the form say NEW PERSON and makes EditAndSave add a record instead of
  // changing one. The blank record is of the kind in use, so the form fields fit it.
  ShownMember blank{0, MemberRecord::Blank(run.Full()), {}};
  const int number = EditAndSave(m, run, blank);
  if (number == 0) {
    BlankForm(m, run);
    BlankLine(m, run, 4);
    return;
  }
  // Printed before ShowPerson, which leaves the message row alone until the first key, so it can
  // be read above the new person's form.
  PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, 2, "MEMBER " + ZeroPadded(number, 5) + " ADDED",
          kRoleHighlight);
  ShowPerson(m, run, number);
}

}  // namespace
}  // namespace pewmbr

void RunPewmbr(Machine& m, CommonBlock& common) {
  pewmbr::PewmbrRun run{common};
  // The file set and the name of the C-date must be in place before the loop: the find opens files
  // through the one, and page 2 of the form takes a label from the other.
  run.Set = FileSetOf(common);
  run.CDateName = ReadCDateName(m, common);
  pewmbr::DrawScreen(m, run);
  while (true) {
    const pewmbr::Found found = pewmbr::FindPerson(m, run);
    if (found.End) break;
    if (found.Add) {
      pewmbr::AddPerson(m, run);
    } else {
      pewmbr::ShowPerson(m, run, found.Number);
    }
  }
  // Clears the last prompt first, as the closing row is one of the rows blanked here.
  pewmbr::BlankPrompts(m, run);
  ShutDown(m, common, "PEWS", pewmbr::kEndRow);
}

}  // namespace pews
