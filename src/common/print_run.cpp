/*
 * Brackets one report run around a local channel, so an exception leaves through the channel's
 * destructor, while a report that returns false still reaches Close and EndPrinting.
 */
#include "common/print_run.h"

namespace pews {

bool PrintReport(Machine& m, const CommonBlock& common, const PrintRun& run,
                 const std::function<bool(ReportChannel&)>& report, Here at) {
  ReportChannel out(m, common, run.Target, run.Style, at);
  out.StartPrinting();
  if (out.OnPrinter() && !run.PrinterPrologue.empty()) out.Raw(run.PrinterPrologue, at);
  const bool finished = report(out);
  // A report that closed the channel itself, as EndReport does, gets no ending and no epilogue.
  if (finished && out.IsOpen()) {
    switch (run.Ending) {
      case ReportEnding::kEndMark:
        out.EndMark(at);
        break;
      case ReportEnding::kFormFeed:
        out.FormFeed(at);
        break;
      case ReportEnding::kNone:
        break;
    }
    if (out.OnPrinter() && !run.PrinterEpilogue.empty()) out.Raw(run.PrinterEpilogue, at);
  }
  out.Close(at);
  out.EndPrinting();
  return finished;
}

}  // namespace pews
