#include "contrib_reports/givlog2.h"

#include "common/error_handler.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "contrib_reports/givlog2_steps.h"
#include "formats/accounts.h"
#include "formats/contribution_walk.h"

namespace pews {
namespace {

using givlog2::Givlog2Run;

// MenuChoice: the report numbers of the contribution menu. On the menu: keep.
constexpr int kContributionLogChoice = 7;
constexpr int kGivingHistoryChoice = 8;

// The start-up of all three reports: the date split, the church name, the printer option of
// SYSFL.DAT record 29, the pledge accounts of records 17-19 and their names in ACCOUNTS.DAT.
void StartGivlog2(Machine& m, Givlog2Run& run) {
  const StartUp start = StartProgramFrame(m, run.Common, run.Common.DataPath + kChurchDat);
  run.ChurchName = start.ChurchName;
  const std::string printer = UpperCase(ReadSysflRecord(m, run.Common, kSysflPrinterOption));
  run.PrinterEscapes = printer[2] == 'Y';
  run.PledgeCodes = ReadPledgeAccountCodes(m, run.Common);
  if (run.PledgeCodes.empty()) return;
  auto accounts =
      m.Files.OpenRandom(run.Common.DataPath + kAccountsDat, kAccountsRecordLength);
  ContributionAccountNames names(*accounts);
  for (int code : run.PledgeCodes) {
    const std::string& name = names.Name(code);
    run.PledgeNames.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
  }
}

}  // namespace

void RunGivlog2(Machine& m, CommonBlock& common) {
  Givlog2Run run{common};
  RunWithErrorHandler(
      m, kScreenRows,
      [&] {
        StartGivlog2(m, run);
        const int choice = static_cast<int>(common.MenuChoice);
        if (choice == kContributionLogChoice) {
          givlog2::RunContributionLog(m, run);
        } else if (choice == kGivingHistoryChoice) {
          givlog2::RunGivingHistory(m, run);
        } else {
          givlog2::RunPledgeComparison(m, run);
        }
        StartProgram(m, "CONTRIB", common);
      },
      [&] { StartProgram(m, "CONTRIB", common); });
}

}  // namespace pews
