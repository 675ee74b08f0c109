// GIVLOG over the sample church: the persons selected and the totals of their contribution
// chains, person by person and in all.

#include "selection_giving/givlog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "common/program_frame.h"
#include "formats/contribution_walk.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Envelope -> the cents of its chain in the open year, walked entry by entry.
std::map<int, int64_t> ChainTotals(FileSystem& files, const FileSet& set, int envelopes) {
  std::map<int, int64_t> totals;
  auto env_ndx = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
  for (int r = 1; r <= envelopes; ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env_ndx->Get(r));
    // Free entries belong to nobody; counting them would make the number of envelopes larger than
    // the number of persons in the report.
    if (e.EnvelopeNumber == kFreeEnvelope) continue;
    // Creates the entry at 0 before the walk, so an envelope with an empty chain still counts as a
    // person. The walk ends when Next() fails or at a slot whose transaction is 0.
    int64_t& total = totals[e.EnvelopeNumber];
    ContributionWalk walk(*memcon, e.FirstContribution);
    while (walk.Next() && walk.Slot().Transaction() != 0) total += walk.Slot().Cents();
  }
  return totals;
}

int64_t Cents(const std::string& amount) {
  // Keeps only the digits: "$1,234.50" gives 123450. The amount must show both decimals, a minus
  // sign would be lost, and stoll throws if there is no digit.
  std::string digits;
  for (char c : amount) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return std::stoll(digits);
}

TEST(Givlog, TotalsAreThoseOfTheChains) {
  TestMachine tm("F{ENTER}", "GIVLOG");
  MakeSampleChurch(tm.dir(), 60);
  CommonBlock common = InstalledBlock(tm);
  common.MenuChoice = 6.1f;
  common.SelectionCode[1] = 29;
  common.SelectionLast = 2;
  // Selecting by envelope number is what makes the report comparable with the index: each envelope
  // in use must appear in it.
  common.SelectionCode[2] = 11;  // with envelope number
  common.SelectionText[2] = "have envelope number";
  EXPECT_EQ(RunProgram(tm.machine(), common, RunGivlog), "CONTRIB");
  const std::string report = tm.temp().ReadFile(common.DataPath + "GIVLOG.TXT");
  ASSERT_FALSE(report.empty());

  const FileSet set = FileSetOf(common);
  const std::map<int, int64_t> chains =
      ChainTotals(tm.files(), set, static_cast<int>(common.EnvelopeIndexCount));
  // Each person: the envelope line, then the person's TOTAL.
  const std::regex person("\r\n (\\d{4})  [^\r]*\r\n(?:[^\r]*\r\n)*?\\s+TOTAL\\s+(\\$[\\d,.]+)\r\n");
  int64_t sum = 0;
  int persons = 0;
  // Each match runs from an envelope line to the nearest TOTAL followed by an amount, so the
  // closing "TOTAL OF" line is not taken for a person. A match uses up its last line end, so the
  // next envelope line needs another one before it.
  for (auto it = std::sregex_iterator(report.begin(), report.end(), person);
       it != std::sregex_iterator(); ++it) {
    const int envelope = std::stoi((*it)[1]);
    SCOPED_TRACE(envelope);
    ASSERT_TRUE(chains.count(envelope));
    EXPECT_EQ(Cents((*it)[2]), chains.at(envelope));
    sum += chains.at(envelope);
    ++persons;
  }
  int64_t all = 0;
  for (const auto& [envelope, total] : chains) all += total;
  // The count catches a person left out whose chain is 0, which the sum alone would miss.
  EXPECT_EQ(persons, static_cast<int>(chains.size()));
  EXPECT_EQ(sum, all);
  std::smatch grand;
  ASSERT_TRUE(std::regex_search(report, grand, std::regex("TOTAL OF +(\\d+) PERSONS +(\\$[\\d,.]+)")))
      << report;
  EXPECT_EQ(std::stoi(grand[1]), persons);
  EXPECT_EQ(Cents(grand[2]), all);
  // Without this, a sample with no contributions would pass with zeros on both sides.
  EXPECT_GT(all, 0);
}

}  // namespace
}  // namespace pews
