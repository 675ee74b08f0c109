#include "common/print_run.h"

#include <gtest/gtest.h>

#include <string>

#include "common/error_handler.h"
#include "platform/run_time_error.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// The keys the channel's pauses and questions read; the colours do not matter here.
CommonBlock PrintCommon() { return KeyedBlock(); }

// A heading of one title line and no rules, so the bytes are easy to write out.
PageHeading TitleOnly() {
  PageHeading h;
  h.ChurchLine = false;
  h.TitleLine = {{1, "TITLE"}};
  h.RuleAfterTitle = false;
  h.RuleAfterColumns = false;
  h.EmptyLineAfter = false;
  return h;
}

// `lines` lines, `per_page` to a page; false when left at a display pause.
bool Lines(ReportChannel& out, int lines, int per_page) {
  if (!out.BeginReport({TitleOnly(), per_page})) return false;
  for (int i = 1; i <= lines; ++i) {
    if (!out.NewPageIfFull()) return false;
    out.Text("L" + std::to_string(i)).Line();
  }
  return true;
}

const std::string kEnd = "\r\n" + Blanks(29) + "-- END OF REPORT --\r\n\f";

// On the printer the prologue comes first and the epilogue after the end mark, all in one job;
// in a data file neither; the hint row is blank once the run is over.
TEST(PrintRun, PrinterAndFileGetTheWholeBracket) {
  const CommonBlock common = PrintCommon();
  const std::string body = "TITLE\r\nL1\r\nL2\r\n";
  {
    TestMachine tm;
    const bool done = PrintReport(tm.machine(), common,
                                  {.Target = {OutputDevice::kPrinter, ""},
                                   .Style = {},
                                   .PrinterPrologue = "<N>",
                                   .PrinterEpilogue = "<E>"},
                                  [](ReportChannel& out) { return Lines(out, 2, 50); });
    EXPECT_TRUE(done);
    EXPECT_EQ(tm.printer().Text, "<N>" + body + kEnd + "<E>");
    EXPECT_EQ(tm.printer().Jobs, 1);
    EXPECT_EQ(tm.Row(25), "");
  }
  {
    TestMachine tm;
    PrintReport(tm.machine(), common,
                {.Target = {OutputDevice::kFile, "OUT.TXT"},
                 .Style = {},
                 .PrinterPrologue = "<N>",
                 .PrinterEpilogue = "<E>"},
                [](ReportChannel& out) { return Lines(out, 2, 50); });
    EXPECT_EQ(tm.temp().ReadFile("OUT.TXT"), body + kEnd);
    EXPECT_EQ(tm.printer().Text, "");
  }
}

// report_files = utf-8: a data file holds the PC characters as UTF-8 (box characters as their
// Unicode forms), each statement's once; line ends, form feeds and tabs stay. The printer keeps
// the PC set.
TEST(PrintRun, ADataFileInUtf8WhenTheInstallationAsksForIt) {
  const CommonBlock common = PrintCommon();
  const std::string line = "\xC9\xCD\xBB M\x9ALLER\t\xC4";
  for (const bool utf8 : {false, true}) {
    SCOPED_TRACE(utf8);
    TestMachine tm;
    tm.machine().Utf8ReportFiles = utf8;
    for (const OutputDevice device : {OutputDevice::kFile, OutputDevice::kPrinter}) {
      PrintReport(tm.machine(), common, {.Target = {device, "OUT.TXT"}, .Style = {}},
                  [&](ReportChannel& out) {
                    out.Text(line).Line();
                    out.Text(line).Line();
                    return true;
                  });
    }
    const std::string written =
        (utf8 ? "\u2554\u2550\u2557 M\u00DCLLER\t\u2500" : line) + std::string("\r\n");
    EXPECT_EQ(tm.temp().ReadFile("OUT.TXT"), written + written + kEnd);
    EXPECT_EQ(tm.printer().Text, line + "\r\n" + line + "\r\n" + kEnd);
  }
}

// The endings: a form feed alone, nothing (the report writes its own), and no end at all for a
// report that did not reach its end.
TEST(PrintRun, EndingsAsTheRunSays) {
  const CommonBlock common = PrintCommon();
  struct Case {
    const char* Name;
    ReportEnding Ending;
    bool Finished;
    std::string After;
  };
  const Case cases[] = {
      {"end mark", ReportEnding::kEndMark, true, kEnd},
      {"form feed", ReportEnding::kFormFeed, true, "\f"},
      {"none", ReportEnding::kNone, true, ""},
      {"not finished", ReportEnding::kEndMark, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestMachine tm;
    const bool done = PrintReport(
        tm.machine(), common,
        {.Target = {OutputDevice::kFile, "OUT.TXT"}, .Style = {}, .Ending = c.Ending},
        [&](ReportChannel& out) {
          out.WriteLine("ONE");
          return c.Finished;
        });
    EXPECT_EQ(done, c.Finished);
    EXPECT_EQ(tm.temp().ReadFile("OUT.TXT"), "ONE\r\n" + c.After);
  }
}

// [ESC] at the display's page pause: no end mark, no wait for [ENTER], [F1] disarmed.
TEST(PrintRun, DisplayLeftAtAPauseEndsWithoutTheMark) {
  const CommonBlock common = PrintCommon();
  TestMachine tm;
  tm.SetKeys("{ESC}");
  const bool done = PrintReport(tm.machine(), common,
                                {.Target = {OutputDevice::kDisplay, ""}, .Style = {}},
                                [](ReportChannel& out) { return Lines(out, 5, 2); });
  EXPECT_FALSE(done);
  EXPECT_EQ(tm.ScreenText().find("END OF REPORT"), std::string::npos);
  EXPECT_EQ(tm.Row(1), "TITLE");
  EXPECT_EQ(tm.Row(25).find("[F1]"), std::string::npos);
}

// A run-time error in the report passes out of the bracket; the data file keeps what was sent,
// and not the statement in hand.
TEST(PrintRun, AnErrorPassesOutAndTheFileKeepsItsLines) {
  const CommonBlock common = PrintCommon();
  TestMachine tm;
  EXPECT_THROW(PrintReport(tm.machine(), common,
                           {.Target = {OutputDevice::kFile, "OUT.TXT"}, .Style = {}},
                           [](ReportChannel& out) -> bool {
                             out.WriteLine("KEPT");
                             out.Tab(10).Text("IN HAND");
                             throw RunTimeError{kErrBadRecordNumber, Here::current()};
                           }),
               RunTimeError);
  EXPECT_EQ(tm.temp().ReadFile("OUT.TXT"), "KEPT\r\n");
}

// [F1] answered "Y" on the printer: the aborted mark, the job ended, GoHome out of the run,
// and no epilogue.
TEST(PrintRun, AbortOnThePrinterGoesHomeWithTheAbortedMark) {
  const CommonBlock common = PrintCommon();
  TestMachine tm;
  tm.SetKeys("{F1}Y");
  EXPECT_THROW(PrintReport(tm.machine(), common,
                           {.Target = {OutputDevice::kPrinter, ""},
                            .Style = {},
                            .PrinterEpilogue = "<E>"},
                           [](ReportChannel& out) { return Lines(out, 3, 50); }),
               GoHome);
  EXPECT_EQ(tm.printer().Text, "\r\n" + Blanks(29) + "** REPORT ABORTED **\r\n\f");
  EXPECT_EQ(tm.printer().Jobs, 1);
}

}  // namespace
}  // namespace pews
