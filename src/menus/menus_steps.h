#pragma once
// The menus' screen: the rows their messages and prompts stand on.

#include "menus/menus.h"

namespace pews::menus {

// Rows of the menu screens. On screen: keep.
inline constexpr int kMenuMessageRow = 21;
inline constexpr int kMenuPromptRow = 23;

}  // namespace pews::menus
