#include "platform/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/file_image.h"
#include "platform/journal.h"
#include "platform/run_time_error.h"
#include "support/error_of.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  // A: is given as a folder relative to the root and B: as an absolute path, so both forms of
  // drive directory are in use throughout the tests.
  FilesTest() {
    fs::create_directories(dir_.path() / "floppy-a");
    fs::create_directories(dir_.path() / "floppy-b");
    files_ = MakeDosFiles(dir_.path(), {{'A', Drive{"floppy-a", 200}},
                                        {'B', Drive{dir_.path() / "floppy-b", 1457664}}});
  }
  // Reads the directory itself rather than asking files_, so a fault in List cannot hide one in
  // Delete or OpenRandom. Folders such as floppy-a are left out, and the names are sorted because
  // directory_iterator promises no order. Uppercase letters sort before lowercase ones.
  std::vector<std::string> Names(const std::string& folder = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path() / folder)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before files_ so that it is destroyed after it: the directory still exists while
  // files_ is torn down.
  TempDir dir_;
  std::unique_ptr<FileSystem> files_;
};

TEST_F(FilesTest, RecordsBeyondTheEndReadAsNulBytes) {
  dir_.WriteFile("SHORT.DAT", "ABCDEFGHIJKLM");  // one record of 10 and 3 bytes of the next
  auto file = files_->OpenRandom("SHORT.DAT", 10);
  EXPECT_EQ(file->Get(1), "ABCDEFGHIJ");
  // The 3 bytes left after the first record are filled up with 7 NUL bytes, not with the blanks
  // that Put uses for padding.
  EXPECT_EQ(file->Get(2), std::string("KLM") + std::string(7, '\0'));
  EXPECT_EQ(file->Get(40), std::string(10, '\0'));
  // Reading record 40 did not make the file longer; only writing extends it.
  EXPECT_EQ(file->Length(), 13);
  // Only whole records count: 13 bytes / 10 gives 1, although record 2 can be read in part.
  EXPECT_EQ(file->RecordCount(), 1);
  // Records are numbered from 1, so 0 is refused for reading just as a negative number is for
  // writing.
  EXPECT_EQ(ErrorOf([&] { file->Get(0); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file->Put(-1, "x"); }), kErrBadRecordNumber);
}

TEST_F(FilesTest, ImageGivesTheRecordsAsTheFileGaveThemAndIsNeverWritten) {
  dir_.WriteFile("SHORT.DAT", "ABCDEFGHIJKLMNOPQRSTUVW");  // two records of 10 and 3 bytes
  auto file = files_->OpenRandom("SHORT.DAT", 10);
  FileImage image(*file);
  file->Put(1, "CHANGED");  // after the image was taken
  const std::string nul(10, '\0');
  EXPECT_EQ(image.Length(), 23);
  EXPECT_EQ(image.RecordCount(), 2);
  EXPECT_EQ(image.RecordLength(), 10);
  EXPECT_EQ(image.Name(), "SHORT.DAT");
  EXPECT_EQ(image.Get(1), "ABCDEFGHIJ");
  EXPECT_EQ(image.Get(3), file->Get(3));
  EXPECT_EQ(image.Get(3), "UVW" + nul.substr(3));
  EXPECT_EQ(image.Get(40), nul);
  EXPECT_EQ(image.GetRecords(2, 3), "KLMNOPQRSTUVW" + nul.substr(3) + nul);
  // Read into one buffer in turn: the same bytes as Get, whatever the buffer held before.
  std::string into = "LEFT OVER FROM BEFORE";
  for (int record : {1, 3, 40, 2}) {
    image.GetInto(record, into);
    EXPECT_EQ(into, image.Get(record)) << record;
  }
  EXPECT_EQ(ErrorOf([&] { image.Get(0); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { image.GetInto(0, into); }), kErrBadRecordNumber);
  // Where the image holds a record: the same bytes; nothing beyond the image or below record 1.
  EXPECT_EQ(image.Held(2), "KLMNOPQRST");
  EXPECT_EQ(image.Held(3), image.Get(3));
  EXPECT_TRUE(image.Held(4).empty());
  EXPECT_TRUE(image.Held(0).empty());
  EXPECT_EQ(ErrorOf([&] { image.Put(1, "x"); }), kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { image.PutRecords(1, "0123456789"); }), kErrPermissionDenied);
  EXPECT_EQ(ErrorOf([&] { image.Truncate(1); }), kErrPermissionDenied);
  EXPECT_EQ(image.Length(), 23);
  EXPECT_EQ(dir_.ReadFile("SHORT.DAT").substr(0, 10), "CHANGED   ");
  EXPECT_EQ(FileImage(*files_->OpenRandom("EMPTY.DAT", 10)).Get(1), nul);
}

