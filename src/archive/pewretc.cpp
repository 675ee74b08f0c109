#include "archive/pewretc.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "archive/archive_screen.h"
#include "archive/archived_files.h"
#include "archive/disk_copy.h"
#include "archive/disk_sums.h"
#include "archive/disk_volume.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "formats/contributions.h"
#include "formats/file_set.h"
#include "formats/journal.h"
#include "formats/kept_copies.h"
#include "formats/spool.h"
#include "platform/file_image.h"
#include "platform/run_time_error.h"
#include "platform/settings.h"

namespace pews {
namespace pewretc {
namespace {

// The folder of the installation that keeps, for each retrieval, a folder named by its date and
// time (MMDDYY-HHMMSS) with the files the retrieval was about to overwrite, under their data and
// system folders as the installation has them.
constexpr const char* kBeforeRetrievalFolder = "before-retrieval";

using archive::ArchivedFile;
using archive::DiskVolume;

// Rows and columns of the screens. On screen: keep.
constexpr int kDriveRow = 21;
constexpr int kLastMenuRow = 20;
constexpr int kPromptRow = 14;
constexpr int kMessageRow = 15;
constexpr int kPromptColumn = 5;
constexpr int kAbortedColumn = 24;
constexpr int kAbortPause = 6000;
constexpr int kMostCopiesADay = 99;

// [ESC] at a prompt.
struct Aborted {};

// The state of one run.
struct RetrievalRun {
  explicit RetrievalRun(CommonBlock& block) : Common(block), Set(FileSetOf(block)) {}
  CommonBlock& Common;
  FileSet Set;
  char Drive = 'A';
  std::vector<ArchivedFile> Files;        // of contribution diskette 1, in their order
  std::optional<int> EnvelopeIndexCount;  // the archived count, from diskette 1
  int NextContribution = 1;               // the next record of MEMCON.DAT to write
  std::string Refused;                    // what the diskette refused last is, for the prompt

