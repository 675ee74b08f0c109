#include "common/print_run.h"

namespace pews {

bool PrintReport(Machine& m, const CommonBlock& common, const PrintRun& run,
                 const std::function<bool(ReportChannel&)>& report, Here line) {
  ReportChannel out(m, common, run.Target, run.Style, line);
  out.StartPrinting();
  if (out.OnPrinter() && !run.PrinterPrologue.empty()) out.Raw(run.PrinterPrologue, line);
  const bool finished = report(out);
  if (finished && out.IsOpen()) {
    switch (run.Ending) {
      case ReportEnding::kEndMark:
        out.EndMark(line);
        break;
      case ReportEnding::kFormFeed:
        out.FormFeed(line);
        break;
      case ReportEnding::kNone:
        break;
    }
    if (out.OnPrinter() && !run.PrinterEpilogue.empty()) out.Raw(run.PrinterEpilogue, line);
  }
  out.Close(line);
  out.EndPrinting();
  return finished;
}

}  // namespace pews
