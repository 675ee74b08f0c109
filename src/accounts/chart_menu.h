#pragma once
// PEWCHT's main menu: the box of items with its highlight bar, the marking of a chosen item, and
// the screen image pewcht.bin kept while a function runs.

#include "accounts/pewcht_steps.h"
#include "platform/machine.h"

namespace pews::pewcht {

// On disk: keep.
inline constexpr const char* kPewchtBin = "pewcht.bin";

// The menu items by key, in the order shown.
enum MenuFunction {
  kEnterAccounts = 1,
  kEditAccounts = 2,
  kDeleteAccounts = 3,
  kListBalances = 4,
  kStartingBalances = 5,
  kEnterBudgets = 6,
  kEditBudgets = 7,
  kListBudgets = 8,
};

// Items offered: 8, or 4 in contribution mode.
int MenuItemCount(const PewchtRun& run);

// The screen under the menu: framed and cleared in the menu colours, the cursor hidden.
void PaintMenuScreen(Machine& m, const PewchtRun& run);

// Shows the menu with run.MenuItem highlighted (the screen framed in the menu colours first) and
// reads keys: an item's digit chooses it at once, Up and Down move the bar (wrapping), [ENTER]
// chooses the highlighted item, [ESC] leaves. A chosen item whose flag is "1" is marked (the
// title taken off the box, its text blinking). Returns the item, or 0 for [ESC]. Clears the edit
// mode.
int ChooseMenuItem(Machine& m, PewchtRun& run);

// Saves the whole screen to DataPath + pewcht.bin; puts it back (cursor hidden); deletes the
// file, an error in the deletion being ignored.
void SaveMenuScreen(Machine& m, const PewchtRun& run);
void RestoreMenuScreen(Machine& m, const PewchtRun& run);
void DeleteMenuScreen(Machine& m, const PewchtRun& run);

}  // namespace pews::pewcht
