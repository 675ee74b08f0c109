/*
 * Checks the way a report travels from the question about its device to paper, data file or
 * display. ChooseOutput gives a target, a ReportChannel is made on it, and the report's text is
 * built up piece by piece and sent a statement at a time, between StartPrinting and EndPrinting
 * where the test needs the hint row. Page breaks come either from NewPage with a LineCount kept by
 * the caller, or from BeginReport and NewPageIfFull, where the channel counts. Scripted keys
 * answer the pauses, printer faults and [F1]. Bytes are compared with headings written out by
 * hand, screens by row and attribute.
 */
#include "common/report_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "common/error_handler.h"
#include "platform/run_time_error.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

// Colours that tell the roles apart: scheme s, role r is colour (s + r) % 16, background 1.
CommonBlock ReportCommon() {
  CommonBlock common = KeyedBlock();
  for (int s = 0; s <= 10; ++s) {
    // Scheme 3, role 4 gives 7, and scheme 10, role 7 gives 17 % 16 = 1. The background is set
    // after the inner loop because the loop has filled that role too.
    for (int r = 0; r <= 7; ++r) common.ColourTable[s][r] = static_cast<int16_t>((s + r) % 16);
    common.ColourTable[s][kRoleBackground] = 1;
  }
  // With this path and no override, a typed name comes back with "B:" in front, as the file cases
  // below expect.
  common.DataPath = "B:";
  common.DataFileOption = "1";
  return common;
}

PageHeading SmallHeading() {
  PageHeading h;
  h.ChurchName = "FIRST CHURCH";  // 12 characters: from column 34
  // Each pair is a column, counted from 1, and the text that starts there.
  h.TitleLine = {{2, "12/22/26"}, {28, "PLEDGE COMPARISON REPORT"}};
  h.PageColumn = 72;
  h.ColumnLines = {{{2, "Env"}, {28, "Pledge"}}};
  return h;
}

// SmallHeading on paper, page n, made from its layout.
std::string PaperHeading(int page) {
  // Written out by hand and not taken from SmallHeading, so a change to one needs the same change
  // in the other. In the title line the date fills columns 2-9, 18 blanks 10-27, the title 28-51
  // and 20 blanks 52-71, which puts "Page" at 72.
  return Blanks(33) + "FIRST CHURCH\r\n" +                        //
         " 12/22/26" + Blanks(18) + "PLEDGE COMPARISON REPORT" +  // columns 2-9, 28-51
         Blanks(20) + "Page " + std::to_string(page) + "\r\n" +   // column 72
         std::string(79, '-') + "\r\n" +                          //
         " Env" + Blanks(23) + "Pledge\r\n" +                     // columns 2, 28
         std::string(79, '-') + "\r\n" +                          //
         "\r\n";
}

// Both marks follow an empty line, start at column 30 and close the page with a form feed.
const std::string kPaperEnd = "\r\n" + Blanks(29) + "-- END OF REPORT --\r\n\f";
const std::string kPaperAborted = "\r\n" + Blanks(29) + "** REPORT ABORTED **\r\n\f";

