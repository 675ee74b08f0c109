// Units of work over the real files: writes in hand until the commit, the journal that puts
// every file back after a cut at any write of a commit, and a failing write undone at once.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/journal.h"
#include "platform/run_time_error.h"
#include "support/error_of.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

struct PowerCut {};

// The bytes of every file of the folder but the journal, by name.
std::map<std::string, std::string> Contents(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != kJournalFile) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return files;
}

class UnitOfWorkTest : public ::testing::Test {
 protected:
  // Two files with a record each, written through before any unit.
  void SetUp() override {
    auto files = MakeDosFiles(dir_.path(), {});
    files->OpenRandom("MEMCON.DAT", 8)->Put(1, "HEADER01");
    files->OpenRandom("ACCOUNTS.DAT", 4)->Put(1, "0100");
  }

  // One unit as a contribution makes it: an overwrite, an append into a new record and a
  // write to a second file, through `files`.
  static void Contribution(FileSystem& files) {
    auto memcon = files.OpenRandom("MEMCON.DAT", 8);
    auto accounts = files.OpenRandom("ACCOUNTS.DAT", 4);
    UnitOfWork unit(files);
    memcon->Put(3, "ENTRY003");
    memcon->Put(1, "HEADER03");
    accounts->Put(1, "0150");
    unit.Commit();
  }

  // One unit as the retrieval makes it: files emptied and written anew, one cut twice, one
  // left empty; the unit sees each cut before the commit.
  static void Replacement(FileSystem& files) {
    auto memcon = files.OpenRandom("MEMCON.DAT", 8);
    auto accounts = files.OpenRandom("ACCOUNTS.DAT", 4);
    UnitOfWork unit(files);
    memcon->Truncate(0);
    EXPECT_EQ(memcon->Length(), 0);
    EXPECT_EQ(memcon->Get(1), std::string(8, '\0'));
    memcon->Put(2, "ARCHIV02");
    memcon->Put(1, "ARCHIV01");
    memcon->Truncate(1);
    EXPECT_EQ(memcon->Get(2), std::string(8, '\0'));
    accounts->Truncate(0);
    EXPECT_EQ(accounts->Length(), 0);
    unit.Commit();
  }

  std::unique_ptr<FileSystem> Journaled(std::function<int()> fault = {}) {
    return MakeDosFiles(dir_.path(), {}, FileOptions{kJournalFile, std::move(fault)});
  }

  TempDir dir_;
};

TEST_F(UnitOfWorkTest, WritesAreInHandUntilTheCommitAndSeenByTheUnit) {
  auto files = Journaled();
  auto memcon = files->OpenRandom("MEMCON.DAT", 8);
  auto again = files->OpenRandom("memcon.dat", 8);  // a second file number on the same file
  {
    UnitOfWork unit(*files);
    memcon->Put(3, "ENTRY003");
    EXPECT_EQ(again->Get(3), "ENTRY003");
    EXPECT_EQ(again->Get(2), std::string(8, '\0'));
    EXPECT_EQ(again->Length(), 24);
    EXPECT_EQ(dir_.ReadFile("MEMCON.DAT"), "HEADER01");  // nothing on the disk yet
    unit.Commit();
  }
  EXPECT_EQ(dir_.ReadFile("MEMCON.DAT"), "HEADER01" + std::string(8, '\0') + "ENTRY003");
  EXPECT_FALSE(fs::exists(dir_.path() / kJournalFile));
  {
    UnitOfWork abandoned(*files);  // left by an exception: dropped
    memcon->Put(1, "XXXXXXXX");
  }
  EXPECT_EQ(memcon->Get(1), "HEADER01");
  EXPECT_EQ(dir_.ReadFile("MEMCON.DAT").substr(0, 8), "HEADER01");
}

