#pragma once
// Report output: the choice of display, printer or data file; the report channel that writes a
// report statement by statement to "SCRN:", "LPT1:" or a data file, with page headings, page
// pauses and form feeds, the [F1] abort, the printer-fault retry and the end mark; the printer
// pitch sequences and the restart question. What differs from report to report is a parameter
// (ReportStyle, PageHeading, ReportPages, OutputQuestion), not a copy of the routine.
//
// A report is a function from its data to lines written to a channel:
//
//   void ExceptionReport(ReportChannel& out, const Data& data) {
//     out.BeginReport({.Heading = heading, .PageLimit = 50, .DisplayPageLimit = 15});
//     for (const Entry& e : data.Entries) {
//       if (!out.NewPageIfFull()) return;  // more than 50 lines on the page: the next one
//       out.Tab(14).Text(e.Envelope).Tab(52).Cents("$$######,.##", e.Amount).Line();
//     }
//     out.EndMark();
//   }
//
// The program hands it the channel to LPT1:, the screen or a data file; a test hands it a
// channel that keeps the statements (ReportChannel(ReportStatements&, style)). The channel
// counts the lines of the page; no report keeps a counter of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "common/error_handler.h"
#include "common/number_picture.h"
#include "common/output_choice.h"
#include "common/report_sinks.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews {

// The per-program differences of the report channel.
struct ReportStyle {
  int Scheme = kSchemeReport;  // report colours on the display: role 1 on role 2; keys role 3
  // The [F1] hint "[F1] " + HintText from column 28, and the row where the abort question and
  // the printer-fault line stand.
  int HintRow = 25;
  int HintScheme = kSchemeMenu;
  std::string_view HintText = "to abort printing";
  bool MonochromeHint = false;     // black on white when VideoSegment is B000
  bool RestrictPrintArea = false;  // printing area rows 1-24 while printing, so the hint stays
  std::string_view AbortQuestion = "Abort printing? ";
  std::string_view AbortPrompt = "[Y/N]: _";
  bool AbortedMarkOnAnyChannel = false;  // else only on the printer
  // Bytes sent after the aborted mark and its form feed on the printer (a pitch set back).
  std::string_view AfterAbortedMark;
  // Display page pause: "-- [ENTER] to continue or [ESC] to abort --" at (PauseRow,
  // PauseColumn); [ENTER] clears rows ClearFromRow-25.
  int PauseRow = 25;
  int PauseColumn = 20;
  int ClearFromRow = 6;
  bool HeadingAfterEscape = false;  // [ESC] at the pause still writes the heading
  // Display end mark "-- END OF REPORT... [ENTER] to continue --" at (EndRow, EndColumn).
  int EndRow = 25;
  int EndColumn = 19;
  // Paper end mark: an empty line, the mark at column 30, a form feed.
  std::string_view EndMark = "-- END OF REPORT --";
  // The rule under the heading: 196 on the display, "-" on paper and in files.
  int DisplayRuleWidth = 79;
  int PrinterRuleWidth = 79;
  int FileRuleWidth = 79;
};

// The top of a page: the church name centred (from column 40 minus half its length, rounded;
// a blank name gives a line of blanks), on paper and in files only unless ChurchOnDisplay, and
// not at all without ChurchLine; TitleLine's items at their columns and PageWord + " " + the page
// number at PageColumn (none when 0); a rule; ColumnLines; the rule again; an empty line when
// EmptyLineAfter.
struct HeadingItem {
  int Column = 1;
  std::string Text;
};
struct PageHeading {
  std::string ChurchName;
  bool ChurchLine = true;
  bool ChurchOnDisplay = false;
  bool EmptyLineAfterChurch = false;
  std::vector<HeadingItem> TitleLine;
  std::string PageWord = "Page";
  int PageColumn = 0;
  bool RuleAfterTitle = true;
  std::vector<std::vector<HeadingItem>> ColumnLines;
  bool RuleAfterColumns = true;
  bool EmptyLineAfter = true;
};

// The pages of a report: the heading on top of every page, and how many lines a page takes.
struct ReportPages {
  PageHeading Heading;
  // NewPageIfFull starts the next page when more lines than this stand on the page; 0: the
  // report is one page.
  int PageLimit = 0;
  // The same on the display, where a page is a screen, when above 0 (typically 15).
  int DisplayPageLimit = 0;
};

