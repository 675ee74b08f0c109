// The contribution log from the contribution menu through the built executables: PEWS, item 5,
// item 3, every range at its default, to the printer, and back at CONTRIB; the printed total is
// what the sample church's year posted to account 100000.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "formats/accounts.h"
#include "formats/file_set.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(Givlog2Session, ContributionLogToThePrinterAndBackAtContrib) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "GIVLOG2");
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122226", &error)) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunDemoCommand(dir.path(), {"--members", "30"}, out, err), 0) << err.str();

  // PEWS 5, CONTRIB 3; the printer, then [ENTER] on the eight range ends; the log prints and
  // GIVLOG2 starts CONTRIB, whose menu is shown; [ESC] twice leaves.
  const std::string keys = "53P" + std::string("{ENTER}{ENTER}{ENTER}{ENTER}") +
                           "{ENTER}{ENTER}{ENTER}{ENTER}{SNAP}{ESC}{ESC}";
  const ProcessRun run = RunWithKeys(dir.path(), "PEWS", {}, keys);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.rfind("=== SCREEN CONTRIB ===\n", 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find("CONTRIBUTION LOG"), std::string::npos) << run.Out;

  const std::string printed = ReadWholeFile(dir.path() / "printer.txt");
  EXPECT_NE(printed.find("CONTRIBUTION LOG REPORT"), std::string::npos);
  EXPECT_NE(printed.find("Date range: 01/01/26 thru 12/31/26\r\n"), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 22), "-- END OF REPORT --\r\n\f");

  // The total of the year against account 100000's twelve months.
  std::optional<InstallationSettings> settings = LoadSettings(dir.path(), &error);
  ASSERT_TRUE(settings) << error;
  std::unique_ptr<FileSystem> files = MakeDosFiles(dir.path(), {});
  const FileSet set = InstallationFileSet(*settings);
  auto accounts = files->OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  const AccountRecord head = ReadAccount(*accounts, kFirstSectionHead);
  int64_t posted = 0;
  for (int month = 1; month <= 12; ++month) posted += head.MonthCents(month);
  ASSERT_GT(posted, 0);
  const size_t at = printed.find(" TOTAL: ");
  ASSERT_NE(at, std::string::npos);
  std::string digits;
  for (char c : printed.substr(at + 8, 13)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  EXPECT_EQ(std::stoll(digits), posted);
}

}  // namespace
}  // namespace pews