TEST_F(FilesTest, BufferWorksAsTheFileInMemoryAndWritesItBackOnSave) {
  dir_.WriteFile("BUF.DAT", "ABCDEFGHIJKLMNOPQRST");  // two records of 10
  auto file = files_->OpenRandom("BUF.DAT", 10);
  FileBuffer buffer(*file);
  buffer.Put(1, "ONE");
  buffer.Put(4, "FOUR-AND-MORE");  // beyond the end: a NUL gap, the record cut to 10
  const std::string nul(10, '\0');
  EXPECT_EQ(buffer.Get(1), "ONE       ");
  EXPECT_EQ(buffer.Get(3), nul);
  EXPECT_EQ(buffer.Get(9), nul);
  EXPECT_EQ(buffer.RecordCount(), 4);
  EXPECT_EQ(ErrorOf([&] { buffer.Put(0, "x"); }), kErrBadRecordNumber);
  EXPECT_EQ(dir_.ReadFile("BUF.DAT"), "ABCDEFGHIJKLMNOPQRST");  // the file untouched until Save
  buffer.Save();
  EXPECT_EQ(dir_.ReadFile("BUF.DAT"), "ONE       KLMNOPQRST" + nul + "FOUR-AND-M");

  FileBuffer shorter(*file);
  shorter.Truncate(1);
  EXPECT_EQ(shorter.Length(), 10);
  shorter.Save();
  EXPECT_EQ(dir_.ReadFile("BUF.DAT"), "ONE       ");
}

TEST_F(FilesTest, PutPadsCutsAndExtendsWithNulGap) {
  auto file = files_->OpenRandom("NEW.DAT", 4);
  // With records of 4 bytes, record 3 starts at byte 8, so this write leaves 8 NUL bytes in front
  // of it.
  file->Put(3, "ab");
  file->Put(1, "123456");
  // Record 1 was cut from 123456 to its first 4 characters, record 2 is still the NUL gap, and
  // record 3 is ab with 2 blanks: 12 bytes in all.
  EXPECT_EQ(dir_.ReadFile("NEW.DAT"), std::string("1234") + std::string(4, '\0') + "ab  ");
  EXPECT_EQ(file->Length(), 12);
  file->Flush();
}

TEST_F(FilesTest, NamesMatchWithoutRegardToCaseAndNewNamesStayAsWritten) {
  dir_.WriteFile("CHURCH.DAT", "First Church");
  dir_.WriteFile("Data/MEMCON.DAT", "0123");
  EXPECT_EQ(files_->ReadAll("church.dat"), "First Church");
  EXPECT_TRUE(files_->Exists("Church.Dat"));
  // A backslash separates folders as a slash does, and the folder's name is matched without regard
  // to case too. Record 2 of length 2 is bytes 2 and 3 of 0123.
  EXPECT_EQ(files_->OpenRandom("data\\memcon.dat", 2)->Get(2), "23");
  // Resolve gives the path in its stored spelling, not in the spelling that was asked for.
  EXPECT_EQ(files_->Resolve("DATA/memcon.dat"), dir_.path() / "Data" / "MEMCON.DAT");

  files_->OpenRandom("church.dat", 12)->Put(1, "Second");  // the same file, no new one
  // Opening alone creates the file; the listing below finds it though nothing was written to it.
  files_->OpenRandom("NewFile.Dat", 5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"CHURCH.DAT", "NewFile.Dat"}));
  // The record length equals the 12 bytes of the old text, so Second and its 6 blanks cover all of
  // First Church.
  EXPECT_EQ(dir_.ReadFile("CHURCH.DAT"), "Second      ");
}