// The report channel. One output statement is built with Tab/Text/Cents/... and sent by Line
// (PRINT #n, ...) or Send (PRINT #n, ...;) to the sink of its device (common/report_sinks.h):
// the screen, the printer (each statement through WithPrinterRetry: fault line on HintRow, any
// key writes the same statement again, [ESC] throws GoHome), a data file (held back a few
// thousand bytes at a time, written at Close or when the channel goes, also when an error ends
// the report), or the statements kept for a test. The channel keeps the pages: it counts the
// lines, writes the headings, and asks the sink for what comes between pages and at the end.
// While [F1] is armed, the key is polled before each statement and runs AbortDialogue. Columns
// count from 1 as BASIC's print position: an item at a column the line has passed moves to the
// next line first.
class ReportChannel {
 public:
  // Opens the channel: "SCRN:" (the screen at the cursor in the report colours), "LPT1:" or the
  // data file (created anew). Throws RunTimeError when the file cannot be created.
  ReportChannel(Machine& m, const CommonBlock& common, ReportTarget target, ReportStyle style,
                Here at = Here::current());
  // A channel that keeps the statements in `statements`, as the printer would get them: paper's
  // headings, form feeds and end marks; no [F1], no device.
  explicit ReportChannel(ReportStatements& statements, ReportStyle style = {});
  // The sink goes: a printer job still open is ended (what was printed stays printed, as on
  // paper); a file is written and closed. Errors here are not reported: the program is already
  // going home.
  ~ReportChannel();
  ReportChannel(const ReportChannel&) = delete;
  ReportChannel& operator=(const ReportChannel&) = delete;

  OutputDevice Device() const { return target_.Device; }
  bool OnDisplay() const { return target_.Device == OutputDevice::kDisplay; }
  bool OnPrinter() const { return target_.Device == OutputDevice::kPrinter; }
  const ReportStyle& Style() const { return style_; }

  // The page state the reports test and set. LineCount starts above every page limit, so the
  // first line starts page 1.
  int PageNumber = 0;
  int LineCount = 100;
  bool ReportAbandoned = false;

  // Arms [F1] and shows its hint; restricts the printing area when the style says so; sets the
  // report colours.
  void StartPrinting();
  // Disarms [F1]: blanks the hint row (79 blanks, black on black or black on white), the printing
  // area back to rows 1-25.
  void EndPrinting();
  bool Armed() const { return armed_; }

  // Starts a report on the channel (the first, or one more in the same print job): its pages
  // from now on, and its first page (NewPage with its heading, page 1). From here every line
  // sent counts on the page; the heading's lines do not. False when abandoned.
  bool BeginReport(ReportPages pages, Here at = Here::current());
  // Before the next entry of a report begun with BeginReport: when more than PageLimit lines
  // stand on the page, the next page (NewPage with the report's heading). False when the report
  // was abandoned at a display pause.
  bool NewPageIfFull(Here at = Here::current());
  // Before `lines` that must stand on the screen below the ones written (a report's closing
  // lines): on the display, when they would reach the row of the page pause and the end mark,
  // the next page first (NewPage with the report's heading). Nothing on paper or in a file.
  // False when the report was abandoned at the pause.
  bool NewPageUnlessRoom(int lines, Here at = Here::current());
  // True while no line stands on the page after its heading.
  bool AtPageTop() const { return LineCount == 0; }
  // `lines` more counted on the page than were sent (a block that a report's rules count as
  // longer than it prints).
  void CountLines(int lines) { LineCount += lines; }
  // Starts a page: on the display the screen cleared for the first page, the pause before a
  // later one ([ESC] sets ReportAbandoned and returns false); on paper and in files a form feed
  // before every page but the first. Then the heading; PageNumber + 1, LineCount 0.
  bool NewPage(const PageHeading& heading, Here at = Here::current());
  // The end mark alone, the channel left open for what follows it (a printer pitch sent back).
  // Display: at EndRow/EndColumn, waiting for [ENTER]. Paper and files: CR LF, blanks to column
  // 30, the mark, CR LF, then character 12.
  void EndMark(Here at = Here::current());
  // The end mark, then Close. [F1] stays armed until EndPrinting.
  void EndReport(Here at = Here::current());
  // Closes the channel without an end mark: the printer job ended, the file closed.
  void Close(Here at = Here::current());
  bool IsOpen() const { return open_; }