TEST(ReportOutput, DataFileRule) {
  struct Case {
    float OverrideFlag;
    const char* Option;
    const char* Typed;
    bool Allowed;
    const char* Name;
  };
  const Case cases[] = {
      {0, "1", "PLDCOMP.TXT", true, "B:PLDCOMP.TXT"},
      {1, "1", "PLDCOMP.TXT", true, "PLDCOMP.TXT"},
      {1, "0", "A:OUT.TXT", true, "A:OUT.TXT"},
      {0, "0", "OUT.TXT", false, "OUT.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    CommonBlock common = ReportCommon();
    // A flag of 1 does two things: it allows data files even with the option "0", and it leaves
    // the data path off the name.
    common.DataFileOverride = c.OverrideFlag;
    common.DataFileOption = c.Option;
    EXPECT_EQ(DataFilesAllowed(common), c.Allowed);
    // The name is worked out whether or not files are allowed, so asking DataFilesAllowed is a
    // separate step for the caller.
    EXPECT_EQ(DataFileName(common, c.Typed), c.Name);
  }
}

OutputQuestion WindowQuestion() {
  OutputQuestion q;
  q.Row = 15;
  q.Column = 15;
  // The question and its prompt take 40 characters from column 15, that is 15-54, so the answer
  // falls on 55. A change of wording moves this column.
  q.AnswerColumn = 55;
  q.FileRow = 19;
  q.FileColumn = 15;
  q.DefaultFile = "PLDCOMP.TXT";
  return q;
}

TEST(ReportOutput, ChooseOutputAnswers) {
  struct Case {
    const char* Keys;
    std::optional<OutputDevice> Device;  // nothing: abandoned
    const char* File;
  };
  const Case cases[] = {
      {"{ENTER}", OutputDevice::kDisplay, ""},
      {"xp", OutputDevice::kPrinter, ""},  // other keys ignored, lower case taken
      {"D", OutputDevice::kDisplay, ""},
      {"F{ENTER}", OutputDevice::kFile, "B:PLDCOMP.TXT"},  // empty name: the default
      {"Fmine.txt{ENTER}", OutputDevice::kFile, "B:mine.txt"},
      {"Fab{BS}{BS}c{ENTER}", OutputDevice::kFile, "B:c"},
      {"{ESC}", std::nullopt, ""},
      {"Fab{ESC}", std::nullopt, ""},
      {"F{BS}", std::nullopt, ""},  // backspace at the start of the name abandons
      // 30 characters fill the field and end it without [ENTER].
      {"FABCDEFGHIJKLMNOPQRSTUVWXYZ1234", OutputDevice::kFile, "B:ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    const CommonBlock common = ReportCommon();
    std::optional<ReportTarget> target = ChooseOutput(tm.machine(), common, WindowQuestion());
    // Must be fatal and come first: after it, a target that exists means that c.Device holds a
    // value and may be dereferenced.
    ASSERT_EQ(target.has_value(), c.Device.has_value());
    if (!target) continue;
    EXPECT_EQ(target->Device, *c.Device);
    EXPECT_EQ(target->FileName, c.File);
  }
}

TEST(ReportOutput, ChooseOutputScreen) {
  // The keys run out at the name prompt, so the call leaves by SessionEnded with both questions
  // still on the screen to be looked at.
  TestMachine tm("F");
  const CommonBlock common = ReportCommon();
  EXPECT_THROW(ChooseOutput(tm.machine(), common, WindowQuestion()), SessionEnded);
  EXPECT_EQ(tm.Row(15), Blanks(14) + "Display, Printer, or data File [D/P/F]: F");
  // The name field is 30 wide: 11 characters of default name and 19 underscores.
  EXPECT_EQ(tm.Row(19), Blanks(14) + "Enter file name: PLDCOMP.TXT" + std::string(19, '_'));
  // The default answer stands in the input colour of the window scheme.
  EXPECT_EQ(tm.screen().AttributeAt(15, 55), MakeAttribute(common.Colour(kSchemeWindow, 5), 1));
}

TEST(ReportOutput, ChooseOutputRefusesFilesAndStepsBack) {
  CommonBlock closed = ReportCommon();
  closed.DataFileOption = "0";
  OutputQuestion refusing = WindowQuestion();
  refusing.RefuseFileWhenNotAllowed = true;
  // The F is passed over when files are refused, and [ENTER] then takes the default, the display.
  TestMachine tm("F{ENTER}");
  std::optional<ReportTarget> target = ChooseOutput(tm.machine(), closed, refusing);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Device, OutputDevice::kDisplay);

  OutputQuestion back = WindowQuestion();
  // A default other than the display shows that [ENTER] after the step back answers the device
  // question again. Without BackspaceReturnsToDevice the same backspace abandons the choice.
  back.Default = 'P';
  back.BackspaceReturnsToDevice = true;
  TestMachine tm2("F{BS}{ENTER}");
  target = ChooseOutput(tm2.machine(), ReportCommon(), back);
  ASSERT_TRUE(target);
  EXPECT_EQ(target->Device, OutputDevice::kPrinter);
  EXPECT_EQ(tm2.Row(19), "");  // the name prompt went with the step back
}

// Writes a report of `lines` lines with a page every `per_page` lines.
void WriteReport(ReportChannel& out, int lines, int per_page) {
  for (int i = 1; i <= lines; ++i) {
    // A new channel's LineCount must already be at the limit or above it, for this test also
    // brings out the heading of page 1, even with 50 lines to a page. NewPage sets the count back;
    // a false from it means the reader left at the display's pause.
    if (out.LineCount >= per_page && !out.NewPage(SmallHeading())) return;
    // "##" sets the number in two places, so 1 comes out as " 1" and the line reads "L 1".
    out.Tab(5).Text("L").Whole("##", i).Line();
    // Counted here because no report was begun on the channel with BeginReport.
    ++out.LineCount;
  }
}

TEST(ReportOutput, OnePageOnThePrinter) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  {
    ReportChannel out(tm.machine(), common, {OutputDevice::kPrinter, ""}, ReportStyle{});
    out.StartPrinting();
    WriteReport(out, 2, 50);
    out.EndReport();
    out.EndPrinting();
  }
  EXPECT_EQ(tm.printer().Text, PaperHeading(1) + "    L 1\r\n    L 2\r\n" + kPaperEnd);
  EXPECT_EQ(tm.printer().Jobs, 1);
}