TEST_F(FilesTest, SizeOfAFileWithoutOpeningIt) {
  dir_.WriteFile("system/NAM.NDX", std::string(27, 'x'));
  dir_.WriteFile("EMPTY.DAT", "");
  fs::create_directories(dir_.path() / "FOLDER.DAT");
  EXPECT_EQ(files_->FileSize("SYSTEM/nam.ndx"), 27);
  EXPECT_EQ(files_->FileSize("empty.dat"), 0);
  EXPECT_EQ(files_->FileSize("NONE.DAT"), std::nullopt);
  EXPECT_EQ(files_->FileSize("nofolder/NONE.DAT"), std::nullopt);
  EXPECT_EQ(files_->FileSize("FOLDER.DAT"), std::nullopt);
  EXPECT_EQ(files_->FileSize("NAM.*"), std::nullopt);
  EXPECT_EQ(files_->FileSize("Q:X.DAT"), std::nullopt);
  EXPECT_EQ(Names(), (std::vector<std::string>{"EMPTY.DAT"}));  // nothing made
}

TEST_F(FilesTest, MissingFilesAndFolders) {
  // A missing file in a folder that exists and a missing folder on the way are different errors.
  // Exists answers false for the missing file instead of raising an error.
  EXPECT_EQ(ErrorOf([&] { files_->ReadAll("NONE.DAT"); }), kErrFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files_->ReadAll("nofolder/NONE.DAT"); }), kErrPathNotFound);
  EXPECT_EQ(ErrorOf([&] { files_->OpenRandom("nofolder/X.DAT", 10); }), kErrPathNotFound);
  EXPECT_FALSE(files_->Exists("NONE.DAT"));
}

TEST_F(FilesTest, BadNames) {
  // The names are, in order: empty, with a NUL inside, with a colon after two letters, climbing
  // out of the drive's folder, a drive without a file, and a digit as drive letter. The second
  // needs its length spelled out, because a string built from the bare literal would stop at the
  // NUL.
  for (const std::string& name :
       {std::string(""), std::string("A\0B", 3), std::string("AB:C"), std::string("A:..\\OUT.DAT"),
        std::string("A:"), std::string("1:FILE")}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorOf([&] { files_->OpenRandom(name, 10); }), kErrBadFileName);
  }
  // C: is a well-formed drive letter that the fixture did not set up, so this is an unavailable
  // device rather than a bad name.
  EXPECT_EQ(ErrorOf([&] { files_->OpenRandom("C:FILE.DAT", 10); }), kErrDeviceUnavailable);
}

TEST_F(FilesTest, FullDriveRefusesTheWriteAndKeepsWhatWasWritten) {
  auto file = files_->OpenRandom("A:MEMCON.DAT", 131);
  file->Put(1, std::string(131, 'x'));
  // Record 1 takes 131 of the 200 bytes and leaves 69, so a second record, which would bring the
  // file to 262, is refused. What was written before stays.
  EXPECT_EQ(ErrorOf([&] { file->Put(2, std::string(131, 'y')); }), kErrDiskFull);
  EXPECT_EQ(dir_.ReadFile("floppy-a/MEMCON.DAT"), std::string(131, 'x'));
  file->Put(1, std::string(131, 'z'));  // rewriting in place takes no room
  EXPECT_EQ(files_->FreeSpace("A:"), 200 - 131);
}

