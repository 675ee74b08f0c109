#pragma once
// The two menus around the system: the master menu PEWS and the contribution menu CONTRIB. Each
// shows its items and starts the chosen program with the COMMON block; a program that is not
// installed is named on the message row and the menu goes on.

#include <string_view>

#include "common/common_block.h"
#include "common/program_frame.h"
#include "platform/machine.h"

namespace pews::menus {

// The master menu over `common` as the menu filled it: the frame with the church name
// (DataPath + church.dat) and today's date, the items, and a key. An item's key starts its
// program (StartProgram: ProgramHandOff is thrown); [ESC] returns, which leaves the system.
// Other keys sound the bell.
void RunPews(Machine& m, CommonBlock& common);

// The contribution menu, as RunPews. Item 8 first asks the year to retrieve (four digits and
// [ENTER]; [ESC] back to the menu) into RetrieveYear. [ESC] starts PEWS.
void RunContrib(Machine& m, CommonBlock& common);

// The main of a menu executable: the installation is the working directory; the block is filled
// from its PEWS.INI (a block handed in as argv[1] is not needed: the menu fills its own). A
// missing or unreadable PEWS.INI is shown on the screen naming the file, and on stderr after the
// screen is left; status 2. Status 0 when the menu hands over, is left, or the key script runs
// out; 1 with the error number on stderr for a run-time error no one took.
int MenuMain(std::string_view name, const ProgramFunction& menu);

}  // namespace pews::menus
