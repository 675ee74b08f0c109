#pragma once
// Where a report goes: the [D/P/F] question of a report's options, the data-file name and the
// rule that puts the data path in front of it. What the channel then does with the choice is in
// common/report_output.h; the print run around it in common/print_run.h.

#include <optional>
#include <string>
#include <string_view>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

// OutputChoice: "D" display, "P" printer, "F" data file.
enum class OutputDevice { kDisplay, kPrinter, kFile };

// Where a report goes: the device and, for a data file, the name to open (the data path already
// put in front where the data-file rule says so).
struct ReportTarget {
  OutputDevice Device = OutputDevice::kDisplay;
  std::string FileName;
};

// Whether a data file may be chosen: DataFileOverride non-zero, or DataFileOption "1".
bool DataFilesAllowed(const CommonBlock& common);
// The name a typed data-file name is opened by: as typed when DataFileOverride is non-zero;
// DataPath + name when DataFileOption is "1"; otherwise as typed.
std::string DataFileName(const CommonBlock& common, std::string_view typed);

// The [D/P/F] question of a report's options window (or of a screen row), and the file name.
struct OutputQuestion {
  int Row = 0;  // where the question starts
  int Column = 0;
  int Scheme = kSchemeWindow;  // colours: role 1 text on role 2, role 3 keys, role 5 answers
  bool DrawQuestion = true;    // false when the window already shows it
  std::string_view Question = "Display, Printer, or data File ";
  std::string_view Prompt = "[D/P/F]:";
  int AnswerColumn = 0;  // where the default stands, the cursor on it, and the key shown
  char Default = 'D';    // [ENTER] takes it
  bool RefuseFileWhenNotAllowed = false;  // "F" ignored when DataFilesAllowed is false
  // When above 0: once the device is chosen, that many shade characters (176, white on black)
  // over the question row from Column, as the question on a screen row is put away.
  int ShadeAfterChoice = 0;
  // The file name: "Enter file name: " at (FileRow, FileColumn), then the default name and
  // underscores to FileWidth; the name is typed at the start of that field.
  int FileRow = 0;
  int FileColumn = 0;
  std::string_view DefaultFile;
  int FileWidth = 30;
  bool BackspaceReturnsToDevice = false;  // else backspace at the start abandons
};

// Asks the device: the question in role 1 and ShowPrompt(Prompt); the default in role 5 at
// AnswerColumn with the cursor on it; keys upper-cased until D, P, F, [ENTER] (the default) or
// [ESC]; the chosen letter shown. For "F": "Enter file name: ", the default name and underscores
// in role 3, the name typed at the start of the field (AnswerField); an empty answer keeps
// DefaultFile; the result goes through DataFileName. Nothing on [ESC] (at either question) and
// on backspace at the start of the name, unless BackspaceReturnsToDevice, which blanks the name
// row and asks the device again. Leaves the colours as it found them.
std::optional<ReportTarget> ChooseOutput(Machine& m, const CommonBlock& common,
                                         const OutputQuestion& question);

}  // namespace pews
