// The menus through the built executables: PEWS to CONTRIB and back from a key script, with the
// snapshots in their fixed form; a program started by pewsetup run; a directory without
// PEWS.INI; and the master menu in a real terminal under tmux.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Characters (not bytes) of UTF-8 text.
size_t Characters(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xC0) != 0x80;
  return count;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The snapshots of `out`: each a heading line and 25 rows of exactly 80 characters. Fails the
// test on anything else in the output.
std::vector<std::vector<std::string>> Snapshots(const std::string& out) {
  const std::vector<std::string> lines = Lines(out);
  std::vector<std::vector<std::string>> snaps;
  EXPECT_EQ(lines.size() % 26, 0u) << out;
  EXPECT_TRUE(out.empty() || out.back() == '\n');
  for (size_t i = 0; i + 26 <= lines.size(); i += 26) {
    EXPECT_EQ(lines[i].rfind("=== SCREEN ", 0), 0u) << lines[i];
    std::vector<std::string> snap(lines.begin() + static_cast<std::ptrdiff_t>(i),
                                  lines.begin() + static_cast<std::ptrdiff_t>(i + 26));
    for (size_t row = 1; row < 26; ++row) {
      EXPECT_EQ(Characters(snap[row]), 80u) << "snapshot " << i / 26 << " row " << row;
    }
    snaps.push_back(std::move(snap));
  }
  return snaps;
}

struct Installation {
  TempDir Dir;
  Installation() {
    std::string error;
    if (!InitChurch(Dir.path(), "FIRST CHURCH", "2024", "022924", &error)) ADD_FAILURE() << error;
    // The menus take today's date from PEWS.INI.
    std::optional<InstallationSettings> settings = LoadSettings(Dir.path(), &error);
    if (!settings) ADD_FAILURE() << error;
    settings->Today = "022924";
    std::ofstream(Dir.path() / "PEWS.INI") << FormatSettings(*settings);
  }
};

TEST(MenuSession, PewsToContribAndBack) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB");
  Installation church;
  const ProcessRun run =
      RunWithKeys(church.Dir.path(), "PEWS", {}, "{SNAP}5{SNAP}{ESC}{SNAP}{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const auto snaps = Snapshots(run.Out);
  ASSERT_EQ(snaps.size(), 3u) << run.Out;
  EXPECT_EQ(snaps[0][0], "=== SCREEN PEWS ===");
  EXPECT_EQ(snaps[1][0], "=== SCREEN CONTRIB ===");
  EXPECT_EQ(snaps[2][0], "=== SCREEN PEWS ===");
  // The heading box: church and date, then the menu's title.
  EXPECT_EQ(
      snaps[0][1], "\u2554" + [] {
        std::string rule;
        for (int i = 0; i < 78; ++i) rule += "\u2550";
        return rule;
      }() + "\u2557");
  EXPECT_EQ(snaps[0][2].rfind("\u2551 FIRST CHURCH ", 0), 0u) << snaps[0][2];
  EXPECT_NE(snaps[0][2].find("<02/29/24> \u2551"), std::string::npos) << snaps[0][2];
  EXPECT_NE(snaps[0][3].find("M A S T E R   M E N U"), std::string::npos);
  EXPECT_NE(snaps[1][3].find("C O N T R I B U T I O N   M E N U   2024"), std::string::npos);
  EXPECT_EQ(snaps[0], snaps[2]);
  // The block CONTRIB handed back to PEWS.
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(ReadWholeFile(church.Dir.path() / kCommonBlk), handed, &error))
      << error;
  EXPECT_EQ(handed.MenuChoice, 0);
  EXPECT_EQ(handed.ContribYear, "2024");
  EXPECT_EQ(handed.DaysPerMonth, "312931303130313130313031");
  EXPECT_EQ(handed.DataPath, "data/");
}

