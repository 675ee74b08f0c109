/*
 * Keeps the check file of an archive diskette and the list of files that go with it, and carries
 * out the copying and the prompts around it. YearFiles, ContributionFile and MemberDiskFiles
 * describe the files, RecordsToArchive says how much of one to take, and CopyRecords moves that
 * much until the target is full. The check file is written in two stages: the volume start and the
 * "PART" tag stand there until the volume end and the sums replace them. Reading back,
 * ReadDiskSums fetches the sums and DiskDisagreement compares them with what SumsOnDisk computes
 * afresh from the diskette.
 */
#include "archive/archive_disks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "common/direct_video.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/right_text.h"
#include "formats/vendors.h"
#include "platform/run_time_error.h"

namespace pews::archive {
namespace {

// MEMCON.VER records. On disk: keep.
constexpr int kVerYear = 1;
constexpr int kVerContributions = 2;
constexpr int kVerNumber = 3;
constexpr int kVerMoreFollows = 4;
constexpr int kVerEnvelopeCount = 5;  // and 6
constexpr int kVerContinuedFile = 7;
constexpr int kVerContinuedFrom = 8;  // and 9
// Eight characters: a number that may outgrow one record is spread over two neighbouring ones.
constexpr int kVerWideNumber = 2 * kVerRecordLength;

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr uint8_t kShadowAttribute = 7;
constexpr int kTitleColumn = 30;
constexpr int kDriveColumn = 2;
constexpr int kSpaceColumn = 8;
constexpr int kRestoredCells = 70;
// How long counting to one takes, in microseconds: 5000 counts make a pause of a second and a
// half.
constexpr int kMicrosecondsPerCount = 300;

// A number of two records: right-aligned over eight characters.
void PutWide(RandomFile& ver, int record, int value) {
  // The split falls between the fourth and fifth character: 12345 becomes "   12345", stored as "
  // 1" and "2345". Neither record means anything without the other.
  const std::string text = RightAligned(value, kVerWideNumber);
  ver.Put(record, text.substr(0, kVerRecordLength));
  ver.Put(record + 1, text.substr(kVerRecordLength));
}

// Counterpart of PutWide. A blank pair gives nothing rather than 0, so a caller can tell a number
// that was never written from a stored zero.
std::optional<int> GetWide(RandomFile& ver, int record) {
  const std::string text = ver.Get(record) + ver.Get(record + 1);
  if (IsBlank(text)) return std::nullopt;
  return static_cast<int>(FieldValue(text));
}

// STR$(value), for the diskette number and the label.
std::string NumberToText(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

uint8_t BoxAttribute(const CommonBlock& common, int role) {
  return VideoAttribute(common.Colour(kSchemeWindow, role),
                        common.Colour(kSchemeWindow, kRoleBackground));
}

ArchivedFile DataFile(int number, std::string name, const FileSet& set, int record_length,
                      ArchivedFile::Span records = ArchivedFile::Span::kWhole) {
  // Built before the return because the initializer moves `name` away; SystemFile does the same.
  std::string installed = set.Data(name);
  return {.Number = number,
          .Name = std::move(name),
          .Installed = std::move(installed),
          .InSystemPath = false,
          .RecordLength = record_length,
          .Records = records};
}

ArchivedFile SystemFile(int number, std::string name, const FileSet& set, int record_length) {
  std::string installed = set.System(name);
  return {.Number = number,
          .Name = std::move(name),
          .Installed = std::move(installed),
          .InSystemPath = true,
          .RecordLength = record_length};
}

}  // namespace

std::string MemberDiskLabel(std::string_view year) {
  return "CONTRIBUTOR DATA (" + std::string(year) + ")";
}

std::string ContributionDiskLabel(int number, std::string_view year) {
  return "CONTRIBUTION INFO #" + NumberToText(number) + " (" + std::string(year) + ")";
}

std::string Quoted(std::string_view label) { return "\"" + std::string(label) + "\""; }

// The two wide numbers treat blank records differently: EnvelopeIndexCount stays empty, while
// ContinuedFrom becomes 0.
DiskVolume DiskVolume::Read(RandomFile& ver) {
  DiskVolume volume;
  volume.Year = ver.Get(kVerYear);
  volume.Contributions = static_cast<int>(FieldValue(ver.Get(kVerContributions)));
  volume.Number = static_cast<int>(FieldValue(ver.Get(kVerNumber)));
  volume.MoreFollows = FieldValue(ver.Get(kVerMoreFollows)) != 0;
  volume.EnvelopeIndexCount = GetWide(ver, kVerEnvelopeCount);
  volume.ContinuedFile = static_cast<int>(FieldValue(ver.Get(kVerContinuedFile)));
  volume.ContinuedFrom = GetWide(ver, kVerContinuedFrom).value_or(0);
  return volume;
}

// Record 2 is left alone, since the number of contributions is known only after copying.
// MoreFollows is provisional here and is written again by WriteVolumeEnd. A missing
// EnvelopeIndexCount goes out as 0, so it reads back as 0 and no longer as missing.
void WriteVolumeStart(RandomFile& ver, const DiskVolume& volume) {
  ver.Put(kVerYear, volume.Year);
  ver.Put(kVerNumber, NumberText(volume.Number, kVerRecordLength));
  ver.Put(kVerMoreFollows, volume.MoreFollows ? "1" : "0");
  PutWide(ver, kVerEnvelopeCount, volume.EnvelopeIndexCount.value_or(0));
  ver.Put(kVerContinuedFile, NumberText(volume.ContinuedFile, kVerRecordLength));
  PutWide(ver, kVerContinuedFrom, volume.ContinuedFrom);
}

void WriteVolumeEnd(RandomFile& ver, const DiskVolume& volume) {
  const std::string count = NumberToText(volume.Contributions);
  // Keeps the last four characters, which drops the leading blank of a four-digit number: " 9999"
  // becomes "9999", while " 12" stays whole. The min keeps the start position from going below
  // zero when the text is shorter than four. From 10000 on the leading digit would be lost, hence
  // kMostContributionsPerDisk.
  ver.Put(kVerContributions, count.substr(count.size() - std::min<size_t>(count.size(), 4)));
  ver.Put(kVerMoreFollows, volume.MoreFollows ? "1" : "0");
}

// On disk: keep.
constexpr std::string_view kUnfinishedTag = "PART";
constexpr std::string_view kSumsTag = "SUMS";

void WriteUnfinishedMark(RandomFile& ver, int first_record, int files) {
  std::string records(kUnfinishedTag);
  // Five records for each file: one for the number, two for the record count, two for the check
  // sum. With 2 files that is 4 + 40 = 44 bytes including the tag, the same as SumsBytes(2); the
  // two formulas must change together.
  records.append(static_cast<size_t>(5 * files * kVerRecordLength), ' ');
  ver.PutRecords(first_record, records);
}

void WriteDiskSums(RandomFile& ver, int first_record, const std::vector<DiskFileSum>& sums) {
  // File k, counted from 0, starts at first_record + 1 + 5k. With first_record 10 the first file
  // takes record 11 for its number, 12-13 for its records and 14-15 for its sum, and the second
  // starts at 16.
  int record = first_record + 1;
  for (const DiskFileSum& file : sums) {
    ver.Put(record++, NumberText(file.Number, kVerRecordLength));
    PutWide(ver, record, file.Records);
    record += 2;
    // Eight digits and the terminating zero. The zero padding of %08X matters, because the digits
    // are cut into two fixed halves.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(file.Sum));
    ver.Put(record++, std::string_view(hex, 4));
    ver.Put(record++, std::string_view(hex + 4, 4));
  }
  // The tag last: the sums count only once they are all there.
  ver.Put(first_record, kSumsTag);
}

DiskSums ReadDiskSums(RandomFile& ver, int first_record) {
  DiskSums sums;
  // A check file that ends before the tag's place has no sums at all, so the state stays kNone.
  if (ver.RecordCount() < first_record) return sums;
  const std::string tag = ver.Get(first_record);
  if (tag == kUnfinishedTag) sums.Kind = DiskSums::State::kUnfinished;
  // "PART" leaves here as well, with kUnfinished set and Files empty; a tag that is neither of the
  // two leaves with kNone.
  if (tag != kSumsTag) return sums;
  sums.Kind = DiskSums::State::kDone;
  // An entry is read only if all five of its records are there, so a file cut off in the middle of
  // an entry ends the list at the entry before.
  for (int record = first_record + 1; record + 4 <= ver.RecordCount(); record += 5) {
    DiskFileSum file;
    if (IsBlank(ver.Get(record))) break;  // room left for more
    file.Number = static_cast<int>(FieldValue(ver.Get(record)));
    // A blank count becomes -1, which no file on a diskette can have, so the comparison in
    // DiskDisagreement reports it instead of taking it for 0 records.
    file.Records = GetWide(ver, record + 1).value_or(-1);
    const std::string hex = ver.Get(record + 3) + ver.Get(record + 4);
    file.Sum = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
    sums.Files.push_back(file);
  }
  return sums;
}

// Works bit by bit without a table, lowest bit first. The loop takes unsigned char so that bytes
// from 128 up are not sign-extended into the upper bits of crc. Empty input gives 0.
uint32_t CheckSum(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the polynomial is
    // applied only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<DiskFileSum> SumsOnDisk(FileSystem& files, char drive,
                                    const std::vector<ArchivedFile>& known) {
  std::vector<DiskFileSum> sums;
  for (const ArchivedFile& file : known) {
    const std::string name = std::string(1, drive) + ":" + file.Name;
    // A missing file is no error here; it just gets no entry, and DiskDisagreement draws the
    // conclusion.
    if (!files.Exists(name)) continue;
    const std::string bytes = files.ReadAll(name);
    // The division drops an incomplete last record: 10 bytes at a record length of 4 count as 2
    // records. The check sum still covers all 10 bytes, so such a tail shows up there.
    sums.push_back({file.Number, static_cast<int>(bytes.size() / file.RecordLength),
                    CheckSum(bytes)});
  }
  return sums;
}

// Reports the first difference only, and looks at the listed files before the extra ones. `known`
// must be the list that belongs to this check file, because the numbers are resolved through it.
std::string DiskDisagreement(FileSystem& files, char drive, const std::vector<ArchivedFile>& known,
                             const DiskSums& sums, std::string_view check_file) {
  if (sums.Kind == DiskSums::State::kUnfinished) return "the archive never finished it";
  if (sums.Kind == DiskSums::State::kNone) return "";
  const std::vector<DiskFileSum> there = SumsOnDisk(files, drive, known);
  auto name_of = [&](int number) {
    for (const ArchivedFile& file : known) {
      if (file.Number == number) return file.Name;
    }
    // A number that `known` does not have still gets a readable name, for instance "file 12".
    return "file " + std::to_string(number);
  };
  for (const DiskFileSum& want : sums.Files) {
    const auto found = std::find_if(there.begin(), there.end(),
                                    [&](const DiskFileSum& s) { return s.Number == want.Number; });
    if (found == there.end()) return name_of(want.Number) + " is missing";
    // The count is compared before the sum because a wrong length would nearly always change the
    // sum too, and the message with both counts tells more.
    if (found->Records != want.Records) {
      return name_of(want.Number) + " has " + std::to_string(found->Records) + " records, " +
             std::string(check_file) + " says " + std::to_string(want.Records);
    }
    if (found->Sum != want.Sum) {
      return name_of(want.Number) + " does not match its check sum in " + std::string(check_file);
    }
  }
  // The other direction: a known file that lies on the diskette but has no entry in the sums.
  // Files whose names are not in `known` are not looked at.
  for (const DiskFileSum& extra : there) {
    if (std::none_of(sums.Files.begin(), sums.Files.end(),
                     [&](const DiskFileSum& s) { return s.Number == extra.Number; })) {
      return name_of(extra.Number) + " is not in " + std::string(check_file);
    }
  }
  return "";
}

// The widths add up to 4 + 4 + 4 + 4 + 8 + 4 + 8 = 36. Order and formatting must follow
// WriteVolumeStart and WriteVolumeEnd field by field.
std::string VolumeRecords(const DiskVolume& volume) {
  const std::string count = NumberToText(volume.Contributions);
  return Fit(volume.Year, kVerRecordLength) +
         Fit(count.substr(count.size() - std::min<size_t>(count.size(), 4)), kVerRecordLength) +
         Fit(NumberText(volume.Number, kVerRecordLength), kVerRecordLength) +
         Fit(volume.MoreFollows ? "1" : "0", kVerRecordLength) +
         RightAligned(volume.EnvelopeIndexCount.value_or(0), kVerWideNumber) +
         Fit(NumberText(volume.ContinuedFile, kVerRecordLength), kVerRecordLength) +
         RightAligned(volume.ContinuedFrom, kVerWideNumber);
}

std::vector<ArchivedFile> YearFiles(const FileSet& set, std::string_view year) {
  using Span = ArchivedFile::Span;
  std::vector<ArchivedFile> files;
  // The numbers go into the check file, as ContinuedFile and in the sums, so they must not be
  // reassigned. They do not give the copying order, which is the order of the list: 11 comes
  // before 5 to 9.
  files.push_back(SystemFile(1, kEnvNdx, set, kEnvNdxRecordLength));
  files.push_back(SystemFile(2, kEnvnyNdx, set, kEnvNdxRecordLength));
  // front and back are the two index files only as long as nothing else has been added, so this
  // has to stay directly after them.
  files.front().IsEnvelopeIndex = files.back().IsEnvelopeIndex = true;
  files.push_back(DataFile(3, kTransconDat, set, kJournalRecordLength, Span::kFirstRecord));
  if (!set.LedgerJournal) {
    files.push_back(DataFile(4, kAccountsDat, set, kAccountsRecordLength, Span::kToLastRecord));
    // The payees' records that the payee accounts of the chart stand on.
    files.push_back(DataFile(11, kVendorDat, set, kVendorRecordLength));
  }
  const int open_year = std::atoi(std::string(year).c_str());
  for (int back = 1; back <= 5; ++back) {
    // The same name as GivingHistoryName gives, on the diskette as in the data folder.
    const std::string earlier = std::to_string(open_year - back);
    // For the year 2026 this gives giv2025.dat as number 5 down to giv2021.dat as number 9, just
    // short of the 10 that ContributionFile uses.
    files.push_back(DataFile(4 + back, "giv" + earlier + ".dat", set, kGivingHistoryRecordLength,
                             Span::kCountedMembers));
  }
  return files;
}

ArchivedFile ContributionFile(const FileSet& set) {
  return DataFile(10, kMemconDat, set, kMemconRecordLength);
}

std::vector<ArchivedFile> MemberDiskFiles(const FileSet& set) {
  return {DataFile(1, kMasconDat, set, kMasconRecordLength),
          SystemFile(2, kMasNdx, set, kMasNdxRecordLength),
          SystemFile(3, kNamNdx, set, kNamNdxRecordLength),
          SystemFile(4, kSysflDat, set, kSysflRecordLength),
          DataFile(5, kChurchDatArchived, set, kChurchRecordLength)};
}

int RecordsToArchive(FileSystem& files, const ArchivedFile& file) {
  using Span = ArchivedFile::Span;
  if (!files.Exists(file.Installed)) return 0;
  auto opened = files.OpenRandom(file.Installed, file.RecordLength);
  const int extent = opened->RecordCount();
  // Besides answering for an empty file, this guarantees extent >= 1 below, which std::clamp needs
  // for its bounds 1..extent and which makes record 1 readable.
  if (extent == 0) return 0;
  switch (file.Records) {
    case Span::kWhole:
      return extent;
    case Span::kFirstRecord:
      return 1;
    case Span::kToLastRecord:
      // The header's value is held to the file: with 100 records, a header that says 120 gives
      // 100, and one that says 0 gives 1, the header record itself.
      return std::clamp(ReadAccountsHeader(*opened).LastRecordValue(), 1, extent);
    case Span::kCountedMembers: {
      // The first six characters of record 1 hold the member count. One is added for that record
      // itself: a count of 40 takes 41 records, or 30 if the file holds only 30. The sum is formed
      // in 64 bits and narrowed after the min.
      const int64_t count = FieldValue(opened->Get(1).substr(0, 6));
      return count <= 0 ? 0 : static_cast<int>(std::min<int64_t>(count + 1, extent));
    }
  }
  return extent;
}

void DrawBox(Machine& m, const CommonBlock& common, const BoxShape& box) {
  m.Bell();
  const bool mono = common.Monochrome();
  const int background = common.Colour(kSchemeWindow, kRoleBackground);
  DrawShadowBox(m.Screen, {.Top = box.Top,
                           .Bottom = box.Bottom,
                           .Left = box.Left,
                           .Right = box.Right,
                           .Attribute = mono ? kMonoNormal : BoxAttribute(common, kRoleError),
                           .Separator = false,
                           .ShadowAttribute = kShadowAttribute,
                           .ShadeRight = false,
                           .ShadeBelow = false});
  // Written after the frame because it overwrites part of the top rule.
  WriteText(m, 0, box.Title, box.Top, kTitleColumn,
            mono ? kMonoReverse : VideoAttribute(kWhite, background));
}

void WriteBoxLine(Machine& m, const CommonBlock& common, int row, int column,
                  const std::vector<BoxText>& parts) {
  const bool mono = common.Monochrome();
  for (const BoxText& part : parts) {
    const uint8_t attribute = part.Highlighted
                                  ? (mono ? kMonoReverse : BoxAttribute(common, kRoleHighlight))
                                  : (mono ? kMonoNormal : BoxAttribute(common, kRoleText));
    WriteText(m, 0, part.Text, row, column, attribute);
    // Each part starts where the one before ended: "PRESS " at column 8 puts "[SPACE]" at 14 and "
    // TO CONTINUE" at 21. One character counts as one cell, and nothing wraps or clips here.
    column += static_cast<int>(part.Text.size());
  }
}

void BlankBoxCells(Machine& m, const CommonBlock& common, int row, int column, int count) {
  WriteBoxLine(m, common, row, column, {{std::string(static_cast<size_t>(count), ' ')}});
}

// Returns only after the space bar; other keys are passed over. The box stays on the screen, so
// the caller has to redraw what it covered.
void ShowErrorBox(Machine& m, const CommonBlock& common, const BoxShape& box, int row, int column,
                  const RunTimeError& error, std::string_view why) {
  DrawBox(m, common, box);
  WriteBoxLine(m, common, row, column,
               {{"*ERROR " + std::to_string(error.Number) + " IN LINE " +
                 std::to_string(error.Line.line()) + "..."}});
  WriteBoxLine(m, common, row + 1, kSpaceColumn, {{"PRESS "}, {"[SPACE]", true}, {" TO CONTINUE"}});
  if (!why.empty()) WriteBoxLine(m, common, row + 2, column, {{std::string(why)}});
  WaitForKey(m, " ");
}

void DrawBackdrop(Machine& m) {
  const std::string shade(kScreenColumns, static_cast<char>(kLightShade));
  for (int row = 1; row <= kScreenRows; ++row) {
    WriteText(m, 0, shade, row, 1, VideoAttribute(kWhite, kBlack));
  }
}

std::optional<char> AskDrive(Machine& m, const CommonBlock& common, int row,
                             std::string_view question, const std::vector<int>& restore_rows) {
  if (common.SystemPath == "A") return 'C';
  TextScreen& screen = m.Screen;
  screen.Locate(row, kDriveColumn);
  screen.Color(common.Colour(kSchemeMenu, kRoleText), common.Colour(kSchemeMenu, kRoleBackground));
  screen.Print(question);
  ShowPrompt(m, common, kSchemeMenu, "[A/B]: A");
  // Steps back onto the "A" just printed, the answer that [ENTER] gives.
  screen.Locate(row, screen.CursorColumn() - 1);
  const char key = WaitForKey(m, "AB\r\x1b");
  const std::string shade(kRestoredCells, static_cast<char>(kLightShade));
  // Done before the key is looked at, so the rows are restored after [ESC] too.
  for (int restored : restore_rows) {
    WriteText(m, 0, shade, restored, kDriveColumn, VideoAttribute(kWhite, kBlack));
  }
  if (key == '\x1b') return std::nullopt;
  return key == '\r' ? 'A' : key;
}

char WaitForKey(Machine& m, std::string_view allowed) { return ReadChoice(m, allowed); }

int CopyRecords(RandomFile& from, int first, int count, RandomFile& to, int to_first) {
  // Runs of up to 64 KB: 512 records at a length of 128. The max keeps a record longer than that
  // from giving a run of 0, with which the loop would never advance.
  const int run = std::max(1, 65536 / from.RecordLength());
  const size_t length = static_cast<size_t>(from.RecordLength());
  int copied = 0;
  while (copied < count) {
    const int records = std::min(run, count - copied);
    const std::string bytes = from.GetRecords(first + copied, records);
    try {
      to.PutRecords(to_first + copied, bytes);
      // Counted only once the whole run is written. If PutRecords fails, `copied` still points at
      // the run's first record, and the loop below writes the run again from there.
      copied += records;
      continue;
    } catch (const RunTimeError& error) {
      if (error.Number != kErrDiskFull) throw;
    }
    // The run does not fit: record by record up to the first that does not.
    for (int k = 0; k < records; ++k, ++copied) {
      try {
        // The slices are cut by the record length of `from`, so both files must be opened with the
        // same one.
        to.Put(to_first + copied,
               std::string_view(bytes).substr(static_cast<size_t>(k) * length, length));
      } catch (const RunTimeError& error) {
        if (error.Number != kErrDiskFull) throw;
        // `copied` has not yet been raised for the record that failed. With 1000 records of 128
        // bytes, a failure at the 101st record of the second run returns 512 + 100 = 612, and the
        // caller can continue on the next diskette at first + 612.
        return copied;
      }
    }
  }
  return copied;
}

// Pause gets milliseconds: 5000 * 300 / 1000 = 1500. Multiplying first keeps the precision; fewer
// than 4 counts round down to 0.
void PauseCounting(Machine& m, int count) { m.Console.Pause(count * kMicrosecondsPerCount / 1000); }

}  // namespace pews::archive