TEST(ReportOutput, LaterPagesStartWithAFormFeed) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "REPORT.TXT"}, ReportStyle{});
  out.StartPrinting();
  // The count reaches 2 after the second line, so the third asks for a new page. The form feed
  // goes in front of the heading of page 2, and page 1 has none before it.
  WriteReport(out, 3, 2);
  out.EndReport();
  // Read while the channel still exists: EndReport by itself must have brought the file up to
  // date.
  EXPECT_EQ(tm.temp().ReadFile("REPORT.TXT"), PaperHeading(1) + "    L 1\r\n    L 2\r\n" + "\f" +
                                                  PaperHeading(2) + "    L 3\r\n" + kPaperEnd);
  EXPECT_EQ(out.PageNumber, 2);
  EXPECT_EQ(tm.printer().Text, "");
}

// A report begun on the channel: the channel counts the lines of a page and starts the next
// page before an entry once more than the limit stand on it; lines counted beyond those sent
// move the break forward; a second report in the same job starts at page 1 without a form feed.
TEST(ReportOutput, ChannelKeepsThePagesOfAReport) {
  auto entry = [](int i) { return " line " + std::to_string(i) + "\r\n"; };
  struct Case {
    std::string Name;
    int ExtraAfterFirst;  // counted beyond the first entry's line
    std::string Pages;
  };
  const Case cases[] = {
      {"four lines fill a page of three", 0,
       PaperHeading(1) + entry(1) + entry(2) + entry(3) + entry(4) + "\f" + PaperHeading(2) +
           entry(5) + entry(6)},
      {"a first entry that counts three", 2,
       PaperHeading(1) + entry(1) + entry(2) + "\f" + PaperHeading(2) + entry(3) + entry(4) +
           entry(5) + entry(6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Given a list in place of a machine, the channel adds its statements there, with no screen or
    // keys involved, and lays them out as for paper.
    ReportStatements statements;
    ReportChannel out(statements);
    ASSERT_TRUE(out.BeginReport({SmallHeading(), 3}));
    std::string tops;
    for (int i = 1; i <= 6; ++i) {
      ASSERT_TRUE(out.NewPageIfFull());
      // Asked between the page check and the entry, as the entry's own line ends the top of the
      // page.
      if (out.AtPageTop()) tops += std::to_string(i);
      out.Text(" line " + std::to_string(i)).Line();
      // With a limit of 3 and 2 extra, entry 1 brings the count to 3, which is not yet more than
      // 3; entry 2 makes it 4, and the break comes before entry 3. With no extra the fourth entry
      // makes it 4, and the break comes before entry 5.
      if (i == 1) out.CountLines(c.ExtraAfterFirst);
    }
    out.EndMark();
    PageHeading second = SmallHeading();
    // An empty name is centred at column 40, which leaves 39 blanks on its line.
    second.ChurchName = "";  // a blank name still gives its line, of blanks
    ASSERT_TRUE(out.BeginReport({second}));
    second.ChurchLine = false;
    ASSERT_TRUE(out.BeginReport({second}));
    std::string text;
    for (const std::string& statement : statements) text += statement;
    // Cuts off the church line together with the two bytes of its line end.
    const std::string without_church = PaperHeading(1).substr(PaperHeading(1).find("\r\n") + 2);
    EXPECT_EQ(text, c.Pages + kPaperEnd + Blanks(39) + "\r\n" + without_church + without_church);
    EXPECT_EQ(tops, c.ExtraAfterFirst == 0 ? "15" : "13");
    EXPECT_EQ(out.PageNumber, 1);
  }
}

TEST(ReportOutput, DataFileIsCreatedAnew) {
  TestMachine tm;
  // Longer than the new report, so that old bytes left behind would show after the end mark.
  tm.temp().WriteFile("OLD.TXT", std::string(500, 'z'));
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "OLD.TXT"}, ReportStyle{});
  out.WriteLine("NEW");
  out.EndReport();
  EXPECT_EQ(tm.temp().ReadFile("OLD.TXT"), "NEW\r\n" + kPaperEnd);
}

