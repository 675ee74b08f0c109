// What every file system promises its callers, run over the real files (with a journal) and over
// the files in memory that the format tests use, so the two cannot drift apart: records, names,
// deletion, renaming and the units of work.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/run_time_error.h"
#include "support/error_of.h"
#include "support/memory_files.h"
#include "support/test_machine.h"

namespace pews {
namespace {

struct Maker {
  const char* Name;
  std::function<std::unique_ptr<FileSystem>(const TempDir&)> Make;
};

const Maker kMakers[] = {
    {"DosFiles",
     [](const TempDir& dir) {
       return MakeDosFiles(dir.path(), {}, FileOptions{dir.path() / kJournalFile, {}});
     }},
    {"MemoryFiles",
     [](const TempDir&) -> std::unique_ptr<FileSystem> { return std::make_unique<MemoryFiles>(); }},
};

class FilesContractTest : public ::testing::TestWithParam<Maker> {
 protected:
  FilesContractTest() : files_(GetParam().Make(dir_)) {}
  FileSystem& files() { return *files_; }
  // The bytes of `name` as a fresh open reads them.
  std::string Stored(const std::string& name) {
    auto file = files().OpenRandom(name, 1);
    return file->GetRecords(1, static_cast<int>(file->Length()));
  }

  TempDir dir_;
  std::unique_ptr<FileSystem> files_;
};

TEST_P(FilesContractTest, RecordsArePaddedCutAndReadBeyondTheEndAsNul) {
  auto file = files().OpenRandom("MEMCON.DAT", 4);
  EXPECT_EQ(file->Length(), 0);
  EXPECT_EQ(file->Get(2), std::string(4, '\0'));
  file->Put(2, "AB");      // padded with blanks; record 1 becomes NUL bytes
  file->Put(3, "CDEFGH");  // cut to the record
  EXPECT_EQ(file->Length(), 12);
  EXPECT_EQ(file->RecordCount(), 3);
  EXPECT_EQ(file->GetRecords(1, 4), std::string(4, '\0') + "AB  CDEF" + std::string(4, '\0'));
  file->PutRecords(1, "WXYZ1234");
  EXPECT_EQ(file->Get(1) + file->Get(2), "WXYZ1234");
  file->Truncate(1);
  EXPECT_EQ(file->Length(), 4);
  file->Truncate(5);  // a file no longer than that is left alone
  EXPECT_EQ(file->Length(), 4);
  EXPECT_EQ(ErrorOf([&] { file->Get(0); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file->Put(0, "X"); }), kErrBadRecordNumber);
  EXPECT_EQ(ErrorOf([&] { file->Truncate(-1); }), kErrBadRecordNumber);
}

TEST_P(FilesContractTest, NamesMatchWithoutRegardToCase) {
  files().OpenRandom("CHURCH.DAT", 4)->Put(1, "ONE ");
  EXPECT_TRUE(files().Exists("church.dat"));
  EXPECT_EQ(files().OpenRandom("Church.Dat", 4)->Get(1), "ONE ");
  EXPECT_EQ(files().FileSize("church.DAT"), 4);
  EXPECT_EQ(files().FileSize("NONE.DAT"), std::nullopt);
  EXPECT_EQ(files().ReadAll("church.dat"), "ONE ");
  EXPECT_EQ(files().List("*.dat"), std::vector<std::string>{"CHURCH.DAT"});
  EXPECT_EQ(ErrorOf([&] { files().ReadAll("NONE.DAT"); }), kErrFileNotFound);
}

TEST_P(FilesContractTest, OutputIsWrittenAnewOrAddedTo) {
  files().OpenOutput("REPORT.TXT", false)->Write("first ");
  files().OpenOutput("REPORT.TXT", true)->Write("second");
  EXPECT_EQ(files().ReadAll("REPORT.TXT"), "first second");
  files().OpenOutput("report.txt", false)->Write("anew");
  EXPECT_EQ(files().ReadAll("REPORT.TXT"), "anew");
}

TEST_P(FilesContractTest, DeleteRenameAndReplaceGiveTheNumberedErrors) {
  files().OpenOutput("A1.TMP", false)->Write("a1");
  files().OpenOutput("A2.TMP", false)->Write("a2");
  files().OpenOutput("KEEP.DAT", false)->Write("keep");
  files().Delete("A?.TMP");
  EXPECT_EQ(files().List("*.*"), std::vector<std::string>{"KEEP.DAT"});
  EXPECT_EQ(ErrorOf([&] { files().Delete("*.TMP"); }), kErrFileNotFound);

  files().OpenOutput("NEW.DAT", false)->Write("new");
  EXPECT_EQ(ErrorOf([&] { files().Rename("NEW.DAT", "KEEP.DAT"); }), kErrFileAlreadyExists);
  EXPECT_EQ(ErrorOf([&] { files().Rename("GONE.DAT", "OTHER.DAT"); }), kErrFileNotFound);
  files().Rename("NEW.DAT", "MOVED.DAT");
  EXPECT_FALSE(files().Exists("NEW.DAT"));
  EXPECT_EQ(files().ReadAll("MOVED.DAT"), "new");

  files().Replace("MOVED.DAT", "keep.dat");
  EXPECT_EQ(files().ReadAll("KEEP.DAT"), "new");
  EXPECT_FALSE(files().Exists("MOVED.DAT"));
  EXPECT_EQ(ErrorOf([&] { files().Replace("MOVED.DAT", "KEEP.DAT"); }), kErrFileNotFound);
}

// Every file number on a file sees one file: the length another one's write, cut or commit
// left, and after a rename, a replacement or a deletion the file the name leads to now.
TEST_P(FilesContractTest, FileNumbersOnOneFileSeeOneLengthAndTheFileItsNameLeadsTo) {
  auto first = files().OpenRandom("MEMCON.DAT", 4);
  auto second = files().OpenRandom("memcon.dat", 4);
  first->Put(3, "REC3");
  EXPECT_EQ(second->Length(), 12);
  second->Truncate(1);
  EXPECT_EQ(first->Length(), 4);
  {
    UnitOfWork unit(files());
    second->PutRecords(2, "REC2REC3");
    unit.Commit();
  }
  EXPECT_EQ(first->Length(), 12);
  EXPECT_EQ(first->Get(3), "REC3");
  first.reset();
  second.reset();

  files().OpenRandom("OTHER.DAT", 4)->Put(1, "OTH1");
  files().Replace("OTHER.DAT", "MEMCON.DAT");
  auto replaced = files().OpenRandom("MEMCON.DAT", 4);
  EXPECT_EQ(replaced->Length(), 4);
  EXPECT_EQ(replaced->GetRecords(1, 2), "OTH1" + std::string(4, '\0'));
  replaced->Put(2, "OTH2");
  replaced.reset();
  files().Rename("MEMCON.DAT", "MOVED.DAT");
  EXPECT_EQ(files().OpenRandom("MOVED.DAT", 4)->Length(), 8);
  EXPECT_EQ(files().OpenRandom("MEMCON.DAT", 4)->Length(), 0);  // created anew
  files().Delete("MOVED.DAT");
  EXPECT_EQ(files().OpenRandom("MOVED.DAT", 4)->Length(), 0);
}

TEST_P(FilesContractTest, AUnitKeepsItsWritesInHandUntilTheOutermostCommit) {
  auto memcon = files().OpenRandom("MEMCON.DAT", 4);
  memcon->Put(1, "HEAD");
  memcon->Put(2, "OLD2");
  {
    UnitOfWork outer(files());
    memcon->Put(3, "NEW3");
    memcon->Put(1, "HEA2");
    {
      UnitOfWork inner(files());
      memcon->Truncate(3);
      inner.Commit();  // only the outermost commits
    }
    EXPECT_EQ(memcon->Length(), 12);  // the unit sees its own writes
    EXPECT_EQ(memcon->GetRecords(1, 3), "HEA2OLD2NEW3");
    EXPECT_EQ(Stored("MEMCON.DAT"), "HEA2OLD2NEW3");  // and so does every file opened now
    outer.Commit();
  }
  EXPECT_EQ(Stored("MEMCON.DAT"), "HEA2OLD2NEW3");
}

TEST_P(FilesContractTest, AUnitLeftByAnErrorLeavesTheFilesAsTheyWere) {
  auto accounts = files().OpenRandom("ACCOUNTS.DAT", 4);
  accounts->Put(1, "0100");
  try {
    UnitOfWork unit(files());
    accounts->Put(1, "0150");
    accounts->Put(2, "0200");
    accounts->Truncate(0);
    throw RunTimeError{kErrDiskFull, Here::current()};
  } catch (const RunTimeError&) {
  }
  EXPECT_EQ(accounts->Length(), 4);
  EXPECT_EQ(accounts->Get(1), "0100");
  EXPECT_EQ(Stored("ACCOUNTS.DAT"), "0100");
}

INSTANTIATE_TEST_SUITE_P(BothFileSystems, FilesContractTest, ::testing::ValuesIn(kMakers),
                         [](const ::testing::TestParamInfo<Maker>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace pews
