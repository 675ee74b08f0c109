#pragma once
// The functions of PEWCHT's main menu, each in the files of its group of screens. Each runs on
// its own screen until it is left and returns to the menu; every change is written at once.

#include "accounts/pewcht.h"
#include "platform/machine.h"

namespace pews::pewcht {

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