// Many pages' worth of statements reach the data file whole and in order, also when an error
// ends the report before Close (the channel goes as the error passes, the statement in hand with
// it).
TEST(ReportOutput, DataFileGetsEveryStatementSent) {
  const CommonBlock common = ReportCommon();
  std::string lines;
  // Lines of 39 to 41 bytes, 16292 in all.
  for (int i = 1; i <= 400; ++i) lines += "LINE " + std::to_string(i) + Blanks(30) + "X\r\n";
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "ended by an error");
    TestMachine tm;
    // Kept in a function of its own so that the channel is destroyed, also while the error passes,
    // before the file is read.
    const auto report = [&] {
      ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "LONG.TXT"}, ReportStyle{});
      for (int i = 1; i <= 400; ++i) {
        out.Text("LINE " + std::to_string(i)).Repeat(' ', 30).WriteLine("X");
      }
      if (closed) {
        out.EndReport();
      } else {
        // Neither Line nor Send follows, so this text belongs to a statement that was never sent
        // and must not reach the file.
        out.Text("IN HAND");
        throw RunTimeError{kErrBadRecordNumber, Here::current()};
      }
    };
    if (closed) {
      report();
    } else {
      EXPECT_THROW(report(), RunTimeError);
    }
    EXPECT_EQ(tm.temp().ReadFile("LONG.TXT"), lines + (closed ? kPaperEnd : ""));
  }
}

TEST(ReportOutput, TabulationAsBasicPrintsIt) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "TABS.TXT"}, ReportStyle{});
  // The letters fill columns 3-12 and leave the position at 13. Column 8 is behind it, so a line
  // end goes out first, then 7 blanks and the X.
  out.Tab(3).Text("ABCDEFGHIJ").Tab(8).Text("X").Line();  // column 8 passed: next line first
  out.Tab(0).Text("Y").Tab(2).Text("Z").Line();           // TAB(0) is column 1; 2 is where it is
  // Send passes the statement on without a line end. The channel remembers that the next column is
  // 3, so Tab(5) adds two blanks.
  out.Text("AB").Send();
  EXPECT_EQ(out.Column(), 3);
  out.Tab(5).Text("C").Line();  // the line left open goes on
  out.Raw(NarrowPitch(true));
  out.Raw(NarrowPitch(false));
  out.Raw(NormalPitch(true));
  out.Raw(NormalPitch(false));
  out.Close();
  // The last literal is split before the E because E is a hexadecimal digit and would otherwise be
  // read as part of the escape.
  EXPECT_EQ(tm.temp().ReadFile("TABS.TXT"),
            "  ABCDEFGHIJ\r\n       X\r\nYZ\r\nAB  C\r\n\x1b(s16.66h0B\x0f\x1b"
            "E\x12");
}

TEST(ReportOutput, F1ThenNoContinuesWhereItStopped) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kPrinter, ""}, ReportStyle{});
  out.StartPrinting();
  WriteReport(out, 1, 50);
  // Set after the first line, so that [F1] is met while "L 2" is in hand. That statement must then
  // come out once, neither lost nor doubled.
  tm.SetKeys("{F1}N");
  out.Tab(5).Text("L 2").Line();
  out.Tab(5).Text("L 3").Line();
  out.EndReport();
  EXPECT_EQ(tm.printer().Text, PaperHeading(1) + "    L 1\r\n    L 2\r\n    L 3\r\n" + kPaperEnd);
  // The hint is back on row 25 and [F1] armed again.
  EXPECT_EQ(tm.Row(25), Blanks(27) + "[F1] to abort printing");
  // The highlight covers "[F1]" in columns 28-31 and the blank at 32; the words run from 33 to 49.
  // Both ends of each stretch are checked.
  EXPECT_EQ(tm.screen().AttributeAt(25, 28),
            MakeAttribute(common.Colour(kSchemeMenu, kRoleHighlight), 0));
  EXPECT_EQ(tm.screen().AttributeAt(25, 32),
            MakeAttribute(common.Colour(kSchemeMenu, kRoleHighlight), 0));
  EXPECT_EQ(tm.screen().AttributeAt(25, 33),
            MakeAttribute(common.Colour(kSchemeMenu, kRoleText), 0));
  EXPECT_EQ(tm.screen().AttributeAt(25, 49),
            MakeAttribute(common.Colour(kSchemeMenu, kRoleText), 0));
  EXPECT_TRUE(out.Armed());
}

