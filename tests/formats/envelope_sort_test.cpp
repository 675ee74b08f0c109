#include "formats/envelope_sort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "platform/files.h"
#include "platform/run_time_error.h"
#include "support/cut_files.h"
#include "support/index_records.h"
#include "support/test_machine.h"

namespace pews {
namespace {

class EnvelopeSortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Five entries (free, 30, 10, 20, 10), and a sixth record beyond the count.
    dir.WriteFile("sys/ENV.NDX",
                  Records({IndexRecord(10000, "a"), IndexRecord(30, "b"), IndexRecord(10, "c"),
                           IndexRecord(20, "d"), IndexRecord(10, "e"), IndexRecord(5, "beyond")}));
    dir.WriteFile("sys/ENVNY.NDX",
                  Records({IndexRecord(10000, "A"), IndexRecord(30, "B"), IndexRecord(10, "C"),
                           IndexRecord(20, "D"), IndexRecord(10, "E"), IndexRecord(5, "BEYOND")}));
    env_before = dir.ReadFile("sys/ENV.NDX");
    envny_before = dir.ReadFile("sys/ENVNY.NDX");
  }

  TempDir dir;
  std::unique_ptr<FileSystem> files = MakeDosFiles(dir.path(), {});
  const FileSet set = FileSet::From("", "sys/", "00");
  std::string env_before, envny_before;
  // Equal numbers keep their order; the free entry goes last; record 6 is not an entry.
  const std::string env_sorted =
      Records({IndexRecord(10, "c"), IndexRecord(10, "e"), IndexRecord(20, "d"),
               IndexRecord(30, "b"), IndexRecord(10000, "a"), IndexRecord(5, "beyond")});
  const std::string envny_sorted =
      Records({IndexRecord(10, "C"), IndexRecord(10, "E"), IndexRecord(20, "D"),
               IndexRecord(30, "B"), IndexRecord(10000, "A"), IndexRecord(5, "BEYOND")});
};

TEST_F(EnvelopeSortTest, SortsBothIndexesAlikeAndLeavesNoCopies) {
  SortEnvelopeIndexes(*files, set, 5);
  EXPECT_EQ(dir.ReadFile("sys/ENV.NDX"), env_sorted);
  EXPECT_EQ(dir.ReadFile("sys/ENVNY.NDX"), envny_sorted);
  EXPECT_EQ(files->List("sys/*.*"), (std::vector<std::string>{"ENV.NDX", "ENVNY.NDX"}));
}

TEST_F(EnvelopeSortTest, SortedIndexesAndTooShortFilesAreNotWritten) {
  SortEnvelopeIndexes(*files, set, 5);
  CutFiles watched(*files);
  SortEnvelopeIndexes(watched, set, 5);
  EXPECT_EQ(watched.Steps, 0);
  // A count beyond the file sorts only what is there; a next year's file that is shorter gets
  // NUL records where it had none, as reading past its end gives them.
  dir.WriteFile("sys/ENV.NDX", Records({IndexRecord(30, "a"), IndexRecord(10, "b")}));
  dir.WriteFile("sys/ENVNY.NDX", Records({IndexRecord(30, "A")}));
  SortEnvelopeIndexes(*files, set, 4);
  EXPECT_EQ(dir.ReadFile("sys/ENV.NDX"), Records({IndexRecord(10, "b"), IndexRecord(30, "a")}));
  EXPECT_EQ(dir.ReadFile("sys/ENVNY.NDX"), std::string(49, '\0') + IndexRecord(30, "A"));
}

TEST_F(EnvelopeSortTest, CutAtAnyStepLeavesBothIndexesAsBeforeOrBothSorted) {
  CutFiles counting(*files);
  SortEnvelopeIndexes(counting, set, 5);
  const int steps = counting.Steps;
  ASSERT_GE(steps, 4);  // two copies written, the mark, two replacements
  int found_before = 0, found_sorted = 0;
  for (int cut = 1; cut <= steps; ++cut) {
    SCOPED_TRACE("cut at step " + std::to_string(cut));
    dir.WriteFile("sys/ENV.NDX", env_before);
    dir.WriteFile("sys/ENVNY.NDX", envny_before);
    CutFiles cutting(*files);
    cutting.CutAt = cut;
    EXPECT_THROW(SortEnvelopeIndexes(cutting, set, 5), SessionEnded);
    // Each index on its own is whole: as before or sorted, never a mix or a half.
    const std::string env = dir.ReadFile("sys/ENV.NDX");
    const std::string envny = dir.ReadFile("sys/ENVNY.NDX");
    EXPECT_TRUE(env == env_before || env == env_sorted);
    EXPECT_TRUE(envny == envny_before || envny == envny_sorted);

    // The next start brings the pair together: both as before or both sorted, no copies left.
    FinishEnvelopeSort(*files, set);
    const bool before =
        dir.ReadFile("sys/ENV.NDX") == env_before && dir.ReadFile("sys/ENVNY.NDX") == envny_before;
    const bool sorted =
        dir.ReadFile("sys/ENV.NDX") == env_sorted && dir.ReadFile("sys/ENVNY.NDX") == envny_sorted;
    EXPECT_TRUE(before || sorted);
    found_before += before;
    found_sorted += sorted;
    EXPECT_EQ(files->List("sys/*.*"), (std::vector<std::string>{"ENV.NDX", "ENVNY.NDX"}));

    // And a sort run again finishes the work.
    SortEnvelopeIndexes(*files, set, 5);
    EXPECT_EQ(dir.ReadFile("sys/ENV.NDX"), env_sorted);
    EXPECT_EQ(dir.ReadFile("sys/ENVNY.NDX"), envny_sorted);
  }
  // Cuts before the copies were complete lose the sort; cuts after it keep it.
  EXPECT_GT(found_before, 0);
  EXPECT_GT(found_sorted, 0);
}

TEST_F(EnvelopeSortTest, CopiesOfAnUnfinishedSortAreDroppedAndACompleteOneIsPutInPlace) {
  // Copies written but not yet marked complete: dropped, the indexes stay.
  dir.WriteFile("sys/ENV.NEW", env_sorted);
  dir.WriteFile("sys/ENVNY.NEW", envny_sorted.substr(0, 100));
  EXPECT_TRUE(FinishEnvelopeSort(*files, set));
  EXPECT_EQ(dir.ReadFile("sys/ENV.NDX"), env_before);
  EXPECT_EQ(dir.ReadFile("sys/ENVNY.NDX"), envny_before);
  EXPECT_EQ(files->List("sys/*.*"), (std::vector<std::string>{"ENV.NDX", "ENVNY.NDX"}));
  // Marked complete, this year's already in place: next year's follows.
  dir.WriteFile("sys/ENV.NDX", env_sorted);
  dir.WriteFile("sys/ENVNY.RDY", envny_sorted);
  EXPECT_TRUE(FinishEnvelopeSort(*files, set));
  EXPECT_EQ(dir.ReadFile("sys/ENV.NDX"), env_sorted);
  EXPECT_EQ(dir.ReadFile("sys/ENVNY.NDX"), envny_sorted);
  EXPECT_FALSE(FinishEnvelopeSort(*files, set));
}

}  // namespace
}  // namespace pews
