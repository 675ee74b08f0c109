/*
 * Builds common blocks for tests in layers: key codes first, then a fixed date and year, then
 * colours for the menu and entry schemes. InstalledBlock instead has FillMenuBlock make one from
 * the machine's files and clock and the settings, loaded from its folder unless passed in.
 */
#include "support/common_blocks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/menu_block.h"
#include "platform/settings.h"

namespace pews {

CommonBlock KeyedBlock() {
  CommonBlock common;
  common.EnterKeyCode = 13;
  common.EscapeKeyCode = 27;
  common.BackspaceKeyCode = 8;
  return common;
}

CommonBlock DatedBlock() {
  CommonBlock common = KeyedBlock();
  common.TodayDate = "122226";
  common.ContribYear = "2026";
  return common;
}

CommonBlock EntryBlock() {
  CommonBlock common = DatedBlock();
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

CommonBlock InstalledBlock(TestMachine& tm) {
  std::string error;
  const std::optional<InstallationSettings> settings = LoadSettings(tm.dir(), &error);
  if (!settings) {
    // FAIL() cannot be used in a function that returns a value; ADD_FAILURE marks the test failed
    // and the caller continues with a default block.
    ADD_FAILURE() << "PEWS.INI: " << error;
    return CommonBlock{};
  }
  return InstalledBlock(tm, *settings);
}

CommonBlock InstalledBlock(TestMachine& tm, const InstallationSettings& settings) {
  return FillMenuBlock(tm.files(), tm.clock(), settings);
}

}  // namespace pews