TEST(ReportOutput, F1ThenYesEndsWithTheAbortedMark) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kPrinter, ""}, ReportStyle{});
  out.StartPrinting();
  WriteReport(out, 1, 50);
  // Already sent, so it stays on the paper. The line end that opens the aborted mark finishes it,
  // while the statement in hand when [F1] is met is dropped.
  out.Text("half a line ").Send();
  tm.SetKeys("{F1}Y");
  EXPECT_THROW(out.Tab(40).Text("never printed").Line(), GoHome);
  EXPECT_EQ(tm.printer().Text, PaperHeading(1) + "    L 1\r\nhalf a line " + kPaperAborted);
  // An aborted report still ends its print job.
  EXPECT_EQ(tm.printer().Jobs, 1);
  EXPECT_FALSE(out.IsOpen());
  EXPECT_FALSE(out.Armed());
  EXPECT_EQ(tm.Row(25), "");  // the question went with the answer
}

TEST(ReportOutput, AbortedMarkOnlyOnPaperUnlessAsked) {
  const CommonBlock common = ReportCommon();
  {
    TestMachine tm;
    ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "A.TXT"}, ReportStyle{});
    out.StartPrinting();
    out.WriteLine("ONE");
    tm.SetKeys("{F1}Y");
    EXPECT_THROW(out.WriteLine("TWO"), GoHome);
    // By default a data file gets no aborted mark; it stops after the last statement sent.
    EXPECT_EQ(tm.temp().ReadFile("A.TXT"), "ONE\r\n");
  }
  {
    TestMachine tm;
    ReportStyle statements;
    statements.AbortedMarkOnAnyChannel = true;
    statements.AbortPrompt = "[Y/N] _";
    ReportChannel out(tm.machine(), common, {OutputDevice::kFile, "A.TXT"}, statements);
    out.StartPrinting();
    out.WriteLine("ONE");
    // The snapshot is taken between [F1] and the answer, because the question is cleared once it
    // has been answered.
    tm.SetKeys("{F1}{SNAP}Y");
    EXPECT_THROW(out.WriteLine("TWO"), GoHome);
    EXPECT_EQ(tm.temp().ReadFile("A.TXT"), "ONE\r\n" + kPaperAborted);
    EXPECT_NE(tm.snapshots().find("Abort printing? [Y/N] _"), std::string::npos);
  }
}

Machine WithPrinter(Machine& base, Printer& printer) {
  // A Machine that differs from the base in its printer alone; the screen is shared, so messages
  // shown through it can be read from the TestMachine.
  return Machine{base.Screen, base.Console, base.Files,     printer,
                 base.Clock,  base.Starter, base.Monochrome};
}

TEST(ReportOutput, PrinterFaultRepeatsTheSameStatement) {
  TestMachine tm;
  FailingPrinter failing(tm.printer(), 1, kErrOutOfPaper, 2);  // the second statement fails once
  Machine m = WithPrinter(tm.machine(), failing);
  const CommonBlock common = ReportCommon();
  ReportChannel out(m, common, {OutputDevice::kPrinter, ""}, ReportStyle{});
  out.StartPrinting();
  out.WriteLine("FIRST");
  // The blank after the snapshot is the "any key" that has the statement tried again.
  tm.SetKeys("{SNAP} ");
  out.WriteLine("SECOND");
  out.WriteLine("THIRD");
  out.Close();
  EXPECT_EQ(tm.printer().Text, "FIRST\r\nSECOND\r\nTHIRD\r\n");
  EXPECT_NE(
      tm.snapshots().find("PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING"),
      std::string::npos);
  EXPECT_EQ(tm.Row(25), Blanks(27) + "[F1] to abort printing");  // the hint is back
}

TEST(ReportOutput, EscapeAtAPrinterFaultGoesHome) {
  TestMachine tm;
  FailingPrinter failing(tm.printer(), 1, kErrOutOfPaper, 2);
  Machine m = WithPrinter(tm.machine(), failing);
  const CommonBlock common = ReportCommon();
  ReportChannel out(m, common, {OutputDevice::kPrinter, ""}, ReportStyle{});
  out.WriteLine("FIRST");
  tm.SetKeys("{ESC}");
  EXPECT_THROW(out.WriteLine("SECOND"), GoHome);
  // Unlike a "Y" after [F1], leaving at a fault puts no aborted mark on the paper.
  EXPECT_EQ(tm.printer().Text, "FIRST\r\n");
}

