// The archive: which files go onto which diskette, record by record, the check files, the split
// of MEMCON.DAT and of a full first diskette, the prompts and labels, and the ways it ends early.

#include "archive/pewarchc.h"

#include <gtest/gtest.h>

#include "archive/archive_fixture.h"
#include "archive/disk_sums.h"
#include "archive/pewretc.h"
#include "platform/files_wrapper.h"
#include "support/cut_files.h"

namespace pews {
namespace {

class PewarchcTest : public ArchiveTest {
 protected:
  // A diskette's file.
  std::string OnDisk(int disk, const std::string& name) const {
    return Read(changer_->Disk(disk) / name);
  }
  // Runs `program` with `keys` on the files `files` in place of the installation's own.
  std::string RunOn(FileSystem& files, const ProgramFunction& program, const std::string& keys) {
    tm_->SetKeys(keys);
    Machine on{m_->Screen, m_->Console, files, m_->Printer, m_->Clock, m_->Starter, m_->Monochrome};
    return RunProgram(on, common_, program);
  }
  // Every file of the data and system folders with its bytes.
  std::map<std::string, std::string> InstalledFiles() const {
    std::map<std::string, std::string> files;
    for (const char* folder : {"data", "system"}) {
      for (const auto& entry : fs::directory_iterator(tm_->dir() / folder)) {
        files[std::string(folder) + "/" + entry.path().filename().string()] = Read(entry.path());
      }
    }
    return files;
  }
};

// A drive that gives back other bytes than it was given in the second record of each file.
class GarblingDrive : public FilesWrapper {
 public:
  using FilesWrapper::FilesWrapper;

 protected:
  std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) override {
    if (file->Name().rfind("A:", 0) != 0) return file;
    return std::make_unique<Garbled>(std::move(file));
  }

