#include "envelopes/pewenv.h"

#include <optional>
#include <string>
#include <string_view>

#include "common/field_input.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "envelopes/pewenv_steps.h"
#include "formats/envelope_sort.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/member_writer.h"
#include "platform/coding.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace pewenv {
namespace {

// On screen: keep the rows, columns and texts.
constexpr int kTitleRow = 5;
constexpr int kRecordRow = 10;
constexpr int kNameRow = 11;
constexpr int kEnvelopeRow = 14;
constexpr int kShownColumn = 27;
constexpr int kChangeColumn = 46;
constexpr int kHintRow = 18;
constexpr int kRefusalRow = 19;
constexpr int kStartRow = 20;
constexpr int kMessageRow = 21;
constexpr int kEndRow = 19;  // the line after row 18, blanked last
constexpr int kNameWidth = 45;

void BlankLine(Machine& m, const PewenvRun& run, int row) {
  BlankRow(m, row, 1, 79, run.Colour(kRoleText), run.Colour(kRoleBackground));
}

// --- start ---

void OpenPewenvFiles(Machine& m, PewenvRun& run) {
  const FileSet set = FileSetOf(run.Common);
  run.Files.Members = MemberFiles::Open(m.Files, set);
  run.Files.EnvIndex = m.Files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  run.Files.NextYear = m.Files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
}

void ClosePewenvFiles(PewenvRun& run) { run.Files = PewenvFiles{}; }

// The templates of the screen, the hint among them (role 1).
void DrawTemplates(Machine& m, const PewenvRun& run) {
  PrintAt(m, run.Common, kSchemeEntry, kRecordRow, kShownColumn, "_____", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kNameRow, kShownColumn, std::string(kNameWidth, '_'),
          kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, kShownColumn, "____", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, kChangeColumn, "____", kRoleText);
  if (run.TransferAllowed()) {
    m.Screen.Locate(kHintRow, 15);
    ShowPrompt(m, run.Common, kSchemeEntry, "('D' to delete envelope number or 'T' to transfer)");
  } else {
    m.Screen.Locate(kHintRow, 25);
    ShowPrompt(m, run.Common, kSchemeEntry, "('D' to delete envelope number)");
  }
}

void DrawScreen(Machine& m, const PewenvRun& run) {
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 1, 24);
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow, 29, "ENVELOPE CHANGE ROUTINE", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow, 67, ShownDate(run.Common.TodayDate), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kTitleRow + 1, 29, std::string(23, kSingleLine), kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 8, 1, std::string(80, kDoubleLine), kRoleRule);
  PrintAt(m, run.Common, kSchemeEntry, kRecordRow, 10, "RECORD NUMBER:", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kNameRow, 10, "NAME:", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, 10, "Envelope number:", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, 35, "Change to:", kRoleText);
  PrintAt(m, run.Common, kSchemeEntry, 16, 1, std::string(80, kDoubleLine), kRoleRule);
  DrawTemplates(m, run);
}

void StartPewenv(Machine& m, PewenvRun& run) {
  const StartUp start = StartProgramFrame(m, run.Common, "");
  run.Common.ReturnProgram.clear();
  run.Common.SortRequest = {0, 0, 0};
  OpenPewenvFiles(m, run);
  DrawScreen(m, run);
}

// --- the field ---

// What EnterEnvelope gives back.
struct EnvelopeAnswer {
  std::string Text{};  // digits, four at least when typed; `default_text` on a bare [ENTER]
  FieldEnd End = FieldEnd::kTyped;  // kAbandoned for [ESC], kEndingKey for a delete or transfer
  char Key = 0;                     // with kEndingKey: "D" (or character 4) or "T"

  bool Abandoned() const { return End == FieldEnd::kAbandoned; }
  bool Delete() const {
    return End == FieldEnd::kEndingKey && (Key == 'D' || Key == kKeyCtrlD.Code);
  }
  bool Transfer() const { return End == FieldEnd::kEndingKey && Key == 'T'; }
};

