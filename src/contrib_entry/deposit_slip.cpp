/*
 * Settles the money taken in during a run: it prints the bank deposit slip and the giving summary,
 * saves the run for a later slip, or leaves it unsaved. AskDepositSlip branches on the clerk's
 * answer; the two report functions only format the lists they are given, while the print and save
 * steps do the file work. Entries saved earlier are merged into copies, so run.RunList and
 * run.GivingTotals still hold this run alone if printing is broken off. run.SlipSettled turns true
 * as the last act of each answer, after the deletes or the commit.
 */
#include "contrib_entry/deposit_slip.h"

#include <algorithm>
#include <string>

#include "common/report_output.h"
#include "common/screen_kit.h"
#include "contrib_entry/pewcon_steps.h"
#include "formats/accounts.h"
#include "formats/spool.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace pews::pewcon {
namespace {

// On paper: keep the pictures and columns.
constexpr std::string_view kMoney = "$$######,.##";
constexpr std::string_view kGrandMoney = "$$#######,.##";
constexpr int kSlipPageLimit = 50;

PageHeading SlipHeading(const std::string& church, const std::string& today) {
  PageHeading h;
  h.ChurchName = church;
  h.TitleLine = {{31, "BANK DEPOSIT SLIP"}, {70, SlashedDate(today)}};
  h.ColumnLines = {{{10, "ENV"}, {20, "CHECK"}}, {{8, "NUMBER"}, {20, "NUMBER"}, {36, "AMOUNT"}}};
  return h;
}

// Ten dashes from column 34 end at column 43, under the last digit of an amount: kMoney is 12
// characters wide and starts at column 32.
void TotalDashes(ReportChannel& out) { out.Tab(34).Repeat('-', 10).Line(); }

}  // namespace

// Goes through the entries twice, because cash is printed as one sum ahead of the check lines.
// Check number 0 marks cash; transaction number 0 marks an entry that a correction took off the
// slip.
void DepositSlipReport(ReportChannel& out, const std::string& church_name, const std::string& today,
                       const std::vector<DepositEntry>& entries) {
  if (!out.BeginReport({SlipHeading(church_name, today), kSlipPageLimit})) return;

  int64_t cash = 0;
  for (const DepositEntry& e : entries) {
    if (e.TransactionNumber != 0 && e.CheckNumber == 0) cash += e.Amount;
  }
  TotalDashes(out);
  out.Tab(20).Text("TOTAL ").Text("CASH: ").Cents(kMoney, cash).Text("*").Line();
  out.EmptyLine();
  out.CountLines(1);  // the cash block counts four lines on the page

  int64_t checks = 0;
  for (const DepositEntry& e : entries) {
    if (e.TransactionNumber == 0 || e.CheckNumber == 0) continue;
    // Asked before the line is written, so a full page breaks ahead of the check. On false the
    // report ends here, without its totals.
    if (!out.NewPageIfFull()) return;
    // Envelope 0 leaves the column blank instead of printing a zero.
    if (e.EnvelopeNumber != 0) out.Tab(9).Whole("####", e.EnvelopeNumber);
    out.Tab(20).Whole("#####", e.CheckNumber).Tab(32).Cents(kMoney, e.Amount).Line();
    checks += e.Amount;
  }
  TotalDashes(out);
  // "CASH: " and "CHECK:" are both six characters long, so both totals start at column 20 + 6 + 6
  // = 32, like the check lines.
  out.Tab(20).Text("TOTAL ").Text("CHECK:").Cents(kMoney, checks).Text("*").Line();
  out.EmptyLine();

  TotalDashes(out);
  // kGrandMoney is one character wider than kMoney, so it starts one column earlier, at 24 + 7 =
  // 31, to end at the same column.
  out.Tab(24).Text("TOTAL: ").Cents(kGrandMoney, cash + checks).Text("**").Line();
  out.EmptyLine();
  out.Rule('=', kDoubleLine);
  out.FormFeed();
}