TEST_F(FilesTest, FullDriveCountsEveryFileOnItIncludingSequentialOutput) {
  dir_.WriteFile("floppy-a/OLD.VER", std::string(100, 'o'));
  auto file = files_->OpenRandom("a:memcon.dat", 131);
  // 100 bytes of OLD.VER plus a record of 131 would be 231, over the 200 allowed, although this
  // file itself is still empty.
  EXPECT_EQ(ErrorOf([&] { file->Put(1, "r"); }), kErrDiskFull);
  // A refused Put must leave no partial record behind.
  EXPECT_EQ(file->Length(), 0);
  auto text = files_->OpenOutput("A:REPORT.TXT", false);
  text->Write(std::string(50, 't'));
  // One byte too many: 100 + 50 + 51 = 201. The 50 characters accepted before must still be in the
  // file after Close.
  EXPECT_EQ(ErrorOf([&] { text->Write(std::string(51, '!')); }), kErrDiskFull);
  text->Close();
  EXPECT_EQ(dir_.ReadFile("floppy-a/REPORT.TXT"), std::string(50, 't'));
  files_->Delete("A:OLD.VER");  // room again
  // The same open file succeeds now, since usage is worked out anew: 50 + 131 = 181 fits. No
  // reopening is needed after space is freed.
  file->Put(1, "r");
  EXPECT_EQ(file->Length(), 131);
}

TEST_F(FilesTest, RunsOfRecordsReadAndWriteAsTheirRecordsDo) {
  auto file = files_->OpenRandom("A:ENV.NDX", 10);
  file->PutRecords(2, "bbbbbbbbbbcccccccccc");  // a gap of NUL bytes before, as Put leaves it
  EXPECT_EQ(dir_.ReadFile("floppy-a/ENV.NDX"),
            std::string(10, '\0') + std::string(10, 'b') + std::string(10, 'c'));
  // Record 3 holds the c bytes; records 4 and 5 lie past the end and read as NUL bytes, as they
  // would with Get.
  EXPECT_EQ(file->GetRecords(3, 3), std::string(10, 'c') + std::string(20, '\0'));
  EXPECT_EQ(file->GetRecords(1, 0), "");
  EXPECT_EQ(ErrorOf([&] { file->GetRecords(0, 1); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file->PutRecords(0, std::string(10, 'x')); }), kErrBadRecordNumber);
  // 200 bytes on A: and 30 taken: a run of 20 records does not fit and writes nothing, while the
  // 17 records that fit still go in one run.
  EXPECT_EQ(ErrorOf([&] { file->PutRecords(4, std::string(200, 'd')); }), kErrDiskFull);
  // The run is refused as a whole. The 17 of its 20 records that would have fitted are not
  // written.
  EXPECT_EQ(file->Length(), 30);
  // 30 + 170 = 200 fills the drive to the last byte, which is still allowed; the run covers
  // records 4 to 20.
  file->PutRecords(4, std::string(170, 'e'));
  EXPECT_EQ(file->GetRecords(20, 1), std::string(10, 'e'));
  EXPECT_EQ(files_->FreeSpace("A:"), 0);
  file->PutRecords(1, std::string(10, 'a'));  // rewriting in place takes no room
  EXPECT_EQ(file->Get(1), std::string(10, 'a'));
}

TEST_F(FilesTest, MakeDirectoryRefusesWhatIsThereAndAMissingParent) {
  files_->MakeDirectory("saved");
  files_->MakeDirectory("SAVED/day1");  // the parent matched without regard to case
  EXPECT_TRUE(fs::is_directory(dir_.path() / "saved" / "day1"));
  // The existing folder is an error, so a caller cannot take success to mean merely that the
  // folder is there.
  EXPECT_EQ(ErrorOf([&] { files_->MakeDirectory("saved"); }), kErrPathFileAccess);
  EXPECT_EQ(ErrorOf([&] { files_->MakeDirectory("none/day1"); }), kErrPathNotFound);
  // A wildcard is no use in the name of something to be created, so it counts as a bad name.
  EXPECT_EQ(ErrorOf([&] { files_->MakeDirectory("saved/*"); }), kErrBadFileName);
}