// The program's own number field, its template's first position at (row, column + 1): digits;
// [ENTER] on the empty field takes `default_text` (shown), after digits reading above 0 they are
// padded with "0" to four; "D", "d" or character 4 delete; "T" or "t" transfer with the full
// member file; a refused key rings the bell; backspace at the first position is ignored; the
// field ends by itself after `width` digits.
EnvelopeAnswer EnterEnvelope(Machine& m, const PewenvRun& run, int row, int column, int width,
                             std::string_view default_text) {
  std::string ending_keys = "D";
  ending_keys += static_cast<char>(kKeyCtrlD.Code);
  if (run.TransferAllowed()) ending_keys += 'T';
  FieldInput field;
  EnterField(m, run.Common,
             {.Kind = FieldKind::kDigits,
              .Row = row,
              .Column = column + 1,
              .FieldWidth = width,
              .MinimumLength = 1,
              .EnterAllowedEmpty = true,
              .Default = std::string(default_text),
              .Refusal = RefusedKey::kBell,
              .EndingKeys = ending_keys,
              .BackspaceStepsBack = false},
             field);
  EnvelopeAnswer answer{.End = field.End, .Key = field.EndingKey};
  if (answer.End != FieldEnd::kTyped) return answer;
  answer.Text = field.FieldBuffer;
  if (!answer.Text.empty() && answer.Text.size() < 4)
    answer.Text.insert(0, 4 - answer.Text.size(), '0');
  return answer;
}

// --- the starting point ---

// The ENV.NDX record the walk starts at: the first whose envelope is at least the number typed,
// record 1 when there is none. Nothing when [ESC] ends the run at once.
std::optional<int> AskStartingPoint(Machine& m, PewenvRun& run) {
  const int count = static_cast<int>(run.Common.EnvelopeIndexCount);
  for (;;) {
    PrintAt(m, run.Common, kSchemeEntry, kStartRow, 1, "Enter beginning envelope number: ____",
            kRoleText);
    const EnvelopeAnswer answer = EnterEnvelope(m, run, kStartRow, 33, 4, "0001");
    if (answer.Abandoned()) return std::nullopt;
    if (answer.Delete()) continue;
    const double start = TextValue(answer.Text);
    int first = 1;
    // Free entries (10000) stand above every number but are no envelope to start at.
    for (int record = 1; record <= count; ++record) {
      const int envelope =
          EnvelopeIndexEntry::Decode(run.Files.EnvIndex->Get(record)).EnvelopeNumber;
      if (envelope >= start && envelope != kFreeEnvelope) {
        first = record;
        break;
      }
    }
    BlankLine(m, run, kStartRow);
    return first;
  }
}

// --- the walk ---

// Reads ENV.NDX record `record` and its member; nothing for a free entry or a member who is not
// present.
std::optional<ShownEntry> ReadShownEntry(PewenvRun& run, int record) {
  ShownEntry shown;
  shown.Record = record;
  shown.Entry = EnvelopeIndexEntry::Decode(run.Files.EnvIndex->Get(record));
  if (shown.Entry.EnvelopeNumber == kFreeEnvelope) return std::nullopt;
  const std::optional<MemberIndexEntry> member =
      ReadMemberEntry(*run.Files.Members.MasNdx, shown.Entry.MemberNumber);
  if (!member) return std::nullopt;
  shown.MemberRecordNumber = member->MemberRecord;
  shown.Member = ReadMemberRecord(run.Files.Members, member->MemberRecord);
  run.Common.NumberText = IntegerToText(shown.Entry.MemberNumber);
  run.Common.MemberRecordNumber = static_cast<float>(member->MemberRecord);
  return shown;
}

