// The data files of reports in the character set PEWS.INI asks for: a new installation writes
// them in UTF-8, a PEWS.INI without `report_files` keeps the PC character set; the printer gets
// the PC set either way.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "pewsetup/import_command.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(ReportFiles, StatementsToAFileInUtf8OrThePcSetAsPewsIniSays) {
  PEWS_NEED_PROGRAMS("PEWS", "GIVSTMT");
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122226", &error)) << error;
  dir.WriteFile("members.csv", "last_name,first_name,envelope\nM\xC3\xBCller,Anne,12\n");
  std::ostringstream out, err;
  ASSERT_EQ(RunImportMembersCommand(dir.path(), {(dir.path() / "members.csv").string()}, out, err),
            0)
      << err.str();
  const std::string ini = dir.ReadFile("PEWS.INI");
  ASSERT_NE(ini.find("\nreport_files = utf-8"), std::string::npos) << ini;

  // Statements of every envelope to CONTRIB.TXT, then to the printer.
  const std::string keys =
      "3F{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}"
      "3{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ESC}";
  ASSERT_EQ(RunWithKeys(dir.path(), "PEWS", {}, keys).Status, 0);
  EXPECT_NE(dir.ReadFile("data/CONTRIB.TXT").find(" M\xC3\x9CLLER "), std::string::npos);
  EXPECT_NE(dir.ReadFile("printer.txt").find(" M\x9ALLER "), std::string::npos);

  dir.WriteFile("PEWS.INI", std::regex_replace(ini, std::regex("\nreport_files = [^\n]*"), ""));
  ASSERT_EQ(RunWithKeys(dir.path(), "PEWS", {}, keys).Status, 0);
  EXPECT_NE(dir.ReadFile("data/CONTRIB.TXT").find(" M\x9ALLER "), std::string::npos);
}

}  // namespace
}  // namespace pews
