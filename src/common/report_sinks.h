#pragma once
// The devices a report channel writes to, one sink each: the screen ("SCRN:", with its page pause
// and its end-of-report wait), the printer ("LPT1:", every write and the job's end through the
// printer-fault retry), a data file (written a mebibyte at a time), and the statements
// kept in memory for the tests. The channel (common/report_output.h) owns what is the same for
// all of them: the statements, columns, pages, headings and the [F1] abort; a sink only delivers
// bytes and does what its device does between pages and at the end.
//
// What a sink receives is one output statement at a time, its bytes as LPT1: would get them: a
// line ends with CR LF, a form feed and escape sequences stand as they are. Only the screen sink
// interprets them (CR LF is a new row; the channel sends no form feed or escape sequence to it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews {

struct ReportStyle;

// The statements of a report as a channel without a device writes them: each the bytes of one
// output statement as LPT1: would get them (a line with its CR LF, a lone form feed).
using ReportStatements = std::vector<std::string>;

class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Delivers one output statement. True when the sink wrote over the hint row of the screen (a
  // printer fault line was shown and taken away), so that the channel shows its [F1] hint again.
  // Throws RunTimeError on a device error the sink does not handle itself, GoHome when the user
  // gives a printer fault up.
  virtual bool Write(std::string_view statement, Here at) = 0;
  // The end of the output: what is held back written, the printer job ended, the file closed.
  // Called at most once; errors are thrown as by Write. A sink that goes without Close (an error
  // or GoHome ends the report) does the same quietly in its destructor: what was printed stays
  // printed, what was written stays in the file.
  virtual void Close(Here at) = 0;
  // The buffer of a sink that holds statements back before it writes them, for the channel to
  // build each statement at its end; nullptr for a sink that takes each statement as it comes.
  virtual std::string* Buffer() { return nullptr; }
  // The statement the channel built at the end of Buffer() is delivered, as by Write, without a
  // copy. Throws as Write.
  virtual bool Took(Here at) {
    (void)at;
    return false;
  }
};

// "SCRN:": each statement printed at the cursor in the colours set (CR LF a new row, scrolling in
// the printing area), and the screen's part of the pages in the report colours of `style`.
class ScreenSink : public ReportSink {
 public:
  ScreenSink(Machine& m, const CommonBlock& common, const ReportStyle& style)
      : m_(m), common_(common), style_(style) {}
  bool Write(std::string_view statement, Here at) override;
  void Close(Here) override {}

  // Before the first page: the report colours, the screen cleared.
  void ClearForFirstPage();
  // Between pages: "-- [ENTER] to continue or [ESC] to abort --" at (PauseRow, PauseColumn),
  // waiting for one of the two keys; [ENTER] blanks rows ClearFromRow-25 in the report colours.
  // The report colours are set again either way. False for [ESC].
  bool PausePage();
  // "-- END OF REPORT... [ENTER] to continue --" at (EndRow, EndColumn), waiting for [ENTER];
  // the report colours set again.
  void EndMark();
  // Role `role` of the report scheme on its background.
  void Colour(int role);

 private:
  Machine& m_;
  const CommonBlock& common_;
  const ReportStyle& style_;  // the channel's, outlives this
};

// "LPT1:": every statement written through WithPrinterRetry with the fault line on `fault_row`
// (a key writes the same statement again, [ESC] gives the job up and throws GoHome); Close ends
// the job, through the retry as well. Nothing is written to the printer before the first
// statement, so a report that writes nothing opens no job.
class PrinterSink : public ReportSink {
 public:
  PrinterSink(Machine& m, int fault_row) : m_(m), fault_row_(fault_row) {}
  ~PrinterSink() override;
  PrinterSink(const PrinterSink&) = delete;
  PrinterSink& operator=(const PrinterSink&) = delete;
  bool Write(std::string_view statement, Here at) override;
  void Close(Here at) override;

 private:
  Machine& m_;
  int fault_row_;
  bool job_open_ = false;
};

// How a data file of a report holds its characters: the PC character set as the printer gets it,
// or UTF-8 for other programs (PEWS.INI `report_files`).
enum class ReportFileCode { kPc, kUtf8 };

// A data file, created anew when the sink is made (RunTimeError when it cannot be: a bad name,
// a missing folder, a full drive). Statements are held back and written a mebibyte (1 MiB) at a
// time, and at Close; bytes that failed to be written are never written twice. The bytes are
// the statements' own (CP437, CR LF), or with kUtf8 the same with every character from 128 up
// in its Unicode form as UTF-8 (Cp437ReportToUtf8).
class DataFileSink : public ReportSink {
 public:
  DataFileSink(FileSystem& files, const std::string& name, Here at,
               ReportFileCode code = ReportFileCode::kPc);
  ~DataFileSink() override;
  DataFileSink(const DataFileSink&) = delete;
  DataFileSink& operator=(const DataFileSink&) = delete;
  bool Write(std::string_view statement, Here at) override;
  void Close(Here at) override;
  // Statements are built where they are held back; with kUtf8 each is made UTF-8 there when
  // taken.
  std::string* Buffer() override;
  bool Took(Here at) override;

 private:
  void WriteHeldBack(Here at);
  std::unique_ptr<OutputFile> file_;
  std::string held_back_;
  size_t taken_ = 0;  // the bytes of held_back_ taken so far; a statement being built follows
  ReportFileCode code_;
};

// The statements kept in `statements`, one element each, for the tests.
class StatementSink : public ReportSink {
 public:
  explicit StatementSink(ReportStatements& statements) : statements_(statements) {}
  bool Write(std::string_view statement, Here) override {
    statements_.emplace_back(statement);
    return false;
  }
  void Close(Here) override {}

 private:
  ReportStatements& statements_;
};

}  // namespace pews
