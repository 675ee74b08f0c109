/*
 * Runs the master menu and the contribution menu on a test machine fed with scripted keys, and
 * checks which program each one starts and what it hands over. Each test fills a block with
 * MenuBlock and passes it to RunProgram, which returns the name of the program started, or an
 * empty string when there was none. The machine's starter records the starts, and StartedBlock
 * decodes the block that went with the first. {SNAP} in the keys keeps a copy of the screen at
 * that moment, for messages that a later key erases.
 */
#include "menus/menus.h"
#include "menus/menus_steps.h"

#include <gtest/gtest.h>

#include <string>

#include "common/menu_block.h"
#include "common/system_files.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews::menus {
namespace {

// The block a menu fills in a fresh installation: church name in church.dat, year 2026.
CommonBlock MenuBlock(TestMachine& tm) {
  // Written before the block is filled, since the church name in the block is to come from this
  // file.
  tm.temp().WriteFile("church.dat", EncodeChurchName("GRACE CHAPEL"));
  InstallationSettings settings;
  settings.ContribYear = "2026";
  settings.Today = "122226";
  // The clock is owned here and lent to FillMenuBlock, so it has to live until the return.
  const std::unique_ptr<Clock> clock = MakeClock(settings.Today);
  return FillMenuBlock(tm.files(), *clock, settings);
}

// The block handed to the program started first.
CommonBlock StartedBlock(TestMachine& tm) {
  // With no start recorded, at(0) throws, so the tests assert that there was exactly one start
  // before they call this.
  CommonBlock block;
  std::string error;
  EXPECT_TRUE(DecodeCommonBlock(tm.starter().Starts.at(0).CommonBlk, block, &error)) << error;
  return block;
}

struct KeyCase {
  const char* Keys;
  const char* Program;
  float MenuChoice;
};

TEST(Menus, PewsKeysStartTheirProgramsWithMenuChoiceZero) {
  // The last case types keys that are no items of this menu, x, [F1], 9 and a blank, and expects
  // them to be passed over until the 4.
  const KeyCase cases[] = {{"1", "PEWCON", 0}, {"2", "PEWCHT", 0},  {"3", "GIVSTMT", 0},
                           {"4", "PEWLST", 0}, {"5", "CONTRIB", 0}, {"x{F1}9 4", "PEWLST", 0}};
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys, "PEWS");
    CommonBlock common = MenuBlock(tm);
    common.MenuChoice = 3;  // whatever came in, the master menu hands on 0
    EXPECT_EQ(RunProgram(tm.machine(), common, RunPews), c.Program);
    ASSERT_EQ(tm.starter().Starts.size(), 1u);
    const CommonBlock handed = StartedBlock(tm);
    EXPECT_EQ(handed.MenuChoice, c.MenuChoice);
    // 13 is the carriage return, the code of the [ENTER] key.
    EXPECT_EQ(handed.EnterKeyCode, 13);
    EXPECT_EQ(handed.ContribYear, "2026");
  }
}

TEST(Menus, ContribKeysStartTheirProgramsWithTheirMenuChoice) {
  // Items 2, 3 and 4 all start GIVLOG2, which can tell them apart by MenuChoice alone: 1, 7 and 8.
  // So the program's name is not enough to check here.
  const KeyCase cases[] = {
      {"1", "PEWENV", 1}, {"2", "GIVLOG2", 1}, {"3", "GIVLOG2", 7},  {"4", "GIVLOG2", 8},
      {"5", "PEWCHT", 5}, {"6", "PEWLST", 6},  {"7", "PEWARCHC", 7}, {"{ESC}", "PEWS", 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys, "CONTRIB");
    CommonBlock common = MenuBlock(tm);
    EXPECT_EQ(RunProgram(tm.machine(), common, RunContrib), c.Program);
    ASSERT_EQ(tm.starter().Starts.size(), 1u);
    EXPECT_EQ(StartedBlock(tm).MenuChoice, c.MenuChoice);
  }
}

TEST(Menus, EscapeLeavesTheMasterMenuWithoutStartingAnything) {
  TestMachine tm("{ESC}", "PEWS");
  CommonBlock common = MenuBlock(tm);
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPews), "");
  // The empty name returned could also hide a start that was recorded, so the starter is checked
  // too.
  EXPECT_TRUE(tm.starter().Starts.empty());
}

