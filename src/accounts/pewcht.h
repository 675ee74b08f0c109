#pragma once
// PEWCHT, the chart of accounts: its main menu, the entry, edit and deletion of accounts and
// payees, the starting balances and budget amounts, the chart listing and the projected budget
// report. Started from the master menu (all eight functions) or from the contribution menu
// (MenuChoice non-zero: the first four, on contribution accounts only).

#include <memory>
#include <string>

#include "common/common_block.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews {

// The whole program: start, the main menu until [ESC], PEWS started. A run-time error closes the
// files, opens them again and shows the main menu. Throws ProgramHandOff when PEWS is started.
void RunPewcht(Machine& m, CommonBlock& common);

namespace pewcht {

// The files of a run, in the order they are opened, all from DataPath.
struct PewchtFiles {
  std::unique_ptr<RandomFile> Accounts;    // 1 ACCOUNTS.DAT
  std::unique_ptr<RandomFile> Journal;     // 2 TRANSDAT.DAT or TRANSCON.DAT
  std::unique_ptr<RandomFile> Vendors;     // 3 VENDOR.DAT
  std::unique_ptr<RandomFile> CheckIndex;  // 4 CHECK.NDX, held open and never read
};

// The state of one run.
struct PewchtRun {
  explicit PewchtRun(CommonBlock& block) : Common(block) {}
  CommonBlock& Common;
  std::string ChurchName;
  int FiscalMonth = 1;                   // SYSFL.DAT record 9, 1..12
  bool ContributionSubAccounts = false;  // SYSFL.DAT record 28, first character "Y"
  bool Abbreviation = false;             // SYSFL.DAT record 32, fourth character "Y"
  int JournalCount = 0;                  // the journal's count, record 1
  // The field routines blank an old value at the first key and keep stored vendor values on an
  // empty entry while it is set; cleared each time the menu is shown.
  bool EditMode = false;
  int MenuItem = 1;  // the highlighted item of the main menu
  PewchtFiles Files;

  // MenuChoice non-zero: started from the contribution menu.
  bool ContributionMode() const { return Common.MenuChoice != 0; }
  int Colour(int scheme, int role) const { return Common.Colour(scheme, role); }
};

// Opens the four files (and reads the journal's count); closes them.
void OpenPewchtFiles(Machine& m, PewchtRun& run);
void ClosePewchtFiles(PewchtRun& run);

}  // namespace pewcht
}  // namespace pews
