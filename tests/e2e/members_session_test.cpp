// Member maintenance through the built executables in a terminal under tmux: PEWS, item 6, a
// person added on the form, back at PEWS, then item 4: mailing labels of everybody, the new
// person among them.

#include <gtest/gtest.h>

#include <string>

#include "pewsetup/check_command.h"
#include "e2e/label_session.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(MembersSession, APersonAddedOnTheScreenIsOnTheLabels) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWMBR", "PEWLST", "PEWLST3");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeSmallSampleChurch(dir.path()));
  TmuxSession tmux("members");
  tmux.Start(dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("6");
  ASSERT_TRUE(tmux.WaitForScreen("MEMBER NUMBER:")) << tmux.Screen();
  tmux.Type("A");
  ASSERT_TRUE(tmux.WaitForScreen("NEW PERSON")) << tmux.Screen();
  // The name and address; every other field of the 53 left as it is.
  tmux.Type("MR{ENTER}Newman{ENTER}Paul{ENTER}Q12 Oak Dr{ENTER}{ENTER}Springfield{ENTER}IL"
            "62701{ENTER}");
  for (int i = 0; i < 44; ++i) tmux.Type("{ENTER}");
  ASSERT_TRUE(tmux.WaitForScreen("Add this person?")) << tmux.Screen();
  tmux.Type("Y");
  ASSERT_TRUE(tmux.WaitForScreen("MEMBER 00013 ADDED")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForScreen("MEMBER NUMBER:")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(PrintLabelsOfEverybody(tmux));
  const std::string printed = ReadWholeFile(dir.path() / "printer.txt");
  EXPECT_NE(printed.find("MR PAUL NEWMAN"), std::string::npos) << printed;
  EXPECT_NE(printed.find("12 Oak Dr"), std::string::npos) << printed;
  std::string error;
  std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
  ASSERT_TRUE(church) << error;
  EXPECT_TRUE(CheckInstallation(*church->Files, church->Settings).empty());
}

}  // namespace
}  // namespace pews
