/*
 * Delivers finished report statements to the screen, the printer or a data file. The screen sink
 * splits the bytes into rows and handles the key waits between pages and at the end. The printer
 * sink sends each statement through the retry and remembers whether a job is open, so that Close
 * or the destructor can end it. The file sink gathers statements in one buffer, which the caller
 * may also fill directly through Buffer, provided Took follows each statement.
 */
#include "common/report_sinks.h"

#include <cstdint>
#include <cstring>

#include "common/error_handler.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace pews {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A data file is written a mebibyte at a time: a year's log or statements in a handful of writes.
constexpr size_t kHeldBackBytes = size_t{1} << 20;

// Whether `text` holds a character from 128 up: eight bytes at a time, then the rest.
bool HoldsHighCharacters(std::string_view text) {
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word = 0;
    // Copying the bytes into a word avoids an unaligned read. The mask keeps the top bit of each
    // byte, so 20 characters take two word tests and four single ones.
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & 0x8080808080808080u) != 0) return true;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return true;
  }
  return false;
}

}  // namespace

bool ScreenSink::Write(std::string_view bytes, Here) {
  TextScreen& screen = m_.Screen;
  for (;;) {
    // "A", CR LF, "B" prints A, starts a row and prints B. After a closing CR LF the remainder is
    // empty, so the cursor stays on the new row.
    const size_t end = bytes.find(kLineEnd);
    screen.Print(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    screen.NewLine();
    bytes.remove_prefix(end + kLineEnd.size());
  }
  return false;
}

void ScreenSink::Colour(int role) {
  m_.Screen.Color(common_.Colour(style_.Scheme, role),
                  common_.Colour(style_.Scheme, kRoleBackground));
}

void ScreenSink::ClearForFirstPage() {
  Colour(kRoleText);
  m_.Screen.Cls();
}

bool ScreenSink::PausePage() {
  TextScreen& screen = m_.Screen;
  const int text = common_.Colour(style_.Scheme, kRoleText);
  const int background = common_.Colour(style_.Scheme, kRoleBackground);
  const int highlight = common_.Colour(style_.Scheme, kRoleHighlight);
  PrintAt(m_, style_.PauseRow, style_.PauseColumn, "-- ", text, background);
  screen.Color(highlight, background);
  screen.Print(" [ENTER] ");
  screen.Color(text, background);
  screen.Print("to continue or ");
  screen.Color(highlight, background);
  screen.Print("[ESC] ");
  screen.Color(text, background);
  screen.Print("to abort --");
  Key key;
  do {
    key = m_.ReadKey();
  } while (key != kKeyEnter && key != kKeyEscape);
  Colour(kRoleText);
  // [ESC] leaves before the rows are blanked, so the page and the pause line stay on the screen.
  if (key == kKeyEscape) return false;
  for (int row = style_.ClearFromRow; row <= kScreenRows; ++row) {
    BlankRow(m_, row, 1, kScreenColumns, text, background);
  }
  return true;
}

void ScreenSink::EndMark() {
  TextScreen& screen = m_.Screen;
  const int text = common_.Colour(style_.Scheme, kRoleText);
  const int background = common_.Colour(style_.Scheme, kRoleBackground);
  PrintAt(m_, style_.EndRow, style_.EndColumn, "-- END OF REPORT...", text, background);
  screen.Color(common_.Colour(style_.Scheme, kRoleHighlight), background);
  screen.Print(" [ENTER] ");
  screen.Color(text, background);
  screen.Print("to continue --");
  while (m_.ReadKey() != kKeyEnter) {
  }
  Colour(kRoleText);
}

PrinterSink::~PrinterSink() {
  try {
    if (job_open_) m_.Printer.EndJob();
  } catch (...) {
    // Going home already; the next output tries the printer again.
  }
}

bool PrinterSink::Write(std::string_view bytes, Here at) {
  int attempts = 0;
  WithPrinterRetry(m_, fault_row_, [&] {
    ++attempts;
    m_.Printer.Write(bytes, at);
  });
  // Reached only when the write succeeded: if the first statement is given up, the destructor has
  // no job to end.
  job_open_ = true;
  return attempts > 1;  // the fault line took the row
}

void PrinterSink::Close(Here at) {
  if (!job_open_) return;
  WithPrinterRetry(m_, fault_row_, [&] { m_.Printer.EndJob(at); });
  job_open_ = false;
}

DataFileSink::DataFileSink(FileSystem& files, const std::string& name, Here at,
                           ReportFileCode code)
    : file_(files.OpenOutput(name, false, at)), code_(code) {
  // The limit is tested after a statement is appended, so the extra 512 bytes let the last one
  // overshoot without a reallocation.
  held_back_.reserve(kHeldBackBytes + 512);
}

DataFileSink::~DataFileSink() {
  try {
    if (file_) {
      WriteHeldBack(Here::current());
      file_->Close();
    }
  } catch (...) {
    // Going home already; what was written stays in the file.
  }
}

bool DataFileSink::Write(std::string_view bytes, Here at) {
  held_back_.append(bytes);
  return Took(at);
}

std::string* DataFileSink::Buffer() { return file_ ? &held_back_ : nullptr; }

bool DataFileSink::Took(Here at) {
  if (code_ == ReportFileCode::kUtf8) {
    // The statement's characters from 128 up become their UTF-8 forms where they stand.
    const std::string_view statement = std::string_view(held_back_).substr(taken_);
    if (HoldsHighCharacters(statement)) {
      // Only the bytes from taken_ on are converted, because earlier ones are UTF-8 already and a
      // second pass would garble them.
      held_back_.replace(taken_, std::string::npos, Cp437ReportToUtf8(statement));
    }
  }
  taken_ = held_back_.size();
  if (held_back_.size() >= kHeldBackBytes) WriteHeldBack(at);
  return false;
}

void DataFileSink::WriteHeldBack(Here at) {
  if (held_back_.empty()) return;
  try {
    file_->Write(held_back_, at);
  } catch (...) {
    held_back_.clear();  // never written twice
    taken_ = 0;
    throw;
  }
  held_back_.clear();
  // taken_ must return to 0 with the emptied buffer, or the next substr in Took would start past
  // its end and throw.
  taken_ = 0;
}

void DataFileSink::Close(Here at) {
  if (!file_) return;
  WriteHeldBack(at);
  // Emptying file_ first means that if closing throws, the destructor does not try the file again.
  std::unique_ptr<OutputFile> file = std::move(file_);
  file->Close(at);
}

}  // namespace pews