TEST_F(FilesTest, DriveWithoutItsFolderIsNotReady) {
  // Opened while the folder exists, so that Put and Get below act on a file whose drive disappears
  // under it.
  auto file = files_->OpenRandom("B:MEMCON.VER", 10);
  fs::remove_all(dir_.path() / "floppy-b");
  EXPECT_EQ(ErrorOf([&] { files_->OpenRandom("B:MEMCON.VER", 10); }), kErrDiskNotReady);
  // An open descriptor on a POSIX system goes on working after its file is removed. The drive's
  // folder therefore has to be checked, or these calls would seem to succeed on a diskette that is
  // gone.
  EXPECT_EQ(ErrorOf([&] { file->Put(1, "x"); }), kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { file->Get(1); }), kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { files_->Delete("B:*.*"); }), kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { files_->FreeSpace("B:"); }), kErrDiskNotReady);
  EXPECT_EQ(ErrorOf([&] { files_->FlushDrive("B:"); }), kErrDiskNotReady);
  // The loss of B: must not affect A:, and 0 means that no error was raised.
  EXPECT_EQ(ErrorOf([&] { files_->FlushDrive("A:"); }), 0);
  // Exists reports a drive that is not ready as a plain false, unlike the calls above.
  EXPECT_FALSE(files_->Exists("B:MEMCON.VER"));
}

// The files of the installation stay open between OPENs; a diskette's or stick's do not, so the
// office can take it out (or unmount it) once its files are closed.
// The descriptors of this process open on files under `folder`.
int DescriptorsUnder(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.string().starts_with(folder.string() + "/")) ++count;
  }
  return count;
}

TEST_F(FilesTest, NoFileOfADriveStaysOpenOnceItsFileNumbersAreClosed) {
  const fs::path stick = fs::canonical(dir_.path() / "floppy-b");
  {
    auto backup = files_->OpenRandom("B:MEMCON.VER", 10);
    auto again = files_->OpenRandom("B:memcon.ver", 10);
    backup->Put(1, "VERIFIED");
    EXPECT_EQ(DescriptorsUnder(stick), 1);
  }
  EXPECT_EQ(DescriptorsUnder(stick), 0);
  EXPECT_EQ(files_->OpenRandom("B:MEMCON.VER", 10)->Get(1), "VERIFIED  ");
}

// A report or the archive may open hundreds of files one after another: only a few closed ones
// stay open, so the descriptors never run out.
TEST_F(FilesTest, FilesOpenedOneAfterAnotherKeepFewDescriptors) {
  const fs::path folder = fs::canonical(dir_.path());
  for (int i = 0; i < 300; ++i) {
    files_->OpenRandom("GIV" + std::to_string(1000 + i) + ".DAT", 4)->Put(1, "YEAR");
  }
  EXPECT_LT(DescriptorsUnder(folder), 50);
  EXPECT_EQ(files_->OpenRandom("GIV1000.DAT", 4)->Get(1), "YEAR");
}

TEST_F(FilesTest, DeleteWithWildcards) {
  for (const char* name : {"A1.DAT", "a2.dat", "AB.DAT", "B1.DAT", "NOTES", "keep.txt"}) {
    dir_.WriteFile(name, "x");
  }
  // The question mark stands for the second character, and case is ignored in matching. The result
  // keeps the stored spelling and sorts by byte value, which puts a2.dat after AB.DAT.
  EXPECT_EQ(files_->List("A?.DAT"), (std::vector<std::string>{"A1.DAT", "AB.DAT", "a2.dat"}));
  files_->Delete("a?.DAT");
  EXPECT_EQ(Names(), (std::vector<std::string>{"B1.DAT", "NOTES", "keep.txt"}));
  // A pattern that matches nothing is an error just like a single missing name, so deleting the
  // same pattern twice fails the second time.
  EXPECT_EQ(ErrorOf([&] { files_->Delete("A*.DAT"); }), kErrFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files_->Delete("MISSING.DAT"); }), kErrFileNotFound);
  files_->Delete("*.dat");
  EXPECT_EQ(Names(), (std::vector<std::string>{"NOTES", "keep.txt"}));
  files_->Delete("*.*");  // names without an extension too
  EXPECT_EQ(Names(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_directory(dir_.path() / "floppy-a"));  // folders are not files
}

