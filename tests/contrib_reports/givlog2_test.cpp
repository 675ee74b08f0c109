// The start-up shared by the three reports: MenuChoice picks the options window, [ESC] goes back
// to the contribution menu, and only the pledge comparison needs pledge accounts.

#include <gtest/gtest.h>

#include "contrib_reports/givlog2_fixture.h"

namespace pews {
namespace {

TEST_F(Givlog2Test, MenuChoicePicksTheReport) {
  struct Case {
    int choice;
    int row;
    std::string window_top;
  };
  const Case cases[] = {
      {1, 13, "         ╔══════════ Pledge comparison report options ══════════╗"},
      {0, 13, "         ╔══════════ Pledge comparison report options ══════════╗"},
      {7, 14, "         ╔═════════════ Contribution log report options ═════════════╗"},
      {8, 13, "         ╔════════ Pledge/giving history report options ════════╗"},
  };
  WriteMembers({Giver("ADAMS", "ANN", 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    tm.SetKeys("");
    common.MenuChoice = static_cast<float>(c.choice);
    tm.SetKeys("{ESC}");
    EXPECT_EQ(RunProgram(tm.machine(), common, RunGivlog2), "CONTRIB");
    EXPECT_EQ(tm.Row(c.row), c.window_top);
  }
}

TEST_F(Givlog2Test, LogAndHistoryRunWithoutPledgeAccounts) {
  WriteSysfl({});
  WriteMembers({Giver("ADAMS", "ANN", 1)});
  for (int choice : {7, 8}) {
    SCOPED_TRACE(choice);
    EXPECT_EQ(Run(choice, "{ESC}"), "CONTRIB");
    EXPECT_NE(tm.Row(choice == 7 ? 16 : 15).find("Display, Printer, or data File [D/P/F]: D"),
              std::string::npos);
  }
}

TEST_F(Givlog2Test, NotStartedByAMenuEndsAtOnce) {
  common.EnterKeyCode = 0;
  EXPECT_EQ(Run(1, "{ESC}"), "");
  EXPECT_EQ(tm.ScreenText(), std::string(24, '\n'));  // 25 blank rows
}

}  // namespace
}  // namespace pews
