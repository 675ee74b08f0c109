// Printing PEWCON's reports on LPT1: with [F1] armed and printer faults retried.

#include "common/report_output.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {
namespace {

ReportStyle PewconReportStyle() {
  ReportStyle style;
  style.Scheme = kSchemeEntry;
  style.HintRow = kPewconHintRow;  // On screen: keep.
  style.HintColumn = 28;
  style.HintScheme = kSchemeEntry;
  style.HintKey = "[F1] ";
  style.HintText = "TO ABORT PRINTING";
  style.AbortQuestion = "ABORT PRINTING? ";
  style.EndMark = "--  END OF REPORT  --";
  return style;
}

}  // namespace

void PrintReports(Machine& m, PewconRun& run, const std::vector<PrintedReport>& reports) {
  ReportChannel channel(m, run.common, ReportTarget{OutputDevice::kPrinter, ""},
                        PewconReportStyle());
  channel.StartPrinting();
  for (const PrintedReport& report : reports) {
    for (const std::string& statement : report) channel.Raw(statement);
  }
  channel.Close();
  channel.EndPrinting();
}

}  // namespace pews::pewcon