TEST(MenuSession, PewsetupRunStartsOneProgramAndComesBackToTheShell) {
  PEWS_NEED_PROGRAMS("pewsetup", "GIVLOG", "CONTRIB");
  Installation church;
  const ProcessRun run = RunWithKeys(
      church.Dir.path(), "pewsetup",
      {"run", "givlog", "--menu-choice", "6.1", "--retrieve-year", "2021"}, "{SNAP}{ESC}{SNAP}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  const auto snaps = Snapshots(run.Out);
  // [ESC] at the output question goes back to the menu: the session ends there, no menu shown.
  ASSERT_EQ(snaps.size(), 1u) << run.Out;
  EXPECT_EQ(snaps[0][0], "=== SCREEN GIVLOG ===");
  // GIVLOG handed the block on as it came: the choice and the year from the command line.
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(ReadWholeFile(church.Dir.path() / kCommonBlk), handed, &error))
      << error;
  EXPECT_FLOAT_EQ(handed.MenuChoice, 6.1f);
  EXPECT_EQ(handed.RetrieveYear, "2021");
  EXPECT_EQ(handed.EnterKeyCode, 13);
}

TEST(MenuSession, PewsetupRunRefusesWhatItCannotStart) {
  PEWS_NEED_PROGRAMS("pewsetup");
  Installation church;
  struct Case {
    const char* Args;
    int Status;
    const char* Message;
  };
  const Case cases[] = {
      {"run NOSUCH", 1, "no program NOSUCH"},
      {"run", 2, "which program?"},
      {"run PEWS --retrieve-year 21", 2, "four digits"},
      {"run PEWS --menu-choice", 2, "needs a value"},
      {"run ../PEWS", 2, "not a program name"},
      {"frobnicate", 2, "unknown command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Args);
    std::istringstream words(c.Args);
    const std::vector<std::string> args{std::istream_iterator<std::string>(words),
                                        std::istream_iterator<std::string>()};
    const ProcessRun run = RunWithKeys(church.Dir.path(), "pewsetup", args, "");
    EXPECT_EQ(run.Status, c.Status);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  TempDir empty;
  const ProcessRun run = RunWithKeys(empty.path(), "pewsetup", {"run", "PEWS"}, "");
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("PEWS.INI not found"), std::string::npos) << run.Err;
}

TEST(MenuSession, HelpListsTheCommandsOnePerLine) {
  PEWS_NEED_PROGRAMS("pewsetup");
  TempDir dir;
  const ProcessRun run = RunWithKeys(dir.path(), "pewsetup", {"help"}, "");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Out.find("\n  run PROGRAM [--menu-choice N] [--retrieve-year YYYY]\n"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("\n  init "), std::string::npos) << run.Out;
}

TEST(MenuSession, MissingSettingsFileIsNamedByTheMenu) {
  PEWS_NEED_PROGRAMS("PEWS");
  TempDir dir;
  const ProcessRun run = RunWithKeys(dir.path(), "PEWS", {}, "{SNAP}");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Err.find("PEWS.INI not found"), std::string::npos) << run.Err;
  const auto snaps = Snapshots(run.Out);
  ASSERT_EQ(snaps.size(), 1u);
  bool named = false;
  for (const std::string& row : snaps[0])
    named |= row.find("PEWS.INI not found") != std::string::npos;
  EXPECT_TRUE(named) << run.Out;
  EXPECT_NE(run.Out.find("NOT A READY INSTALLATION"), std::string::npos) << run.Out;
  EXPECT_FALSE(fs::exists(dir.path() / "PEWS.INI"));
}

TEST(MenuSession, ABadSettingIsNamedByItsLine) {
  PEWS_NEED_PROGRAMS("CONTRIB");
  TempDir dir;
  dir.WriteFile("PEWS.INI", "[installation]\ncontribution_year = 26\n");
  const ProcessRun run = RunWithKeys(dir.path(), "CONTRIB", {}, "{SNAP}");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Err.find("PEWS.INI line 2"), std::string::npos) << run.Err;
  EXPECT_NE(run.Out.find("PEWS.INI line 2"), std::string::npos) << run.Out;
  // The file is there: the menu asks for it to be corrected, not for a new installation.
  EXPECT_NE(run.Out.find("CORRECT PEWS.INI"), std::string::npos) << run.Out;
  EXPECT_EQ(run.Out.find("NOT A READY INSTALLATION"), std::string::npos) << run.Out;
}

