// The archive and the retrieval from the contribution menu through the built executables: PEWS,
// item 5, item 7 onto drive A:, back at CONTRIB; then item 8 with the year, the same diskette
// read back, back at CONTRIB; the open year kept aside, the files as they were, the check clean.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

TEST(ArchiveSession, ArchivedAndRetrievedFromTheContributionMenu) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "PEWARCHC", "PEWRETC", "pewsetup");
  TempDir dir;
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.Today = "122226";
  options.FullMemberFile = true;  // no member diskette: one diskette in the one drive folder
  std::string error;
  ASSERT_TRUE(InitInstallation(dir.path(), options, &error)) << error;
  {
    std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
    ASSERT_TRUE(church) << error;
    ASSERT_TRUE(MakeDemoChurch(*church, 40, &error)) << error;
  }
  const std::string memcon = ReadWholeFile(dir.path() / "data/MEMCON.DAT");
  const std::string env = ReadWholeFile(dir.path() / "system/ENV.NDX");

  ProcessRun run =
      RunWithKeys(dir.path(), "PEWS", {}, "5{SNAP}7{ENTER} {SNAP}{ENTER}{SNAP}{ESC}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("=== SCREEN PEWARCHC ==="), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("Label as \"CONTRIBUTION INFO # 1 (2026)\"...press  [ENTER]"),
            std::string::npos)
      << run.Out;
  EXPECT_EQ(run.Out.rfind("=== SCREEN CONTRIB ==="), run.Out.rfind("=== SCREEN")) << run.Out;
  EXPECT_EQ(ReadWholeFile(dir.path() / "floppy-a/MEMCON.DAT"), memcon);
  EXPECT_EQ(ReadWholeFile(dir.path() / "floppy-a/ENV.NDX"), env);

  run = RunWithKeys(dir.path(), "PEWS", {},
                    "58"
                    "2026{ENTER}"
                    "{ENTER}x{SNAP}{ESC}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("=== SCREEN CONTRIB ==="), std::string::npos) << run.Out;
  EXPECT_EQ(ReadWholeFile(dir.path() / "data/MEMCON.DAT"), memcon);
  EXPECT_EQ(ReadWholeFile(dir.path() / "system/ENV.NDX"), env);
  ASSERT_TRUE(fs::is_directory(dir.path() / "before-retrieval"));
  int kept = 0;
  for (const auto& folder : fs::directory_iterator(dir.path() / "before-retrieval")) {
    EXPECT_EQ(ReadWholeFile(folder.path() / "data/MEMCON.DAT"), memcon);
    ++kept;
  }
  EXPECT_EQ(kept, 1);

  run = RunWithKeys(dir.path(), "pewsetup", {"check"}, "");
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
}

}  // namespace
}  // namespace pews