void GivingSummaryReport(ReportChannel& out, const std::string& church_name,
                         const std::string& today, const std::vector<GivingTotal>& totals,
                         const std::vector<int>& pledge_accounts,
                         const AccountNameLookup& account_name) {
  PageHeading heading;
  heading.ChurchName = church_name;
  heading.TitleLine = {{30, "GIVING SUMMARY REPORT"}, {70, SlashedDate(today)}};
  heading.RuleAfterColumns = false;
  if (!out.BeginReport({heading})) return;

  int64_t pledge_total = 0;
  int64_t overall = 0;
  for (const GivingTotal& t : totals) {
    if (t.AccountCode <= 0) break;  // the first empty place ends the table
    std::optional<std::string> name = account_name(t.AccountCode);
    if (!name) continue;
    out.Tab(3).Text(TrimField(*name)).Text(":").Cents(kMoney, t.Amount);
    const bool pledge =
        std::find(pledge_accounts.begin(), pledge_accounts.end(),
                  kContributionAccountBase + t.AccountCode) != pledge_accounts.end();
    if (pledge) {
      out.Text("*");
      pledge_total += t.Amount;
    }
    overall += t.Amount;
    out.Line();
  }

  out.EmptyLine();
  out.Tab(2).Text("TOTAL PLEDGE GIVING>").Tab(26).Cents(kMoney, pledge_total).Line();
  // Other giving is the remainder, so the first two totals add up to the third: 500.00 pledged out
  // of 800.00 leaves 300.00.
  out.Tab(2).Text("TOTAL OTHER GIVING>").Tab(26).Cents(kMoney, overall - pledge_total).Line();
  out.Tab(2).Text("TOTAL GIVING>").Tab(26).Cents(kMoney, overall).Text("**").Line();
  out.FormFeed();
}

}  // namespace pews::pewcon

namespace pews::pewcon {
namespace {

void ShowDepositWarning(Machine& m, PewconRun& run) {
  FrameScreen(m, run.Colour(kRoleHighlight), run.Colour(kRoleBackground), 12, 21);
  m.Screen.Locate(14, 11);
  m.Screen.Print("WARNING:  ");
  m.Screen.Color(run.Colour(kRoleError), run.Colour(kRoleBackground));
  m.Screen.Print("If the option of printing or saving a bank deposit slip");
  m.Screen.Locate(15, 21);
  m.Screen.Print("is not chosen, the deposit slip cannot be produced later");
  m.Screen.Locate(16, 21);
  m.Screen.Print("for the contributions just entered!!!");
  m.Screen.Color(run.Colour(kRoleText), run.Colour(kRoleBackground));
}

void PrintDepositSlipAndSummary(Machine& m, PewconRun& run) {
  // The saved entries join this run's on paper only: until the slip is confirmed, this run's own
  // are what a way out must still save, and the spool files keep theirs.
  std::vector<DepositEntry> run_list = run.RunList;
  std::vector<GivingTotal> giving_totals = run.GivingTotals;
  if (run.Files.DepSlip) {
    LoadDepositEntries(*run.Files.DepSlip, *run.Files.GivSum, run_list, giving_totals);
  }
  // Both files are let go before they are deleted below, but only after LoadDepositEntries has
  // read them. SaveSlipEntries opens them again when it finds DepSlip empty.
  run.Files.DepSlip.reset();
  run.Files.GivSum.reset();
  const AccountNameLookup names = [&run](int code) { return ContributionAccountName(run, code); };
  const std::string today = run.Common.TodayDate;
  // A restart prints both reports again from the same merged copies; the spool files stay on disk
  // until the loop ends.
  do {
    PrintReports(m, run, [&](ReportChannel& out) {
      DepositSlipReport(out, run.ChurchName, today, run_list);
      GivingSummaryReport(out, run.ChurchName, today, giving_totals, run.PledgeAccounts, names);
    });
  } while (AskRestart(m, run.Common, kPewconMessageRow, "Restart printing of reports? "));
  // The slip is confirmed: the saved contributions are on paper now.
  for (const char* name : {kDepslipSpl, kGivsumSpl}) {
    const std::string path = run.Common.DataPath + name;
    if (m.Files.Exists(path)) m.Files.Delete(path);
  }
  run.SlipSettled = true;
}

}  // namespace

void AskDepositSlip(Machine& m, PewconRun& run) {
  ShowDepositWarning(m, run);
  m.Screen.Locate(kPewconMessageRow, 3);
  m.Screen.Print("Bank slip & giving summary report ");
  const char answer = AskPrintSaveIgnore(m, run.Common, kSchemeEntry);
  m.Screen.Print(std::string(1, answer));
  switch (answer) {
    case 'P':
      PrintDepositSlipAndSummary(m, run);
      break;
    case 'S':
      m.Screen.Locate(kPewconMessageRow, 3);
      m.Screen.Print(std::string(14, ' '));
      m.Screen.Print(">> SAVING DEPOSIT SLIP & GIVING SUMMARY REPORT <<");
      SaveSlipEntries(m, run);
      break;
    default:  // Ignore: the clerk's word
      run.SlipSettled = true;
      break;
  }
}

void SaveSlipEntries(Machine& m, PewconRun& run) {
  // DepSlip stands for GivSum here as well: printing the slip releases the two together.
  if (!run.Files.DepSlip) OpenSpoolFiles(m, run);
  // Both spool files, whole or not at all.
  UnitOfWork unit(m.Files);
  SaveDepositEntries(*run.Files.DepSlip, *run.Files.GivSum, run.RunList, run.GivingTotals);
  unit.Commit();
  // Set only after the commit, so a save that throws leaves the run unsettled.
  run.SlipSettled = true;
}

}  // namespace pews::pewcon
