/*
 * Keeps the contributions listed as exceptions in print order and prints them on request at the
 * end of the run. InsertException places each entry by date and envelope; ExceptionReport relies
 * on that order to print a date once above its group. AskExceptionReport asks the clerk and
 * repeats the printing from the unchanged list for as long as a restart is wanted.
 */
#include "contrib_entry/exception_report.h"

#include <cstdio>
#include <string>

#include "common/report_output.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"

namespace pews::pewcon {
namespace {

constexpr int kExceptionPageLimit = 50;  // On paper: keep.
constexpr std::string_view kMoney = "$$######,.##";

PageHeading ExceptionHeading(const std::string& church, const std::string& today) {
  PageHeading h;
  h.ChurchName = church;
  h.EmptyLineAfterChurch = true;
  h.TitleLine = {{3, SlashedDate(today)}, {27, "CONTRIBUTION EXCEPTION REPORT"}};
  h.PageWord = "PAGE";
  h.PageColumn = 71;
  h.ColumnLines = {{{14, "ENV"}, {26, "%"}, {40, "AVERAGE"}, {53, "CONTRIBUTION"}, {71, "RECORD"}},
                   {{5, "DATE"},
                    {13, "NUMBER"},
                    {24, "OF DEV"},
                    {40, "AMOUNT"},
                    {56, "AMOUNT"},
                    {71, "NUMBER"}}};
  return h;
}

}  // namespace

// Stops at the first entry with a later date, or with the same date and an envelope that is not
// smaller. An equal entry therefore goes in front: a second "20" after "10" and "20" on one date
// lands between them. Dates compare as text.
void InsertException(std::vector<ExceptionEntry>& list, ExceptionEntry entry) {
  auto it = list.begin();
  for (; it != list.end(); ++it) {
    if (it->Date > entry.Date) break;
    if (it->Date == entry.Date && !(it->Envelope < entry.Envelope)) break;
  }
  list.insert(it, std::move(entry));
}

void ExceptionReport(ReportChannel& out, const std::string& church_name, const std::string& today,
                     const std::vector<ExceptionEntry>& list) {
  if (!out.BeginReport({ExceptionHeading(church_name, today), kExceptionPageLimit})) return;
  std::string previous_date;
  for (const ExceptionEntry& e : list) {
    if (!out.NewPageIfFull()) return;
    // The date is repeated at the top of a page, so a group split over two pages keeps its
    // heading.
    if (out.AtPageTop() || e.Date != previous_date) {
      out.EmptyLine();
      std::string date = e.Date;
      // Pads a short date to four characters; substr(2, 2) would throw on fewer than two.
      date.resize(4, ' ');
      out.Tab(4).Text(date.substr(0, 2) + "/" + date.substr(2, 2) + ":");
    }
    char member[8];
    std::snprintf(member, sizeof member, "%05d", static_cast<int>(e.Member));
    out.Tab(14)
        .Text(e.Envelope)
        .Tab(25)
        .Value("####.#-", static_cast<double>(e.Deviation))
        .Tab(36)
        .Value(kMoney, e.Average)
        .Tab(52)
        .Cents(kMoney, e.Amount)
        .Tab(71)
        .Text(member)
        .Line();
    previous_date = e.Date;
  }
  out.EndMark();
}

}  // namespace pews::pewcon

namespace pews::pewcon {

void AskExceptionReport(Machine& m, PewconRun& run) {
  // Without exceptions the clerk is not asked at all.
  if (run.ExceptionList.empty()) return;
  FrameScreen(m, run.Colour(kRoleText), run.Colour(kRoleBackground), 20, 20);
  m.Screen.Locate(20, 2);
  if (!AskYesNo(m, run.Common, kSchemeEntry, "Print contribution exception report? ")) {
    m.Screen.Print("N");
    return;
  }
  m.Screen.Print("Y");
  const std::string today = run.Common.TodayDate;
  do {
    PrintReports(m, run, [&](ReportChannel& out) {
      ExceptionReport(out, run.ChurchName, today, run.ExceptionList);
    });
  } while (AskRestart(m, run.Common, 20, "Restart printing of report? "));
}

}  // namespace pews::pewcon
