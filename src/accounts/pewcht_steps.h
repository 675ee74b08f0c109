#pragma once
// PEWCHT's run: its files and state, and the functions of its main menu, each in the files of
// its group of screens. Each runs on its own screen until it is left and returns to the menu;
// every change is written at once.

#include <memory>
#include <string>

#include "accounts/pewcht.h"
#include "common/common_block.h"
#include "platform/files.h"
#include "platform/machine.h"

namespace pews::pewcht {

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

// pewcht.cpp: opens the four files (and reads the journal's count); closes them.
void OpenPewchtFiles(Machine& m, PewchtRun& run);
void ClosePewchtFiles(PewchtRun& run);

// account_entry.cpp: items 1 to 3.
void EnterNewAccounts(Machine& m, PewchtRun& run);
void EditAccounts(Machine& m, PewchtRun& run);
void DeleteAccounts(Machine& m, PewchtRun& run);

// chart_listing.cpp: item 4.
void ListAccountBalances(Machine& m, PewchtRun& run);

// balances_budgets.cpp: items 5 to 7.
void EnterStartingBalances(Machine& m, PewchtRun& run);
void EnterBudgetAmounts(Machine& m, PewchtRun& run);
void EditBudgetAmounts(Machine& m, PewchtRun& run);

// projected_budget.cpp: item 8.
void ListBudgetAmounts(Machine& m, PewchtRun& run);

}  // namespace pews::pewcht
