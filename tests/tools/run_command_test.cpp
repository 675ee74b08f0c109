/*
 * Drives the command line of the setup tool at two levels. PrepareRun turns the words after "run"
 * into a RunRequest, whose block must equal the one the menus would fill from the same PEWS.INI.
 * PewsetupMain takes the whole command line and is judged by its exit code and by which stream it
 * writes to. Each test that needs an installation builds its own temporary directory, so the tests
 * share only the settings text and can run in any order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/menu_block.h"
#include "pewsetup/commands.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// The expected values below are derived from this text: contribution year 2028 gives the default
// retrieve year 2027, and system_path lacks its slash on purpose, so that "sys/" in the block
// shows it was added.
constexpr const char* kIni =
    "[installation]\n"
    "data_path = data/\n"
    "system_path = sys\n"
    "contribution_year = 2028\n"
    "install_options = 10\n"
    "today = 070428\n";

TEST(RunCommand, FillsTheBlockAsTheMenusDoWithTheChoiceAndYearGiven) {
  TempDir dir;
  dir.WriteFile("PEWS.INI", kIni);
  // The index count comes from the file size at nine bytes an entry: 18 bytes make the
  // NameIndexCount of 2 checked below.
  dir.WriteFile("sys/NAM.NDX", std::string(9 * 2, 'N'));
  RunRequest request;
  std::ostringstream err;
  bool usage_error = true;
  ASSERT_TRUE(PrepareRun(dir.path(), {"givlog2", "--menu-choice", "7", "--retrieve-year", "2020"},
                         request, err, &usage_error))
      << err.str();
  EXPECT_EQ(request.Program, "GIVLOG2");
  EXPECT_EQ(request.Block.MenuChoice, 7);
  EXPECT_EQ(request.Block.RetrieveYear, "2020");

  // Everything else as a menu fills it from the same installation.
  std::string error;
  // The expected block is built by the menus' own functions and differs only in the two options
  // given, so comparing whole blocks catches a field that PrepareRun fills in another way.
  const std::optional<InstallationSettings> settings = LoadSettings(dir.path(), &error);
  ASSERT_TRUE(settings) << error;
  const std::unique_ptr<FileSystem> files = MakeDosFiles(dir.path(), settings->Drives);
  CommonBlock expected = FillMenuBlock(*files, *MakeClock(settings->Today), *settings);
  expected.MenuChoice = 7;
  expected.RetrieveYear = "2020";
  EXPECT_EQ(request.Block, expected);
  // And by hand, the values that show the settings were read.
  EXPECT_EQ(request.Block.SystemPath, "sys/");
  EXPECT_EQ(request.Block.NameIndexCount, 2);
  EXPECT_EQ(request.Block.TodayDate, "070428");
  // Two digits a month from January, 24 in all: 31, 29, 31, 30 and so on. 2028 is a leap year.
  EXPECT_EQ(request.Block.DaysPerMonth, "312931303130313130313031");
}

TEST(RunCommand, WithoutOptionsTheChoiceIsZeroAndTheYearTheOneBefore) {
  TempDir dir;
  dir.WriteFile("PEWS.INI", kIni);
  RunRequest request;
  std::ostringstream err;
  // Starts true so that the check for false proves PrepareRun cleared it.
  bool usage_error = true;
  ASSERT_TRUE(PrepareRun(dir.path(), {"PEWLST"}, request, err, &usage_error)) << err.str();
  EXPECT_EQ(request.Block.MenuChoice, 0);
  EXPECT_EQ(request.Block.RetrieveYear, "2027");
  EXPECT_FALSE(usage_error);
}

TEST(RunCommand, RefusesBadArgumentsAndAMissingSettingsFile) {
  struct Case {
    std::vector<std::string> Args;
    bool Usage;
    const char* Message;
  };
  // Message need only occur somewhere in the error text. "7x" shows that a number must be the
  // whole word, and "-1" that a sign is refused too.
  const std::vector<Case> cases = {
      {{}, true, "which program?"},
      {{"PEWS", "CONTRIB"}, true, "one program only"},
      {{"PEWS", "--menu-choice", "7x"}, true, "--menu-choice takes a number"},
      {{"PEWS", "--menu-choice", "-1"}, true, "--menu-choice takes a number"},
      {{"PEWS", "--retrieve-year", "20201"}, true, "four digits"},
      {{"PEWS", "--colour"}, true, "unknown option --colour"},
      {{"bin/PEWS"}, true, "not a program name"},
      {{"TOOLONGNAME"}, true, "not a program name"},
  };
  TempDir dir;
  dir.WriteFile("PEWS.INI", kIni);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    RunRequest request;
    std::ostringstream err;
    // Starts at the opposite of the value expected, so a flag left untouched fails the test.
    bool usage_error = false;
    EXPECT_FALSE(PrepareRun(dir.path(), c.Args, request, err, &usage_error));
    EXPECT_EQ(usage_error, c.Usage);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
  // Good arguments over a directory without settings also fail, but not as a usage error: the
  // caller can tell a wrong command line from a wrong directory.
  TempDir empty;
  RunRequest request;
  std::ostringstream err;
  bool usage_error = true;
  EXPECT_FALSE(PrepareRun(empty.path(), {"PEWS"}, request, err, &usage_error));
  EXPECT_FALSE(usage_error);
  EXPECT_NE(err.str().find("PEWS.INI not found"), std::string::npos) << err.str();
}

TEST(Pewsetup, HelpListsEveryCommandOnALineOfItsOwn) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"help"}, {"--help"}, {"-C", "/tmp", "help"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(PewsetupMain(args, out, err), 0);
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(out.str().rfind("usage: pewsetup [-C DIR] COMMAND [ARGS...]\n", 0), 0u) << out.str();
    for (const char* usage : {
             "init [--church NAME] [--year YYYY] [--full-member-file] [--ledger] [--group NAME] "
             "[--force]",
             "import-members FILE.csv [--replace | --add] [--keep-case]",
             "member N --set COLUMN=VALUE [COLUMN=VALUE ...] [--keep-case]",
             "demo [--members N]",
             "check",
             "dump FILE",
             "run PROGRAM [--menu-choice N] [--retrieve-year YYYY]",
             "help",
         }) {
      // The newlines on both sides make this match a whole line, so a changed option in a
      // command's usage must be changed here as well.
      EXPECT_NE(out.str().find("\n  " + std::string(usage) + "\n"), std::string::npos)
          << usage << "\n"
          << out.str();
    }
    EXPECT_EQ(err.str(), "");
  }
}

TEST(Pewsetup, UnknownCommandsAndMissingDirectoriesAreUsageErrors) {
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  const std::vector<Case> cases = {
      {{}, "usage: pewsetup [-C DIR] COMMAND [ARGS...]\n"},
      {{"-C", "/tmp"}, "usage: pewsetup [-C DIR] COMMAND [ARGS...]\n"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"-C"}, "-C needs a directory"},
      {{"-C", "/no/such/installation", "check"}, "no directory /no/such/installation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Message);
    std::ostringstream out, err;
    // 2 is the exit code for a wrong command line, a directory that does not exist included; the
    // failing run in the next test gives 1.
    EXPECT_EQ(PewsetupMain(c.Args, out, err), 2);
    EXPECT_NE(err.str().find(c.Message), std::string::npos) << err.str();
  }
}

TEST(Pewsetup, DashCChoosesTheInstallationOfTheCommand) {
  TempDir dir;
  std::ostringstream out, err;
  // run finds no PEWS.INI in the directory given (and says where it looked).
  EXPECT_EQ(PewsetupMain({"-C", dir.path().string(), "run", "PEWS"}, out, err), 1);
  EXPECT_NE(err.str().find(dir.path().string()), std::string::npos) << err.str();
}

}  // namespace
}  // namespace pews