TEST(ReportOutput, DisplayPagesPauseAndEscapeStops) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kDisplay, ""}, ReportStyle{});
  out.StartPrinting();
  WriteReport(out, 2, 2);
  // Without the church line the title moves up to row 1, the rules stand in rows 2 and 4, row 5 is
  // empty and the first entry falls on row 6.
  EXPECT_EQ(tm.Row(1), " 12/22/26" + Blanks(18) + "PLEDGE COMPARISON REPORT" + Blanks(20) +
                           "Page 1");  // no church name on the display
  // The display draws the rule with character 196 in place of the hyphen, over 79 columns as on
  // paper.
  EXPECT_EQ(tm.screen().CharAt(2, 1), 196);
  EXPECT_EQ(tm.screen().CharAt(2, 79), 196);
  EXPECT_EQ(tm.screen().CharAt(2, 80), ' ');
  EXPECT_EQ(tm.Row(6), "    L 1");
  EXPECT_EQ(tm.screen().AttributeAt(6, 5), MakeAttribute(common.Colour(kSchemeReport, 1), 1));
  EXPECT_EQ(tm.Row(25), Blanks(27) + "[F1] to abort printing");

  tm.SetKeys("x{ESC}");  // only [ENTER] and [ESC] end the pause
  EXPECT_FALSE(out.NewPage(SmallHeading()));
  EXPECT_TRUE(out.ReportAbandoned);
  EXPECT_EQ(tm.Row(25), Blanks(19) + "--  [ENTER] to continue or [ESC] to abort --");
  // Keys in role 3, the words in role 1 of the report colours.
  const uint8_t words = MakeAttribute(common.Colour(kSchemeReport, kRoleText), 1);
  const uint8_t keys = MakeAttribute(common.Colour(kSchemeReport, kRoleHighlight), 1);
  // The text starts at column 20. The key colour covers 23-31, "[ENTER]" with a blank on each
  // side, and 47-52, "[ESC]" with the blank after it. The pairs stand at the edges of the
  // stretches, where a shift by one column would show.
  for (const auto& [column, attribute] :
       {std::pair{20, words}, std::pair{22, words}, std::pair{23, keys}, std::pair{31, keys},
        std::pair{32, words}, std::pair{46, words}, std::pair{47, keys}, std::pair{52, keys},
        std::pair{53, words}, std::pair{63, words}}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(tm.screen().AttributeAt(25, column), attribute);
  }
  EXPECT_EQ(tm.Row(7), "    L 2");  // nothing cleared, no end mark
  EXPECT_EQ(tm.ScreenText().find("END OF REPORT"), std::string::npos);
  // The number goes up only when the new page is really started.
  EXPECT_EQ(out.PageNumber, 1);
}

// The display takes its own page length: with more than two lines on the screen the fourth entry
// waits for [ENTER] and starts a new screen, while the same report on paper stays one page.
TEST(ReportOutput, DisplayPagesHaveTheirOwnLimit) {
  // The limit of 50 is for paper, the 2 for the display.
  const ReportPages pages{SmallHeading(), 50, 2};
  TestMachine tm("{ENTER}");
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kDisplay, ""}, ReportStyle{});
  ASSERT_TRUE(out.BeginReport(pages));
  ReportStatements statements;
  ReportChannel paper(statements);
  ASSERT_TRUE(paper.BeginReport(pages));
  // On the display the count is 3 before the fourth entry, more than 2, and the one scripted
  // [ENTER] is used there. On paper 3 is far from 50.
  for (int i = 1; i <= 4; ++i) {
    for (ReportChannel* channel : {&out, &paper}) {
      ASSERT_TRUE(channel->NewPageIfFull());
      channel->Text(" line " + std::to_string(i)).Line();
    }
  }
  EXPECT_EQ(out.PageNumber, 2);
  EXPECT_NE(tm.ScreenText().find(" line 4"), std::string::npos);
  EXPECT_EQ(tm.ScreenText().find(" line 3"), std::string::npos);  // rows 6-25 cleared
  EXPECT_EQ(paper.PageNumber, 1);
  std::string text;
  for (const std::string& statement : statements) text += statement;
  EXPECT_EQ(text, PaperHeading(1) + " line 1\r\n line 2\r\n line 3\r\n line 4\r\n");
}

