#include "contrib_entry/deposit_slip.h"

#include <algorithm>
#include <string>

#include "common/number_picture.h"
#include "common/report_output.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/spool.h"

namespace pews::pewcon {
namespace {

// On paper: keep the pictures and columns.
constexpr std::string_view kMoney = "$$######,.##";
constexpr std::string_view kGrandMoney = "$$#######,.##";
constexpr int kSlipLinesPerPage = 50;
constexpr int kSlipCounterStart = 60;

void AddRule(PrintedReport& report, char c) {
  AddLine(report, ReportLine().Add(std::string(79, c)));
}

void AddSlipHeading(PrintedReport& report, const std::string& church, const std::string& today,
                    bool first) {
  if (!first) AddFormFeed(report);
  AddLine(report, ReportLine().At(CentredColumn(church), church));
  AddLine(report, ReportLine().At(31, "BANK DEPOSIT SLIP").At(70, SlashedDate(today)));
  AddRule(report, '-');
  AddLine(report, ReportLine().At(10, "ENV").At(20, "CHECK"));
  AddLine(report, ReportLine().At(8, "NUMBER").At(20, "NUMBER").At(36, "AMOUNT"));
  AddRule(report, '-');
  AddEmptyLine(report);
}

void AddTotalDashes(PrintedReport& report) {
  AddLine(report, ReportLine().At(34, std::string(10, '-')));
}

}  // namespace

PrintedReport DepositSlipReport(const std::string& church_name, const std::string& today,
                                const std::vector<DepositEntry>& entries) {
  PrintedReport report;
  int counter = kSlipCounterStart;
  AddSlipHeading(report, church_name, today, true);
  counter = 0;

  int64_t cash = 0;
  for (const DepositEntry& e : entries) {
    if (e.TransactionNumber != 0 && e.CheckNumber == 0) cash += e.Amount;
  }
  AddTotalDashes(report);
  AddLine(report,
          ReportLine().At(20, "TOTAL ").Add("CASH: ").Add(FormatPicture(kMoney, cash)).Add("*"));
  AddEmptyLine(report);
  counter += 4;

  int64_t checks = 0;
  for (const DepositEntry& e : entries) {
    if (e.TransactionNumber == 0 || e.CheckNumber == 0) continue;
    if (counter > kSlipLinesPerPage) {
      AddSlipHeading(report, church_name, today, false);
      counter = 0;
    }
    ReportLine line;
    if (e.EnvelopeNumber != 0) line.At(9, FormatWhole("####", e.EnvelopeNumber));
    line.At(20, FormatWhole("#####", e.CheckNumber)).At(32, FormatPicture(kMoney, e.Amount));
    AddLine(report, line);
    checks += e.Amount;
    ++counter;
  }
  AddTotalDashes(report);
  AddLine(report,
          ReportLine().At(20, "TOTAL ").Add("CHECK:").Add(FormatPicture(kMoney, checks)).Add("*"));
  AddEmptyLine(report);
  counter += 4;

  AddTotalDashes(report);
  AddLine(report,
          ReportLine().At(24, "TOTAL: ").Add(FormatPicture(kGrandMoney, cash + checks)).Add("**"));
  AddEmptyLine(report);
  AddRule(report, '=');
  AddFormFeed(report);
  return report;
}

PrintedReport GivingSummaryReport(const std::string& church_name, const std::string& today,
                                  const std::vector<GivingTotal>& totals,
                                  const std::vector<int>& pledge_accounts,
                                  const AccountNameLookup& account_name) {
  PrintedReport report;
  AddLine(report, ReportLine().At(CentredColumn(church_name), church_name));
  AddLine(report, ReportLine().At(30, "GIVING SUMMARY REPORT").At(70, SlashedDate(today)));
  AddRule(report, '-');
  AddEmptyLine(report);

  int64_t pledge_total = 0;
  int64_t overall = 0;
  for (const GivingTotal& t : totals) {
    if (t.AccountCode <= 0) break;  // the first empty place ends the table
    std::optional<std::string> name = account_name(t.AccountCode);
    if (!name) continue;
    ReportLine line;
    line.At(3, TrimField(*name)).Add(":").Add(FormatPicture(kMoney, t.Amount));
    const bool pledge = std::find(pledge_accounts.begin(), pledge_accounts.end(),
                                  200800 + t.AccountCode) != pledge_accounts.end();
    if (pledge) {
      line.Add("*");
      pledge_total += t.Amount;
    }
    overall += t.Amount;
    AddLine(report, line);
  }

  AddEmptyLine(report);
  AddLine(report,
          ReportLine().At(2, "TOTAL PLEDGE GIVING>").At(26, FormatPicture(kMoney, pledge_total)));
  AddLine(report, ReportLine()
                      .At(2, "TOTAL OTHER GIVING>")
                      .At(26, FormatPicture(kMoney, overall - pledge_total)));
  AddLine(report,
          ReportLine().At(2, "TOTAL GIVING>").At(26, FormatPicture(kMoney, overall)).Add("**"));
  AddFormFeed(report);
  return report;
}

}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