  // Building one statement.
  // Tab and Text are written out here: a report calls them for every field of every line.
  ReportChannel& Tab(int column) {
    if (column < column_ || column < 1) return TabOnNextLine(column);
    const size_t blanks = static_cast<size_t>(column - column_);
    if (blanks <= kBlankRun.size()) {
      line_->append(kBlankRun.data(), blanks);
    } else {
      line_->append(blanks, ' ');
    }
    column_ = column;
    return *this;
  }
  ReportChannel& Text(std::string_view text) {
    line_->append(text);
    column_ += static_cast<int>(text.size());
    return *this;
  }
  ReportChannel& Repeat(char c, int count);  // STRING$(count, c)
  ReportChannel& Cents(std::string_view picture, int64_t cents);
  ReportChannel& Value(std::string_view picture, double value);
  ReportChannel& Whole(std::string_view picture, int64_t value);
  // The same through a picture parsed once, for a report that prints it on every line.
  ReportChannel& Cents(const NumberPicture& picture, int64_t cents);
  ReportChannel& Value(const NumberPicture& picture, double value);
  ReportChannel& Whole(const NumberPicture& picture, int64_t value);
  // Sends the statement, ending the line (CR LF; a new row on the display).
  void Line(Here at = Here::current());
  // Sends the statement, leaving the line open.
  void Send(Here at = Here::current());
  // PRINT #n, text.
  void WriteLine(std::string_view text, Here at = Here::current()) { Text(text).Line(at); }
  void EmptyLine(Here at = Here::current()) { Line(at); }
  // CHR$(12) as a statement of its own; nothing on the display.
  void FormFeed(Here at = Here::current());
  // Bytes as they stand (escape sequences), as a statement of their own; not on the display.
  void Raw(std::string_view bytes, Here at = Here::current());
  // A rule: `display_char` on the display, `paper_char` elsewhere, as wide as the style says
  // for the device; a statement ending its line.
  void Rule(char paper_char, uint8_t display_char, Here at = Here::current());
  // The report foreground on the display (a highlighted total); nothing elsewhere. Role of the
  // report scheme; ReportColours() sets role 1 on role 2 again.
  void Colour(int role);
  void ReportColours();
  // The print position of the line in hand (1 at the start of a line).
  int Column() const { return column_; }

  // "Abort printing? [Y/N]": run when [F1] is taken while armed, before the statement in hand
  // is written. "N" re-arms (the hint shown again) and returns, so the statement follows. "Y"
  // drops the statement in hand, writes an empty line, "** REPORT ABORTED **" at column 30 and a
  // form feed (on the printer, or on any channel with AbortedMarkOnAnyChannel), closes the
  // channel and throws GoHome.
  void AbortDialogue(Here at = Here::current());

 private:
  static constexpr std::string_view kBlankRun =
      "                                                                                ";
  // Statements built at the end of the sink's buffer when it has one.
  void BuildInSinkBuffer();
  // The statement in hand taken off, the print position back where it began.
  void DropStatementInHand();
  // Tab to a column the line has passed (the next line first), or to one below 1 (column 1).
  ReportChannel& TabOnNextLine(int column);
  // The print position moved on over what was appended to the statement since `before`.
  ReportChannel& Advanced(size_t before);
  void Emit(bool end_line, Here at);
  void ShowHint();
  void BlankHintRow();
  void WriteHeading(const PageHeading& heading, Here at);

  Machine* m_ = nullptr;  // none for a channel that keeps its statements
  const CommonBlock* common_ = nullptr;
  ReportTarget target_;
  ReportStyle style_;
  std::unique_ptr<ReportSink> sink_;
  ScreenSink* screen_ = nullptr;  // sink_ when the channel is on the display
  std::optional<ReportPages> pages_;  // the report begun with BeginReport
  std::string statement_;  // the statement in hand, reused
  // Where statements are built: statement_, or the end of the sink's buffer (Buffer()), the
  // statement in hand from start_ on.
  std::string* line_ = &statement_;
  size_t start_ = 0;
  int column_ = 1;
  bool open_ = false;
  int statement_column_ = 1;  // the print position where the statement in hand began
  bool armed_ = false;
};

// The narrow pitch for a printer that takes the escape sequences ("Y" in the third character of
// SYSFL.DAT record 29): ESC "(s16.66h0B", otherwise character 15; back to normal: ESC "E", or
// character 18. On the printer: keep.
std::string_view NarrowPitch(bool escape_sequences);
std::string_view NormalPitch(bool escape_sequences);

// "Restart printing of report? [Y/N]: _" on `row` from column 1 (the row blanked before and
// after, 79 blanks): true for "Y".
bool AskRestart(Machine& m, const CommonBlock& common, int row, std::string_view question,
                int scheme = kSchemeEntry);

// The centring column of a heading text: 40 minus half its length, rounded, at least 1.
int CentredColumn(std::string_view text);

}  // namespace pews