TEST(Menus, RetrievalAsksTheYearFirst) {
  struct Case {
    const char* Keys;
    const char* Program;
    const char* RetrieveYear;
  };
  // In the second case 8 picks the item, 20 is typed and [ENTER] refused, two backspaces empty the
  // field, 1998 fills it, and the extra 8 is refused. In the third, x is no digit, the first [ESC]
  // leaves the prompt and the second the menu.
  const Case cases[] = {
      {"82019{ENTER}", "PEWRETC", "2019"},
      // [ENTER] before four digits is refused; backspace takes digits back; a fifth is refused.
      {"820{ENTER}{BS}{BS}19988{ENTER}", "PEWRETC", "1998"},
      {"8x2{ESC}{ESC}", "PEWS", "2025"},  // [ESC] back to the menu, RetrieveYear as filled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys, "CONTRIB");
    CommonBlock common = MenuBlock(tm);
    EXPECT_EQ(RunProgram(tm.machine(), common, RunContrib), c.Program);
    ASSERT_EQ(tm.starter().Starts.size(), 1u);
    const CommonBlock handed = StartedBlock(tm);
    EXPECT_EQ(handed.RetrieveYear, c.RetrieveYear);
    // 8 goes along with the retrieval, 0 with the way back to PEWS. The name is made a std::string
    // so that the text is compared and not two pointers.
    EXPECT_EQ(handed.MenuChoice, std::string(c.Program) == "PEWRETC" ? 8 : 0);
  }
}

TEST(Menus, RetrievalPromptShowsTheDigitsTyped) {
  // The 8 is the menu item and 20 the first two digits. The keys end while the prompt is up, so
  // its row can be read after the run.
  TestMachine tm("820{SNAP}", "CONTRIB");
  CommonBlock common = MenuBlock(tm);
  RunProgram(tm.machine(), common, RunContrib);
  EXPECT_EQ(tm.Row(kMenuPromptRow), "                       YEAR TO RETRIEVE (4 DIGITS): 20__");
}

// Item 9 says what the closing does and asks: Y starts it; N and [ESC] go back to the menu with
// the rows cleared; other keys only ring.
TEST(Menus, ClosingTheYearAsksFirstAndStartsOnlyOnYes) {
  {
    // The keys visit the question three times: x leaves it standing, N and [ESC] go back to the
    // menu, and the small y at the end starts the closing.
    TestMachine tm("9{SNAP}x{SNAP}N{SNAP}9{ESC}{SNAP}9y", "CONTRIB");
    CommonBlock common = MenuBlock(tm);
    EXPECT_EQ(RunProgram(tm.machine(), common, RunContrib), "PEWCLOSE");
    ASSERT_EQ(tm.starter().Starts.size(), 1u);
    EXPECT_EQ(StartedBlock(tm).MenuChoice, 9);
    const std::string snaps = tm.snapshots();
    // 2026 is the contribution year set by MenuBlock, 2027 the one after it.
    const size_t asked = snaps.find("CLOSE 2026 AND OPEN 2027? [Y/N]: _");
    EXPECT_NE(asked, std::string::npos) << snaps;
    EXPECT_NE(snaps.find("KEEPS THE FILES IN closed-years/2026, WRITES giv2026.dat"),
              std::string::npos)
        << snaps;
    // The second snapshot still asks; the third and fourth are the menu again.
    const size_t second = snaps.find("=== SCREEN", asked);
    EXPECT_NE(snaps.find("[Y/N]: _", second), std::string::npos);
    // The + 1 steps past the heading just found. The search that follows runs from the third
    // snapshot to the end and so covers the fourth as well.
    const size_t third = snaps.find("=== SCREEN", second + 1);
    EXPECT_EQ(snaps.find("[Y/N]", third), std::string::npos) << snaps.substr(third);
  }
  // A small n is a no as well. The keys end there, so the message row is seen as the answer left
  // it.
  TestMachine tm("9n", "CONTRIB");
  CommonBlock common = MenuBlock(tm);
  RunProgram(tm.machine(), common, RunContrib);
  EXPECT_TRUE(tm.starter().Starts.empty());
  EXPECT_EQ(tm.Row(kMenuMessageRow), "");
}

TEST(Menus, AProgramNotInstalledIsNamedAndTheMenuGoesOn) {
  TestMachine tm("1{SNAP}5", "PEWS");
  // PEWCON is not among the programs present, so item 1 must fail and item 5 still work.
  tm.starter().Present = {"PEWS", "CONTRIB"};
  CommonBlock common = MenuBlock(tm);
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPews), "CONTRIB");
  // The refused PEWCON must not count as a start; CONTRIB is the one recorded.
  ASSERT_EQ(tm.starter().Starts.size(), 1u);
  const std::string snap = tm.snapshots();
  EXPECT_NE(snap.find("PEWCON IS NOT INSTALLED YET...PLEASE CHOOSE ANOTHER ITEM"),
            std::string::npos)
      << snap;
  // The next key erases the message.
  EXPECT_EQ(tm.Row(kMenuMessageRow), "");
}

