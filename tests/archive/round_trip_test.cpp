// A sample church archived onto diskettes small enough to need several, then retrieved into an
// empty installation: every record of every file comes back, the installation checks clean and
// the statements print as they did.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "archive/archive_fixture.h"
#include "archive/pewarchc.h"
#include "archive/pewretc.h"
#include "common/menu_block.h"
#include "formats/contributions.h"
#include "formats/journal.h"
#include "pewsetup/check_command.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"

namespace pews {
namespace {

class RoundTripTest : public ArchiveTest {
 protected:
  RoundTripTest() : ArchiveTest(120'000) {}

  // The block a menu hands on for the installation as it stands.
  void FillBlock() {
    common_ = InstalledBlock(*tm_);
    common_.RetrieveYear = common_.ContribYear;
  }
  // The statements of envelopes 1 to 3 as GIVSTMT prints them: period year to date, the address
  // set-up bypassed, those who did not give or pledge too, no message.
  std::string Statements() {
    fs::remove(tm_->dir() / "printer.txt");
    const ProcessRun run = RunWithKeys(tm_->dir(), "pewsetup", {"run", "GIVSTMT"},
                                       "P1{ENTER}3{ENTER}DBYY{ENTER}{ENTER}{ENTER}{ENTER}");
    EXPECT_EQ(run.Status, 0) << run.Err;
    return Installed("printer.txt");
  }
  std::vector<CheckProblem> Check() {
    std::string error;
    std::optional<InstallationSettings> settings = LoadSettings(tm_->dir(), &error);
    return CheckInstallation(tm_->files(), *settings);
  }
};

// The files of the year, each with its record length.
const std::map<std::string, size_t> kYearFiles = {
    {"data/MEMCON.DAT", 131},  {"data/MASCON.DAT", 143}, {"data/ACCOUNTS.DAT", 267},
    {"data/TRANSCON.DAT", 73}, {"data/church.dat", 40},  {"system/ENV.NDX", 49},
    {"system/ENVNY.NDX", 49},  {"system/MAS.NDX", 9},    {"system/NAM.NDX", 9},
    {"system/SYSFL.DAT", 6}};

TEST_F(RoundTripTest, ASampleChurchComesBackWholeIntoAnEmptyInstallation) {
  PEWS_NEED_PROGRAMS("pewsetup", "GIVSTMT");
  std::string error;
  ASSERT_TRUE(InitChurch(tm_->dir(), "FIRST CHURCH", "2026", "122226", &error)) << error;
  {
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_->dir(), &error);
    ASSERT_TRUE(installation) << error;
    ASSERT_TRUE(MakeDemoChurch(*installation, 500, &error)) << error;
  }
  std::map<std::string, std::string> original;
  for (const auto& [name, length] : kYearFiles) original[name] = Installed(name);
  ASSERT_GT(original["data/MEMCON.DAT"].size(), 2 * 120'000u);  // several diskettes' worth

  const std::string statements = Statements();
  ASSERT_NE(statements.find("CONTRIBUTION STATEMENT"), std::string::npos) << statements;

  FillBlock();
  std::string keys = "{ENTER}";
  for (int disk = 0; disk < 12; ++disk) keys += " {ENTER}";
  EXPECT_EQ(Run(RunPewarchc, keys), "CONTRIB");
  const int disks = changer_->Removed;
  ASSERT_GE(disks, 4);  // the member diskette and at least three contribution diskettes

  InitOptions fresh;
  fresh.Church = "EMPTY";
  fresh.Year = "2026";
  fresh.Today = "122226";
  fresh.Force = true;
  ASSERT_TRUE(InitInstallation(tm_->dir(), fresh, &error)) << error;
  {
    // A year of its own in the installation, its last Sunday's deposit slip saved: the slip
    // waits with the open year's copy, and no slip points into the retrieved year.
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_->dir(), &error);
    ASSERT_TRUE(installation) << error;
    ASSERT_TRUE(MakeDemoChurch(*installation, 5, &error)) << error;
  }
  const std::string slip = Installed("data/DEPSLIP.SPL");
  ASSERT_GT(slip.size(), 17u);
  FillBlock();
  for (int disk = 2; disk <= disks; ++disk) changer_->Inserts.push_back(changer_->Disk(disk));
  changer_->Inserts.push_back(changer_->Disk(1));
  EXPECT_EQ(
      Run(RunPewretc, "{ENTER}" + std::string(static_cast<size_t>(disks - 1), 'x') + "{ENTER}"),
      "CONTRIB");

  for (const auto& [name, length] : kYearFiles) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RecordsOf(Installed(name), length), RecordsOf(original[name], length));
  }
  EXPECT_EQ(common_.EnvelopeIndexCount, static_cast<float>(original["system/ENV.NDX"].size() / 49));
  std::string problems;
  for (const CheckProblem& problem : Check()) problems += problem.Text() + "\n";
  EXPECT_EQ(problems, "");
  EXPECT_EQ(Statements(), statements);
  for (const auto& folder : fs::directory_iterator(tm_->dir() / "before-retrieval")) {
    EXPECT_EQ(ReadWholeFile(folder.path() / "data/DEPSLIP.SPL"), slip);
  }
}

// A ledger church retrieved into a new ledger installation: it checks sound (warnings apart:
// the ledger journal holds no lines of the retrieved year) and its journal gives out no number
// the retrieved chains hold.
TEST_F(RoundTripTest, ALedgerYearComesBackIntoANewLedgerInstallation) {
  std::string error;
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.Today = "122226";
  options.Ledger = true;
  options.Force = true;
  ASSERT_TRUE(InitInstallation(tm_->dir(), options, &error)) << error;
  {
    std::optional<SetupInstallation> installation = OpenSetupInstallation(tm_->dir(), &error);
    ASSERT_TRUE(installation) << error;
    ASSERT_TRUE(MakeDemoChurch(*installation, 60, &error)) << error;
  }
  const std::string memcon = Installed("data/MEMCON.DAT");
  int highest = 0;
  for (size_t at = 131; at + 131 <= memcon.size(); at += 131) {
    for (const ContributionSlot& slot : MemconBlock::Decode(memcon.substr(at, 131)).Slots) {
      highest = std::max(highest, slot.Transaction());
    }
  }
  ASSERT_GT(highest, 100);
  FillBlock();
  std::string keys = "{ENTER}";
  for (int disk = 0; disk < 12; ++disk) keys += " {ENTER}";
  EXPECT_EQ(Run(RunPewarchc, keys), "CONTRIB");
  const int disks = changer_->Removed;

  ASSERT_TRUE(InitInstallation(tm_->dir(), options, &error)) << error;
  FillBlock();
  for (int disk = 2; disk <= disks; ++disk) changer_->Inserts.push_back(changer_->Disk(disk));
  changer_->Inserts.push_back(changer_->Disk(1));  // the member diskette, asked for last
  EXPECT_EQ(
      Run(RunPewretc, "{ENTER}" + std::string(static_cast<size_t>(disks - 1), 'x') + "{ENTER}"),
      "CONTRIB");
  EXPECT_EQ(Installed("data/MEMCON.DAT"), memcon);
  std::string problems;
  for (const CheckProblem& problem : Check()) {
    if (!problem.Warning) problems += problem.Text() + "\n";
  }
  EXPECT_EQ(problems, "");
  EXPECT_GE(JournalHeader::Decode(Installed("data/TRANSDAT.DAT").substr(0, 73)).LastTransaction,
            highest);
}

}  // namespace
}  // namespace pews