TEST(ReportOutput, DisplayEnterClearsAndGoesOn) {
  TestMachine tm;
  const CommonBlock common = ReportCommon();
  ReportChannel out(tm.machine(), common, {OutputDevice::kDisplay, ""}, ReportStyle{});
  out.StartPrinting();
  WriteReport(out, 2, 2);
  tm.SetKeys("{ENTER}");
  // LineCount still stands at 2 from the call before, so this call begins with the pause. Its own
  // numbering starts again at 1.
  WriteReport(out, 1, 2);
  EXPECT_EQ(out.PageNumber, 2);
  // An offset of 70 is column 71: the blank before "Page" at column 72.
  EXPECT_EQ(tm.Row(1).substr(70), " Page 2");
  EXPECT_EQ(tm.Row(6), "    L 1");  // the first line of page 2
  EXPECT_EQ(tm.Row(7), "");         // page 1's second line cleared
  EXPECT_EQ(tm.Row(25), Blanks(27) + "[F1] to abort printing");

  tm.SetKeys("x{ENTER}");
  out.EndReport();
  EXPECT_EQ(tm.Row(25), Blanks(18) + "-- END OF REPORT... [ENTER] to continue --");
  const uint8_t words = MakeAttribute(common.Colour(kSchemeReport, kRoleText), 1);
  const uint8_t keys = MakeAttribute(common.Colour(kSchemeReport, kRoleHighlight), 1);
  // The end mark starts at column 19. The key colour covers 38-46, "[ENTER]" with a blank on each
  // side; the words stand on 19-37 and 47-60.
  for (const auto& [column, attribute] :
       {std::pair{19, words}, std::pair{37, words}, std::pair{38, keys}, std::pair{46, keys},
        std::pair{47, words}, std::pair{60, words}}) {
    SCOPED_TRACE(column);
    EXPECT_EQ(tm.screen().AttributeAt(25, column), attribute);
  }
  out.EndPrinting();
  EXPECT_EQ(tm.Row(25), "");  // the hint row blanked
}

// Row `row` of the last snapshot, as UTF-8 with trailing blanks cut.
std::string SnapshotRow(const std::string& snapshots, int row) {
  // The search runs from the end, so the latest snapshot is used. Each step passes one line end,
  // which makes row 1 the line after the header.
  size_t at = snapshots.rfind("=== SCREEN");
  for (int i = 0; i < row; ++i) at = snapshots.find('\n', at) + 1;
  std::string text = snapshots.substr(at, snapshots.find('\n', at) - at);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ReportOutput, EntryProgramStyleUsesItsOwnRowAndMark) {
  TestMachine tm;
  FailingPrinter failing(tm.printer(), 1, kErrOutOfPaper, 2);
  Machine m = WithPrinter(tm.machine(), failing);
  const CommonBlock common = ReportCommon();
  ReportStyle entry;
  // With the hint on row 24 the fault message takes that row as well, and row 25 is free to name
  // the log file.
  entry.HintRow = 24;
  entry.HintScheme = kSchemeEntry;
  entry.HintText = "TO ABORT PRINTING";
  entry.AbortQuestion = "ABORT PRINTING? ";
  entry.EndMark = "--  END OF REPORT  --";
  ReportChannel out(m, common, {OutputDevice::kPrinter, ""}, entry);
  out.StartPrinting();
  EXPECT_EQ(tm.Row(24), Blanks(27) + "[F1] TO ABORT PRINTING");
  EXPECT_EQ(tm.screen().AttributeAt(24, 28),
            MakeAttribute(common.Colour(kSchemeEntry, kRoleHighlight), 0));
  out.WriteLine("ONE");
  tm.SetKeys("{SNAP}x");
  out.WriteLine("TWO");
  EXPECT_EQ(SnapshotRow(tm.snapshots(), 24),
            "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING");
  EXPECT_EQ(SnapshotRow(tm.snapshots(), 25), "SEE " + (tm.dir() / "PEWS.LOG").string());
  out.EndReport();
  EXPECT_EQ(tm.printer().Text, "ONE\r\nTWO\r\n\r\n" + Blanks(29) + "--  END OF REPORT  --\r\n\f");
  tm.SetKeys("{SNAP}N");
  // Called directly, without [F1]. The answer N lets it return in place of throwing GoHome.
  out.AbortDialogue();
  // Compared over 21 characters, the question's 16 and "[Y/N]", so what follows the bracket does
  // not matter here.
  EXPECT_EQ(SnapshotRow(tm.snapshots(), 24).substr(0, 21), "ABORT PRINTING? [Y/N]");
}

