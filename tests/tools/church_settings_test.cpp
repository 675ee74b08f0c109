// The church's name and address and the SYSFL.DAT options changed by the tool, read back through
// dump, and what they refuse.

#include <gtest/gtest.h>

#include <sstream>

#include "pewsetup/check_command.h"
#include "pewsetup/church_command.h"
#include "pewsetup/commands.h"
#include "pewsetup/dump_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/settings_command.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Runs the setup tool's commands against a freshly initialised church in a temporary directory and
// compares what they print with what they leave on disk. Each test changes values through one
// command, reads the stored records back through the dump command and has the check command judge
// the result. Refused input must leave the file byte for byte as it was. The helpers share one
// pair of output streams, so text needed after another command has to be copied first.
class ChurchSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122726", &error)) << error;
  }
  // Both streams are emptied first, so afterwards they hold the text of this one command.
  int Run(CommandFunction command, const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return command(dir.path(), args, out, err);
  }
  // A failed dump is recorded without stopping the test, and the text printed so far is still
  // returned.
  std::string Dump(const std::string& file) {
    EXPECT_EQ(Run(RunDumpCommand, {file}), 0) << err.str();
    return out.str();
  }
  // The exit code is dropped; callers look for the verdict in the joined text of both streams.
  std::string Check() {
    Run(RunCheckCommand, {});
    return out.str() + err.str();
  }

  TempDir dir;
  std::ostringstream out, err;
};

TEST_F(ChurchSettingsTest, TheChurchLinesReachBothFilesAndReadBackThroughDump) {
  ASSERT_EQ(Run(RunChurchCommand,
                {"--name", "ST. JOHN'S", "--address", "12 Kirchweg", "--city", "Zürich"}),
            0)
      << err.str();
  // Has to come before Dump, which replaces the contents of out.
  EXPECT_EQ(out.str(), "name:    ST. JOHN'S\naddress: 12 Kirchweg\ncity:    Zürich\n");
  const std::string dumped = Dump("data/church.dat");
  // Values are padded with blanks to 40 characters: 10 for the name plus 30 here, 11 plus 29 for
  // the address.
  EXPECT_NE(dumped.find("record 1: name=\"ST. JOHN'S" + std::string(30, ' ') + "\""),
            std::string::npos)
      << dumped;
  EXPECT_NE(dumped.find("record 2: address=\"12 Kirchweg" + std::string(29, ' ') + "\""),
            std::string::npos);
  // Padding counts characters, not UTF-8 bytes: Zürich is 6 characters, so 34 blanks follow,
  // though the ü takes two bytes in this source.
  EXPECT_NE(dumped.find("record 3: address=\"Zürich" + std::string(34, ' ') + "\""),
            std::string::npos);
  EXPECT_EQ(dir.ReadFile("church.dat"), dir.ReadFile("data/church.dat"));
  // A line not given stays.
  ASSERT_EQ(Run(RunChurchCommand, {"--city", "BERN"}), 0) << err.str();
  EXPECT_EQ(out.str(), "name:    ST. JOHN'S\naddress: 12 Kirchweg\ncity:    BERN\n");
  EXPECT_NE(Check().find("are sound"), std::string::npos) << Check();

  const std::string before = dir.ReadFile("data/church.dat");
  struct Case {
    std::vector<std::string> Args;
    const char* Says;
  };
  // One character over the 40 that fit, a short line refused for something other than its length,
  // and an option given twice.
  for (const Case& c : {Case{{"--name", std::string(41, 'A')}, "the church name has 41 characters"},
                        Case{{"--address", "5 € Lane"}, "the address line"},
                        Case{{"--city", "X", "--name", "Y", "--city", "Z"}, "usage:"}}) {
    SCOPED_TRACE(c.Says);
    EXPECT_NE(Run(RunChurchCommand, c.Args), 0);
    EXPECT_NE(err.str().find(c.Says), std::string::npos) << err.str();
    EXPECT_EQ(dir.ReadFile("data/church.dat"), before);
  }
}

TEST_F(ChurchSettingsTest, SettingsListChangeByNameAndReadBackThroughDump) {
  ASSERT_EQ(Run(RunSettingsCommand, {}), 0) << err.str();
  const std::string listed = out.str();
  // The closing newline makes the value match whole: "fiscal_month = 1" alone would also be found
  // in a line ending in 12.
  for (const char* line :
       {"fiscal_month = 1\n", "pledge_account1 = 200801\n", "hide_pledge_rows = N\n",
        "statement_month_table = Y\n", "printer_escapes = N\n", "entry_deviation_check = Y\n",
        "entry_name_search = Y\n", "date_name = CONFIRMATION\n"}) {
    EXPECT_NE(listed.find(line), std::string::npos) << line << listed;
  }
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

  ASSERT_EQ(Run(RunSettingsCommand, {"fiscal_month=7", "pledge_account3=none", "hide_pledge_rows=y",
                                     "chart_abbreviation=Y", "printer_escapes=Y",
                                     "entry_name_search=N", "date_name=BAPTISM"}),
            0)
      << err.str();
  const std::string dumped = Dump("SYSFL.DAT");
  // A record holds six characters, so BAPTISM runs over two, BAPTIS in 36 and M in 37. Record 19
  // is blank because of "none", the lower-case y is stored as Y, and record 17 keeps the account
  // the command did not name.
  for (const char* record : {"record 9: setting=\"7     \"", "record 17: setting=\"200801\"",
                             "record 19: setting=\"      \"", "record 20: setting=\"Y     \"",
                             "record 29: setting=\"NNY   \"", "record 31: setting=\"YN    \"",
                             "record 32: setting=\"YYYY07\"", "record 36: setting=\"BAPTIS\"",
                             "record 37: setting=\"M     \""}) {
    EXPECT_NE(dumped.find(record), std::string::npos) << record << "\n" << dumped;
  }
  EXPECT_NE(Check().find("are sound"), std::string::npos) << Check();

  // Refused by name with the values allowed; nothing written.
  const std::string sysfl = dir.ReadFile("system/SYSFL.DAT");
  // All six refusals are expected from a single run, so the command must go on past the first bad
  // argument. CONFIRMATIONS is one letter longer than the two six-character records hold;
  // CONFIRMATION, listed above, fills them exactly.
  EXPECT_EQ(Run(RunSettingsCommand,
                {"fiscal_month=13", "statement_summary=maybe", "pledge_account2=200899",
                 "pledge_account1=100000", "colour=blue", "date_name=CONFIRMATIONS"}),
            1);
  for (const char* refusal : {"fiscal_month: \"13\" is not a month (1 to 12)",
                              "statement_summary: \"maybe\" is not Y or N",
                              "pledge_account2: account 200899 is not in the chart",
                              "pledge_account1: \"100000\" is no contribution account",
                              "colour: no such setting", "date_name: \"CONFIRMATIONS\" has 13"}) {
    EXPECT_NE(err.str().find(refusal), std::string::npos) << refusal << "\n" << err.str();
  }
  EXPECT_EQ(dir.ReadFile("system/SYSFL.DAT"), sysfl);
}

}  // namespace
}  // namespace pews
