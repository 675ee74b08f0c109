#include "common/error_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

const std::string kFaultLine = "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING";

// The test machine with its printer behind `printer`.
Machine WithPrinter(TestMachine& tm, Printer& printer) {
  Machine& m = tm.machine();
  return Machine{m.Screen, m.Console, m.Files, printer, m.Clock, m.Starter};
}

// Line 25 of the snapshot that {SNAP} took while the fault line stood.
std::string SnapshotRow(const std::string& snapshots, int row) {
  size_t at = snapshots.find('\n');  // after the heading
  for (int r = 1; r < row; ++r) at = snapshots.find('\n', at + 1);
  const size_t end = snapshots.find('\n', at + 1);
  std::string text = snapshots.substr(at + 1, end - at - 1);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ErrorHandler, PrinterFaultRetriesTheSameStatementAfterAKey) {
  TestMachine tm("{SNAP}x");
  FailingPrinter printer(tm.printer(), 1, kErrOutOfPaper);
  Machine m = WithPrinter(tm, printer);
  m.Screen.Color(7, 1);
  m.Screen.Locate(10, 12);
  int runs = 0;
  WithPrinterRetry(m, 25, [&] {
    ++runs;
    m.Printer.Write("LINE 1\r\n");
  });
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(tm.printer().Text, "LINE 1\r\n");  // once, on the second try
  EXPECT_EQ(SnapshotRow(tm.snapshots(), 25), kFaultLine);
  EXPECT_EQ(tm.Row(25), "");  // blanked again
  EXPECT_EQ(m.Screen.AttributeAt(25, 1), 0x17);
  EXPECT_EQ(m.Screen.CursorRow(), 10);  // the report goes on where it was
  EXPECT_EQ(m.Screen.CursorColumn(), 12);
}

TEST(ErrorHandler, EveryDeviceErrorIsAPrinterFault) {
  for (int number : {24, 25, 27, 57, 68, 72}) {
    SCOPED_TRACE(number);
    TestMachine tm("ab");
    FailingPrinter printer(tm.printer(), 2, number);
    Machine m = WithPrinter(tm, printer);
    WithPrinterRetry(m, 24, [&] { m.Printer.Write("X"); });
    EXPECT_EQ(printer.Writes, 3);
    EXPECT_EQ(tm.printer().Text, "X");
  }
}

TEST(ErrorHandler, EscapeAtAPrinterFaultGoesHomeAndGivesTheJobUp) {
  TestMachine tm("{ESC}");
  FailingPrinter printer(tm.printer(), 5);
  Machine m = WithPrinter(tm, printer);
  tm.printer().Write("HEADING\r\n", std::source_location::current());
  ASSERT_TRUE(tm.printer().JobInHand);
  EXPECT_THROW(WithPrinterRetry(m, 25, [&] { m.Printer.Write("X"); }), GoHome);
  EXPECT_EQ(printer.Writes, 1);
  EXPECT_EQ(tm.Row(25), "");
  // The next program's start must not try the given-up job again.
  EXPECT_FALSE(tm.printer().JobInHand);
}

TEST(ErrorHandler, OtherErrorsPassThePrinterRetry) {
  for (int number : {53, 61, 70, 75}) {
    SCOPED_TRACE(number);
    TestMachine tm("x");
    FailingPrinter printer(tm.printer(), 1, number);
    Machine m = WithPrinter(tm, printer);
    try {
      WithPrinterRetry(m, 25, [&] { m.Printer.Write("X"); });
      ADD_FAILURE() << "no error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.Number, number);
    }
    EXPECT_TRUE(tm.machine().PollKey().has_value());  // no key taken
    EXPECT_EQ(tm.ScreenText().find("PRINTER"), std::string::npos);
  }
}

TEST(ErrorHandler, RunTimeErrorShowsNumberAndLineAndWaitsForTheSpaceBar) {
  TestMachine tm("x{ENTER}{ESC}{SNAP} ");
  tm.screen().Locate(5, 20);
  tm.screen().Print("HALF A LINE");
  const int line = __LINE__ + 1;
  const RunTimeError error{53, std::source_location::current()};
  ShowRunTimeError(tm.machine(), error);
  EXPECT_FALSE(tm.machine().PollKey().has_value());  // every key up to the space taken
  EXPECT_EQ(tm.Row(5), std::string(19, ' ') + "HALF A LINE");
  EXPECT_EQ(tm.Row(6), "ERROR NUMBER 53 IN LINE " + std::to_string(line) + "...");
  EXPECT_EQ(tm.Row(7), "SEE " + (tm.dir() / "PEWS.LOG").string());  // where the log is
  EXPECT_EQ(tm.Row(8), "PRESS [SPACE] TO CONTINUE");
  EXPECT_NE(tm.snapshots().find("PRESS [SPACE] TO CONTINUE"), std::string::npos);
}

