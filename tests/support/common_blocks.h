#pragma once
// COMMON blocks for tests and benchmarks that run a program or a piece of one: the key codes
// alone, with today and the year, the block as the menus hand it to an entry program, and the
// block the menus fill for an installation. Every fixture starts its block from one of these.

#include "common/common_block.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {

// The key codes the menus set: [ENTER] 13, [ESC] 27, backspace 8; nothing else.
CommonBlock KeyedBlock();

// The key codes, today 12/22/26 and the contribution year 2026; the rest as a fixture sets it.
CommonBlock DatedBlock();

// DatedBlock, and scheme 5 (and 1) colours that differ role by role so a test can tell which
// role painted a cell: text 7, background 1, highlight 14, error 12, input 15, rule 11.
CommonBlock EntryBlock();

// The block the menus fill for the installation of `tm`: its PEWS.INI read, then FillMenuBlock
// over its files and clock. A PEWS.INI that cannot be read fails the test (the block then has
// only its defaults).
CommonBlock InstalledBlock(TestMachine& tm);
// The same from `settings` in hand (as read, or changed by the test): FillMenuBlock over the
// files and clock of `tm`.
CommonBlock InstalledBlock(TestMachine& tm, const InstallationSettings& settings);

}  // namespace pews
