// Ctrl-C and a closed terminal window in the middle of contribution entry, in a real terminal
// under tmux: the program leaves through its own way out, the contribution already filed is
// saved for the deposit slip, and the next Print lists it.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/file_set.h"
#include "formats/spool.h"
#include "pewsetup/member_import.h"
#include "platform/coding.h"
#include "platform/files.h"
#include "platform/session_lock.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A new installation with one member, SMITH JOHN envelope 12, printing to printer.txt.
struct Church : TestChurch {
  Church() {
    SetupMember smith;
    smith.LastName = "SMITH";
    smith.FirstName = "JOHN";
    smith.Envelope = 12;
    WriteMemberFiles(*Files, Set, {smith});
  }
  // The number of contributions saved in DEPSLIP.SPL (its header's last record less one).
  int Saved() {
    if (!Files->Exists(Set.Data(kDepslipSpl))) return 0;
    auto slip = Files->OpenRandom(Set.Data(kDepslipSpl), kDepslipRecordLength);
    return LastDepslipRecord(*slip) - 1;
  }
  // The process number the session wrote into the lock file.
  int SessionProcess() {
    std::ifstream in(Dir.path() / kLockFile);
    std::string word;
    int pid = 0;
    in >> word >> pid;
    return pid;
  }
};

TEST(PewconSignals, AFiledContributionReachesTheNextSlipAfterCtrlCOrAClosedWindow) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  struct Case {
    const char* Name;
    int Signal;
  };
  for (const Case& c : {Case{"Ctrl-C", SIGINT}, Case{"the window closed", SIGHUP}}) {
    SCOPED_TRACE(c.Name);
    Church church;
    TmuxSession tmux("signals");
    tmux.Start(church.Dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() +
                                      "'; echo status \\$?; sleep 30");
    ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
    tmux.Type("1");
    ASSERT_TRUE(tmux.WaitForScreen("MEMBERSHIP CONTRIBUTION ENTRY")) << tmux.Screen();
    tmux.Type("12{ENTER}25{ENTER}{ENTER}122026{ENTER}0125{ENTER}{ENTER}Y");
    // Filed: the next envelope is asked for under the next transaction number.
    ASSERT_TRUE(tmux.WaitForScreen("TRANSACTION #: 2")) << tmux.Screen();
    if (c.Signal == SIGINT) {
      tmux.SendKeys("C-c");
    } else {
      ASSERT_GT(church.SessionProcess(), 0);
      ::kill(church.SessionProcess(), SIGHUP);
    }
    ASSERT_TRUE(tmux.WaitForScreen("status " + std::to_string(128 + c.Signal))) << tmux.Screen();
    EXPECT_EQ(church.Saved(), 1);
    tmux.KillServer();

    // The next run prints it.
    const ProcessRun next = RunWithKeys(church.Dir.path(), "PEWS", {}, "1{ESC}PN{ESC}");
    EXPECT_EQ(next.Status, 0) << next.Err;
    const std::string paper = ReadWholeFile(church.Dir.path() / "printer.txt");
    EXPECT_NE(paper.find("TOTAL:        $25.00**"), std::string::npos) << paper;
    EXPECT_EQ(church.Saved(), 0);
  }
}

}  // namespace
}  // namespace pews
