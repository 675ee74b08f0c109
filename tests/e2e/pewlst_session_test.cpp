// A listing selection through the built executables: PEWS, item 4, a chain of three criteria,
// the printer with all information, PEWLST3 saying which criteria the contribution-only member
// file cannot answer, the listing printed, and back at PEWS; from a key script and once more in a
// terminal under tmux.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/common_block.h"
#include "platform/settings.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// A new installation whose menu hands on twelve occupation codes.
struct Installation {
  TempDir Dir;
  Installation() {
    std::string error;
    if (!InitChurch(Dir.path(), "FIRST CHURCH", "2026", "122226", &error)) ADD_FAILURE() << error;
    std::optional<InstallationSettings> settings = LoadSettings(Dir.path(), &error);
    if (!settings) ADD_FAILURE() << error;
    settings->CodeCounts = "1203040500060700000002";
    std::ofstream(Dir.path() / "PEWS.INI") << FormatSettings(*settings);
  }
};

// Everybody who is male, or married, or not in occupations 03 to 05; on the printer, by name,
// all information, a page break for each person.
const std::string kSelection = "NA8{ENTER}O7{ENTER}MR123{ENTER}5{ENTER}{ENTER}";
const std::string kOutput = "Y{DOWN}{DOWN}{ENTER}{DOWN}{ENTER}{DOWN}{DOWN}{ENTER}Y";

// The block PEWLST3 handed back to PEWS: the selection as PEWLST left it; the listing printed.
void ExpectHandedSelection(const fs::path& installation) {
  CommonBlock handed;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(ReadWholeFile(installation / kCommonBlk), handed, &error)) << error;
  EXPECT_EQ(handed.MenuChoice, 0);
  EXPECT_EQ(handed.ReturnProgram, "PEWLST");
  EXPECT_EQ(handed.SelectionLast, 4);
  EXPECT_EQ(handed.SelectionCode[1], 29);
  EXPECT_FLOAT_EQ(handed.SelectionCode[2], 8);
  EXPECT_FLOAT_EQ(handed.SelectionCode[3], 7.1f);
  EXPECT_FLOAT_EQ(handed.SelectionCode[4], 12.3f);
  EXPECT_EQ(handed.SelectionValue[3], "M");
  EXPECT_EQ(handed.SelectionValue[4], "0305");
  EXPECT_EQ(handed.SelectionText[4], "have occupation of 03 thru 05");
  EXPECT_EQ(handed.OutputTarget, 3);
  EXPECT_EQ(handed.SequenceCode, 2);
  EXPECT_EQ(handed.PrintLevel, 3);
  EXPECT_FLOAT_EQ(handed.RangeFrom, 1.1f);
  for (const auto& entry : fs::directory_iterator(installation / "system")) {
    EXPECT_NE(entry.path().filename().string().rfind("list", 0), 0u) << entry.path();
  }
  const std::string printed = ReadWholeFile(installation / "printer.txt");
  EXPECT_NE(printed.find("MEMBERSHIP LISTING BY NAME"), std::string::npos) << printed;
  EXPECT_NE(printed.find("    0 PERSONS LISTED\r\n"), std::string::npos) << printed;
}

TEST(PewlstSession, ThreeCriteriaToThePrinterAndBackAtTheMasterMenu) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWLST", "PEWLST3");
  Installation church;
  const ProcessRun run = RunWithKeys(church.Dir.path(), "PEWS", {},
                                     "4" + kSelection + "{SNAP}" + kOutput + "{SNAP}x{SNAP}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  // The summary, the listing stand-in, the menu.
  EXPECT_NE(run.Out.find("=== SCREEN PEWLST ==="), std::string::npos);
  EXPECT_NE(run.Out.find("\u2551 or are married "), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\u2551 or do not have occupation of 03 thru 05 "), std::string::npos);
  const size_t listing = run.Out.find("=== SCREEN PEWLST3 ===");
  ASSERT_NE(listing, std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("THE CONTRIBUTION MEMBER FILE IS IN USE: NOBODY IS SELECTED BY", listing),
            std::string::npos);
  EXPECT_NE(run.Out.find("ARE MALE - NO SEX IN MASCON.DAT", listing), std::string::npos)
      << run.Out.substr(listing);
  EXPECT_NE(run.Out.find("HAVE OCCUPATION OF 03 THRU 05 - NO OCCUPATIONS IN MASCON.DAT", listing),
            std::string::npos);
  EXPECT_NE(run.Out.find("=== SCREEN PEWS ===", listing), std::string::npos);
  EXPECT_NE(run.Out.find("M A S T E R   M E N U", listing), std::string::npos);
  ExpectHandedSelection(church.Dir.path());
}

TEST(PewlstSession, TheSameInATerminalUnderTmux) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWLST", "PEWLST3");
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  Installation church;
  TmuxSession tmux("pewlst");
  tmux.Start(church.Dir.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("4");
  ASSERT_TRUE(tmux.WaitForScreen("LISTING OPTIONS")) << tmux.Screen();
  tmux.Type(kSelection);
  ASSERT_TRUE(tmux.WaitForScreen("Correct criterion?")) << tmux.Screen();
  tmux.Type(kOutput);
  ASSERT_TRUE(tmux.WaitForScreen("NOBODY IS SELECTED BY")) << tmux.Screen();
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
  ExpectHandedSelection(church.Dir.path());
}

}  // namespace
}  // namespace pews