// A starter whose start fails with `error` (the block cannot be written, say).
class FailingStarter : public ProgramStarter {
 public:
  explicit FailingStarter(int error) : error_(error) {}
  void Start(std::string_view, const std::string&, Here at) override {
    throw RunTimeError{error_, at};
  }
  // Says yes to any name, so that the menu gets past its check for the program and meets the error
  // in Start itself.
  bool Exists(std::string_view) const override { return true; }

 private:
  int error_;
};

TEST(Menus, AStartThatFailsIsNamedAndTheMenuGoesOn) {
  struct Case {
    int Error;
    const char* Message;
  };
  // Error 53 must read just like a program found missing beforehand, while another error is shown
  // with its number.
  const Case cases[] = {{70, "CANNOT START PEWCHT (ERROR NUMBER 70)"},
                        {53, "PEWCHT IS NOT INSTALLED YET...PLEASE CHOOSE ANOTHER ITEM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Error);
    TestMachine tm("2{SNAP}{ESC}", "PEWS");
    FailingStarter starter(c.Error);
    Machine m = tm.machine();
    // The same devices with the starter exchanged. Screen and keys are still those of tm, which is
    // why its snapshots show the message.
    Machine failing{m.Screen, m.Console, m.Files, m.Printer, m.Clock, starter, m.Monochrome};
    CommonBlock common = MenuBlock(tm);
    EXPECT_EQ(RunProgram(failing, common, RunPews), "");
    EXPECT_NE(tm.snapshots().find(c.Message), std::string::npos) << tm.snapshots();
  }
}

TEST(Menus, RetrievalOfAMissingProgramAsksNoYear) {
  // The single [ESC] is the proof: had the year been asked, it would have closed the prompt and
  // left the menu running, and PEWS would not have been started.
  TestMachine tm("8{ESC}", "CONTRIB");
  tm.starter().Present = {"PEWS"};
  CommonBlock common = MenuBlock(tm);
  EXPECT_EQ(RunProgram(tm.machine(), common, RunContrib), "PEWS");
}

TEST(Menus, ScreenShowsChurchDateAndBoxedItems) {
  TestMachine tm("{SNAP}", "PEWS");
  CommonBlock common = MenuBlock(tm);
  RunProgram(tm.machine(), common, RunPews);
  const TextScreen& screen = tm.screen();
  // CP437 double-line characters: the four corners of a box from row 1 to row 4 over all 80
  // columns, then a piece of its side and of its top.
  EXPECT_EQ(screen.CharAt(1, 1), 0xC9);
  EXPECT_EQ(screen.CharAt(1, 80), 0xBB);
  EXPECT_EQ(screen.CharAt(4, 1), 0xC8);
  EXPECT_EQ(screen.CharAt(4, 80), 0xBC);
  EXPECT_EQ(screen.CharAt(2, 1), 0xBA);
  EXPECT_EQ(screen.CharAt(1, 40), 0xCD);
  EXPECT_EQ(tm.Row(2).substr(0, 18), "\u2551 GRACE CHAPEL  ");  // bytes: the box line is three
  EXPECT_NE(tm.Row(2).find("<12/22/26> \u2551"), std::string::npos);
  EXPECT_NE(tm.Row(3).find("M A S T E R   M E N U"), std::string::npos);
  EXPECT_NE(tm.ScreenText().find("[1]    CONTRIBUTION ENTRY"), std::string::npos);
  EXPECT_NE(tm.ScreenText().find("[ESC]  LEAVE THE SYSTEM"), std::string::npos);
  // Keys highlighted, items in the text colour on the menu box background.
  EXPECT_EQ(screen.AttributeAt(9, 22), MakeAttribute(common.Colour(kSchemeMenu, kRoleHighlight),
                                                     common.Colour(kSchemeMenu, kRoleMenuBox)));
  EXPECT_EQ(screen.CharAt(9, 22), '[');
  EXPECT_EQ(screen.AttributeAt(9, 29), MakeAttribute(common.Colour(kSchemeMenu, kRoleText),
                                                     common.Colour(kSchemeMenu, kRoleMenuBox)));
}

}  // namespace
}  // namespace pews::menus
