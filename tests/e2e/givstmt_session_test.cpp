// Contribution statements from the master menu through the built executables: PEWS, item 3, the
// printer with every answer at its default and a message, and back at PEWS; the screen display
// of one envelope in the same session.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pewsetup/demo_command.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(GivstmtSession, StatementsToThePrinterAndTheScreenDisplay) {
  PEWS_NEED_PROGRAMS("PEWS", "GIVSTMT");
  TempDir dir;
  std::string error;
  ASSERT_TRUE(InitChurch(dir.path(), "FIRST CHURCH", "2026", "122226", &error)) << error;
  std::ostringstream out, err;
  ASSERT_EQ(RunDemoCommand(dir.path(), {"--members", "30"}, out, err), 0) << err.str();

  // PEWS 3: [ENTER] prints; every answer at its default; one message line. Back at PEWS, 3
  // again: the display of envelope 1, [ESC] twice home, [ESC] leaves.
  const std::string keys =
      "3{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}GOD BLESS{ENTER}"
      "{ENTER}{SNAP}3D1{ENTER}{SNAP}{ESC}{ESC}{ESC}";
  const ProcessRun run = RunWithKeys(dir.path(), "PEWS", {}, keys);
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(run.Out.rfind("=== SCREEN PEWS ===\n", 0), 0u) << run.Out;
  EXPECT_NE(run.Out.find("=== SCREEN GIVSTMT ===\n"), std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("  Envelope number: 0001      Name: "), std::string::npos) << run.Out;

  const std::string printed = ReadWholeFile(dir.path() / "printer.txt");
  EXPECT_EQ(printed.find("                                 FIRST CHURCH"), 0u);
  EXPECT_NE(printed.find("CONTRIBUTION STATEMENT (YEAR-TO-DATE)"), std::string::npos);
  EXPECT_NE(printed.find("    *    GOD BLESS"), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 82), std::string(79, '=') + "\r\n\f");
}

}  // namespace
}  // namespace pews
