#pragma once
// A new installation as `pewsetup init` makes it, PEWLST run in-process on it with the block the
// master menu hands over (code counts, 25 names in the index), and what the tests read back:
// the program started, the block it was handed, and the screen images left in the system folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "listing/pewlst.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {

// Item `n` of a pick-list: the bar moved down from the first item, then [ENTER].
inline std::string Item(int n) {
  std::string keys;
  for (int i = 1; i < n; ++i) keys += "{DOWN}";
  return keys + "{ENTER}";
}

// The windows of a listing to the printer: by name, record number and name.
inline const std::string kToPrinter = Item(3) + Item(2) + Item(1);

class PewlstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    std::optional<InstallationSettings> settings = InitFirstChurch(tm.dir(), &error);
    ASSERT_TRUE(settings) << error;
    common = InstalledBlock(tm, *settings);
    // occupation 12, geographic 3, talent 4, interest 5, shut-in types 6, groups 7, membership 2
    common.CodeCounts = "1203040500060700000002";
    common.NameIndexCount = 25;
  }

  // Every run leaves no screen image behind, whichever way it went.
  void TearDown() override { EXPECT_EQ(Images(), std::vector<std::string>{}); }

  // Runs PEWLST with `keys`; returns the program it started ("" when the keys ran out).
  std::string Run(const std::string& keys) {
    tm.SetKeys(keys);
    return RunProgram(tm.machine(), common, RunPewlst);
  }

  // The block handed to the program started last.
  CommonBlock Handed() {
    CommonBlock handed;
    std::string error;
    if (tm.starter().Starts.empty()) {
      ADD_FAILURE() << "no program started";
      return handed;
    }
    EXPECT_TRUE(DecodeCommonBlock(tm.starter().Starts.back().CommonBlk, handed, &error)) << error;
    return handed;
  }

  // The list*.bin files in the system folder.
  std::vector<std::string> Images() {
    std::vector<std::string> names;
    const std::filesystem::path folder = tm.dir() / "system";
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("list", 0) == 0) names.push_back(name);
    }
    return names;
  }

  TestMachine tm{"", "PEWLST"};
  CommonBlock common;
};

}  // namespace pews
