#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "common/error_handler.h"
#include "common/menu_block.h"
#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "common/real_machine.h"
#include "menus/menus.h"
#include "platform/run_time_error.h"

namespace pews::menus {
namespace {

// The screen of a menu that cannot read its settings: the heading, `error` and what to do (mend
// the settings file that is there, or make an installation); waits for a key.
void ShowSettingsProblem(Machine& m, std::string_view name, const std::string& error) {
  CommonBlock common;
  common.TodayDate = m.clock.TodayMmddyy();
  common.ColourTable = DefaultColourTable(m.monochrome);
  DrawMenuHeading(m, common, "", std::string(name));
  ShowMenuMessage(m, common, 10, error);
  const bool settings_there = m.files.Exists(kPewsIni);
  PutText(m, 12, 11,
          settings_there ? "CORRECT PEWS.INI, OR MAKE A NEW INSTALLATION WITH"
                         : "THIS DIRECTORY IS NOT A READY INSTALLATION: MAKE ONE WITH",
          common.Colour(kSchemeMenu, kRoleText), common.Colour(kSchemeMenu, kRoleBackground));
  PutText(m, 13, 11, "    pewsetup init", common.Colour(kSchemeMenu, kRoleHighlight),
          common.Colour(kSchemeMenu, kRoleBackground));
  PutText(m, 15, 11, "PRESS ANY KEY TO LEAVE", common.Colour(kSchemeMenu, kRoleText),
          common.Colour(kSchemeMenu, kRoleBackground));
  m.screen.Locate(15, 33);
  m.ReadKey();
}

}  // namespace

int MenuMain(std::string_view name, const ProgramFunction& menu) {
  const std::optional<std::filesystem::path> installation = InstallationDirectory(name);
  if (!installation) return 2;
  std::string error;
  const std::optional<InstallationSettings> settings = LoadSettings(*installation, &error);
  if (!settings) {
    if (error.empty()) error = std::string(kPewsIni) + " cannot be read";
    InstallationSettings defaults;
    RealMachine real(defaults, *installation, name);
    try {
      ShowSettingsProblem(real.machine, name, error);
    } catch (const SessionEnded&) {
    }
    real.console->Suspend();
    std::cerr << name << ": " << error << "\n";
    return 2;
  }

  RealMachine real(*settings, *installation, name);
  return RunOnRealMachine(real, name, [&](Machine& m) {
    CommonBlock common = FillMenuBlock(*real.files, *real.clock, *settings);
    menu(m, common);
  });
}

}  // namespace pews::menus