// A data_path that names no folder: the menu names the missing folder and starts nothing (it
// used to open with a blank church name, and item 1 then stopped on error 76); a missing system
// file likewise. Nothing is created.
TEST(MenuSession, AMissingDataFolderOrFileIsNamedByTheMenu) {
  PEWS_NEED_PROGRAMS("PEWS");
  struct Case {
    const char* From;
    const char* To;
    const char* Remove;
    std::string Named;
  };
  const Case cases[] = {
      {"data_path = data/", "data_path = dta/", "", "THE DATA FOLDER "},
      {"", "", "system/NAM.NDX", "THE DATA FILE system/NAM.NDX IS MISSING"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Named);
    TempDir dir;
    std::string error;
    ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122226", &error)) << error;
    std::string ini = dir.ReadFile("PEWS.INI");
    if (*c.From != '\0') {
      const size_t at = ini.find(c.From);
      ASSERT_NE(at, std::string::npos) << ini;
      ini.replace(at, std::string(c.From).size(), c.To);
      dir.WriteFile("PEWS.INI", ini);
    }
    if (*c.Remove != '\0') fs::remove(dir.path() / c.Remove);
    const ProcessRun run = RunWithKeys(dir.path(), "PEWS", {}, "{SNAP}1{SNAP}");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(c.Named), std::string::npos) << run.Err;
    const auto snaps = Snapshots(run.Out);
    ASSERT_GE(snaps.size(), 1u) << run.Out;
    std::string screen;
    for (const std::string& row : snaps[0]) screen += row + "\n";
    EXPECT_NE(screen.find("PEWS CANNOT START:"), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.Named), std::string::npos) << screen;
    EXPECT_EQ(run.Out.find("ERROR NUMBER"), std::string::npos) << run.Out;
    EXPECT_FALSE(fs::exists(dir.path() / "dta"));
    if (*c.Remove != '\0') {
      EXPECT_FALSE(fs::exists(dir.path() / c.Remove));
    }
  }
}

// tmux: the menu in a real terminal of 80 x 25.
TEST(MenuSession, MasterMenuInATerminalUnderTmux) {
  PEWS_NEED_PROGRAMS("PEWS", "CONTRIB");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  Installation church;
  TmuxSession tmux("menus");
  tmux.Start(church.Dir.path(),
             "TERM=xterm-256color '" + (BinDirectory() / "PEWS").string() + "'; sleep 5");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("\u2554\u2550\u2550\u2550"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u255A\u2550\u2550\u2550"), std::string::npos) << screen;
  EXPECT_NE(screen.find("\u2551   [5]    CONTRIBUTION MENU"), std::string::npos) << screen;
  EXPECT_NE(screen.find("FIRST CHURCH"), std::string::npos) << screen;
  tmux.SendKeys("5");
  EXPECT_TRUE(tmux.WaitForScreen("C O N T R I B U T I O N   M E N U")) << tmux.Screen();
  tmux.SendKeys("Escape");
  EXPECT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
}

// A terminal that cannot place the cursor gets the reason and a TERM that works, and the
// program ends with a failure instead of drawing nothing and taking keys.
TEST(MenuSession, ATerminalThatCannotShowTheScreenIsNamed) {
  PEWS_NEED_PROGRAMS("PEWS");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  Installation church;
  for (const std::string term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    TmuxSession tmux("dumb");
    tmux.Start(church.Dir.path(), "TERM=" + term + " '" + (BinDirectory() / "PEWS").string() +
                                      "'; echo status \\$?; sleep 30");
    ASSERT_TRUE(tmux.WaitForScreen("status 1")) << tmux.Screen();
    // The message wraps at column 80; compare it without its line breaks and blanks.
    auto squeezed = [](std::string text) {
      text.erase(
          std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == ' '; }),
          text.end());
      return text;
    };
    const std::string screen = squeezed(tmux.Screen());
    EXPECT_NE(screen.find(squeezed("PEWS: this terminal cannot show the screen (TERM=" + term +
                                   "); start it in a terminal that places the cursor, for "
                                   "example with TERM=xterm-256color")),
              std::string::npos)
        << screen;
  }
}

}  // namespace
}  // namespace pews
