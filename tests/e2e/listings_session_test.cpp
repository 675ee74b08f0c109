// A listing through the built executables in a terminal under tmux: PEWS, item 4, everybody,
// mailing labels by name on the printer three across, PEWLST3 printing them, back at PEWS.

#include <gtest/gtest.h>

#include <string>

#include "e2e/label_session.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(ListingsSession, LabelsFromTheMasterMenuInATerminal) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWLST", "PEWLST3");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  TempDir dir;
  ASSERT_NO_FATAL_FAILURE(MakeSmallSampleChurch(dir.path()));
  TmuxSession tmux("listings");
  tmux.Start(dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  ASSERT_NO_FATAL_FAILURE(PrintLabelsOfEverybody(tmux));
  const std::string printed = ReadWholeFile(dir.path() / "printer.txt");
  EXPECT_NE(printed.find(" IL  627"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("END OF REPORT"), std::string::npos);  // labels alone on the stock
}

}  // namespace
}  // namespace pews