 private:
  class Garbled : public RandomFileWrapper {
   public:
    using RandomFileWrapper::RandomFileWrapper;
    void Put(int record, std::string_view bytes, Here at) override {
      std::string written(bytes);
      if (record == 2 && !written.empty()) written[0] = static_cast<char>(written[0] ^ 0x20);
      RandomFileWrapper::Put(record, written, at);
    }
    void PutRecords(int first, std::string_view bytes, Here at) override {
      for (int r = 0; static_cast<size_t>(r) * RecordLength() < bytes.size(); ++r) {
        Put(first + r, bytes.substr(static_cast<size_t>(r) * RecordLength(), RecordLength()), at);
      }
    }
  };
};

TEST_F(PewarchcTest, ADiskThatDoesNotReadBackAsWrittenStopsTheArchiveBeforeItIsRemoved) {
  common_.InstallOptions = "10";
  WriteYear();
  GarblingDrive garbling(tm_->files());
  EXPECT_EQ(RunOn(garbling, RunPewarchc, "{ENTER} {SNAP} "), "CONTRIB");
  EXPECT_EQ(changer_->Removed, 0);
  const auto screens = Screens();
  ASSERT_FALSE(screens.empty());
  EXPECT_EQ(ColumnOf(screens.back()[12], "*ERROR 57 IN LINE "), 10);
  EXPECT_EQ(ColumnOf(screens.back()[14], "The disk does not read back as written: use another."), 10);
  EXPECT_NE(tm_->ScreenText().find("**  ARCHIVING ABORTED  **"), std::string::npos);
}

// A cut at any write of the archive, then the next start: the installation is as it was, and
// the retrieval takes the diskette the cut left in the drive only when it is the whole year.
TEST_F(PewarchcTest, ACutAtAnyWriteLeavesADiskThatTheRetrievalRefusesOrTheWholeYear) {
  common_.InstallOptions = "10";
  WriteYear();
  const std::map<std::string, std::string> original = InstalledFiles();
  CutFiles counting(tm_->files());
  ASSERT_EQ(RunOn(counting, RunPewarchc, "{ENTER} "), "");  // stops at "Remove disk"
  const int steps = counting.Steps;
  ASSERT_GE(steps, 10);
  int refused = 0;
  for (int cut = 1; cut <= steps; ++cut) {
    SCOPED_TRACE("cut at write " + std::to_string(cut));
    CutFiles cutting(tm_->files());
    cutting.CutAt = cut;
    RunOn(cutting, RunPewarchc, "{ENTER} ");
    EXPECT_EQ(InstalledFiles(), original);
    // The diskette stays in the drive; the retrieval of the year from it.
    common_.RetrieveYear = common_.ContribYear;
    Run(RunPewretc, "{ENTER}x{SNAP}{ESC}");
    if (Screens().back()[14].find("Damaged disk") != std::string::npos ||
        Screens().back()[14].find("has no MEMCON.VER") != std::string::npos) {
      ++refused;
    }
    EXPECT_EQ(InstalledFiles(), original);
    for (const auto& entry : fs::directory_iterator(tm_->dir())) {
      if (entry.path().filename().string().rfind("before-retrieval", 0) == 0) {
        fs::remove_all(entry.path());
      }
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(PewarchcTest, FullMemberFileGivesOneContributionDiskWithTheWholeYear) {
  common_.InstallOptions = "10";
  WriteYear();
  EXPECT_EQ(Run(RunPewarchc, "{SNAP}{ENTER}{SNAP} {SNAP}{ENTER}"), "CONTRIB");

  ASSERT_EQ(changer_->Removed, 1);
  EXPECT_EQ(FilesOf(changer_->Disk(1)),
            (std::vector<std::string>{"ACCOUNTS.DAT", "ENV.NDX", "ENVNY.NDX", "MEMCON.DAT",
                                      "MEMCON.VER", "TRANSCON.DAT", "VENDOR.DAT", "giv2025.dat"}));
  EXPECT_EQ(RecordsOf(OnDisk(1, "VENDOR.DAT"), 138), RecordsOf(Installed("data/VENDOR.DAT"), 138));
  EXPECT_EQ(RecordsOf(OnDisk(1, "ENV.NDX"), 49), RecordsOf(Installed("system/ENV.NDX"), 49));
  EXPECT_EQ(RecordsOf(OnDisk(1, "ENVNY.NDX"), 49), RecordsOf(Installed("system/ENVNY.NDX"), 49));
  EXPECT_EQ(OnDisk(1, "TRANSCON.DAT"), Installed("data/TRANSCON.DAT"));
  // 1..LastRecord of the accounts, 1..count + 1 of the giving file: what lies beyond is not theirs.
  EXPECT_EQ(RecordsOf(OnDisk(1, "ACCOUNTS.DAT"), 267),
            RecordsOf(FirstRecords("data/ACCOUNTS.DAT", 267, 6), 267));
  EXPECT_EQ(RecordsOf(OnDisk(1, "giv2025.dat"), 33),
            RecordsOf(FirstRecords("data/giv2025.dat", 33, 4), 33));
  EXPECT_EQ(RecordsOf(OnDisk(1, "MEMCON.DAT"), 131), RecordsOf(Installed("data/MEMCON.DAT"), 131));
  EXPECT_EQ(OnDisk(1, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 40 ", " 1  ", '0', 12));
  // A giving file counting no member, or none at all, stays off the diskette and is not made.
  EXPECT_EQ(FilesOf(tm_->dir() / "data"),
            (std::vector<std::string>{"ACCOUNTS.DAT", "MASCON.DAT", "MEMCON.DAT", "TRANSCON.DAT",
                                      "VENDOR.DAT", "church.dat", "giv2024.dat", "giv2025.dat"}));

  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(ColumnOf(screens[0][19], "Enter letter of destination floppy drive [A/B]: A"), 2);
  EXPECT_EQ(ColumnOf(screens[1][12], "Insert blank disk into drive 'A'...press [SPACE]"), 6);
  EXPECT_EQ(ColumnOf(screens[1][13], "any files present on disk will be erased!"), 10);
  EXPECT_EQ(ColumnOf(screens[1][14], "Disk will become: \"CONTRIBUTION INFO # 1 (2026)\""), 10);
  EXPECT_EQ(ColumnOf(screens[1][10], " Contribution archive "), 30);
  EXPECT_EQ(ColumnOf(screens[2][12], "Remove disk from drive 'A'..."), 26);
  EXPECT_EQ(ColumnOf(screens[2][13], "Label as \"CONTRIBUTION INFO # 1 (2026)\"...press  [ENTER]"),
            10);
  // The drive question's row is given back to the shade.
  EXPECT_EQ(ColumnOf(screens[1][19], "Enter"), 0);
}

TEST_F(PewarchcTest, TheBoxInTheOptionWindowColoursWithItsShadowAndInReverseOnMonochrome) {
  WriteYear();
  for (int role = 1; role <= 7; ++role) common_.ColourTable[kSchemeWindow][role] = role + 8;
  common_.ColourTable[kSchemeWindow][kRoleBackground] = 1;
  Run(RunPewarchc, "{ENTER}");  // the keys run out at the member diskette's prompt
  const TextScreen& s = tm_->screen();
  EXPECT_EQ(s.AttributeAt(11, 3), MakeAttribute(12, 1));   // frame: role 4 on role 2
  EXPECT_EQ(s.AttributeAt(11, 31), MakeAttribute(15, 1));  // the title in white
  EXPECT_EQ(s.AttributeAt(13, 6), MakeAttribute(9, 1));    // text: role 1
  EXPECT_EQ(s.AttributeAt(13, 48), MakeAttribute(11, 1));  // "[SPACE]": role 3
  EXPECT_EQ(s.AttributeAt(15, 29), MakeAttribute(11, 1));  // the label
  EXPECT_EQ(s.AttributeAt(12, 76), 7);                     // shadow right, character kept
  EXPECT_EQ(s.CharAt(12, 76), 176);
  EXPECT_EQ(s.AttributeAt(18, 4), 7);  // and below, 74 cells
  EXPECT_EQ(s.AttributeAt(18, 77), 7);
  EXPECT_EQ(s.AttributeAt(18, 78), MakeAttribute(15, 0));
  EXPECT_EQ(s.AttributeAt(20, 2), MakeAttribute(15, 0));  // the shade given back to row 20
  EXPECT_EQ(s.CharAt(20, 2), 176);

  common_.VideoSegment = static_cast<int16_t>(kVideoSegmentMono);
  Run(RunPewarchc, "{ENTER}");
  EXPECT_EQ(s.AttributeAt(11, 31), 0x70);
  EXPECT_EQ(s.AttributeAt(13, 48), 0x70);
  EXPECT_EQ(s.AttributeAt(13, 6), 0x07);
}

TEST_F(PewarchcTest, MemberDiskHoldsTheWholeMemberFileAndIndexesBeforeTheContributions) {
  WriteYear(/*envelopes=*/12, /*members=*/15);
  common_.EnvelopeIndexCount = 12;  // fewer than the members: it does not bound their files
  EXPECT_EQ(Run(RunPewarchc, "a {SNAP}{ENTER} {ENTER}"), "CONTRIB");

  ASSERT_EQ(changer_->Removed, 2);
  EXPECT_EQ(FilesOf(changer_->Disk(1)),
            (std::vector<std::string>{"CHURCH.DAT", "MAS.NDX", "MASCON.DAT", "MASCON.VER",
                                      "NAM.NDX", "SYSFL.DAT"}));
  EXPECT_EQ(RecordsOf(OnDisk(1, "MASCON.DAT"), 143), RecordsOf(Installed("data/MASCON.DAT"), 143));
  EXPECT_EQ(RecordsOf(OnDisk(1, "MAS.NDX"), 9), RecordsOf(Installed("system/MAS.NDX"), 9));
  EXPECT_EQ(RecordsOf(OnDisk(1, "NAM.NDX"), 9), RecordsOf(Installed("system/NAM.NDX"), 9));
  EXPECT_EQ(RecordsOf(OnDisk(1, "SYSFL.DAT"), 6), RecordsOf(Installed("system/SYSFL.DAT"), 6));
  EXPECT_EQ(RecordsOf(OnDisk(1, "CHURCH.DAT"), 40), RecordsOf(Installed("data/church.dat"), 40));
  EXPECT_EQ(OnDisk(1, "MASCON.VER").substr(0, 4), "2026");
  EXPECT_EQ(OnDisk(2, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 40 ", " 1  ", '0', 12));

  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(ColumnOf(screens[0][12], "Remove disk from drive 'A'..."), 26);
  EXPECT_EQ(ColumnOf(screens[0][13], "Label as \"CONTRIBUTOR DATA (2026)\"...press  [ENTER]"), 10);
}

TEST_F(PewarchcTest, ContributionsSplitOverThreeDisksEachRenumberedFromOne) {
  common_.InstallOptions = "10";
  WriteYear(/*envelopes=*/12, /*members=*/15, /*contributions=*/60);
  // Diskette 1: the check file (36 bytes and the room for the sums of 11 files), the indexes
  // (2 x 588), the counters (73), the accounts (1602), the payees (414), the giving file (132)
  // and ten records of 131; later ones 35 records.
  UseCapacity(36 + archive::SumsBytes(11) + 2 * 588 + 73 + 1602 + 414 + 132 + 10 * 131);
  EXPECT_EQ(Run(RunPewarchc, "{ENTER} {ENTER} {ENTER}{SNAP} {ENTER}"), "CONTRIB");

  ASSERT_EQ(changer_->Removed, 3);
  const auto source = RecordsOf(Installed("data/MEMCON.DAT"), 131);
  const std::vector<std::string> runs[] = {{source.begin(), source.begin() + 10},
                                           {source.begin() + 10, source.begin() + 45},
                                           {source.begin() + 45, source.end()}};
  EXPECT_EQ(OnDisk(1, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 10 ", " 1  ", '1', 12));
  EXPECT_EQ(OnDisk(2, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 35 ", " 2  ", '1', 12));
  EXPECT_EQ(OnDisk(3, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 15 ", " 3  ", '0', 12));
  for (int disk = 1; disk <= 3; ++disk) {
    SCOPED_TRACE(disk);
    EXPECT_EQ(RecordsOf(OnDisk(disk, "MEMCON.DAT"), 131), runs[disk - 1]);
    if (disk > 1) {
      EXPECT_EQ(FilesOf(changer_->Disk(disk)),
                (std::vector<std::string>{"MEMCON.DAT", "MEMCON.VER"}));
    }
  }
  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(ColumnOf(screens[0][14], "Disk will become: \"CONTRIBUTION INFO # 3 (2026)\""), 10);
}

TEST_F(PewarchcTest, AFullFirstDiskContinuesItsFilesOnTheNextAndTheRetrievalJoinsThem) {
  common_.InstallOptions = "11";  // no member diskette, no accounts
  WriteYear(/*envelopes=*/12, /*members=*/15, /*contributions=*/10);
  // 1000 bytes and the room for the sums of 9 files: diskette 1 takes the check file, ENV.NDX
  // and ENVNY.NDX 1..7; diskette 2 the rest of ENVNY.NDX, the counters, the giving file and
  // MEMCON.DAT 1..3; diskette 3 the other 7.
  UseCapacity(1000 + archive::SumsBytes(9));
  const std::string keys = "{ENTER}" + std::string(" {ENTER}") + " {ENTER}" + " {ENTER}";
  EXPECT_EQ(Run(RunPewarchc, keys), "CONTRIB");

  ASSERT_EQ(changer_->Removed, 3) << tm_->ScreenText();
  EXPECT_EQ(FilesOf(changer_->Disk(1)),
            (std::vector<std::string>{"ENV.NDX", "ENVNY.NDX", "MEMCON.VER"}));
  EXPECT_EQ(FilesOf(changer_->Disk(2)),
            (std::vector<std::string>{"ENVNY.NDX", "MEMCON.DAT", "MEMCON.VER", "TRANSCON.DAT",
                                      "giv2025.dat"}));
  const auto envny = RecordsOf(Installed("system/ENVNY.NDX"), 49);
  EXPECT_EQ(RecordsOf(OnDisk(1, "ENVNY.NDX"), 49),
            std::vector<std::string>(envny.begin(), envny.begin() + 7));
  EXPECT_EQ(RecordsOf(OnDisk(2, "ENVNY.NDX"), 49),
            std::vector<std::string>(envny.begin() + 7, envny.end()));
  EXPECT_EQ(OnDisk(1, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 0  ", " 1  ", '1', 12));
  EXPECT_EQ(OnDisk(2, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 3  ", " 2  ", '1', 12, " 2  ", 8));
  EXPECT_EQ(OnDisk(3, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 7  ", " 3  ", '0', 12));
  const auto memcon = RecordsOf(Installed("data/MEMCON.DAT"), 131);
  auto joined = RecordsOf(OnDisk(2, "MEMCON.DAT"), 131);
  const auto third = RecordsOf(OnDisk(3, "MEMCON.DAT"), 131);
  joined.insert(joined.end(), third.begin(), third.end());
  EXPECT_EQ(joined, memcon);  // every record once, in order

  // Brought back into an installation whose files are gone: each file whole again.
  const std::vector<std::string> year = {"system/ENV.NDX", "system/ENVNY.NDX", "data/TRANSCON.DAT",
                                         "data/giv2025.dat", "data/MEMCON.DAT"};
  std::vector<std::string> before;
  for (const std::string& name : year) {
    before.push_back(Installed(name));
    fs::remove(tm_->dir() / name);
  }
  for (int disk = 1; disk <= 3; ++disk) changer_->Inserts.push_back(changer_->Disk(disk));
  EXPECT_EQ(Run(RunPewretc, "{ENTER}xxx"), "CONTRIB");
  for (size_t i = 0; i < year.size(); ++i) {
    SCOPED_TRACE(year[i]);
    EXPECT_EQ(Installed(year[i]), i == 3 ? before[i].substr(0, 4 * 33) : before[i]);
  }
  EXPECT_EQ(common_.EnvelopeIndexCount, 12);
}

TEST_F(PewarchcTest, ADiskTakesAtMostTheContributionRecordsItsCheckFileCanCount) {
  common_.InstallOptions = "11";
  WriteYear(/*envelopes=*/1, /*members=*/1, /*contributions=*/10001);
  UseCapacity(4'000'000);
  EXPECT_EQ(Run(RunPewarchc, "{ENTER} {ENTER} {ENTER}"), "CONTRIB");
  ASSERT_EQ(changer_->Removed, 2);
  EXPECT_EQ(OnDisk(1, "MEMCON.VER").substr(0, 36), VerBytes("2026", "9999", " 1  ", '1', 1));
  EXPECT_EQ(OnDisk(2, "MEMCON.VER").substr(0, 36), VerBytes("2026", " 2  ", " 2  ", '0', 1));
  EXPECT_EQ(RecordsOf(OnDisk(2, "MEMCON.DAT"), 131),
            RecordsOf(NumberedRecords("BLOCK", 10000, 2, 131), 131));
}

TEST_F(PewarchcTest, AMissingDriveFolderIsError71AndTheArchiveIsAborted) {
  WriteYear();
  fs::remove_all(tm_->dir() / "floppy-a");
  EXPECT_EQ(Run(RunPewarchc, "{ENTER} {SNAP} "), "CONTRIB");
  const auto screens = Screens();
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(ColumnOf(screens[0][12], "*ERROR 71 IN LINE "), 10);
  EXPECT_EQ(ColumnOf(screens[0][13], "PRESS [SPACE] TO CONTINUE"), 8);
  EXPECT_EQ(ColumnOf(tm_->Row(13), "**  ARCHIVING ABORTED  **"), 28);
  EXPECT_EQ(ColumnOf(tm_->Row(14), "-- RETURNING TO MASTER MENU --"), 26);
}

TEST_F(PewarchcTest, EscapeLeavesAtEachPrompt) {
  struct Case {
    std::string Keys;
    int Removed;
    bool Aborted;
  };
  const Case cases[] = {{"{ESC}", 0, false},                 // the drive question
                        {"{ENTER}{ESC}", 0, true},           // the member diskette to insert
                        {"{ENTER} {ESC}", 1, true},          // its label
                        {"{ENTER} {ENTER}{ESC}", 1, true}};  // contribution diskette 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    UseCapacity(1457664);
    WriteYear();
    EXPECT_EQ(Run(RunPewarchc, c.Keys), "CONTRIB");
    EXPECT_EQ(changer_->Removed, c.Removed);
    EXPECT_EQ(tm_->ScreenText().find("**  ARCHIVING ABORTED  **") != std::string::npos, c.Aborted);
  }
}

TEST_F(PewarchcTest, ADiskTooSmallForWhatMustGoOnItStopsTheArchiveSayingSo) {
  struct Case {
    std::string Options;
    int64_t Capacity;
    std::string Why;
  };
  const Case cases[] = {
      // The check file and no 49-byte record of ENV.NDX.
      {"10", 60, "The disk is full before one record is on it."},
      // MASCON.DAT's 15 records of 143 bytes and the rest do not go on one diskette.
      {"00", 2000, "The member files do not fit on one disk."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    UseCapacity(c.Capacity);
    common_.InstallOptions = c.Options;
    WriteYear();
    const size_t before = Screens().size();
    EXPECT_EQ(Run(RunPewarchc, "{ENTER} {SNAP} "), "CONTRIB");
    const auto screens = Screens();
    ASSERT_EQ(screens.size(), before + 1);
    EXPECT_EQ(ColumnOf(screens.back()[12], "*ERROR 61 IN LINE "), 10);
    EXPECT_EQ(ColumnOf(screens.back()[14], c.Why), 10);
    EXPECT_NE(tm_->ScreenText().find("**  ARCHIVING ABORTED  **"), std::string::npos);
    EXPECT_EQ(changer_->Removed, 0);
  }
}

}  // namespace
}  // namespace pews
