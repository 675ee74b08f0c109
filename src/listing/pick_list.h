#pragma once
// The pick-list of the listing selection: a framed window with its title in the top border, one
// item a row, a highlight bar moved by the arrow keys, [ENTER] to choose and [ESC] to go back;
// and the windows of the output cascade, whose screens are kept in list<n>.bin.

#include <string>
#include <vector>

#include "listing/pewlst_steps.h"

namespace pews::pewlst {

struct PickList {
  std::string Title;
  // Each item: a marker, a blank, then the text shown. Marker "1": the item is drawn again in the
  // alternate colour when it is chosen (the outputs that go on with a file name).
  std::vector<std::string> Items;
  int Top = 1;                         // the row of the top border
  int Left = 1;                        // the column of the left border
  int Selected = 1;                    // the item highlighted at first
  std::string Footer = "ESC to exit";  // in the bottom border
  int Width = 0;                       // inside the borders; 0: as the widest text needs
  bool Draw = true;                    // false when the window stands on the screen already
};

struct PickAnswer {
  int Item = 0;          // 1.. the item chosen
  bool Escaped = false;  // [ESC]: back
};

// The window's inner width, its right border's column, and where item `item` is shown.
int PickWidth(const PickList& list);
inline int PickRight(const PickList& list) { return list.Left + PickWidth(list) + 1; }
inline int ItemRow(const PickList& list, int item) { return list.Top + item; }
inline int ItemColumn(const PickList& list) { return list.Left + 2; }

// Draws the window (unless !Draw), then moves the bar (up and down one item at a time, no
// further than the first and the last) until [ENTER] or [ESC]. The chosen item stays under the
// bar, in the alternate colour when its marker is "1".
PickAnswer PickFromList(Machine& m, const PewlstRun& run, const PickList& list);

// Window `n` (1-8) of the output cascade: when this run left it before, its screen is loaded
// from list<n>.bin (which also takes the later windows away) with the earlier choice under the
// bar; else it is drawn anew. After a choice the whole screen goes to list<n>.bin, with the
// window's place and choice kept in the run. Throws RunTimeError when an image cannot be written
// or read.
PickAnswer PickInWindow(Machine& m, PewlstRun& run, int n, PickList list);

}  // namespace pews::pewlst
