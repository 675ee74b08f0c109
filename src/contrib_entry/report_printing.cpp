// Printing PEWCON's reports on LPT1: with [F1] armed and printer faults retried.

#include "common/print_run.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {

ReportStyle PewconReportStyle() {
  ReportStyle style;
  style.Scheme = kSchemeEntry;
  style.HintRow = kPewconHintRow;  // On screen: keep.
  style.HintScheme = kSchemeEntry;
  style.HintText = "TO ABORT PRINTING";
  style.AbortQuestion = "ABORT PRINTING? ";
  style.EndMark = "--  END OF REPORT  --";
  return style;
}

void PrintReports(Machine& m, PewconRun& run, const std::function<void(ReportChannel&)>& reports) {
  PrintReport(m, run.Common,
              {.Target = {OutputDevice::kPrinter, ""},
               .Style = PewconReportStyle(),
               .Ending = ReportEnding::kNone},
              [&](ReportChannel& channel) {
                reports(channel);
                return true;
              });
}

}  // namespace pews::pewcon
