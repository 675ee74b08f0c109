// After a change every way out of PEWENV leaves the indexes in envelope order: the end of the key
// script and a run-time error sort them on the spot; a way out before any change touches nothing.

#include <string>
#include <vector>

#include "envelopes/pewenv_fixture.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// The envelope numbers of ENV.NDX, record by record, read by hand (bytes 1-2, low byte first).
std::vector<int> Envelopes(const std::vector<std::string>& records) {
  std::vector<int> numbers;
  for (const std::string& r : records) {
    numbers.push_back(static_cast<uint8_t>(r[0]) | static_cast<uint8_t>(r[1]) << 8);
  }
  return numbers;
}

TEST_F(PewenvTest, KeyScriptEndingAfterAChangeLeavesTheIndexesSorted) {
  Install(false);
  EXPECT_EQ(Run("{ENTER}40{ENTER}"), "");  // ends while SMITH is asked
  EXPECT_TRUE(tm->starter().Starts.empty());
  const EnvelopeFiles after = Files();
  EXPECT_EQ(Envelopes(after.Env), (std::vector<int>{12, 20, 30, 40, 10000}));
  // Record n of both indexes still belongs to the same envelope.
  for (size_t r = 0; r < after.Env.size(); ++r) {
    EXPECT_EQ(after.Envny[r].substr(0, 4), after.Env[r].substr(0, 4)) << "record " << r + 1;
  }
  EXPECT_EQ(after.Envny[3].substr(4), before.Envny[kJones - 1].substr(4));
  EXPECT_EQ(CheckProblems(), std::vector<std::string>{});
}

TEST_F(PewenvTest, KeyScriptEndingWithoutAChangeWritesNothing) {
  Install(false);
  EXPECT_EQ(Run("{ENTER}{ENTER}"), "");
  ExpectFiles(before);
}

TEST_F(PewenvTest, RunTimeErrorAfterAChangeLeavesTheIndexesSortedAndIsStillRaised) {
  Install(false);
  // SMITH's MAS.NDX entry names member record 0: reading him is error 63.
  PatchRecord(set.System(kMasNdx), kMasNdxRecordLength, 1, 2, std::string("\0\0", 2));
  tm->SetKeys("{ENTER}40{ENTER}{ESC}");
  try {
    RunProgram(tm->machine(), common, RunPewenv);
    ADD_FAILURE() << "no run-time error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Number, kErrBadRecordNumber);
  }
  EXPECT_EQ(Envelopes(Files().Env), (std::vector<int>{12, 20, 30, 40, 10000}));
  EXPECT_EQ(Envelopes(Files().Envny), (std::vector<int>{12, 20, 30, 40, 10000}));
  EXPECT_EQ(Files().Members[MemberFileRecord(2)].substr(139, 4), "0040");
}

TEST_F(PewenvTest, RunTimeErrorBeforeAChangeLeavesTheFilesAlone) {
  Install(false);
  PatchRecord(set.System(kMasNdx), kMasNdxRecordLength, 1, 2, std::string("\0\0", 2));
  before = Files();
  tm->SetKeys("{ENTER}{ENTER}{ESC}");
  EXPECT_THROW(RunProgram(tm->machine(), common, RunPewenv), RunTimeError);
  ExpectFiles(before);
}

}  // namespace
}  // namespace pews
