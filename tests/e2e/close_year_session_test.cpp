// The turn of the year from the contribution menu through the built executables, on the sample
// church of 2026 in its last week: the saved deposit slip printed, the year archived, item 9 and
// "Y", back at CONTRIB with 2027 open; in January the first Sunday's envelope filed, the history
// listing 2026, the check clean; then the archive of 2026 retrieved as the open year, and the
// kept copy of 2027 put back.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "formats/contributions.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

void SetToday(const TempDir& dir, const std::string& today) {
  dir.WriteFile(kPewsIni, WithSetting(dir.ReadFile(kPewsIni), "installation", "today", today));
}

TEST(CloseYearSession, TheYearTurnsFromTheContributionMenu) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "PEWCON", "PEWCLOSE", "GIVLOG2", "PEWARCHC", "PEWRETC",
                     "pewsetup");
  TempDir dir;
  std::string error;
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.Today = "122726";
  options.FullMemberFile = true;  // no member diskette: the archive is one diskette
  ASSERT_TRUE(InitInstallation(dir.path(), options, &error)) << error;
  SetToday(dir, "122726");
  {
    std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
    ASSERT_TRUE(church) << error;
    ASSERT_TRUE(MakeDemoChurch(*church, 30, &error)) << error;
  }

  // A saved slip stops the closing; printed, and the year archived, the closing goes through.
  ProcessRun run = RunWithKeys(dir.path(), "PEWS", {},
                               "59Y{SNAP}x{ESC}1{ESC}PN57{ENTER} {ENTER}9Y{SNAP}x{SNAP}{ESC}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const size_t refused = run.Out.find("THE YEAR IS NOT CLOSED:");
  EXPECT_NE(refused, std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("2026 IS CLOSED AND 2027 IS OPEN.", refused), std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("C O N T R I B U T I O N   M E N U   2027"), std::string::npos);
  EXPECT_NE(dir.ReadFile(kPewsIni).find("contribution_year = 2027"), std::string::npos);
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT").size(), 131u);
  EXPECT_TRUE(fs::is_directory(dir.path() / "closed-years/2026/data"));

  // The first Sunday of the new year.
  SetToday(dir, "010327");
  run = RunWithKeys(dir.path(), "pewsetup", {"run", "PEWCON"},
                    "1{ENTER}25{ENTER}{ENTER}010327{ENTER}0125{ENTER}{ENTER}Y{ESC}I");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string memcon = dir.ReadFile("data/MEMCON.DAT");
  ASSERT_EQ(memcon.size(), 2u * kMemconRecordLength);
  EXPECT_EQ(memcon.substr(kMemconRecordLength, 21),
            "0000101000025000103"
            "27");

  run = RunWithKeys(dir.path(), "pewsetup", {"run", "GIVLOG2", "--menu-choice", "8"},
                    "{ENTER}1{SNAP}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Pledge/giving History"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("                               2026      "), std::string::npos)
      << run.Out;

  run = RunWithKeys(dir.path(), "pewsetup", {"check"}, "");
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;

  // The archive of 2026 made before the closing comes back, and 2026 is the open year again
  // until the kept copy of 2027 is put back.
  const std::string january = dir.ReadFile("data/MEMCON.DAT");
  run = RunWithKeys(dir.path(), "PEWS", {}, "582026{ENTER}{ENTER}x{SNAP}{ESC}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("C O N T R I B U T I O N   M E N U   2026"), std::string::npos) << run.Out;
  EXPECT_NE(dir.ReadFile(kPewsIni).find("contribution_year = 2026"), std::string::npos);
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT"), dir.ReadFile("closed-years/2026/data/MEMCON.DAT"));
  EXPECT_EQ(dir.ReadFile("system/ENV.NDX"), dir.ReadFile("closed-years/2026/system/ENV.NDX"));
  run = RunWithKeys(dir.path(), "pewsetup", {"check"}, "");
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  int kept = 0;
  for (const auto& folder : fs::directory_iterator(dir.path() / "before-retrieval")) {
    fs::copy(folder.path(), dir.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ++kept;
  }
  EXPECT_EQ(kept, 1);
  EXPECT_NE(dir.ReadFile(kPewsIni).find("contribution_year = 2027"), std::string::npos);
  EXPECT_EQ(dir.ReadFile("data/MEMCON.DAT"), january);
}

}  // namespace
}  // namespace pews