void ShowEntry(Machine& m, const PewenvRun& run, const ShownEntry& shown) {
  const MemberRecord& member = shown.Member;
  PrintAt(m, run.Common, kSchemeEntry, kRecordRow, kShownColumn, Fit(member.MemberNumber, 5),
          kRoleInput);
  PrintAt(
      m, run.Common, kSchemeEntry, kNameRow, kShownColumn,
      TrimField(member.LastName) + ", " + TrimField(member.FirstName) + " " + member.MiddleInitial,
      kRoleInput);
  PrintAt(m, run.Common, kSchemeEntry, kEnvelopeRow, kShownColumn, member.EnvelopeNumber,
          kRoleInput);
}

// Bell, `text` on row 21 from column 3 (role 4), " [ENTER] to continue", blanked after [ENTER].
void RefuseOnMessageRow(Machine& m, const PewenvRun& run, std::string_view text) {
  m.Bell();
  PrintAt(m, run.Common, kSchemeEntry, kMessageRow, 3, text, kRoleError);
  PauseForEnter(m, run.Common, kSchemeEntry, kMessageRow);
}

// Bell, `text` on row 19 from `column` (role 4), " [ENTER] to continue *", blanked after
// [ENTER].
void RefuseOnRow19(Machine& m, const PewenvRun& run, int column, std::string_view text) {
  m.Bell();
  PrintAt(m, run.Common, kSchemeEntry, kRefusalRow, column, text, kRoleError);
  PauseForEnter(m, run.Common, kSchemeEntry, kRefusalRow, "to continue *");
}

// Apply a change: ENV.NDX, ENVNY.NDX and the member record (and with a transfer the former
// member's record, `former_record` above 0), as one unit of work; then the request to SORT.
void ApplyChange(Machine& m, PewenvRun& run, const ShownEntry& shown, EnvelopeIndexEntry entry,
                 int envelope, int member_record, int former_record = 0) {
  entry.EnvelopeNumber = envelope;
  // The sort is due from before the change until SORT has done it, whatever comes between.
  MarkEnvelopeSortDue(m.Files, FileSetOf(run.Common));
  UnitOfWork unit(m.Files);
  ChangeEnvelope(*run.Files.EnvIndex, *run.Files.NextYear, run.Files.Members, shown.Record, entry,
                 member_record);
  if (former_record > 0) WriteMemberEnvelope(run.Files.Members, former_record, 0);
  unit.Commit();
  run.Common.SortRequest[0] = 1;
}

// The transfer dialogue. False when it was abandoned ([ESC]).
bool TransferEnvelope(Machine& m, PewenvRun& run, const ShownEntry& shown) {
  const int name_count = static_cast<int>(run.Common.NameIndexCount);
  for (;;) {
    m.Bell();
    BlankLine(m, run, kHintRow);
    PrintAt(m, run.Common, kSchemeEntry, kHintRow, 2,
            "Transfer envelope number to record number...", kRoleText);
    PrintAt(m, run.Common, kSchemeEntry, kHintRow, 46, "_____", kRoleText);
    const EnvelopeAnswer answer = EnterEnvelope(m, run, kHintRow, 45, 5, "");
    if (answer.Abandoned()) {
      BlankLine(m, run, kHintRow);
      return false;
    }
    const double target = TextValue(answer.Text);
    if (target < 1 || target > name_count || target == shown.Entry.MemberNumber) continue;
    const int target_number = static_cast<int>(target);
    const std::optional<MemberIndexEntry> target_entry =
        ReadMemberEntry(*run.Files.Members.MasNdx, target_number);
    if (!target_entry) {
      RefuseOnRow19(m, run, 13, "* Record number does not exist...");
      continue;
    }
    const MemberRecord target_member =
        ReadMemberRecord(run.Files.Members, target_entry->MemberRecord);
    run.Common.MemberRecordNumber = static_cast<float>(target_entry->MemberRecord);
    if (target_member.EnvelopeValue() > 0) {
      RefuseOnRow19(m, run, 4, "* Record number has envelope number established...");
      continue;
    }
    // The entry, its contributions and pledges now point to the new member, whose record carries
    // the envelope number; the former member's record loses it.
    EnvelopeIndexEntry entry = shown.Entry;
    entry.MemberNumber = target_number;
    ApplyChange(m, run, shown, entry, shown.Entry.EnvelopeNumber, target_entry->MemberRecord,
                shown.MemberRecordNumber);
    BlankLine(m, run, kHintRow);
    return true;
  }
}