TEST_F(FilesTest, RenameAndOutput) {
  dir_.WriteFile("OLD.TXT", "old");
  dir_.WriteFile("TAKEN.TXT", "taken");
  EXPECT_EQ(ErrorOf([&] { files_->Rename("GONE.TXT", "X.TXT"); }), kErrFileNotFound);
  // The target is looked up without regard to case, so taken.txt collides with TAKEN.TXT and the
  // rename is refused.
  EXPECT_EQ(ErrorOf([&] { files_->Rename("old.txt", "taken.txt"); }), kErrFileAlreadyExists);
  // The source is found in any spelling, while the new name is stored exactly as written here.
  files_->Rename("old.txt", "New.Txt");
  EXPECT_EQ(dir_.ReadFile("New.Txt"), "old");

  // True appends: the existing old and the new er followed by a line end make older. The file is
  // found under a different spelling and none is added.
  auto out = files_->OpenOutput("new.txt", true);
  out->Write("er\r\n");
  out->Close();
  EXPECT_EQ(dir_.ReadFile("New.Txt"), "older\r\n");
  // False empties the file first, so only the single byte written next remains.
  out = files_->OpenOutput("NEW.TXT", false);
  out->Write("\x0C");
  out->Close();
  EXPECT_EQ(dir_.ReadFile("New.Txt"), "\x0C");
}

// The error log names the file a failure was about, whatever the statement.
TEST_F(FilesTest, EveryFailureNamesTheFileOrFolderItWasAbout) {
  dir_.WriteFile("OLD.TXT", "old");
  dir_.WriteFile("TAKEN.TXT", "taken");
  dir_.WriteFile("floppy-a/BIG.DAT", std::string(150, 'b'));
  fs::create_directories(dir_.path() / "saved");
  struct Case {
    const char* What;
    std::function<void()> Statement;
    int Number;
    std::string Subject;  // the end of the error's subject
  };
  const Case cases[] = {
      {"delete", [&] { files_->Delete("GONE.DAT"); }, kErrFileNotFound, "GONE.DAT"},
      {"rename", [&] { files_->Rename("GONE.TXT", "X.TXT"); }, kErrFileNotFound, "GONE.TXT"},
      {"clash", [&] { files_->Rename("OLD.TXT", "TAKEN.TXT"); }, kErrFileAlreadyExists,
       "TAKEN.TXT"},
      {"replace", [&] { files_->Replace("GONE.TXT", "OLD.TXT"); }, kErrFileNotFound, "GONE.TXT"},
      {"folder", [&] { files_->MakeDirectory("saved"); }, kErrPathFileAccess, "saved"},
      {"full", [&] { files_->OpenRandom("A:MEMCON.DAT", 131)->Put(1, "x"); }, kErrDiskFull,
       "floppy-a"},
      {"full output", [&] { files_->OpenOutput("A:CHART.TXT", false)->Write(std::string(60, 'c')); },
       kErrDiskFull, "floppy-a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    try {
      c.Statement();
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Number, c.Number);
      EXPECT_TRUE(error.Subject.ends_with(c.Subject)) << error.Subject;
      EXPECT_FALSE(error.Reason.empty());
    }
  }
}

TEST_F(FilesTest, ReplacePutsAFileOverAnotherUnderItsOwnSpelling) {
  dir_.WriteFile("sys/env.ndx", "old index");
  dir_.WriteFile("sys/ENV.NEW", "new index");
  EXPECT_EQ(ErrorOf([&] { files_->Replace("sys/GONE.NEW", "sys/ENV.NDX"); }), kErrFileNotFound);
  // Unlike Rename, Replace accepts an existing target. It is asked for ENV.NDX but finds env.ndx,
  // and that stored spelling must survive; otherwise two names differing only in case would lie
  // side by side.
  files_->Replace("sys/ENV.NEW", "sys/ENV.NDX");
  // The file that was there keeps its name as stored; the new one is gone from its own.
  EXPECT_EQ(dir_.ReadFile("sys/env.ndx"), "new index");
  EXPECT_EQ(files_->List("sys/*.*"), std::vector<std::string>{"env.ndx"});
  // Without a file to replace it is a rename.
  dir_.WriteFile("sys/ENVNY.RDY", "next year");
  files_->Replace("sys/ENVNY.RDY", "sys/ENVNY.NDX");
  EXPECT_EQ(dir_.ReadFile("sys/ENVNY.NDX"), "next year");
  // Sequential output made safe on the disk before it is closed.
  auto out = files_->OpenOutput("sys/ENV.NEW", false);
  out->Write("synced");
  out->Flush();
  out->Close();
  EXPECT_EQ(dir_.ReadFile("sys/ENV.NEW"), "synced");
}

