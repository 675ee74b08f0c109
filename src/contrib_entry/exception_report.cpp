#include "contrib_entry/exception_report.h"

#include <cstdio>
#include <string>

#include "common/number_picture.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {
namespace {

constexpr int kExceptionLinesPerPage = 50;  // On paper: keep.

void AddRule(PrintedReport& report) { AddLine(report, ReportLine().Add(std::string(79, '-'))); }

void AddExceptionHeading(PrintedReport& report, const std::string& church, const std::string& today,
                         int page) {
  if (page > 1) AddFormFeed(report);
  AddLine(report, ReportLine().At(CentredColumn(church), church));
  AddEmptyLine(report);
  AddLine(report, ReportLine()
                      .At(3, SlashedDate(today))
                      .At(27, "CONTRIBUTION EXCEPTION REPORT")
                      .At(71, "PAGE")
                      .Add(" " + std::to_string(page)));
  AddRule(report);
  AddLine(report, ReportLine()
                      .At(14, "ENV")
                      .At(26, "%")
                      .At(40, "AVERAGE")
                      .At(53, "CONTRIBUTION")
                      .At(71, "RECORD"));
  AddLine(report, ReportLine()
                      .At(5, "DATE")
                      .At(13, "NUMBER")
                      .At(24, "OF DEV")
                      .At(40, "AMOUNT")
                      .At(56, "AMOUNT")
                      .At(71, "NUMBER"));
  AddRule(report);
  AddEmptyLine(report);
}

}  // namespace

void InsertException(std::vector<ExceptionEntry>& list, ExceptionEntry entry) {
  auto it = list.begin();
  for (; it != list.end(); ++it) {
    if (it->Date > entry.Date) break;
    if (it->Date == entry.Date && !(it->Envelope < entry.Envelope)) break;
  }
  list.insert(it, std::move(entry));
}

PrintedReport ExceptionReport(const std::string& church_name, const std::string& today,
                              const std::vector<ExceptionEntry>& list) {
  PrintedReport report;
  int page = 1;
  AddExceptionHeading(report, church_name, today, page);
  int counter = 0;
  bool first_on_page = true;
  std::string previous_date;
  for (const ExceptionEntry& e : list) {
    if (counter > kExceptionLinesPerPage) {
      ++page;
      AddExceptionHeading(report, church_name, today, page);
      counter = 0;
      first_on_page = true;
    }
    ReportLine line;
    if (first_on_page || e.Date != previous_date) {
      AddEmptyLine(report);
      std::string date = e.Date;
      date.resize(4, ' ');
      line.At(4, date.substr(0, 2) + "/" + date.substr(2, 2) + ":");
      ++counter;
    }
    char member[8];
    std::snprintf(member, sizeof member, "%05d", static_cast<int>(e.Member));
    line.At(14, e.Envelope)
        .At(25, FormatPicture("####.#-", static_cast<double>(e.Deviation)))
        .At(36, FormatPicture("$$######,.##", e.Average))
        .At(52, FormatPicture("$$######,.##", e.Amount / 100.0))
        .At(71, member);
    AddLine(report, line);
    ++counter;
    previous_date = e.Date;
    first_on_page = false;
  }
  AddEmptyLine(report);
  AddLine(report, ReportLine().At(30, "--  END OF REPORT  --"));
  AddFormFeed(report);
  return report;
}

}  // namespace pews::pewcon

namespace pews::pewcon {

void AskExceptionReport(Machine& m, PewconRun& run) {
  if (run.ExceptionList.empty()) return;
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 20, 20);
  m.screen.Locate(20, 2);
  if (!AskYesNo(m, run.common, kSchemeEntry, "Print contribution exception report? ")) {
    m.screen.Print("N");
    return;
  }
  m.screen.Print("Y");
  const std::string today = run.common.TodayDate;
  do {
    PrintReports(m, run, {ExceptionReport(run.ChurchName, today, run.ExceptionList)});
  } while (AskRestart(m, run.common, 20, "Restart printing of report? "));
}

}  // namespace pews::pewcon
