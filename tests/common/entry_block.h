#pragma once
// A COMMON block as the menus hand it to an entry program: the key codes, and scheme 5 colours
// that differ role by role so a test can tell which role painted a cell.

#include "common/common_block.h"

namespace pews {

// Scheme 5 (and 1): text 7, background 1, highlight 14, error 12, input 15, rule 11.
inline CommonBlock EntryBlock() {
  CommonBlock common;
  common.TodayDate = "122226";
  common.ContribYear = "2026";
  common.EnterKeyCode = 13;
  common.EscapeKeyCode = 27;
  common.BackspaceKeyCode = 8;
  for (int scheme : {kSchemeMenu, kSchemeEntry}) {
    common.ColourTable[scheme][kRoleText] = 7;
    common.ColourTable[scheme][kRoleBackground] = 1;
    common.ColourTable[scheme][kRoleHighlight] = 14;
    common.ColourTable[scheme][kRoleError] = 12;
    common.ColourTable[scheme][kRoleInput] = 15;
    common.ColourTable[scheme][kRoleRule] = 11;
  }
  return common;
}

}  // namespace pews
