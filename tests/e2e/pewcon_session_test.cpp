// A whole contribution session through the built executables: PEWS, item 1, contributions, a
// correction, Save, back to the menu and out; once from a key script and once in a terminal
// under tmux.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "formats/spool.h"
#include "pewsetup/check_command.h"
#include "pewsetup/member_import.h"
#include "platform/coding.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/common_blocks.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A new installation with two members: SMITH JOHN envelope 12 and JONES MARY envelope 7.
struct Installation : TestChurch {
  Installation() {
    SetupMember smith;
    smith.LastName = "SMITH";
    smith.FirstName = "JOHN";
    smith.Envelope = 12;
    SetupMember jones;
    jones.LastName = "JONES";
    jones.FirstName = "MARY";
    jones.Envelope = 7;
    WriteMemberFiles(*Files, Set, {smith, jones});
  }
  std::string DataFile(const std::string& name) {
    return ReadWholeFile(Files->Resolve(Set.Data(name)));
  }
};

// Three contributions (12 by check, 7 cash, 12 cash), then transaction 1 corrected.
const std::string kSession =
    "1"
    "12{ENTER}25{ENTER}{ENTER}122026"
    "101"
    "{ENTER}"
    "0125{ENTER}{ENTER}Y"
    "7{ENTER}10{ENTER}{ENTER}{ENTER}{ENTER}"
    "0210{ENTER}{ENTER}Y"
    "12{ENTER}30{ENTER}{ENTER}{ENTER}{ENTER}"
    "0120{ENTER}{ENTER}"
    "0210{ENTER}{ENTER}Y"
    "-12{ENTER}1{ENTER}"
    "{ESC}S";

void ExpectSessionFiles(Installation& church) {
  // DEPSLIP.SPL: three contributions saved, the corrected one with transaction number 0.
  const std::string slip = church.DataFile(kDepslipSpl);
  ASSERT_EQ(slip.size(), 4u * kDepslipRecordLength);
  EXPECT_EQ(slip.substr(0, 5), " 4   ");
  EXPECT_EQ(ReadInt16(slip.substr(17 + 15, 2)), 0);
  EXPECT_EQ(ReadInt16(slip.substr(34 + 13, 2)), 7);
  EXPECT_EQ(ReadInt16(slip.substr(51 + 15, 2)), 3);
  EXPECT_EQ(ReadMbfDouble(slip.substr(51 + 5, 8)), 3000.0);
  const std::vector<CheckProblem> problems = CheckInstallation(*church.Files, church.Settings);
  for (const CheckProblem& problem : problems) ADD_FAILURE() << problem.Text();
}

TEST(PewconSession, KeyScriptAcrossTheExecutables) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON");
  Installation church;
  const ProcessRun run = RunWithKeys(church.Dir.path(), "PEWS", {}, kSession + "{SNAP}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("=== SCREEN PEWS ==="), std::string::npos) << run.Out;
  ExpectSessionFiles(church);
}

// Print instead of Save: the job appended to the printer target of PEWS.INI, no spool file left.
TEST(PewconSession, PrintGoesToThePrinterTarget) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON");
  Installation church;
  std::string keys = kSession;
  keys.back() = 'P';
  const ProcessRun run = RunWithKeys(church.Dir.path(), "PEWS", {}, keys + "N{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const std::string paper = ReadWholeFile(church.Files->Resolve(church.Settings.PrinterTarget));
  EXPECT_NE(paper.find("BANK DEPOSIT SLIP"), std::string::npos);
  EXPECT_NE(paper.find("GIVING SUMMARY REPORT"), std::string::npos);
  // Envelope 12's check of 25.00 was corrected: cash 10.00 + 30.00 is all the slip holds.
  EXPECT_NE(paper.find("TOTAL CASH:       $40.00*"), std::string::npos) << paper;
  EXPECT_NE(paper.find("TOTAL CHECK:       $0.00*"), std::string::npos);
  EXPECT_FALSE(church.Files->Exists(church.Set.Data(kDepslipSpl)));
  EXPECT_FALSE(church.Files->Exists(church.Set.Data(kGivsumSpl)));
}

// PEWCON alone, started with the block a menu hands over, ends by handing it to PEWS unchanged.
TEST(PewconSession, PewconFromItsCommonBlock) {
  PEWS_NEED_PROGRAMS("PEWCON");
  Installation church;
  CommonBlock common = DatedBlock();
  common.InstallOptions = church.Settings.InstallOptions;
  common.DataPath = church.Settings.DataPath;
  common.SystemPath = church.Settings.SystemPath;
  common.NameIndexCount =
      static_cast<float>(church.Files->OpenRandom(church.Set.System("NAM.NDX"), 9)->RecordCount());
  common.EnvelopeIndexCount =
      static_cast<float>(church.Files->OpenRandom(church.Set.System("ENV.NDX"), 49)->RecordCount());
  for (int role = 1; role <= 7; ++role) common.ColourTable[kSchemeEntry][role] = role;
  std::ofstream(church.Dir.path() / "BLOCK.IN") << EncodeCommonBlock(common);
  RunWithKeys(church.Dir.path(), "PEWCON", {"BLOCK.IN"}, kSession.substr(1) + "{SNAP}");
  ExpectSessionFiles(church);
  // The hand-over: the block written for the menu, with the fields PEWCON does not change.
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(ReadWholeFile(church.Dir.path() / kCommonBlk), handed, &error))
      << error;
  EXPECT_EQ(handed, common);
}

// tmux: the same session typed into a real terminal of 80 x 25.
TEST(PewconSession, TheSameInATerminalUnderTmux) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  Installation church;
  TmuxSession tmux("pewcon");
  tmux.Start(church.Dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type(kSession.substr(0, 1));
  ASSERT_TRUE(tmux.WaitForScreen("MEMBERSHIP CONTRIBUTION ENTRY")) << tmux.Screen();
  tmux.Type(kSession.substr(1));
  // Saved and back at the menu: leave it, and the session ends with PEWS.
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
  ExpectSessionFiles(church);
}

}  // namespace
}  // namespace pews