TEST(ReportOutput, MonochromeHintAndPrintingArea) {
  TestMachine tm;
  CommonBlock common = ReportCommon();
  common.VideoSegment = static_cast<int16_t>(kVideoSegmentMono);
  ReportStyle chart;
  chart.MonochromeHint = true;
  chart.RestrictPrintArea = true;
  ReportChannel out(tm.machine(), common, {OutputDevice::kDisplay, ""}, chart);
  out.StartPrinting();
  EXPECT_EQ(tm.Row(25), Blanks(27) + "[F1] to abort printing");
  // 0x70 is black on white: background 7, foreground 0. Column 1 has it too, so the whole row is
  // coloured and not just the words.
  EXPECT_EQ(tm.screen().AttributeAt(25, 28), 0x70);
  EXPECT_EQ(tm.screen().AttributeAt(25, 1), 0x70);
  // The printing area stops above the hint row while the report runs, which keeps scrolling text
  // off it; EndPrinting gives row 25 back.
  EXPECT_EQ(tm.screen().PrintAreaBottom(), 24);
  out.EndPrinting();
  EXPECT_EQ(tm.Row(25), "");
  EXPECT_EQ(tm.screen().AttributeAt(25, 79), 0x70);
  EXPECT_EQ(tm.screen().PrintAreaBottom(), 25);
}

TEST(ReportOutput, MonochromeAbortQuestionIsBlackOnWhite) {
  TestMachine tm;
  CommonBlock common = ReportCommon();
  common.VideoSegment = static_cast<int16_t>(kVideoSegmentMono);
  // With white text in the menu scheme, the 0x70 expected below cannot have come from the colour
  // table; it has to come from MonochromeHint.
  common.ColourTable[kSchemeMenu] = {0, 7, 0, 15, 15, 15, 7, 0};  // white text, as on mono
  ReportStyle chart;
  chart.MonochromeHint = true;
  ReportChannel out(tm.machine(), common, {OutputDevice::kPrinter, ""}, chart);
  out.StartPrinting();
  tm.SetKeys("{F1}");  // the keys end while the question stands
  EXPECT_THROW(out.WriteLine("ONE"), SessionEnded);
  EXPECT_EQ(tm.Row(25), "Abort printing? [Y/N]: _");
  for (int column : {1, 16, 17, 18, 20, 24}) {  // "A", " ", "[", "Y", "N", "_"
    SCOPED_TRACE(column);
    EXPECT_EQ(tm.screen().AttributeAt(25, column), 0x70);
  }
}

TEST(ReportOutput, ShadeAfterChoicePutsTheQuestionAway) {
  TestMachine tm("{ENTER}");
  OutputQuestion row_question;
  row_question.Row = 20;
  row_question.Column = 2;
  row_question.Scheme = kSchemeMenu;
  row_question.Question = "Display, Printer or data File ";
  row_question.Prompt = "[D/P/F]: ";
  // The question's 30 characters and the prompt's 9 fill columns 2-40.
  row_question.AnswerColumn = 41;
  row_question.ShadeAfterChoice = 70;
  ASSERT_TRUE(ChooseOutput(tm.machine(), ReportCommon(), row_question));
  EXPECT_EQ(tm.screen().CharAt(20, 1), ' ');
  // The shade, character 176, starts at the question's column and runs for 70 cells: 2 + 70 - 1 =
  // 71. The cells on either side stay blank.
  EXPECT_EQ(tm.screen().CharAt(20, 2), 176);
  EXPECT_EQ(tm.screen().CharAt(20, 71), 176);
  EXPECT_EQ(tm.screen().CharAt(20, 72), ' ');
  // The answer's cell is shaded like the rest and keeps nothing of the input colour.
  EXPECT_EQ(tm.screen().AttributeAt(20, 41), 0x07);
}

TEST(ReportOutput, RestartQuestion) {
  // The q is no answer and is passed over; the question waits for the Y.
  TestMachine tm("qY");
  const CommonBlock common = ReportCommon();
  EXPECT_TRUE(AskRestart(tm.machine(), common, 21, "Restart printing of report? "));
  EXPECT_EQ(tm.Row(21), "");
  TestMachine no("N");
  EXPECT_FALSE(AskRestart(no.machine(), common, 21, "Restart printing of reports? "));
}

TEST(ReportOutput, CentredColumn) {
  EXPECT_EQ(CentredColumn("FIRST CHURCH"), 34);  // 12 characters
  EXPECT_EQ(CentredColumn("ABC"), 39);           // 40 - 1.5, rounded up
  // 40 - 45 would be -5, so a text too wide for the line is held at column 1.
  EXPECT_EQ(CentredColumn(std::string(90, 'X')), 1);
}

}  // namespace
}  // namespace pews