// The files stay open between one OPEN and the next; what changed behind the layer meanwhile
// (written, cut, or replaced by another program) is what the next OPEN finds, and an output
// written while a file number is open on the file shows in its length.
TEST_F(FilesTest, AFileChangedBehindTheLayerIsFoundAsItIsNow) {
  files_->OpenRandom("MEMCON.DAT", 4)->PutRecords(1, "REC1REC2");
  dir_.WriteFile("MEMCON.DAT", "NEW1");
  EXPECT_EQ(files_->OpenRandom("MEMCON.DAT", 4)->GetRecords(1, 2), "NEW1" + std::string(4, '\0'));
  dir_.WriteFile("ASIDE.DAT", "AS1 AS2 AS3 ");
  fs::rename(dir_.path() / "ASIDE.DAT", dir_.path() / "MEMCON.DAT");
  auto file = files_->OpenRandom("MEMCON.DAT", 4);
  EXPECT_EQ(file->Length(), 12);
  EXPECT_EQ(file->Get(3), "AS3 ");
  {
    auto report = files_->OpenOutput("MEMCON.DAT", true);
    report->Write("OUT4");
    EXPECT_EQ(file->Length(), 16);
    report->Close();
  }
  file->Put(6, "REC6");
  EXPECT_EQ(file->Length(), 24);
  EXPECT_EQ(dir_.ReadFile("MEMCON.DAT").substr(12), "OUT4" + std::string(4, '\0') + "REC6");
}

// A file number whose file was renamed behind the layer writes nothing in a unit: the journal
// could not put back what the name no longer leads to.
TEST_F(FilesTest, AUnitOverAFileRenamedBehindTheLayerWritesNothing) {
  auto journaled = MakeDosFiles(dir_.path(), {}, FileOptions{kJournalFile, {}});
  auto accounts = journaled->OpenRandom("ACCOUNTS.DAT", 4);
  auto memcon = journaled->OpenRandom("MEMCON.DAT", 4);
  accounts->Put(1, "0100");
  memcon->Put(1, "HEAD");
  fs::rename(dir_.path() / "MEMCON.DAT", dir_.path() / "MEMCON.OLD");
  UnitOfWork unit(*journaled);
  accounts->Put(1, "0150");
  memcon->Put(1, "HEA2");
  EXPECT_EQ(ErrorOf([&] { unit.Commit(); }), kErrFileNotFound);
  EXPECT_EQ(dir_.ReadFile("ACCOUNTS.DAT"), "0100");
  EXPECT_EQ(dir_.ReadFile("MEMCON.OLD"), "HEAD");
  EXPECT_FALSE(fs::exists(dir_.path() / "MEMCON.DAT"));
  EXPECT_FALSE(fs::exists(dir_.path() / kJournalFile));
}

TEST_F(FilesTest, WriteProtectedFileStillReads) {
  dir_.WriteFile("floppy-b/MASCON.VER", "1234");
  fs::permissions(dir_.path() / "floppy-b/MASCON.VER", fs::perms::owner_read);
  // The superuser may write to a file whatever its permissions say. The refusal expected below
  // could not occur then, so the test is skipped.
  if (::access((dir_.path() / "floppy-b/MASCON.VER").c_str(), W_OK) == 0) {
    GTEST_SKIP() << "running with rights that ignore file permissions";
  }
  // Opening must not insist on write access: the file can be read, and the error comes only when a
  // Put is tried.
  auto file = files_->OpenRandom("B:MASCON.VER", 4);
  EXPECT_EQ(file->Get(1), "1234");
  EXPECT_EQ(ErrorOf([&] { file->Put(1, "9"); }), kErrPermissionDenied);
}

}  // namespace
}  // namespace pews
