// Each change of an envelope number is one unit of work: a power cut at any write of a session
// of a change and a transfer, followed by the next start, leaves the three files exactly as they
// stood before or after one of the changes.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "envelopes/pewenv_fixture.h"
#include "platform/journal.h"
#include "support/cut_files.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

struct PowerCut {};

// `files` with the index records in envelope order (bytes 1-2, low byte first), equal numbers in
// their order, ENVNY.NDX moved along.
EnvelopeFiles Sorted(const EnvelopeFiles& files) {
  std::vector<size_t> order(files.Env.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto envelope = [&](size_t i) {
    return static_cast<uint8_t>(files.Env[i][0]) | static_cast<uint8_t>(files.Env[i][1]) << 8;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return envelope(a) < envelope(b); });
  EnvelopeFiles sorted{{}, {}, files.Members};
  for (size_t i : order) {
    sorted.Env.push_back(files.Env[i]);
    sorted.Envny.push_back(files.Envny[i]);
  }
  return sorted;
}

TEST_F(PewenvTest, ACutAtAnyWriteOfAChangeLeavesTheFilesAtAUnitBoundary) {
  Install(true);
  // JONES 7 becomes 40; SMITH's 12 goes to GREEN (member 4): four records in one unit.
  const std::string session = "{ENTER}40{ENTER}T4{ENTER}{ESC}";
  std::vector<EnvelopeFiles> boundaries;
  int writes = 0;
  tm->SetCommitFault([&] {
    if (!fs::exists(tm->dir() / kJournalFile)) boundaries.push_back(Files());
    ++writes;
    return 0;
  });
  ASSERT_EQ(Run(session), "SORT");
  tm->SetCommitFault({});
  boundaries.push_back(Files());
  ASSERT_EQ(boundaries.size(), 3u);  // before, between and after the two units
  ASSERT_GE(writes, 6);

  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut before write " + std::to_string(cut));
    Install(true);
    int seen = 0;
    tm->SetCommitFault([&] {
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    EXPECT_THROW(Run(session), PowerCut);
    tm->SetCommitFault({});
    RollBackInterruptedUnit(tm->dir() / kJournalFile);  // what the next start does
    // The files of a boundary, or of a boundary with the indexes put in order on the way out
    // (the cut reaches PEWENV as an exception, which a real power cut would not).
    const EnvelopeFiles now = Files();
    bool at_boundary = false;
    for (const EnvelopeFiles& b : boundaries) {
      at_boundary = at_boundary || now == b || now == Sorted(b);
    }
    EXPECT_TRUE(at_boundary);
  }
}

// A cut at any write of a change, a transfer and a deletion, or of the SORT after them, followed
// by the next start: the indexes are in envelope order and the installation checks sound.
TEST_F(PewenvTest, ACutAtAnyWriteBeforeTheSortIsDoneLeavesTheNextStartInOrder) {
  Install(true);
  const std::string session = "{ENTER}40{ENTER}T4{ENTER}D{ESC}";
  int commit_writes = 0;
  tm->SetCommitFault([&] { return ++commit_writes, 0; });
  ASSERT_EQ(Run(session), "SORT");
  tm->SetCommitFault({});
  CutFiles counting(tm->files());
  SortEnvelopeIndexes(counting, set, static_cast<int>(common.EnvelopeIndexCount));
  const int writes = commit_writes + counting.Steps;
  ASSERT_GE(counting.Steps, 4);

  for (int cut = 1; cut <= writes; ++cut) {
    SCOPED_TRACE("cut at write " + std::to_string(cut));
    Install(true);
    int seen = 0;
    tm->SetCommitFault([&] {
      if (++seen == cut) throw PowerCut{};
      return 0;
    });
    if (cut <= commit_writes) {
      EXPECT_THROW(Run(session), PowerCut);
    } else {
      ASSERT_EQ(Run(session), "SORT");
      CutFiles cutting(tm->files());
      cutting.CutAt = cut - commit_writes;
      EXPECT_THROW(SortEnvelopeIndexes(cutting, set, static_cast<int>(common.EnvelopeIndexCount)),
                   SessionEnded);
    }
    tm->SetCommitFault({});
    // What the next start of any program does.
    RollBackInterruptedUnit(tm->dir() / kJournalFile);
    FinishEnvelopeSort(tm->files(), set);
    EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
    EXPECT_FALSE(tm->files().Exists(set.System(kEnvelopeSortDue)));
  }
}

}  // namespace
}  // namespace pews
