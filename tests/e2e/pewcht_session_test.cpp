// A chart of accounts session through the built executables: PEWS, item 2, a new account, the
// chart listed to a data file, [ESC] back to PEWS and out; from a key script and in a terminal
// of 80 x 25 under tmux.

#include <gtest/gtest.h>

#include <string>

#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/file_set.h"
#include "pewsetup/check_command.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

using Installation = TestChurch;

// Item 2; a new contribution account 200806; the chart to CHART.TXT in number order; [ESC].
const std::string kMenuItem = "2";
const std::string kSession =
    "1"
    "200806"
    "YOUTH FUND{ENTER}"
    "{ESC}"
    "4"
    "F{ENTER}"
    "{ENTER}"
    "{ENTER}"
    "N"
    "{ENTER}"
    "{ENTER}"
    "{ESC}";

void ExpectSessionFiles(Installation& church) {
  auto accounts = church.Files->OpenRandom(church.Set.Data(kAccountsDat), kAccountsRecordLength);
  const AccountLookup found = FindAccount(*accounts, "200806");
  ASSERT_TRUE(found.Found);
  EXPECT_EQ(found.Account.AccountName, "YOUTH FUND          ");
  const std::string chart = ReadWholeFile(church.Files->Resolve(church.Set.Data("CHART.TXT")));
  EXPECT_NE(
      chart.find("      200.806     YOUTH FUND                       $0.00           $0.00\r\n"),
      std::string::npos)
      << chart;
  EXPECT_NE(chart.find("-- END OF REPORT --\r\n\f"), std::string::npos);
  EXPECT_FALSE(church.Files->Exists(church.Set.Data("pewcht.bin")));
  for (const CheckProblem& problem : CheckInstallation(*church.Files, church.Settings)) {
    ADD_FAILURE() << problem.Text();
  }
}

TEST(PewchtSession, KeyScriptAcrossTheExecutables) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCHT");
  Installation church;
  const ProcessRun run =
      RunWithKeys(church.Dir.path(), "PEWS", {}, kMenuItem + kSession + "{SNAP}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("=== SCREEN PEWS ==="), std::string::npos) << run.Out;
  ExpectSessionFiles(church);
}

TEST(PewchtSession, TheSameInATerminalUnderTmux) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCHT");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  Installation church;
  TmuxSession tmux("pewcht");
  tmux.Start(church.Dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type(kMenuItem);
  ASSERT_TRUE(tmux.WaitForScreen("Chart of accounts")) << tmux.Screen();
  tmux.Type(kSession);
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
  ExpectSessionFiles(church);
}

}  // namespace
}  // namespace pews
