#include "archive/pewarchc.h"

#include <memory>
#include <string>
#include <vector>

#include "archive/archive_screen.h"
#include "archive/archived_files.h"
#include "archive/disk_copy.h"
#include "archive/disk_sums.h"
#include "archive/disk_volume.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "formats/file_set.h"
#include "platform/run_time_error.h"

namespace pews {
namespace pewarchc {
namespace {

using archive::ArchivedFile;
using archive::BoxText;
using archive::DiskVolume;

// Rows and columns of the screens. On screen: keep.
constexpr int kDriveRow = 20;
constexpr int kFirstRow = 13;
constexpr int kSecondRow = 14;
constexpr int kThirdRow = 15;
constexpr int kInsertColumn = 6;
constexpr int kLabelColumn = 10;
constexpr int kRemoveColumn = 26;
constexpr int kErrorColumn = 10;
constexpr int kAbortedColumn = 28;
constexpr int kReturningColumn = 26;
constexpr int kBlankedCells = 65;
constexpr int kAbortPause = 5000;

// [ESC] at a prompt.
struct Aborted {};
// A diskette too small for what must go on it, or one that does not read back what was written:
// the run cannot go on. `why` says so on the error screen.
struct UnusableDisk {
  RunTimeError Error;
  std::string_view Why;
};
constexpr std::string_view kNoRecordFits = "The disk is full before one record is on it.";
constexpr std::string_view kMembersDoNotFit = "The member files do not fit on one disk.";
constexpr std::string_view kNotAsWritten = "The disk does not read back as written: use another.";

// A run of records copied onto the diskette in the drive: `Count` records of file `File` from
// record `First` of the installation's file, from record 1 of the diskette's.
struct Copied {
  const ArchivedFile* File;
  int First;
  int Count;
};

// The state of one run.
struct ArchiveRun {
  explicit ArchiveRun(CommonBlock& block) : Common(block), Set(FileSetOf(block)) {}
  CommonBlock& Common;
  FileSet Set;
  char Drive = 'A';
  // The files of the contribution diskettes with the records each takes; MEMCON.DAT last.
  std::vector<ArchivedFile> Files;
  std::vector<int> Records;
  int EnvelopeIndexCount = 0;  // the records of ENV.NDX archived
  // Where the copy stands: the file and its next record.
  size_t File = 0;
  int NextRecord = 1;
  int Disk = 0;  // the number of the contribution diskette in the drive
  std::vector<Copied> OnThisDisk;  // what the diskette in the drive holds