TEST(ErrorHandler, ErrorScreenWaitsWhileNoSpaceComes) {
  TestMachine tm("xy{ENTER}");
  tm.screen().Locate(1, 1);
  EXPECT_THROW(ShowRunTimeError(tm.machine(), RunTimeError{61, std::source_location::current()}),
               SessionEnded);
  EXPECT_EQ(tm.Row(2).substr(0, 24), "ERROR NUMBER 61 IN LINE ");
}

const int kFailingLine = __LINE__ + 1;
[[noreturn]] void FailWith75() { throw RunTimeError{75, std::source_location::current()}; }

TEST(ErrorHandler, RunWithErrorHandlerGoesHomeAfterEveryFailure) {
  struct Case {
    std::string Name;
    std::string Keys;
    std::function<void(Machine&)> Dialogue;
    std::string Shown;  // found on the screen when home runs
  };
  const Case cases[] = {
      {"file error", " ",
       [](Machine& m) {
         m.Screen.Locate(3, 1);
         FailWith75();
       },
       "ERROR NUMBER 75 IN LINE " + std::to_string(kFailingLine) + "..."},
      {"device error outside a retry", "k",
       [](Machine&) {
         throw RunTimeError{25, std::source_location::current()};
       },
       kFaultLine},
      {"escape at a printer fault", "{ESC}",
       [](Machine& m) {
         FailingPrinter printer(m.Printer, 1);
         Machine pm{m.Screen, m.Console, m.Files, printer, m.Clock, m.Starter};
         WithPrinterRetry(pm, 25, [&] { pm.Printer.Write("X"); });
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestMachine tm("{SNAP}" + c.Keys);
    int homes = 0;
    RunWithErrorHandler(
        tm.machine(), 25, [&] { c.Dialogue(tm.machine()); }, [&] { ++homes; });
    EXPECT_EQ(homes, 1);
    EXPECT_NE(tm.snapshots().find(c.Shown), std::string::npos) << tm.snapshots();
    EXPECT_FALSE(tm.machine().PollKey().has_value());
  }
  {
    TestMachine tm;
    int homes = 0;
    RunWithErrorHandler(
        tm.machine(), 25, [] {}, [&] { ++homes; });
    EXPECT_EQ(homes, 0);  // a dialogue that ends normally is not sent home
  }
}

// A printer fault on a folder that is not there, and on a |command that fails: the fault line,
// the system's words and the log's place below it, and a line of PEWS.LOG with the time, the
// program, the error number, the line, the file or command and the reason.
TEST(ErrorHandler, PrinterFaultsKeepTheSystemsWordsAndGoToTheLog) {
  struct Case {
    std::string Target;
    std::string Subject;
    std::string Reason;
  };
  const Case cases[] = {
      {"no-such-folder/report.prn", "no-such-folder/report.prn", "No such file or directory"},
      {"|exit 3", "|exit 3", "the command ended with exit status 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Target);
    TestMachine tm("{SNAP}{ESC}");
    std::unique_ptr<Printer> printer = MakePrinter(c.Target, tm.dir().string());
    Machine m = WithPrinter(tm, *printer);
    m.Program = "PEWTEST";
    m.Screen.Locate(3, 5);
    m.Screen.Print("KEPT ROW");
    EXPECT_THROW(WithPrinterRetry(m, 2, [&] {
                   m.Printer.Write("LINE 1\r\n");
                   m.Printer.EndJob();
                 }),
                 GoHome);
    EXPECT_EQ(SnapshotRow(tm.snapshots(), 2), kFaultLine);
    const std::string log_place = (tm.dir() / "PEWS.LOG").string();
    EXPECT_EQ(SnapshotRow(tm.snapshots(), 3), c.Reason + " -- SEE " + log_place);
    EXPECT_EQ(tm.Row(3), "    KEPT ROW");  // the row as it was after the key

    const std::string log = tm.temp().ReadFile("PEWS.LOG");
    const std::string start = "12/22/26 10:30:00 PEWTEST printer fault ERROR 25 IN LINE ";
    EXPECT_EQ(log.rfind(start, 0), 0u) << log;
    EXPECT_NE(log.find(c.Subject + ": " + c.Reason + "\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
}

// A run-time error that is not a printer's: the log line names the file, the screen says where
// the log is.
TEST(ErrorHandler, ARunTimeErrorGoesToTheLogWithItsFile) {
  TestMachine tm("{SNAP} ");
  Machine& m = tm.machine();
  m.Program = "PEWTEST";
  bool home = false;
  RunWithErrorHandler(
      m, 25, [&] { m.Files.OpenRandom("NOFOLDER/MEMCON.DAT", 131); }, [&] { home = true; });
  EXPECT_TRUE(home);
  const std::string log = tm.temp().ReadFile("PEWS.LOG");
  EXPECT_NE(log.find("PEWTEST run-time error ERROR 76 IN LINE "), std::string::npos) << log;
  EXPECT_NE(log.find("NOFOLDER/MEMCON.DAT: no folder "), std::string::npos) << log;
  EXPECT_NE(tm.snapshots().find("SEE " + (tm.dir() / "PEWS.LOG").string()), std::string::npos)
      << tm.snapshots();
}

}  // namespace
}  // namespace pews
