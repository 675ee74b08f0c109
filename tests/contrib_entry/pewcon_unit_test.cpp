// Every contribution, correction and spool save is one unit of work: a power cut at any write of
// a long session, followed by the next start, leaves the files exactly as they stood before or
// after the unit it cut, and the installation check finds them sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "contrib_entry/pewcon_fixture.h"
#include "platform/journal.h"
#include "support/accounts_fixture.h"

namespace pews::pewcon {
namespace {

namespace fs = std::filesystem;

struct PowerCut {};

using Files = std::map<std::string, std::string>;

class PewconUnitTest : public PewconTest {
 protected:
  void SetUp() override {
    PewconTest::SetUp();
    WriteLedgerChurch();
  }

  Files Contents() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(tm.dir())) {
      const std::string name = entry.path().filename().string();
      // The error log is the one file an error adds: the data files are what must stand.
      if (!entry.is_regular_file() || name == kJournalFile || name == "PEWS.LOG") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  void Restore(const Files& files) {
    for (const auto& entry : fs::directory_iterator(tm.dir())) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files) tm.temp().WriteFile(name, bytes);
  }
};

// Envelope 12 gives seven lines over four contributions (its chain spills into a second block),
// envelope 7 six (the tenth contribution reopens the files), the first is corrected, and the
// deposit slip is saved.
std::string Session() {
  const std::string two =
      "12{ENTER}10{ENTER}{ENTER}122026{ENTER}015{ENTER}{ENTER}025{ENTER}{ENTER}Y";
  std::string keys = two + two + two + OneLine("12", "4", "122026", "01");
  for (int i = 0; i < 6; ++i) keys += OneLine("7", "3", "122026", "05");
  return keys + "-12{ENTER}1{ENTER}" + "{ESC}S";
}

TEST_F(PewconUnitTest, ACutAtAnyWriteOfASessionLeavesTheFilesAtAUnitBoundary) {
  const Files start = Contents();
  // A run without a cut: the files at the start of every commit, and the number of writes.
  std::vector<Files> boundaries;
  int writes = 0;
  tm.SetCommitFault([&] {
    if (!fs::exists(tm.dir() / kJournalFile)) boundaries.push_back(Contents());
    ++writes;
    return 0;
  });
  ASSERT_EQ(Run(Session()), "PEWS");
  boundaries.push_back(Contents());
  ASSERT_EQ(CheckProblems(), std::vector<std::string>{});
  // Ten contributions, one correction and the spool save: twelve units.
  ASSERT_EQ(boundaries.size(), 13u);

  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    Restore(start);
    int seen = 0;
    tm.SetCommitFault([&] {
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    EXPECT_THROW(Run(Session()), PowerCut);
    tm.SetCommitFault({});
    // The next start puts the files back.
    RollBackInterruptedUnit(tm.dir() / kJournalFile);
    const Files now = Contents();
    bool at_boundary = false;
    for (const Files& boundary : boundaries) at_boundary = at_boundary || now == boundary;
    EXPECT_TRUE(at_boundary);
    EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
  }
}

TEST_F(PewconUnitTest, AFullDiskDuringAContributionShowsTheErrorAndLeavesTheFilesAsBefore) {
  ASSERT_EQ(Run(OneLine("12", "25", "122026", "01") + "{ESC}I"), "PEWS");
  const Files before = Contents();
  int seen = 0;
  tm.SetCommitFault([&] { return ++seen == 3 ? ENOSPC : 0; });  // the second data write
  Run(OneLine("7", "10", "122026", "01") + "{SNAP}");
  EXPECT_TRUE(Contents() == before);
  EXPECT_FALSE(fs::exists(tm.dir() / kJournalFile));
  EXPECT_NE(tm.snapshots().find("ERROR NUMBER 61"), std::string::npos) << tm.snapshots();
  EXPECT_NE(tm.temp().ReadFile("PEWS.LOG").find("run-time error ERROR 61 IN LINE "),
            std::string::npos);
}

}  // namespace
}  // namespace pews::pewcon