  std::string OnDisk(std::string_view name) const {
    return std::string(1, Drive) + ":" + std::string(name);
  }
  std::string DriveText() const { return std::string(1, Drive); }
};

// The box with the prompt to insert `label`, and the line on the diskette refused last.
void ShowInsertPrompt(Machine& m, RetrievalRun& run, const std::string& label,
                      std::string_view into) {
  archive::DrawBox(m, run.Common, archive::kRetrievalBox);
  archive::WriteBoxLine(m, run.Common, kPromptRow, kPromptColumn,
                        {{"Insert "},
                         {archive::Quoted(label), true},
                         {std::string(into) + "drive '" + run.DriveText() + "'...press "},
                         {" [ENTER]", true}});
  if (!run.Refused.empty()) {
    archive::WriteBoxLine(m, run.Common, kMessageRow, kPromptColumn, {{run.Refused}});
  }
}

// Records `count` of `from` from record 1 written into `to` from `to_first` on; a disk that fills
// is error 61 like any other error of the installation's files.
void CopyAll(RandomFile& from, int count, RandomFile& to, int to_first) {
  if (archive::CopyRecords(from, 1, count, to, to_first) < count) {
    throw RunTimeError{kErrDiskFull, Here::current()};
  }
}

// Opens the installation's `file` emptied, so that what the archive holds is all of it
// afterwards. The file keeps its own spelling; the cut is one of the retrieval's writes.
std::unique_ptr<RandomFile> OpenEmptied(Machine& m, const ArchivedFile& file) {
  auto opened = m.Files.OpenRandom(file.Installed, file.RecordLength);
  opened->Truncate(0);
  return opened;
}

// Before the first file is overwritten: a copy of every file of the installation that the
// retrieval may write, in a new folder of kBeforeRetrievalFolder.
void KeepOpenYear(Machine& m, RetrievalRun& run) {
  std::string folder;
  const std::string stamp = run.Common.TodayDate + "-" + [&] {
    std::string time = m.Clock.TimeOfDay();
    std::erase(time, ':');
    return time;
  }();
  MakeFoldersFor(m.Files, std::string(kBeforeRetrievalFolder) + "/");
  for (int copy = 1;; ++copy) {
    folder = std::string(kBeforeRetrievalFolder) + "/" + stamp +
             (copy == 1 ? "" : "-" + std::to_string(copy));
    try {
      m.Files.MakeDirectory(folder);
      break;
    } catch (const RunTimeError& error) {
      if (error.Number != kErrPathFileAccess || copy == kMostCopiesADay) throw;
    }
  }
  std::vector<ArchivedFile> files = run.Files;
  files.push_back(archive::ContributionFile(run.Set));
  if (!run.Set.FullMemberFile) {
    for (const ArchivedFile& file : archive::MemberDiskFiles(run.Set)) files.push_back(file);
  }
  // PEWS.INI too: the retrieval makes the archived year the open one there. And the ledger
  // journal, whose counters it brings up to the retrieved year's numbers, and the saved deposit
  // slip, which it sets aside.
  std::vector<KeptFile> kept{{kPewsIni, KeptFile::Place::kInstallation}};
  if (run.Set.LedgerJournal) kept.push_back({JournalName(run.Set), KeptFile::Place::kData});
  for (const char* spool : {kDepslipSpl, kGivsumSpl}) {
    kept.push_back({run.Set.Data(spool), KeptFile::Place::kData});
  }
  for (const ArchivedFile& file : files) {
    kept.push_back({file.Installed,
                    file.InSystemPath ? KeptFile::Place::kSystem : KeptFile::Place::kData});
  }
  KeepCopies(m.Files, run.Set, folder, kept);
}

// Reads the diskette's MEMCON.VER, or nothing (with the reason in Refused) when the diskette is
// not the one asked for.
std::optional<DiskVolume> CheckContributionDisk(Machine& m, RetrievalRun& run, int expected) {
  const std::string ver_name = run.OnDisk(archive::kMemconVer);
  if (!m.Files.Exists(ver_name)) {
    // Reading the drive says whether its folder is there (error 71) before anything else.
    m.Files.List(run.OnDisk("*.*"));
    run.Refused = "The disk in drive '" + run.DriveText() + "' has no MEMCON.VER.";
    return std::nullopt;
  }
  DiskVolume volume;
  {
    auto ver = m.Files.OpenRandom(ver_name, archive::kVerRecordLength);
    volume = DiskVolume::Read(*ver);
  }
  if (volume.Year != run.Common.RetrieveYear || volume.Number != expected) {
    run.Refused = "The disk in drive '" + run.DriveText() + "' is " +
                  archive::Quoted(archive::ContributionDiskLabel(volume.Number, volume.Year)) + ".";
    return std::nullopt;
  }
  // The files against what the check file says of them: by their check sums when the archive
  // wrote them; on an older diskette at least MEMCON.DAT against the count of its records.
  std::vector<ArchivedFile> known = archive::YearFiles(run.Set, run.Common.RetrieveYear);
  known.push_back(archive::ContributionFile(run.Set));
  archive::DiskSums sums;
  {
    auto ver = m.Files.OpenRandom(ver_name, archive::kVerRecordLength);
    sums = archive::ReadDiskSums(*ver, archive::kMemconVerSums);
  }
  std::string disagreement =
      archive::DiskDisagreement(m.Files, run.Drive, known, sums, archive::kMemconVer);
  const ArchivedFile& memcon = known.back();
  const std::string memcon_name = run.OnDisk(memcon.Name);
  const int held = m.Files.Exists(memcon_name)
                       ? m.Files.OpenRandom(memcon_name, memcon.RecordLength)->RecordCount()
                       : 0;
  if (disagreement.empty() && held != volume.Contributions) {
    disagreement = "MEMCON.DAT has " + std::to_string(held) + " records, MEMCON.VER says " +
                   std::to_string(volume.Contributions);
  }
  if (!disagreement.empty()) {
    run.Refused = "Damaged disk: " + disagreement + ".";
    return std::nullopt;
  }
  run.Refused.clear();
  return volume;
}

// Steps 3 and 4 on one diskette: the files of the year it holds, each into its records (a file
// this diskette continues from the record its check file names), then its MEMCON.DAT records
// after those of the diskettes before.
void CopyContributionDisk(Machine& m, RetrievalRun& run, const DiskVolume& volume) {
  const int envelope_count = *run.EnvelopeIndexCount;
  for (const ArchivedFile& file : run.Files) {
    const std::string source = run.OnDisk(file.Name);
    if (!m.Files.Exists(source)) continue;
    const int first = file.Number == volume.ContinuedFile ? std::max(volume.ContinuedFrom, 1) : 1;
    auto from = m.Files.OpenRandom(source, file.RecordLength);
    int count = from->RecordCount();
    if (file.IsEnvelopeIndex) count = std::clamp(envelope_count - first + 1, 0, count);
    auto to =
        first == 1 ? OpenEmptied(m, file) : m.Files.OpenRandom(file.Installed, file.RecordLength);
    CopyAll(*from, count, *to, first);
  }
  if (volume.Contributions > 0) {
    const ArchivedFile memcon = archive::ContributionFile(run.Set);
    auto from = m.Files.OpenRandom(run.OnDisk(memcon.Name), memcon.RecordLength);
    auto to = run.NextContribution == 1 ? OpenEmptied(m, memcon)
                                        : m.Files.OpenRandom(memcon.Installed, memcon.RecordLength);
    CopyAll(*from, volume.Contributions, *to, run.NextContribution);
    run.NextContribution += volume.Contributions;
  }
}

// The contribution diskettes, 1, 2, ... until one says that none follows.
void RetrieveContributions(Machine& m, RetrievalRun& run) {
  run.Files = archive::YearFiles(run.Set, run.Common.RetrieveYear);
  for (int expected = 1;;) {
    ShowInsertPrompt(m, run, archive::ContributionDiskLabel(expected, run.Common.RetrieveYear),
                     "...into ");
    if (m.ReadKey() == kKeyEscape) throw Aborted{};
    archive::DrawBox(m, run.Common, archive::kRetrievalBox);
    const std::optional<DiskVolume> volume = CheckContributionDisk(m, run, expected);
    if (!volume) continue;
    if (expected == 1) {
      run.EnvelopeIndexCount = volume->EnvelopeIndexCount;
      if (!run.EnvelopeIndexCount) {  // a diskette without the count: its ENV.NDX is all of it
        const std::string env = run.OnDisk(run.Files.front().Name);
        run.EnvelopeIndexCount =
            m.Files.Exists(env)
                ? m.Files.OpenRandom(env, run.Files.front().RecordLength)->RecordCount()
                : 0;
      }
      KeepOpenYear(m, run);
    }
    CopyContributionDisk(m, run, *volume);
    if (!volume->MoreFollows) break;
    ++expected;
  }
}

// The member diskette: asked for until its MASCON.VER names the year, then its files copied.
void RetrieveMembers(Machine& m, RetrievalRun& run) {
  const std::string label = archive::MemberDiskLabel(run.Common.RetrieveYear);
  for (;;) {
    ShowInsertPrompt(m, run, label, " into ");
    if (ReadChoice(m, "\r\x1b") == '\x1b') throw Aborted{};
    const std::string ver_name = run.OnDisk(archive::kMasconVer);
    if (!m.Files.Exists(ver_name)) {
      m.Files.List(run.OnDisk("*.*"));
      run.Refused = "The disk in drive '" + run.DriveText() + "' has no MASCON.VER.";
      continue;
    }
    auto ver = m.Files.OpenRandom(ver_name, archive::kVerRecordLength);
    const std::string year = ver->Get(1);
    const archive::DiskSums sums = archive::ReadDiskSums(*ver, archive::kMasconVerSums);
    ver.reset();
    const std::string disagreement = archive::DiskDisagreement(
        m.Files, run.Drive, archive::MemberDiskFiles(run.Set), sums, archive::kMasconVer);
    if (!disagreement.empty()) {
      run.Refused = "Damaged disk: " + disagreement + ".";
      continue;
    }
    if (year != run.Common.RetrieveYear) {
      run.Refused = "The disk in drive '" + run.DriveText() + "' is " +
                    archive::Quoted(archive::MemberDiskLabel(year)) + ".";
      continue;
    }
    break;
  }
  run.Refused.clear();
  archive::DrawBox(m, run.Common, archive::kRetrievalBox);
  for (const ArchivedFile& file : archive::MemberDiskFiles(run.Set)) {
    const std::string source = run.OnDisk(file.Name);
    if (!m.Files.Exists(source)) continue;
    auto from = m.Files.OpenRandom(source, file.RecordLength);
    auto to = OpenEmptied(m, file);
    CopyAll(*from, from->RecordCount(), *to, 1);
  }
}

// After the copy: the journal in use gives out no transaction number that the retrieved chains
// hold. The archive carries the counters of TRANSCON.DAT; a ledger installation counts in
// TRANSDAT.DAT, whose own counters would start again below the retrieved year's numbers.
void SettleJournalCounters(Machine& m, RetrievalRun& run) {
  const ArchivedFile memcon = archive::ContributionFile(run.Set);
  int highest = 0;
  {
    auto file = m.Files.OpenRandom(memcon.Installed, memcon.RecordLength);
    FileImage image(*file);
    for (int record = kFirstBlock; record <= image.RecordCount(); ++record) {
      for (const ContributionSlot& slot : MemconBlock::Decode(image.Get(record)).Slots) {
        highest = std::max(highest, slot.Transaction());
      }
    }
  }
  auto journal = m.Files.OpenRandom(JournalName(run.Set), kJournalRecordLength);
  JournalHeader header = ReadJournalHeader(*journal);
  if (run.Set.LedgerJournal) {
    auto archived = m.Files.OpenRandom(run.Set.Data(kTransconDat), kJournalRecordLength);
    if (archived->RecordCount() >= 1) {
      highest = std::max(highest, ReadJournalHeader(*archived).LastTransaction);
    }
  }
  if (header.LastTransaction >= highest) return;
  header.LastTransaction = highest;
  WriteJournalHeader(*journal, header);
}

// Saved deposit slip entries stand on the open year's chains: they go with the open year's copy
// (KeepOpenYear) and leave the installation, so that no slip points at transactions the
// retrieved year does not hold. Putting the copy back brings them back with their year.
void SetAsideSavedSlip(Machine& m, RetrievalRun& run) {
  for (const auto& [name, length] : {std::pair{kDepslipSpl, kDepslipRecordLength},
                                     std::pair{kGivsumSpl, kGivsumRecordLength}}) {
    const std::string spool = run.Set.Data(name);
    if (m.Files.Exists(spool)) m.Files.OpenRandom(spool, length)->Truncate(0);
  }
}

void ShowAborted(Machine& m, RetrievalRun& run) {
  archive::DrawBox(m, run.Common, archive::kRetrievalBox);
  archive::WriteBoxLine(m, run.Common, kPromptRow, kAbortedColumn,
                        {{"**  ARCHIVE RETRIEVAL ABORTED  **"}});
  archive::PauseCounting(m, kAbortPause);
}

}  // namespace
}  // namespace pewretc

void RunPewretc(Machine& m, CommonBlock& common) {
  using namespace pewretc;
  StartProgramFrame(m, common, "");
  RetrievalRun run(common);
  archive::DrawBackdrop(m);
  const std::optional<char> drive = archive::AskDrive(
      m, common, kDriveRow, "Enter letter of source floppy drive ", {kLastMenuRow, kDriveRow});
  if (!drive) StartProgram(m, archive::kContribMenu, common);
  run.Drive = *drive;
  bool retrieved = false;
  try {
    // The whole retrieval is one unit of work: the installation holds the open year or the
    // archived one, never a mixture, however the run ends.
    UnitOfWork unit(m.Files);
    RetrieveContributions(m, run);
    if (!run.Set.FullMemberFile) RetrieveMembers(m, run);
    SettleJournalCounters(m, run);
    SetAsideSavedSlip(m, run);
    // The archived year is the open one from here on, for every program and report, until the
    // copy kept before the retrieval is put back.
    PutContributionYear(m.Files, run.Common.RetrieveYear);
    unit.Commit();
    common.EnvelopeIndexCount = static_cast<float>(*run.EnvelopeIndexCount);
    common.ContribYear = run.Common.RetrieveYear;
    retrieved = true;
  } catch (const Aborted&) {
  } catch (const RunTimeError& error) {
    archive::ShowErrorBox(m, common, archive::kRetrievalBox, kPromptRow, kPromptColumn, error);
  }
  if (!retrieved) ShowAborted(m, run);
  StartProgram(m, archive::kContribMenu, common);
}

}  // namespace pews
