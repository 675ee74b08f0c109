/*
 * Starts a menu program, or tells the user why it cannot start. Control runs in a fixed order:
 * find the installation, load its settings, open the session, check the data files, then hand a
 * filled COMMON block to the menu function. A failure at any of these steps ends with status 2
 * before the menu runs. Settings that do not load and an installation in use share one problem
 * screen, whose text is repeated on stderr.
 */
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "common/menu_block.h"
#include "common/menu_screen.h"
#include "common/program_frame.h"
#include "common/real_machine.h"
#include "menus/menus.h"
#include "platform/run_time_error.h"
#include "platform/session_lock.h"

namespace pews::menus {
namespace {

// The screen of a menu that cannot read its settings: the heading, `error` and what to do (mend
// the settings file that is there, or make an installation); waits for a key.
void ShowSettingsProblem(Machine& m, std::string_view name, const std::string& error,
                         bool in_use) {
  // No filled block exists on this path, so the date and colours the drawing needs are set here by
  // hand.
  CommonBlock common;
  common.TodayDate = m.Clock.TodayMmddyy();
  common.ColourTable = DefaultColourTable(m.Monochrome);
  DrawMenuHeading(m, common, "", std::string(name));
  const int next = ShowMenuMessageWrapped(m, common, 10, error) + 1;
  const bool settings_there = m.Files.Exists(kPewsIni);
  if (!in_use) {
    PutText(m, next, 11,
            settings_there ? "CORRECT PEWS.INI, OR MAKE A NEW INSTALLATION WITH"
                           : "THIS DIRECTORY IS NOT A READY INSTALLATION: MAKE ONE WITH",
            common.Colour(kSchemeMenu, kRoleText), common.Colour(kSchemeMenu, kRoleBackground));
    PutText(m, next + 1, 11, "    pewsetup init", common.Colour(kSchemeMenu, kRoleHighlight),
            common.Colour(kSchemeMenu, kRoleBackground));
  }
  // With the advice shown on rows next and next + 1, next + 3 leaves one blank row above the key
  // prompt.
  const int last = in_use ? next : next + 3;
  PutText(m, last, 11, "PRESS ANY KEY TO LEAVE", common.Colour(kSchemeMenu, kRoleText),
          common.Colour(kSchemeMenu, kRoleBackground));
  // The prompt's 22 characters start at column 11, so column 33 is just after them.
  m.Screen.Locate(last, 33);
  m.ReadKey();
}

}  // namespace

int MenuMain(std::string_view name, const ProgramFunction& menu) {
  const std::optional<std::filesystem::path> installation = InstallationDirectory(name);
  if (!installation) return 2;
  std::string error;
  std::optional<InstallationSettings> settings = LoadSettings(*installation, &error);
  std::optional<std::string> in_use;
  std::string notes;
  // The session is opened only once settings have loaded; a value in in_use is the refusal's text.
  if (settings) in_use = OpenSession(*installation, &notes);
  if (!notes.empty()) {
    std::cerr << name << ": " << notes << "\n";
    // The unit put back may have held PEWS.INI (the turn of a year, a retrieval).
    settings = LoadSettings(*installation, &error);
  }
  if (!settings || in_use) {
    if (in_use) error = *in_use;
    if (error.empty()) error = std::string(kPewsIni) + " cannot be read";
    InstallationSettings defaults;
    RealMachine real(in_use ? *settings : defaults, *installation, name);
    try {
      ShowSettingsProblem(real.Machine, name, error, in_use.has_value());
    } catch (const SessionEnded&) {
    }
    // The console is suspended first so that the stderr line is not written onto the menu screen.
    real.Console->Suspend();
    std::cerr << name << ": " << error << "\n";
    return 2;
  }

  RealMachine real(*settings, *installation, name);
  const FileSet set = FileSet::From(PathPrefix(settings->DataPath), PathPrefix(settings->SystemPath),
                                    settings->InstallOptions);
  if (StoppedByDataFiles(real, name, set)) return 2;
  return RunOnRealMachine(real, name, [&](Machine& m) {
    CommonBlock common = FillMenuBlock(*real.Files, *real.Clock, *settings);
    menu(m, common);
  });
}

}  // namespace pews::menus
