#pragma once
// What the three reports of GIVLOG2 share: the run's state from the start-up, the options box
// and the questions of the options windows, the report style and the page rules.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "common/field_input.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews::givlog2 {

// The options windows. On screen: keep.
inline constexpr int kPromptColumn = 15;   // the questions
inline constexpr int kDefaultColumn = 55;  // the default answers, and the answer typed
// Page lengths: a new page is started when the line count passes them.
inline constexpr int kDisplayPageLength = 15;
inline constexpr int kPaperPageLength = 50;

// The state of one run, from the start-up.
struct Givlog2Run {
  explicit Givlog2Run(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  std::string ChurchName;
  // SYSFL.DAT record 29, third character "Y": the printer takes the escape sequences of the
  // narrow pitch.
  bool PrinterEscapes = false;
  // The pledge accounts of SYSFL.DAT records 17-19 (n = their number, 0 to 3): the codes and the
  // account names with trailing blanks cut.
  std::vector<int> PledgeCodes;
  std::vector<std::string> PledgeNames;

  int PledgeAccounts() const { return static_cast<int>(PledgeCodes.size()); }
  // Colours of the options windows (scheme 3).
  int Colour(int role) const { return Common.Colour(kSchemeWindow, role); }
};

// The options box: a double frame from (top, left) to (bottom, right) with a single line under
// its top border, in `attribute`, and its shadow (the two cells on its right read back from the
// screen and written again in attribute 7, 0 on a monochrome screen; a row of shade characters
// below it when its bottom is above row 24). Every piece through the direct video writer.
void DrawOptionsBox(Machine& m, const Givlog2Run& run, int top, int bottom, int left, int right,
                    uint8_t attribute);

// An options window: the report screen cleared behind it, the box in the window colours, and
// the title over its top border, centred on the box.
struct OptionsWindow {
  int Top = 0;
  int Bottom = 0;
  int Left = 0;
  int Right = 0;
  std::string_view Title;
};
void OpenOptionsWindow(Machine& m, const Givlog2Run& run, const OptionsWindow& window);

// A default answer (or an answer) at (row, column) by the direct video writer, in the input
// colour of the window (reverse video on a monochrome screen); the cursor set on it.
void ShowAnswer(Machine& m, const Givlog2Run& run, int row, int column, std::string_view text);

// The question "Display, Printer, or data File [D/P/F]:" at (row, kPromptColumn) with "D" at
// kDefaultColumn; "F" asks "Enter file name: " with `default_file` on `file_row`. Nothing on
// [ESC].
std::optional<ReportTarget> AskOutput(Machine& m, const Givlog2Run& run, int row, int file_row,
                                      std::string_view default_file);

// `question` in the text colour and ShowPrompt(`prompt`) at (row, kPromptColumn), `answer`
// shown at kDefaultColumn: keys upper-cased until one of `allowed` (shown, kept in `answer`),
// [ENTER] (the answer shown stays): kTyped; backspace kSteppedBack, [ESC] kAbandoned.
FieldEnd AskLetter(Machine& m, const Givlog2Run& run, int row, std::string_view question,
                   std::string_view prompt, std::string_view allowed, char& answer);

// The report channel's differences for GIVLOG2: the [F1] hint black on white on a monochrome
// screen; the rest as the shared report output has it.
ReportStyle Givlog2Style();
// A page heading: the church name centred (paper and files), the date at column 2, `title` at
// `title_column`, "Page" at column 72, a rule, `columns`, a rule.
PageHeading ReportHeading(const Givlog2Run& run, std::string_view title, int title_column,
                          std::vector<std::vector<HeadingItem>> columns);
// 15 lines on the display, 50 on the printer and in a file; one less with `one_less`.
int PageLength(const ReportChannel& channel, bool one_less = false);

// The reports, each from its options window to its end mark. They return when the report is
// done or abandoned; the caller starts CONTRIB.
void RunPledgeComparison(Machine& m, Givlog2Run& run);
void RunContributionLog(Machine& m, Givlog2Run& run);
void RunGivingHistory(Machine& m, Givlog2Run& run);

}  // namespace pews::givlog2
