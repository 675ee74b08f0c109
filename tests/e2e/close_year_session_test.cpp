// The turn of the year from the contribution menu through the built executables, on the sample
// church of 2026 in its last week: the saved deposit slip printed, item 9 and "Y", back at
// CONTRIB with 2027 open; in January the first Sunday's envelope filed, the history listing 2026,
// the check clean.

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
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "PEWCON", "PEWCLOSE", "GIVLOG2", "pewsetup");
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122726", &error)) << error;
  SetToday(dir, "122726");
  {
    std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
    ASSERT_TRUE(church) << error;
    ASSERT_TRUE(MakeDemoChurch(*church, 30, &error)) << error;
  }

  // A saved slip stops the closing; printed, the closing goes through.
  ProcessRun run =
      RunWithKeys(dir.path(), "PEWS", {}, "59Y{SNAP}x{ESC}1{ESC}PN59Y{SNAP}x{SNAP}{ESC}{ESC}");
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
}

}  // namespace
}  // namespace pews