TEST_F(UnitOfWorkTest, ACutAtAnyWriteOfTheCommitLeavesTheFilesBeforeOrAfterTheUnit) {
  struct Case {
    const char* Name;
    void (*Unit)(FileSystem&);
    std::map<std::string, std::string> After;
  };
  const Case cases[] = {
      {"contribution",
       Contribution,
       {{"MEMCON.DAT", "HEADER03" + std::string(8, '\0') + "ENTRY003"},
        {"ACCOUNTS.DAT", "0150"}}},
      {"replacement", Replacement, {{"MEMCON.DAT", "ARCHIV01"}, {"ACCOUNTS.DAT", ""}}},
  };
  const std::map<std::string, std::string> before = Contents(dir_.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The state after, and the number of writes of the commit: the same unit without a cut, in
    // a copy.
    TempDir copy;
    fs::copy(dir_.path(), copy.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    int writes = 0;
    c.Unit(*MakeDosFiles(copy.path(), {}, FileOptions{kJournalFile, [&] {
                                                        ++writes;
                                                        return 0;
                                                      }}));
    const std::map<std::string, std::string> after = Contents(copy.path());
    ASSERT_EQ(after, c.After);
    ASSERT_GT(writes, 4);  // the journal, the writes, two syncs, the journal's removal
    for (int cut = 1; cut <= writes; ++cut) {
      SCOPED_TRACE("cut before write " + std::to_string(cut));
      TempDir run;
      fs::copy(dir_.path(), run.path(), fs::copy_options::recursive);
      int seen = 0;
      EXPECT_THROW(c.Unit(*MakeDosFiles(run.path(), {},
                                        FileOptions{kJournalFile,
                                                    [&] {
                                                      if (++seen == cut) throw PowerCut{};
                                                      return 0;
                                                    }})),
                   PowerCut);
    // The next start: check names the journal, the program puts the files back.
    if (fs::exists(run.path() / kJournalFile)) {
      const std::vector<std::string> described = DescribeJournal(run.path() / kJournalFile);
      ASSERT_FALSE(described.empty());
      EXPECT_EQ(described[0].rfind("PEWS.JNL: a unit of work cut off", 0), 0u) << described[0];
    }
      RollBackInterruptedUnit(run.path() / kJournalFile);
      EXPECT_FALSE(fs::exists(run.path() / kJournalFile));
      const std::map<std::string, std::string> now = Contents(run.path());
      EXPECT_TRUE(now == before || now == after);
    }
  }
}

// A unit whose original bytes are kept in a copy made before it (the turn of the year keeps its
// files so): the journal names the copy where it holds them, and putting the files back checks
// the copy before it writes anything.
TEST_F(UnitOfWorkTest, AKeptCopyStandsInTheJournalForTheBytesItHolds) {
  std::string chains;
  for (int r = 1; r <= 500; ++r) chains += "CHAIN" + std::to_string(1000 + r).substr(1);
  // The unit, cut before its last write (the spent mark): every data write made.
  auto closing = [&](int cut) {
    int seen = 0;
    auto files = Journaled([&] {
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    auto memcon = files->OpenRandom("MEMCON.DAT", 8);
    auto accounts = files->OpenRandom("ACCOUNTS.DAT", 4);
    UnitOfWork unit(*files);
    files->KeptCopyOf("MEMCON.DAT", "KEPT/MEMCON.DAT");
    memcon->Truncate(1);
    memcon->Put(1, "CLOSED01");
    accounts->Put(1, "0175");
    unit.Commit();
    return seen;
  };
  struct Case {
    const char* Name;
    std::string Copy;  // what KEPT/MEMCON.DAT holds at the commit
    bool Named;        // whether the journal names it
  };
  const Case cases[] = {{"the copy holds the bytes", chains, true},
                        {"the copy differs", chains.substr(0, 3999) + "X", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dir_.WriteFile("MEMCON.DAT", chains);
    dir_.WriteFile("ACCOUNTS.DAT", "0100");
    dir_.WriteFile("KEPT/MEMCON.DAT", c.Copy);
    const std::map<std::string, std::string> before = Contents(dir_.path());
    const int writes = closing(0);
    ASSERT_EQ(dir_.ReadFile("MEMCON.DAT"), "CLOSED01");
    dir_.WriteFile("MEMCON.DAT", chains);
    dir_.WriteFile("ACCOUNTS.DAT", "0100");
    EXPECT_THROW(closing(writes), PowerCut);
    const std::map<std::string, std::string> after = Contents(dir_.path());
    ASSERT_EQ(after.at("MEMCON.DAT"), "CLOSED01");
    const int64_t journal = static_cast<int64_t>(fs::file_size(dir_.path() / kJournalFile));
    if (!c.Named) {
      EXPECT_GT(journal, static_cast<int64_t>(chains.size()) - 8);  // held by the journal
    } else {
      EXPECT_LT(journal, 500);
      // A copy changed since the commit: nothing is written, the journal stays for a later try.
      dir_.WriteFile("KEPT/MEMCON.DAT", chains.substr(0, 3999) + "X");
      try {
        RollBackInterruptedUnit(dir_.path() / kJournalFile);
        ADD_FAILURE() << "put back from a changed copy";
      } catch (const RunTimeError& error) {
        EXPECT_NE(error.Subject.find("its kept copy"), std::string::npos) << error.Subject;
        EXPECT_NE(error.Subject.find("MEMCON.DAT"), std::string::npos) << error.Subject;
      }
      EXPECT_TRUE(Contents(dir_.path()) == after);
      EXPECT_TRUE(fs::exists(dir_.path() / kJournalFile));
      dir_.WriteFile("KEPT/MEMCON.DAT", chains);
    }
    EXPECT_TRUE(RollBackInterruptedUnit(dir_.path() / kJournalFile).has_value());
    EXPECT_TRUE(Contents(dir_.path()) == before);
    EXPECT_FALSE(fs::exists(dir_.path() / kJournalFile));
  }
}

// The copy is compared with the file a piece at a time (here over several pieces, a difference
// in the last one), and a copy written from bytes the caller holds is named with their sum
// without either file being read again; the roll-back still checks the copy against that sum.
TEST_F(UnitOfWorkTest, ACopyIsNamedOnlyWhereItHoldsEveryByteAndWithTheSumOfThem) {
  std::string chains;
  for (int r = 0; r < 40000; ++r) chains += "CHAIN" + std::to_string(100 + r % 900);
  std::string last_differs = chains;
  last_differs.back() = 'X';
  struct Case {
    const char* Name;
    std::string Copy;  // what KEPT/MEMCON.DAT holds at the commit
    bool FromHeld;     // the unit is told the bytes the copy was written from (the file's)
    std::string Held;
    bool Named;        // whether the journal names the copy
  };
  const Case cases[] = {
      {"compared, the same", chains, false, "", true},
      {"compared, the last byte differs", last_differs, false, "", false},
      {"written from the bytes in hand", chains, true, chains, true},
      {"bytes in hand not the whole file: compared", last_differs, true, chains.substr(0, 80),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    dir_.WriteFile("MEMCON.DAT", chains);
    dir_.WriteFile("KEPT/MEMCON.DAT", c.Copy);
    const std::map<std::string, std::string> before = Contents(dir_.path());
    int seen = 0;
    int writes = 0;
    auto files = Journaled([&] {
      if (++seen == writes) throw PowerCut{};
      return 0;
    });
    auto cut_at_last_write = [&] {  // every data write made, the journal not yet spent
      auto memcon = files->OpenRandom("MEMCON.DAT", 8);
      UnitOfWork unit(*files);
      if (c.FromHeld) {
        files->KeptCopyFrom("MEMCON.DAT", "KEPT/MEMCON.DAT", c.Held);
      } else {
        files->KeptCopyOf("MEMCON.DAT", "KEPT/MEMCON.DAT");
      }
      memcon->Truncate(1);
      memcon->Put(1, "CLOSED01");
      unit.Commit();
    };
    cut_at_last_write();
    writes = seen;
    dir_.WriteFile("MEMCON.DAT", chains);
    seen = 0;
    EXPECT_THROW(cut_at_last_write(), PowerCut);
    ASSERT_EQ(dir_.ReadFile("MEMCON.DAT"), "CLOSED01");
    const int64_t journal = static_cast<int64_t>(fs::file_size(dir_.path() / kJournalFile));
    EXPECT_EQ(journal < 500, c.Named) << journal;
    if (c.Named) {
      // A copy changed since: refused, nothing written.
      dir_.WriteFile("KEPT/MEMCON.DAT", last_differs);
      EXPECT_THROW(RollBackInterruptedUnit(dir_.path() / kJournalFile), RunTimeError);
      EXPECT_EQ(dir_.ReadFile("MEMCON.DAT"), "CLOSED01");
      dir_.WriteFile("KEPT/MEMCON.DAT", c.Copy);
    }
    EXPECT_TRUE(RollBackInterruptedUnit(dir_.path() / kJournalFile).has_value());
    EXPECT_TRUE(Contents(dir_.path()) == before);
  }
}

TEST_F(UnitOfWorkTest, AFullDiskDuringTheCommitPutsEveryFileBackAndGivesError61) {
  const std::map<std::string, std::string> before = Contents(dir_.path());
  int seen = 0;
  auto files = Journaled([&] { return ++seen == 3 ? ENOSPC : 0; });  // the second data write
  try {
    Contribution(*files);
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number, kErrDiskFull);
    EXPECT_NE(error.Subject.find("MEMCON.DAT (every file of the unit put back"), std::string::npos)
        << error.Subject;
  }
  EXPECT_TRUE(Contents(dir_.path()) == before);
  EXPECT_FALSE(fs::exists(dir_.path() / kJournalFile));
}

TEST_F(UnitOfWorkTest, AReadOnlyFileRefusesItsPutInsideTheUnitWithNothingWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  auto files = Journaled();
  auto memcon = files->OpenRandom("MEMCON.DAT", 8);
  const std::map<std::string, std::string> before = Contents(dir_.path());
  {
    UnitOfWork unit(*files);
    memcon->Put(2, "ENTRY002");
    fs::permissions(dir_.path() / "ACCOUNTS.DAT", fs::perms::owner_read);
    auto accounts = files->OpenRandom("ACCOUNTS.DAT", 4);
    EXPECT_EQ(ErrorOf([&] { accounts->Put(1, "0150"); }), kErrPermissionDenied);
  }
  EXPECT_TRUE(Contents(dir_.path()) == before);
}

TEST_F(UnitOfWorkTest, AJournalCutOffWhileBeingWrittenIsDroppedAndNamedByTheDescription) {
  dir_.WriteFile(kJournalFile, "PEWSJNL1L\x0A");
  EXPECT_EQ(DescribeJournal(dir_.path() / kJournalFile),
            std::vector<std::string>{"PEWS.JNL: a unit of work cut off before its first data "
                                     "write (nothing to put back)"});
  const std::map<std::string, std::string> before = Contents(dir_.path());
  EXPECT_EQ(RollBackInterruptedUnit(dir_.path() / kJournalFile),
            "a unit of work cut off before its first data write was dropped");
  EXPECT_TRUE(Contents(dir_.path()) == before);
  EXPECT_EQ(RollBackInterruptedUnit(dir_.path() / kJournalFile), std::nullopt);
}

TEST_F(UnitOfWorkTest, ASpentJournalLeftByACutAfterItsUnitWasWholeIsOnlyRemoved) {
  // What a cut leaves between the mark and the removal: the unit's files as the unit made them.
  dir_.WriteFile(kJournalFile, std::string(8, '\0') + "L\x0A\0\0\0MEMCON.DAT");
  dir_.WriteFile("MEMCON.DAT", "AFTER");
  EXPECT_EQ(DescribeJournal(dir_.path() / kJournalFile), std::vector<std::string>{});
  EXPECT_EQ(RollBackInterruptedUnit(dir_.path() / kJournalFile), std::nullopt);
  EXPECT_FALSE(fs::exists(dir_.path() / kJournalFile));
  EXPECT_EQ(dir_.ReadFile("MEMCON.DAT"), "AFTER");
}

}  // namespace
}  // namespace pews
