/*
 * Runs the chart of accounts from start to hand-off: it reads the settings, opens the files and
 * passes each menu choice to its function. RunPewcht keeps one PewchtRun for its whole life, so
 * settings and menu position survive a run-time error, while the files are closed and opened anew.
 * MainMenu does not return; it is left through ShutDown or by an exception.
 */
#include "accounts/pewcht.h"

#include "accounts/chart_menu.h"
#include "accounts/pewcht_steps.h"
#include "common/error_handler.h"
#include "common/program_frame.h"
#include "common/screen_kit.h"
#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/journal.h"
#include "formats/vendors.h"

namespace pews {
namespace pewcht {
namespace {

// Three letters a month without separators: month 4 starts at offset 9, "APR".
constexpr const char* kMonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// The row of the printer-fault line, the [F1] hint and the closing message.
constexpr int kFaultRow = 25;
constexpr int kClosingRow = 21;

// Start: MonthNames, the date split, the church name, SYSFL.DAT records 9, 28 and 32, the files.
void StartPewcht(Machine& m, PewchtRun& run) {
  CommonBlock& common = run.Common;
  common.MonthNames = kMonthNames;
  const StartUp start = StartProgramFrame(m, common, common.DataPath + kChurchDat);
  run.ChurchName = start.ChurchName;
  const std::vector<std::string> settings =
      ReadSysflRecords(m, common, kSysflFiscalMonth, kSysflChartAndStatement);
  auto record = [&](int number) {
    // The list begins at record 9, so record 28 is at index 19 and record 32 at index 23.
    return settings[static_cast<size_t>(number - kSysflFiscalMonth)];
  };
  const int64_t fiscal = FieldValue(record(kSysflFiscalMonth));
  // A month outside 1 to 12, such as 0 or 13, becomes 1, which keeps the range promised by
  // PewchtRun.
  run.FiscalMonth = fiscal >= 1 && fiscal <= 12 ? static_cast<int>(fiscal) : 1;
  run.ContributionSubAccounts = UpperCase(record(kSysflChartSubAccounts)).front() == 'Y';
  run.Abbreviation = UpperCase(record(kSysflChartAndStatement))[3] == 'Y';
  OpenPewchtFiles(m, run);
}

// The numbers are the menu's digits. In contribution mode ChooseMenuItem returns none above 4, so
// the later cases are not reached from there.
void RunFunction(Machine& m, PewchtRun& run, int item) {
  switch (item) {
    case kEnterAccounts:
      return EnterNewAccounts(m, run);
    case kEditAccounts:
      return EditAccounts(m, run);
    case kDeleteAccounts:
      return DeleteAccounts(m, run);
    case kListBalances:
      return ListAccountBalances(m, run);
    case kStartingBalances:
      return EnterStartingBalances(m, run);
    case kEnterBudgets:
      return EnterBudgetAmounts(m, run);
    case kEditBudgets:
      return EditBudgetAmounts(m, run);
    case kListBudgets:
      return ListBudgetAmounts(m, run);
    default:
      return;
  }
}

// The main menu until [ESC]: each function between a save and a restore of the screen.
[[noreturn]] void MainMenu(Machine& m, PewchtRun& run) {
  for (;;) {
    const int item = ChooseMenuItem(m, run);
    if (item == 0) {
      // ShutDown does not return, so the image and the files have to be dealt with before it.
      DeleteMenuScreen(m, run);
      ClosePewchtFiles(run);
      ShutDown(m, run.Common, "PEWS", kClosingRow);
    }
    // The image is taken after the choice and may hold the marked item; the next ChooseMenuItem
    // draws the box afresh over it.
    SaveMenuScreen(m, run);
    RunFunction(m, run, item);
    RestoreMenuScreen(m, run);
  }
}

}  // namespace

void OpenPewchtFiles(Machine& m, PewchtRun& run) {
  const FileSet set = FileSetOf(run.Common);
  PewchtFiles& f = run.Files;
  f.Accounts = m.Files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  f.Journal = m.Files.OpenRandom(JournalName(set), kJournalRecordLength);
  f.Vendors = m.Files.OpenRandom(set.Data(kVendorDat), kVendorRecordLength);
  f.CheckIndex = m.Files.OpenRandom(set.Data(kCheckNdx), kCheckNdxRecordLength);
  // Read at every opening, so the count is also renewed after an error.
  run.JournalCount = ReadJournalHeader(*f.Journal).LastJournalRecord;
}

// Assigning an empty set destroys the file objects; with nothing open it does nothing, so it can
// be called twice.
void ClosePewchtFiles(PewchtRun& run) { run.Files = PewchtFiles{}; }

}  // namespace pewcht

void RunPewcht(Machine& m, CommonBlock& common) {
  pewcht::PewchtRun run{common};
  bool started = false;
  // However PEWCHT ends (Ctrl-C, a closed window, the end of the key script too), the screen
  // image does not stay behind.
  struct ImageGone {
    Machine& M;
    const pewcht::PewchtRun& Run;
    // DeleteMenuScreen swallows run-time errors, which matters here: an exception escaping a
    // destructor would end the program. The object is declared after run and so is destroyed
    // before it.
    ~ImageGone() { pewcht::DeleteMenuScreen(M, Run); }
  } image_gone{m, run};
  for (;;) {
    RunWithErrorHandler(
        m, pewcht::kFaultRow,
        [&] {
          if (!started) {
            pewcht::StartPewcht(m, run);
            // Set only once the start has finished, so an error during the start repeats all of
            // it.
            started = true;
          } else {
            pewcht::OpenPewchtFiles(m, run);
          }
          // An error skips RestoreMenuScreen, so the whole screen is painted again on each pass.
          pewcht::PaintMenuScreen(m, run);
          pewcht::MainMenu(m, run);
        },
        [&] { pewcht::ClosePewchtFiles(run); });
  }
}

}  // namespace pews
