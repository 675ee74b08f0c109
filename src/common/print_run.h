#pragma once
// The print run: the one bracket every report is printed in, so that no program opens, arms,
// ends or closes a report channel by hand.
//
//   PrintReport(m, common, {.Target = target, .Style = MyStyle()}, [&](ReportChannel& out) {
//     if (!out.BeginReport({heading, out.OnDisplay() ? 15 : 50})) return false;
//     for (const Entry& e : entries) {
//       if (!out.NewPageIfFull()) return false;  // [ESC] at a display pause
//       out.Tab(14).Text(e.Envelope).Line();
//     }
//     return true;  // the end mark follows
//   });
//
// The report function writes the heading (ReportChannel::BeginReport), its lines and its totals,
// and returns whether it reached its end; the bracket does the rest, in this order:
//
//   1. opens the channel to Target: the screen, the printer, or the data file created anew
//      (RunTimeError when it cannot be: nothing else has happened then);
//   2. arms [F1] and shows its hint (ReportChannel::StartPrinting), then PrinterPrologue;
//   3. runs the report;
//   4. when the report returned true: the end Ending names, then PrinterEpilogue;
//   5. closes the channel: the printer job ended (a fault here gets the fault line and the
//      retry as any statement does), the data file written out and closed;
//   6. disarms [F1]: the hint row blanked, the printing area back to rows 1-25.
//
// Printer faults in between are retried statement by statement inside the channel. [F1]
// answered "Y", and [ESC] at a printer fault, throw GoHome out of PrintReport after the aborted
// mark; a RunTimeError passes out likewise. Either way the channel is closed on the way out
// (what was printed stays printed, the file keeps what was written) and steps 4 to 6 do not run.
//
// A report writes to a channel and nothing else; a test hands the same function a channel that
// keeps the statements (ReportChannel(ReportStatements&, style)) instead of calling PrintReport.

#include <functional>
#include <string_view>

#include "common/common_block.h"
#include "common/output_choice.h"
#include "common/report_output.h"
#include "platform/machine.h"

namespace pews {

// What follows a report that reached its end.
enum class ReportEnding {
  kEndMark,   // ReportChannel::EndMark: the display's wait for [ENTER], or the mark on paper
  kFormFeed,  // a form feed alone (nothing on the display)
  kNone,      // nothing: the reports of the run write their own ends (several in one job)
};

// One print run: where it goes, the channel's style, and how it ends.
struct PrintRun {
  ReportTarget Target;
  ReportStyle Style;
  ReportEnding Ending = ReportEnding::kEndMark;
  // Bytes for the printer alone (a pitch): before the report, and after its end. Neither goes
  // to the display or a data file.
  std::string_view PrinterPrologue{};
  std::string_view PrinterEpilogue{};
};

// Prints one run as above. Returns what `report` returned: false when the report was left at a
// display pause (no end then). `at` is the statement that opens the channel.
bool PrintReport(Machine& m, const CommonBlock& common, const PrintRun& run,
                 const std::function<bool(ReportChannel&)>& report, Here at = Here::current());

}  // namespace pews
