// The retrieval: diskettes known by their check files, the wrong ones refused, MEMCON.DAT joined
// over the diskettes, the files written as archived, EnvelopeIndexCount from the archive, the
// copy of the open year kept before anything is overwritten, and the ways it ends early.

#include "archive/pewretc.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "archive/archive_fixture.h"
#include "archive/disk_sums.h"
#include "platform/journal.h"

namespace pews {
namespace {

// Tests build diskettes as folders of exact bytes, queue them in the changer, run the retrieval
// with scripted keys, and then compare screens, installed files and the shared block. A diskette
// must be queued before the run whose prompts ask for it, in the order in which the prompts come.
// The key string must match those prompts one for one: the drive question, each contribution
// diskette, then the member diskette when the options call for it. Snapshots pile up over all runs
// of one test, so tests with several runs look at the last one or at the growth in their number.
// The last tests put faults into the commits and check that the installation is whole afterwards.
class PewretcTest : public ArchiveTest {
 protected:
  // The options "10" leave the member diskette out, so a run ends after the contribution
  // diskettes; tests that need its prompt set "00" themselves.
  PewretcTest() {
    common_.RetrieveYear = "2025";
    common_.InstallOptions = "10";
    common_.EnvelopeIndexCount = 5;  // the open year's: the archived year's count replaces it
    // The clock stands still at this time, which is where the "-103000" in the names of the kept
    // folders comes from. Two runs in one test therefore want the same folder name.
    tm_->clock().Time = "10:30:00";
  }

  // A diskette `name` with `files` (name -> bytes); returns its folder.
  fs::path MakeDisk(const std::string& name, const std::map<std::string, std::string>& files) {
    // An existing folder is not emptied: a diskette made again under the same name keeps any file
    // that the new call doesn't list. Use a new name when a file must be absent.
    const fs::path folder = tm_->dir() / "made" / name;
    fs::create_directories(folder);
    for (const auto& [file, bytes] : files)
      tm_->temp().WriteFile("made/" + name + "/" + file, bytes);
    return folder;
  }
  // Contribution diskette `number` of `year` with `count` MEMCON.DAT records from `first` on.
  fs::path ContributionDisk(const std::string& year, int number, int first, int count, bool more,
                            std::map<std::string, std::string> files = {}) {
    // The count becomes a four-character field, a blank and the digits padded on the right: 3
    // gives " 3  " and 900 gives " 900". From 1000 on the blank is cut off, so 2500 gives "2500".
    std::string shown = " " + std::to_string(count);
    shown = shown.substr(shown.size() > 4 ? shown.size() - 4 : 0);
    shown.resize(4, ' ');
    std::string disk = " " + std::to_string(number);
    disk.resize(4, ' ');
    // These two entries replace any of the same name in `files`. The 12 is the archived envelope
    // count, whatever ENV.NDX the caller supplies.
    files["MEMCON.VER"] = VerBytes(year, shown, disk, more ? '1' : '0', 12);
    files["MEMCON.DAT"] = NumberedRecords("BLOCK", first, count, 131);
    // The folder name holds year, number and first record but not the count, so two calls that
    // differ only in `count`, `more` or `files` share one folder.
    return MakeDisk(year + "-" + std::to_string(number) + "-" + std::to_string(first), files);
  }
  void Insert(const fs::path& disk) { changer_->Inserts.push_back(disk); }

  // Every file of the installation's data and system folders, by name under the installation.
  std::map<std::string, std::string> InstallationFiles() const {
    // The map is ordered by name, so two snapshots compare equal whatever order the folder listing
    // has. A file that is added or missing makes them differ just as changed bytes do. PEWS.INI
    // lies outside both folders and must be added by hand.
    std::map<std::string, std::string> files;
    for (const char* folder : {"data", "system"}) {
      for (const auto& entry : fs::directory_iterator(tm_->dir() / folder)) {
        files[std::string(folder) + "/" + entry.path().filename().string()] =
            Read(entry.path());
      }
    }
    return files;
  }
  // The kept copies go too; otherwise the next run in the same second would find its folder name
  // taken. The folders are removed whole, so files that a retrieval added don't survive into the
  // next round.
  void PutBackInstallation(const std::map<std::string, std::string>& files) {
    for (const char* folder : {"data", "system", "before-retrieval"}) {
      fs::remove_all(tm_->dir() / folder);
    }
    Reset();
    for (const auto& [name, bytes] : files) Write(name, bytes);
  }