  std::string OnDisk(std::string_view name) const {
    return std::string(1, Drive) + ":" + std::string(name);
  }
  std::string DriveText() const { return std::string(1, Drive); }
  bool OnContributionFile() const { return File + 1 == Files.size(); }
};

// Before the diskette is taken out: everything on it made safe, each file read back and compared
// with the records of the installation it was copied from, then the check sums of the files
// written into the check file `ver` from record `sums_record`, which is read back too: its
// records before the sums must be `header`. A diskette that does not give back what it was given
// is known now, while the year is still on the computer.
void VerifyDisk(Machine& m, ArchiveRun& run, RandomFile& ver, int sums_record,
                const std::string& header) {
  m.Files.FlushDrive(run.OnDisk(""));
  std::vector<archive::DiskFileSum> sums;
  for (const Copied& copy : run.OnThisDisk) {
    const std::string expected = m.Files.OpenRandom(copy.File->Installed, copy.File->RecordLength)
                                     ->GetRecords(copy.First, copy.Count);
    if (m.Files.ReadAll(run.OnDisk(copy.File->Name)) != expected) {
      throw UnusableDisk{{kErrDeviceIo, Here::current()}, kNotAsWritten};
    }
    sums.push_back({copy.File->Number, copy.Count, archive::CheckSum(expected)});
  }
  archive::WriteDiskSums(ver, sums_record, sums);
  ver.Flush();
  const archive::DiskSums read = archive::ReadDiskSums(ver, sums_record);
  if (read.Kind != archive::DiskSums::State::kDone || read.Files != sums ||
      ver.GetRecords(1, sums_record - 1) != header) {
    throw UnusableDisk{{kErrDeviceIo, Here::current()}, kNotAsWritten};
  }
  run.OnThisDisk.clear();
}

// The box with "Remove disk from drive 'A'..." and the label to write, then [ENTER] or [ESC].
void AskToLabel(Machine& m, ArchiveRun& run, const std::string& label) {
  m.Files.FlushDrive(run.OnDisk(""));  // all on the diskette before it is taken out
  archive::DrawBox(m, run.Common, archive::kArchiveBox);
  archive::WriteBoxLine(m, run.Common, kFirstRow, kRemoveColumn,
                        {{"Remove disk from drive '" + run.DriveText() + "'..."}});
  archive::WriteBoxLine(
      m, run.Common, kSecondRow, kLabelColumn,
      {{"Label as "}, {archive::Quoted(label), true}, {"...press "}, {" [ENTER]", true}});
  if (ReadChoice(m, "\r\x1b") == '\x1b') throw Aborted{};
}

// Prepare a diskette: the prompt, [SPACE] (or [ESC]), then every file on the diskette deleted.
void PrepareDisk(Machine& m, ArchiveRun& run, const std::string& label) {
  archive::DrawBox(m, run.Common, archive::kArchiveBox);
  archive::WriteBoxLine(
      m, run.Common, kFirstRow, kInsertColumn,
      {{"Insert blank disk into drive '" + run.DriveText() + "'...press "}, {"[SPACE]", true}});
  archive::WriteBoxLine(m, run.Common, kSecondRow, kLabelColumn,
                        {{"any files present on disk will be erased!"}});
  archive::WriteBoxLine(m, run.Common, kThirdRow, kLabelColumn,
                        {{"Disk will become: "}, {archive::Quoted(label), true}});
  if (ReadChoice(m, " \x1b") == '\x1b') throw Aborted{};
  archive::BlankBoxCells(m, run.Common, kFirstRow, kInsertColumn, kBlankedCells);
  archive::BlankBoxCells(m, run.Common, kSecondRow, kInsertColumn, kBlankedCells);
  run.OnThisDisk.clear();
  try {
    m.Files.Delete(run.OnDisk("*.*"));
  } catch (const RunTimeError& error) {
    if (error.Number != kErrFileNotFound) throw;  // an empty diskette
  }
}

// Copies the records of `file` onto the diskette (member diskette: all or an error).
void CopyWhole(Machine& m, ArchiveRun& run, const ArchivedFile& file) {
  const int records = archive::RecordsToArchive(m.Files, file);
  if (records == 0) return;
  auto from = m.Files.OpenRandom(file.Installed, file.RecordLength);
  auto to = m.Files.OpenRandom(run.OnDisk(file.Name), file.RecordLength);
  if (archive::CopyRecords(*from, 1, records, *to, 1) < records) {
    throw UnusableDisk{{kErrDiskFull, Here::current()}, kMembersDoNotFit};
  }
  run.OnThisDisk.push_back({&file, 1, records});
}

// Step 1: the member diskette, when the contribution-only member file is in use.
void ArchiveMembers(Machine& m, ArchiveRun& run) {
  const std::string label = archive::MemberDiskLabel(run.Common.ContribYear);
  PrepareDisk(m, run, label);
  const std::vector<ArchivedFile> files = archive::MemberDiskFiles(run.Set);
  // The check file first, marked unfinished until the files are on the diskette and read back.
  std::unique_ptr<RandomFile> ver;
  try {
    ver = m.Files.OpenRandom(run.OnDisk(archive::kMasconVer), archive::kVerRecordLength);
    ver->Put(1, "    ");
    archive::WriteUnfinishedMark(*ver, archive::kMasconVerSums, static_cast<int>(files.size()));
  } catch (const RunTimeError& error) {
    if (error.Number == kErrDiskFull) throw UnusableDisk{error, kMembersDoNotFit};
    throw;
  }
  for (const ArchivedFile& file : files) CopyWhole(m, run, file);
  ver->Put(1, run.Common.ContribYear);
  VerifyDisk(m, run, *ver, archive::kMasconVerSums, run.Common.ContribYear);
  AskToLabel(m, run, label);
}

// Moves the copy past files that are done (or take no records).
void SkipFinishedFiles(ArchiveRun& run) {
  while (run.File < run.Files.size() && run.NextRecord > run.Records[run.File]) {
    ++run.File;
    run.NextRecord = 1;
  }
}

// Steps 3 and 4 on one diskette: the files from where the copy stands, each renumbered from 1 on
// the diskette, as far as the diskette holds. True when it filled (or holds as many MEMCON.DAT
// records as its check file can count) before everything was on it.
bool FillDisk(Machine& m, ArchiveRun& run, DiskVolume& volume, bool& copied_any) {
  for (SkipFinishedFiles(run); run.File < run.Files.size(); SkipFinishedFiles(run)) {
    const ArchivedFile& file = run.Files[run.File];
    int wanted = run.Records[run.File] - run.NextRecord + 1;
    const bool contributions = run.OnContributionFile();
    if (contributions) {
      wanted = std::min(wanted, archive::kMostContributionsPerDisk - volume.Contributions);
      if (wanted == 0) return true;
    }
    auto from = m.Files.OpenRandom(file.Installed, file.RecordLength);
    auto to = m.Files.OpenRandom(run.OnDisk(file.Name), file.RecordLength);
    const int copied = archive::CopyRecords(*from, run.NextRecord, wanted, *to, 1);
    if (copied > 0) run.OnThisDisk.push_back({&file, run.NextRecord, copied});
    run.NextRecord += copied;
    if (contributions) volume.Contributions += copied;
    if (copied > 0) copied_any = true;
    if (copied < wanted) return true;
  }
  return false;
}

// Steps 2 to 5 and the diskette-full handler: one contribution diskette after another until
// MEMCON.DAT is all on them.
void ArchiveContributions(Machine& m, ArchiveRun& run) {
  run.Files = archive::YearFiles(run.Set, run.Common.ContribYear);
  run.Files.push_back(archive::ContributionFile(run.Set));
  for (const ArchivedFile& file : run.Files) {
    run.Records.push_back(archive::RecordsToArchive(m.Files, file));
  }
  run.EnvelopeIndexCount = run.Records.front();
  for (;;) {
    ++run.Disk;
    SkipFinishedFiles(run);
    DiskVolume volume;
    volume.Year = run.Common.ContribYear;
    volume.Number = run.Disk;
    volume.EnvelopeIndexCount = run.EnvelopeIndexCount;
    if (run.File < run.Files.size() && !run.OnContributionFile() && run.NextRecord > 1) {
      volume.ContinuedFile = run.Files[run.File].Number;
      volume.ContinuedFrom = run.NextRecord;
    }
    const std::string label = archive::ContributionDiskLabel(run.Disk, run.Common.ContribYear);
    PrepareDisk(m, run, label);
    auto ver = m.Files.OpenRandom(run.OnDisk(archive::kMemconVer), archive::kVerRecordLength);
    try {
      archive::WriteVolumeStart(*ver, volume);
      archive::WriteUnfinishedMark(*ver, archive::kMemconVerSums,
                                   static_cast<int>(run.Files.size()));
    } catch (const RunTimeError& error) {
      if (error.Number == kErrDiskFull) throw UnusableDisk{error, kNoRecordFits};
      throw;
    }
    bool copied_any = false;
    volume.MoreFollows = FillDisk(m, run, volume, copied_any);
    if (volume.MoreFollows && !copied_any) {
      throw UnusableDisk{{kErrDiskFull, Here::current()}, kNoRecordFits};
    }
    archive::WriteVolumeEnd(*ver, volume);
    try {
      VerifyDisk(m, run, *ver, archive::kMemconVerSums, archive::VolumeRecords(volume));
    } catch (const RunTimeError& error) {
      if (error.Number == kErrDiskFull) throw UnusableDisk{error, kNoRecordFits};
      throw;
    }
    ver.reset();
    AskToLabel(m, run, label);
    if (!volume.MoreFollows) return;
  }
}

void ShowAborted(Machine& m, ArchiveRun& run) {
  archive::DrawBox(m, run.Common, archive::kArchiveBox);
  archive::WriteBoxLine(m, run.Common, kFirstRow, kAbortedColumn, {{"**  ARCHIVING ABORTED  **"}});
  archive::WriteBoxLine(m, run.Common, kSecondRow, kReturningColumn,
                        {{"-- RETURNING TO MASTER MENU --"}});
  archive::PauseCounting(m, kAbortPause);
}

}  // namespace
}  // namespace pewarchc

void RunPewarchc(Machine& m, CommonBlock& common) {
  using namespace pewarchc;
  StartProgramFrame(m, common, "");
  ArchiveRun run(common);
  archive::DrawBackdrop(m);
  const std::optional<char> drive = archive::AskDrive(
      m, common, kDriveRow, "Enter letter of destination floppy drive ", {kDriveRow});
  if (!drive) StartProgram(m, archive::kContribMenu, common);
  run.Drive = *drive;
  bool archived = false;
  try {
    if (!run.Set.FullMemberFile) ArchiveMembers(m, run);
    ArchiveContributions(m, run);
    archived = true;
  } catch (const Aborted&) {
  } catch (const UnusableDisk& small) {
    archive::ShowErrorBox(m, common, archive::kArchiveBox, kFirstRow, kErrorColumn, small.Error,
                          small.Why);
  } catch (const RunTimeError& error) {
    archive::ShowErrorBox(m, common, archive::kArchiveBox, kFirstRow, kErrorColumn, error);
  }
  if (!archived) ShowAborted(m, run);
  StartProgram(m, archive::kContribMenu, common);
}

}  // namespace pews
