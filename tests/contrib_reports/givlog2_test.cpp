// The start-up shared by the three reports: MenuChoice picks the options window, [ESC] goes back
// to the contribution menu, and only the pledge comparison needs pledge accounts.

#include <gtest/gtest.h>

#include "contrib_reports/givlog2_fixture.h"

namespace pews {
namespace {

TEST_F(Givlog2Test, MenuChoicePicksTheReport) {
  struct Case {
    int Choice;
    int Row;
    std::string WindowTop;
  };
  const Case cases[] = {
      {1, 13, "         ╔══════════ Pledge comparison report options ══════════╗"},
      {0, 13, "         ╔══════════ Pledge comparison report options ══════════╗"},
      {7, 14, "         ╔═════════════ Contribution log report options ═════════════╗"},
      {8, 13, "         ╔════════ Pledge/giving history report options ════════╗"},
  };
  WriteMembers({Giver("ADAMS", "ANN", 1)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Choice);
    tm.SetKeys("");
    common.MenuChoice = static_cast<float>(c.Choice);
    tm.SetKeys("{ESC}");
    EXPECT_EQ(RunProgram(tm.machine(), common, RunGivlog2), "CONTRIB");
    EXPECT_EQ(tm.Row(c.Row), c.WindowTop);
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

#include "common/direct_video.h"
#include "contrib_reports/givlog2_steps.h"

namespace pews {
namespace {

// The box over characters already on the screen: the two cells right of it keep their
// characters in attribute 7 (0 on a monochrome screen); the row below gets shade characters.
TEST_F(Givlog2Test, OptionsBoxShadowIsReadBackFromTheScreen) {
  for (bool mono : {false, true}) {
    SCOPED_TRACE(mono);
    TextScreen& screen = tm.screen();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) screen.PutCell(row, column, 'x', 0x1E);
    }
    common.VideoSegment = static_cast<int16_t>(mono ? kVideoSegmentMono : kVideoSegmentColour);
    givlog2::Givlog2Run run(common);
    givlog2::DrawOptionsBox(tm.machine(), run, 13, 20, 10, 65, 0x3B);
    const uint8_t shadow = mono ? 0 : 7;
    EXPECT_EQ(tm.Row(13).substr(0, 15), "xxxxxxxxx╔═");  // UTF-8: 3 bytes a box character
    EXPECT_EQ(screen.CharAt(14, 11), 196);  // the single line under the top border
    EXPECT_EQ(screen.CharAt(15, 11), ' ');
    EXPECT_EQ(screen.AttributeAt(15, 11), 0x3B);
    EXPECT_EQ(screen.CharAt(20, 65), 188);
    for (int row = 14; row <= 20; ++row) {
      for (int column : {66, 67}) {
        EXPECT_EQ(screen.CharAt(row, column), 'x');
        EXPECT_EQ(screen.AttributeAt(row, column), shadow);
      }
    }
    EXPECT_EQ(screen.AttributeAt(13, 66), 0x1E);  // the top row casts none
    for (int column = 11; column <= 67; ++column) {
      EXPECT_EQ(screen.CharAt(21, column), 176);
      EXPECT_EQ(screen.AttributeAt(21, column), shadow);
    }
    EXPECT_EQ(screen.CharAt(21, 10), 'x');
    EXPECT_EQ(screen.CharAt(21, 68), 'x');
  }
}

}  // namespace
}  // namespace pews
