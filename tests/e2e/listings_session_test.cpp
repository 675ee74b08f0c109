// A listing through the built executables in a terminal under tmux: PEWS, item 4, everybody,
// mailing labels by name on the printer three across, PEWLST3 printing them, back at PEWS.

#include <gtest/gtest.h>

#include <string>

#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(ListingsSession, LabelsFromTheMasterMenuInATerminal) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWLST", "PEWLST3");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitFirstChurch(dir.path(), &error, true)) << error;
  std::optional<SetupInstallation> church = OpenSetupInstallation(dir.path(), &error);
  ASSERT_TRUE(church && MakeDemoChurch(*church, 12, &error)) << error;
  TmuxSession tmux("listings");
  tmux.Start(dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("4");
  ASSERT_TRUE(tmux.WaitForScreen("LISTING OPTIONS")) << tmux.Screen();
  tmux.Type("N{ENTER}");
  ASSERT_TRUE(tmux.WaitForScreen("Correct criterion?")) << tmux.Screen();
  // Labels; by name; to the printer; the address configuration; the first stock; three across.
  tmux.Type("Y{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
  const std::string printed = ReadWholeFile(dir.path() / "printer.txt");
  EXPECT_NE(printed.find(" IL  627"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("END OF REPORT"), std::string::npos);  // labels alone on the stock
}

}  // namespace
}  // namespace pews
