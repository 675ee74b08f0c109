// Every test double of the file system hands the units of work on to the files beneath: a unit
// committed through it is held in hand until the commit and then goes through the journal.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/files.h"
#include "platform/files_wrapper.h"
#include "support/cut_files.h"
#include "support/test_machine.h"
#include "support/watched_files.h"

namespace pews {
namespace {

struct Double {
  const char* Name;
  std::function<std::unique_ptr<FileSystem>(FileSystem&)> Wrap;
};

const Double kDoubles[] = {
    {"FilesWrapper", [](FileSystem& f) { return std::make_unique<FilesWrapper>(f); }},
    {"WatchedFiles", [](FileSystem& f) { return std::make_unique<WatchedFiles>(f); }},
    {"CutFiles", [](FileSystem& f) { return std::make_unique<CutFiles>(f); }},
};

class DoublesKeepUnitsTest : public ::testing::TestWithParam<Double> {};

TEST_P(DoublesKeepUnitsTest, AUnitCommittedThroughTheDoubleReachesTheJournal) {
  TempDir dir;
  int journal_writes = 0;  // the commit's writes: the journal first, then the data
  FileOptions options{dir.path() / kJournalFile, [&] {
                        ++journal_writes;
                        return 0;
                      }};
  std::unique_ptr<FileSystem> real = MakeDosFiles(dir.path(), {}, options);
  real->OpenRandom("MEMCON.DAT", 4)->Put(1, "HEAD");
  std::unique_ptr<FileSystem> seen = GetParam().Wrap(*real);
  auto memcon = seen->OpenRandom("MEMCON.DAT", 4);
  {
    UnitOfWork unit(*seen);
    memcon->Put(1, "HEA2");
    memcon->Put(2, "NEW2");
    EXPECT_EQ(memcon->Get(2), "NEW2");              // the unit sees its writes
    EXPECT_EQ(dir.ReadFile("MEMCON.DAT"), "HEAD");  // but they are in hand
    unit.Commit();
  }
  EXPECT_GT(journal_writes, 0);
  EXPECT_EQ(dir.ReadFile("MEMCON.DAT"), "HEA2NEW2");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / kJournalFile));
}

TEST_P(DoublesKeepUnitsTest, AUnitAbandonedThroughTheDoubleWritesNothing) {
  TempDir dir;
  std::unique_ptr<FileSystem> real =
      MakeDosFiles(dir.path(), {}, FileOptions{dir.path() / kJournalFile, {}});
  real->OpenRandom("MEMCON.DAT", 4)->Put(1, "HEAD");
  std::unique_ptr<FileSystem> seen = GetParam().Wrap(*real);
  auto memcon = seen->OpenRandom("MEMCON.DAT", 4);
  {
    UnitOfWork unit(*seen);
    memcon->Put(1, "LOST");
  }
  EXPECT_EQ(dir.ReadFile("MEMCON.DAT"), "HEAD");
  EXPECT_EQ(memcon->Get(1), "HEAD");
}

INSTANTIATE_TEST_SUITE_P(EveryDouble, DoublesKeepUnitsTest, ::testing::ValuesIn(kDoubles),
                         [](const ::testing::TestParamInfo<Double>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace
}  // namespace pews