// Steps 3-8 for one entry: shown, the new number taken and applied or refused. False when [ESC]
// ends the walk.
bool MaintainEntry(Machine& m, PewenvRun& run, const ShownEntry& shown) {
  for (;;) {
    DrawTemplates(m, run);
    ShowEntry(m, run, shown);
    for (;;) {
      const EnvelopeAnswer answer =
          EnterEnvelope(m, run, kEnvelopeRow, kChangeColumn - 1, 4, shown.Member.EnvelopeNumber);
      if (answer.Abandoned()) return false;
      if (answer.Transfer()) {
        if (TransferEnvelope(m, run, shown)) return true;
        break;  // abandoned: the same entry again
      }
      const bool has_contributions = shown.Entry.FirstContribution != 0;
      int envelope = 0;
      if (answer.Delete()) {
        if (has_contributions) {
          RefuseOnMessageRow(m, run, "Contributions entered for envelope (cannot delete)...");
          continue;
        }
        envelope = kFreeEnvelope;
      } else {
        envelope = static_cast<int>(TextValue(answer.Text));
        if (envelope == static_cast<int>(TextValue(shown.Member.EnvelopeNumber))) return true;
      }
      if (has_contributions) {
        RefuseOnMessageRow(m, run, "Contributions entered for envelope (cannot change)...");
        continue;
      }
      ApplyChange(m, run, shown, shown.Entry, envelope, shown.MemberRecordNumber);
      return true;
    }
  }
}

void WalkEnvelopes(Machine& m, PewenvRun& run, int first) {
  const int count = static_cast<int>(run.Common.EnvelopeIndexCount);
  for (int record = first; record <= count; ++record) {
    const std::optional<ShownEntry> shown = ReadShownEntry(run, record);
    if (!shown) continue;
    if (!MaintainEntry(m, run, *shown)) return;
  }
}

// The end: files closed, rows 20 and 18 blanked, the message on the line after, SORT started
// with ReturnProgram CONTRIB.
[[noreturn]] void EndPewenv(Machine& m, PewenvRun& run) {
  DrawTemplates(m, run);
  ClosePewenvFiles(run);
  BlankLine(m, run, kStartRow);
  BlankLine(m, run, kHintRow);
  run.Common.ReturnProgram = "CONTRIB";
  ShutDown(m, run.Common, "SORT", kEndRow);
}

}  // namespace
}  // namespace pewenv

void RunPewenv(Machine& m, CommonBlock& common) {
  pewenv::PewenvRun run{common};
  try {
    pewenv::StartPewenv(m, run);
    if (const std::optional<int> first = pewenv::AskStartingPoint(m, run)) {
      pewenv::WalkEnvelopes(m, run, *first);
    }
    pewenv::EndPewenv(m, run);
  } catch (const ProgramHandOff&) {
    throw;
  } catch (...) {
    // No handler of its own, yet no way out may leave a changed index out of envelope order:
    // contribution entry finds envelopes by binary search. A failing sort leaves both indexes as
    // they were, and the first error is the one reported. A unit of work left half written
    // (its journal still there) is the next start's to put back first: sorted copies would
    // stand where its records are to go back.
    pewenv::ClosePewenvFiles(run);
    if (common.SortRequest[0] != 0 && !m.Files.Exists(kJournalFile)) {
      try {
        SortEnvelopeIndexes(m.Files, FileSetOf(common),
                            static_cast<int>(common.EnvelopeIndexCount));
      } catch (...) {
      }
    }
    throw;
  }
}

}  // namespace pews