  // A retrieval of a year over two contribution diskettes and the member diskette, each file of
  // the open year longer than the archived one.
  std::string RetrieveTwoDisks() {
    // Diskette 1 holds contributions 1 to 3 and says that more follow; diskette 2 holds 4 and 5
    // and ends the series, so the joined file has 5 records. The giving file's first record counts
    // 1 member, which makes 2 records in all.
    Insert(ContributionDisk("2025", 1, 1, 3, true,
                            {{"ENV.NDX", NumberedRecords("OLDENV", 1, 12, 49)},
                             {"TRANSCON.DAT", Fit("     0   815", 73)},
                             {"giv2024.dat", Fit(Right(1, 6), 33) + NumberedRecords("G", 2, 1, 33)}}));
    Insert(ContributionDisk("2025", 2, 4, 2, false));
    Insert(MakeDisk("members", {{"MASCON.VER", "2025"},
                                {"MASCON.DAT", NumberedRecords("ARCHIVED", 1, 3, 143)},
                                {"SYSFL.DAT", NumberedRecords("OLDS", 1, 40, 6)}}));
    // The keys are the drive question, one key for each contribution diskette and [ENTER] for the
    // member diskette. The caller must have set the options to "00", or the last prompt doesn't
    // come.
    return Run(RunPewretc, "{ENTER}xx{ENTER}");
  }
};

TEST_F(PewretcTest, ContributionRecordsOfThreeDisksComeBackAsOneFileInOrder) {
  Write("data/MEMCON.DAT", NumberedRecords("OPEN", 1, 2500, 131));  // the open year, longer
  // The runs are 1 to 900, 901 to 1800 and 1801 to 2100. Since the open file has 2500 records, 400
  // old ones would be left at the end if it were overwritten without being shortened.
  Insert(ContributionDisk("2025", 1, 1, 900, true));
  Insert(ContributionDisk("2025", 2, 901, 900, true));
  Insert(ContributionDisk("2025", 3, 1801, 300, false));
  // The snapshot falls after the drive question and before the first diskette is accepted. Three
  // different letters show that the prompt isn't tied to one key.
  EXPECT_EQ(Run(RunPewretc, "{ENTER}{SNAP}xyz"), "CONTRIB");
  EXPECT_EQ(RecordsOf(Installed("data/MEMCON.DAT"), 131),
            RecordsOf(NumberedRecords("BLOCK", 1, 2100, 131), 131));
  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(ColumnOf(screens[0][13],
                     "Insert \"CONTRIBUTION INFO # 1 (2025)\"...into drive 'A'...press  [ENTER]"),
            5);
  EXPECT_EQ(ColumnOf(screens[0][11], " Contribution retrieval "), 30);
  EXPECT_EQ(ColumnOf(screens[0][20], "Enter"), 0);  // the drive question given back to the shade
}

// The sums records of a check file made by hand: "SUMS", then for each file its number, its
// records over eight characters and the CRC-32 of `bytes` in eight hexadecimal digits.
struct SummedFile {
  // The number stands for the file in place of its name: the cases below use 1 for ENV.NDX and 10
  // for MEMCON.DAT.
  int Number;
  int Records;
  // What the sum is taken over, which need not be what the diskette holds; a difference between
  // the two is how a damaged file is made.
  std::string Bytes;
};
std::string Sums(const std::vector<SummedFile>& files) {
  std::string text = "SUMS";
  for (const SummedFile& f : files) {
    // Eight digits and the closing null. Leading zeros are kept, so each entry is 4 + 8 + 8 = 20
    // characters long.
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(archive::CheckSum(f.Bytes)));
    text += Right(f.Number, 4) + Right(f.Records, 8) + hex;
  }
  return text;
}

TEST_F(PewretcTest, AWrongDiskIsRefusedSayingWhatItIsAndTheSameOneAskedAgain) {
  struct Case {
    fs::path Disk;
    std::string Refused;
  };
  // Pins the sum to the published check value of CRC-32. Without it, Sums() and the retrieval
  // could share the same wrong function and still agree.
  ASSERT_EQ(archive::CheckSum("123456789"), 0xCBF43926u);  // the zip files' CRC-32
  const std::string open = NumberedRecords("OPEN", 1, 3, 131);
  Write("data/MEMCON.DAT", open);
  // Each diskette differs from an acceptable one in one respect. In "changed" the count and the
  // length are right and only the letters differ, so nothing but the sum can tell. In "cut"
  // MEMCON.DAT is in order and ENV.NDX has 2 of its 3 records, so a message naming ENV.NDX shows
  // that the other files are checked too.
  const Case cases[] = {
      {ContributionDisk("2024", 1, 1, 2, false),
       "The disk in drive 'A' is \"CONTRIBUTION INFO # 1 (2024)\"."},
      {ContributionDisk("2025", 2, 1, 2, false),
       "The disk in drive 'A' is \"CONTRIBUTION INFO # 2 (2025)\"."},
      {MakeDisk("empty", {{"NOTES.TXT", "x"}}), "The disk in drive 'A' has no MEMCON.VER."},
      {MakeDisk("short", {{"MEMCON.VER", VerBytes("2025", " 3  ", " 1  ", '0', 12)},
                          {"MEMCON.DAT", NumberedRecords("BLOCK", 1, 2, 131)}}),
       "Damaged disk: MEMCON.DAT has 2 records, MEMCON.VER says 3."},
      // A count damaged to nothing would bring the year back without a contribution.
      {MakeDisk("uncounted", {{"MEMCON.VER", VerBytes("2025", " 0  ", " 1  ", '0', 12)},
                              {"MEMCON.DAT", NumberedRecords("BLOCK", 1, 2, 131)}}),
       "Damaged disk: MEMCON.DAT has 2 records, MEMCON.VER says 0."},
      // The archive's own sums: a file whose bytes changed, one cut short, a diskette that the
      // archive never finished.
      {MakeDisk("changed", {{"MEMCON.VER", VerBytes("2025", " 2  ", " 1  ", '0', 12) +
                                               Sums({{10, 2, NumberedRecords("BLOCK", 1, 2, 131)}})},
                            {"MEMCON.DAT", NumberedRecords("BLOCX", 1, 2, 131)}}),
       "Damaged disk: MEMCON.DAT does not match its check sum in MEMCON.VER."},
      {MakeDisk("cut", {{"MEMCON.VER", VerBytes("2025", " 2  ", " 1  ", '0', 12) +
                                           Sums({{1, 3, NumberedRecords("ENV", 1, 3, 49)},
                                                 {10, 2, NumberedRecords("BLOCK", 1, 2, 131)}})},
                        {"ENV.NDX", NumberedRecords("ENV", 1, 2, 49)},
                        {"MEMCON.DAT", NumberedRecords("BLOCK", 1, 2, 131)}}),
       "Damaged disk: ENV.NDX has 2 records, MEMCON.VER says 3."},
      {MakeDisk("unfinished", {{"MEMCON.VER", VerBytes("2025", " 2  ", " 1  ", '0', 12) + "PART"},
                               {"MEMCON.DAT", NumberedRecords("BLOCK", 1, 2, 131)}}),
       "Damaged disk: the archive never finished it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Refused);
    Insert(c.Disk);
    // The right diskette follows the wrong one. It has no sums in its check file, so this also
    // shows that a check file without them is accepted.
    Insert(ContributionDisk("2025", 1, 1, 2, false));
    const size_t snapshots = Screens().size();
    // The first x offers the wrong diskette, the snapshot catches the repeated prompt with the
    // reason, and the second x offers the right one.
    EXPECT_EQ(Run(RunPewretc, "{ENTER}x{SNAP}x"), "CONTRIB");
    const auto screens = Screens();
    ASSERT_EQ(screens.size(), snapshots + 1);
    const auto& again = screens.back();
    EXPECT_EQ(ColumnOf(again[13], "Insert \"CONTRIBUTION INFO # 1 (2025)\""), 5);
    EXPECT_EQ(ColumnOf(again[14], c.Refused), 5);
    EXPECT_EQ(Installed("data/MEMCON.DAT"), NumberedRecords("BLOCK", 1, 2, 131));
    // Puts the open year back, so that the next case can't pass on the records this one retrieved.
    Write("data/MEMCON.DAT", open);
  }
}

TEST_F(PewretcTest, TheFilesOfTheYearAreWrittenAsArchivedWithTheArchivedEnvelopeCount) {
  WriteYear(/*envelopes=*/20);  // the open year: more envelopes than the archived one
  // The first six characters of a header record hold a count. ACCOUNTS.DAT says 3, its last
  // record, and has 3 records; giv2024.dat says 1 member and has 1 + 1 = 2 records.
  std::map<std::string, std::string> files = {
      {"ENV.NDX", NumberedRecords("OLDENV", 1, 12, 49)},
      {"ENVNY.NDX", NumberedRecords("OLDENVNY", 1, 12, 49)},
      {"TRANSCON.DAT", Fit("     0   815", 73)},
      {"ACCOUNTS.DAT", Fit(Right(3, 6), 267) + NumberedRecords("OLDACCOUNT", 2, 2, 267)},
      {"giv2024.dat", Fit(Right(1, 6), 33) + NumberedRecords("OLDGIV", 2, 1, 33)}};
  Insert(ContributionDisk("2025", 1, 1, 4, false, files));
  EXPECT_EQ(Run(RunPewretc, "{ENTER}x"), "CONTRIB");
  EXPECT_EQ(Installed("system/ENV.NDX"), files["ENV.NDX"]);
  EXPECT_EQ(Installed("system/ENVNY.NDX"), files["ENVNY.NDX"]);
  EXPECT_EQ(Installed("data/TRANSCON.DAT"), files["TRANSCON.DAT"]);
  EXPECT_EQ(Installed("data/ACCOUNTS.DAT"), files["ACCOUNTS.DAT"]);
  EXPECT_EQ(Installed("data/giv2024.dat"), files["giv2024.dat"]);
  EXPECT_EQ(Installed("data/giv2025.dat").size(), 5u * 33);  // not on the archive: as it was
  // 12 differs both from the 5 set in the constructor and from the open year's 20 envelopes, so
  // neither can pass for it.
  EXPECT_EQ(common_.EnvelopeIndexCount, 12);
}

TEST_F(PewretcTest, ADiskWithoutTheArchivedCountGivesItsEnvelopeIndexAsTheCount) {
  // Four fields of four characters make 16 bytes: year, record count, diskette number and the flag
  // for more. The 0 given as envelope count is cut off with the rest.
  std::string ver = VerBytes("2025", " 1  ", " 1  ", '0', 0).substr(0, 16);  // records 1-4 only
  Insert(MakeDisk("old", {{"MEMCON.VER", ver},
                          {"MEMCON.DAT", NumberedRecords("BLOCK", 1, 1, 131)},
                          {"ENV.NDX", NumberedRecords("ENV", 1, 7, 49)}}));
  EXPECT_EQ(Run(RunPewretc, "{ENTER}x"), "CONTRIB");
  // With no count in the check file, the 7 records of ENV.NDX supply it.
  EXPECT_EQ(common_.EnvelopeIndexCount, 7);
  EXPECT_EQ(Installed("system/ENV.NDX"), NumberedRecords("ENV", 1, 7, 49));
}

TEST_F(PewretcTest, TheOpenYearIsKeptBeforeTheFirstFileIsOverwritten) {
  common_.InstallOptions = "00";
  WriteYear();
  const std::map<std::string, std::string> before = {
      {"data/MEMCON.DAT", Installed("data/MEMCON.DAT")},
      {"data/ACCOUNTS.DAT", Installed("data/ACCOUNTS.DAT")},
      {"data/TRANSCON.DAT", Installed("data/TRANSCON.DAT")},
      {"data/giv2024.dat", Installed("data/giv2024.dat")},
      {"data/MASCON.DAT", Installed("data/MASCON.DAT")},
      {"data/church.dat", Installed("data/church.dat")},
      {"system/ENV.NDX", Installed("system/ENV.NDX")},
      {"system/ENVNY.NDX", Installed("system/ENVNY.NDX")},
      {"system/MAS.NDX", Installed("system/MAS.NDX")},
      {"system/NAM.NDX", Installed("system/NAM.NDX")},
      {"system/SYSFL.DAT", Installed("system/SYSFL.DAT")}};
  // The second run starts from the year that the first one brought back, so its kept copy holds
  // archived records and not the open year's.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    Insert(ContributionDisk("2025", 1, 1, 2, false));
    Insert(MakeDisk("members", {{"MASCON.VER", "2025"},
                                {"MASCON.DAT", NumberedRecords("ARCHIVED", 1, 3, 143)}}));
    EXPECT_EQ(Run(RunPewretc, "{ENTER}x{ENTER}"), "CONTRIB");
    EXPECT_EQ(Installed("data/MASCON.DAT"), NumberedRecords("ARCHIVED", 1, 3, 143));
  }
  for (const auto& [name, bytes] : before) {
    SCOPED_TRACE(name);
    // Checked after both runs, so it also shows that the second one left the first kept folder
    // alone.
    EXPECT_EQ(Read(tm_->dir() / "before-retrieval/122226-103000" / name), bytes);
  }
  // The second retrieval of the same second keeps what it found in a folder of its own.
  EXPECT_EQ(Read(tm_->dir() / "before-retrieval/122226-103000-2/data/MEMCON.DAT"),
            NumberedRecords("BLOCK", 1, 2, 131));
  EXPECT_EQ(Read(tm_->dir() / "before-retrieval/122226-103000-2/data/MASCON.DAT"),
            NumberedRecords("ARCHIVED", 1, 3, 143));
}

// After the retrieval the archived year is the open one (PEWS.INI and the block say so, so every
// program shows its figures); copying the kept folder back is the way back to the open year.
TEST_F(PewretcTest, TheRetrievedYearIsTheOpenOneUntilTheKeptCopyIsPutBack) {
  common_.InstallOptions = "00";
  common_.ContribYear = "2026";
  WriteYear();
  Write("PEWS.INI", "[installation]\ncontribution_year = 2026     ; ContribYear\n");
  std::map<std::string, std::string> before = InstallationFiles();
  before["PEWS.INI"] = Installed("PEWS.INI");
  Insert(ContributionDisk("2025", 1, 1, 2, false));
  Insert(MakeDisk("members", {{"MASCON.VER", "2025"},
                              {"MASCON.DAT", NumberedRecords("ARCHIVED", 1, 3, 143)}}));
  EXPECT_EQ(Run(RunPewretc, "{ENTER}x{ENTER}"), "CONTRIB");
  // Only the digits of the year change; the spacing and the remark behind the value stay as they
  // were.
  EXPECT_EQ(Installed("PEWS.INI"), "[installation]\ncontribution_year = 2025     ; ContribYear\n");
  EXPECT_EQ(common_.ContribYear, "2025");

  // The kept folder has the same layout as the installation, so one recursive copy puts everything
  // in place, PEWS.INI included. Without overwrite_existing the copy would fail at the first file
  // that is already there.
  fs::copy(tm_->dir() / "before-retrieval/122226-103000", tm_->dir(),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::map<std::string, std::string> now = InstallationFiles();
  now["PEWS.INI"] = Installed("PEWS.INI");
  EXPECT_TRUE(now == before);
}

TEST_F(PewretcTest, TheMemberDiskOfAnotherYearIsRefusedAndTheRightOneCopiedWhole) {
  common_.InstallOptions = "00";
  WriteYear();
  // NAM.NDX has 29 records and MASCON.DAT 30, so a copy that took its length from another file
  // would show.
  const std::map<std::string, std::string> members = {
      {"MASCON.VER", "2025"},
      {"MASCON.DAT", NumberedRecords("MASCON", 1, 30, 143)},
      {"MAS.NDX", NumberedRecords("M", 1, 30, 9)},
      {"NAM.NDX", NumberedRecords("N", 1, 29, 9)},
      {"SYSFL.DAT", NumberedRecords("S", 1, 40, 6)},
      {"CHURCH.DAT", NumberedRecords("C", 1, 4, 40)}};
  Insert(ContributionDisk("2025", 1, 1, 2, false));
  // This diskette holds nothing but its check file, so the year alone must be enough to refuse it.
  Insert(MakeDisk("other", {{"MASCON.VER", "2024"}}));
  Insert(MakeDisk("right", members));
  EXPECT_EQ(Run(RunPewretc, "{ENTER}x{SNAP}{ENTER}{SNAP}{ENTER}"), "CONTRIB");
  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(ColumnOf(screens[0][13],
                     "Insert \"CONTRIBUTOR DATA (2025)\" into drive 'A'...press  [ENTER]"),
            5);
  EXPECT_EQ(ColumnOf(screens[1][14], "The disk in drive 'A' is \"CONTRIBUTOR DATA (2024)\"."), 5);
  EXPECT_EQ(Installed("data/MASCON.DAT"), members.at("MASCON.DAT"));
  EXPECT_EQ(Installed("system/MAS.NDX"), members.at("MAS.NDX"));
  EXPECT_EQ(Installed("system/NAM.NDX"), members.at("NAM.NDX"));
  EXPECT_EQ(Installed("system/SYSFL.DAT"), members.at("SYSFL.DAT"));
  // The name is upper case on the diskette and lower case in the installation.
  EXPECT_EQ(Installed("data/church.dat"), members.at("CHURCH.DAT"));
}

TEST_F(PewretcTest, EscapeOrAMissingDriveEndsOnTheAbortScreenWithNothingOverwritten) {
  WriteYear();
  const std::string memcon = Installed("data/MEMCON.DAT");
  EXPECT_EQ(Run(RunPewretc, "{ENTER}{ESC}"), "CONTRIB");
  EXPECT_EQ(ColumnOf(tm_->Row(14), "**  ARCHIVE RETRIEVAL ABORTED  **"), 24);

  fs::remove_all(tm_->dir() / "floppy-a");
  EXPECT_EQ(Run(RunPewretc, "{ENTER}x{SNAP} "), "CONTRIB");
  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(ColumnOf(screens[0][13], "*ERROR 71 IN LINE "), 5);
  EXPECT_EQ(ColumnOf(screens[0][14], "PRESS [SPACE] TO CONTINUE"), 8);
  EXPECT_EQ(ColumnOf(tm_->Row(14), "**  ARCHIVE RETRIEVAL ABORTED  **"), 24);
  EXPECT_EQ(Installed("data/MEMCON.DAT"), memcon);
  // Neither run got as far as writing, so no copy of the open year was made either.
  EXPECT_FALSE(fs::exists(tm_->dir() / "before-retrieval"));
}

TEST_F(PewretcTest, AnAbortAfterTheFirstDiskChangesNoFileOfTheInstallation) {
  common_.InstallOptions = "00";
  WriteYear(/*envelopes=*/20);
  const std::map<std::string, std::string> before = InstallationFiles();
  const std::string keys[] = {"{ENTER}x{ESC}",        // [ESC] at the second diskette's prompt
                              "{ENTER}xx{ESC}"};      // and at the member diskette's
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    // The first key string leaves before the second diskette is asked for. Without the clearing, a
    // diskette still queued would come up first in the next run.
    changer_->Inserts.clear();
    Insert(ContributionDisk("2025", 1, 1, 3, true,
                            {{"ENV.NDX", NumberedRecords("OLDENV", 1, 12, 49)}}));
    Insert(ContributionDisk("2025", 2, 4, 2, false));
    EXPECT_EQ(Run(RunPewretc, key), "CONTRIB");
    EXPECT_EQ(ColumnOf(tm_->Row(14), "**  ARCHIVE RETRIEVAL ABORTED  **"), 24);
    EXPECT_TRUE(InstallationFiles() == before);
    // The first diskette's check file says 12, so a count taken over as soon as it is read would
    // show here.
    EXPECT_EQ(common_.EnvelopeIndexCount, 5);  // as the program was started with
  }
}

TEST_F(PewretcTest, ACutAtAnyWriteLeavesTheOpenYearOrTheArchivedOneAndAFullDiskPutsItBack) {
  // Unrelated to std::exception, so a handler for ordinary errors doesn't catch it and the run
  // stops dead, without the abort screen.
  struct PowerCut {};
  common_.InstallOptions = "00";
  WriteYear(/*envelopes=*/20);
  const std::map<std::string, std::string> before = InstallationFiles();
  int writes = 0;
  // A fault that returns 0 lets the commit go through, so this run only counts the commits and
  // gives the complete result to compare with.
  tm_->SetCommitFault([&] {
    ++writes;
    return 0;
  });
  ASSERT_EQ(RetrieveTwoDisks(), "CONTRIB");
  const std::map<std::string, std::string> after = InstallationFiles();
  ASSERT_EQ(after.at("data/MEMCON.DAT"), NumberedRecords("BLOCK", 1, 5, 131));
  ASSERT_EQ(after.at("system/ENV.NDX"), NumberedRecords("OLDENV", 1, 12, 49));
  ASSERT_EQ(after.at("data/MASCON.DAT"), NumberedRecords("ARCHIVED", 1, 3, 143));
  // Guards the loop below: with hardly any commits counted it would pass while testing next to
  // nothing.
  ASSERT_GT(writes, 10);
  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    PutBackInstallation(before);
    int seen = 0;
    tm_->SetCommitFault([&]() -> int {
      // The cut comes before the commit it counts: with `cut` at 3, two commits have gone through
      // and the third never happens.
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    EXPECT_THROW(RetrieveTwoDisks(), PowerCut);
    // The fault must be gone before the rollback, which has to run undisturbed; it also refers to
    // `seen`, which lives for one round only.
    tm_->SetCommitFault({});
    RollBackInterruptedUnit(tm_->dir() / kJournalFile);  // the next start
    const std::map<std::string, std::string> now = InstallationFiles();
    // Either year is accepted, but only whole: one file from each would equal neither map.
    EXPECT_TRUE(now == before || now == after);
  }
  // A disk that fills while the files are written: the error, the abort, the open year whole.
  PutBackInstallation(before);
  int seen = 0;
  // Fails a single commit, halfway through the number counted above. Later ones succeed again, so
  // the program can put the files back itself, with no restart as in the loop.
  tm_->SetCommitFault([&] { return ++seen == writes / 2 ? ENOSPC : 0; });
  tm_->SetKeys("");
  const std::string started = [&] {
    Insert(ContributionDisk("2025", 1, 1, 3, true));
    Insert(ContributionDisk("2025", 2, 4, 2, false));
    // A name of its own, because the folder "members" still holds the SYSFL.DAT from the earlier
    // runs.
    Insert(MakeDisk("members2", {{"MASCON.VER", "2025"},
                                 {"MASCON.DAT", NumberedRecords("ARCHIVED", 1, 3, 143)}}));
    return Run(RunPewretc, "{ENTER}xx{ENTER}{SNAP} ");
  }();
  EXPECT_EQ(started, "CONTRIB");
  const auto screens = Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(ColumnOf(screens.back()[13], "*ERROR 61 IN LINE "), 5);
  EXPECT_EQ(ColumnOf(tm_->Row(14), "**  ARCHIVE RETRIEVAL ABORTED  **"), 24);
  EXPECT_TRUE(InstallationFiles() == before);
  // A journal left behind would be taken at the next start for an interrupted unit and rolled
  // back.
  EXPECT_FALSE(fs::exists(tm_->dir() / kJournalFile));
}

}  // namespace
}  // namespace pews