void ShowDepositWarning(Machine& m, PewconRun& run) {
  FrameScreen(m, run.Colour(kRoleHighlight), run.Colour(kRoleBackground), 12, 21);
  m.screen.Locate(14, 11);
  m.screen.Print("WARNING:  ");
  m.screen.Color(run.Colour(kRoleError), run.Colour(kRoleBackground));
  m.screen.Print("If the option of printing or saving a bank deposit slip");
  m.screen.Locate(15, 21);
  m.screen.Print("is not chosen, the deposit slip cannot be produced later");
  m.screen.Locate(16, 21);
  m.screen.Print("for the contributions just entered!!!");
  m.screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
}

void PrintDepositSlipAndSummary(Machine& m, PewconRun& run) {
  if (run.Files.DepSlip) {
    LoadDepositEntries(*run.Files.DepSlip, *run.Files.GivSum, run.RunList, run.GivingTotals);
  }
  run.Files.DepSlip.reset();
  run.Files.GivSum.reset();
  const AccountNameLookup names = [&run](int code) { return ContributionAccountName(run, code); };
  const std::string today = run.common.TodayDate;
  do {
    PrintReports(
        m, run,
        {DepositSlipReport(run.ChurchName, today, run.RunList),
         GivingSummaryReport(run.ChurchName, today, run.GivingTotals, run.PledgeAccounts, names)});
  } while (AskRestart(m, run.common, kPewconMessageRow, "Restart printing of reports? "));
  // The slip is confirmed: the saved contributions are on paper now.
  for (const char* name : {kDepslipSpl, kGivsumSpl}) {
    const std::string path = run.common.DataPath + name;
    if (m.files.Exists(path)) m.files.Delete(path);
  }
}

}  // namespace

void AskDepositSlip(Machine& m, PewconRun& run) {
  ShowDepositWarning(m, run);
  m.screen.Locate(kPewconMessageRow, 3);
  m.screen.Print("Bank slip & giving summary report ");
  const char answer = AskPrintSaveIgnore(m, run.common, kSchemeEntry);
  m.screen.Print(std::string(1, answer));
  switch (answer) {
    case 'P':
      PrintDepositSlipAndSummary(m, run);
      break;
    case 'S':
      m.screen.Locate(kPewconMessageRow, 3);
      m.screen.Print(std::string(14, ' '));
      m.screen.Print(">> SAVING DEPOSIT SLIP & GIVING SUMMARY REPORT <<");
      if (!run.Files.DepSlip) OpenSpoolFiles(m, run);
      SaveDepositEntries(*run.Files.DepSlip, *run.Files.GivSum, run.RunList, run.GivingTotals);
      break;
    default:
      break;
  }
}

}  // namespace pews::pewcon
