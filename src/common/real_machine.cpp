/*
 * Builds what a real run works on from the installation's settings. LoadInstallationSettings comes
 * first, because its result picks the drives, the printer and the clock that the RealMachine
 * constructor makes. The constructor then joins them, with a console chosen by stdin, into the one
 * Machine that programs are handed.
 */
#include "common/real_machine.h"

#include <unistd.h>

#include <iostream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/interrupts.h"

namespace pews {
namespace {

// Folds A to Z alone, whatever the locale; other bytes stay as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool HasSettingsFile(const std::filesystem::path& installation) {
  const std::string wanted = Lower(kPewsIni);
  std::error_code ec;
  for (std::filesystem::directory_iterator it(installation, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (Lower(it->path().filename().string()) == wanted) return true;
  }
  return false;
}

std::unique_ptr<Console> MakeConsole(std::string_view program) {
  CatchTerminationSignals();
  if (isatty(0)) return MakeTerminalConsole();
  // Reads to the end of stdin before anything else is built, so a run fed by a pipe waits here
  // until the writer closes it.
  std::string script{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  return MakeScriptConsole(std::move(script), std::string(program), std::cout);
}

}  // namespace

bool LoadInstallationSettings(const std::filesystem::path& installation,
                              InstallationSettings& settings, std::string* error) {
  if (!HasSettingsFile(installation)) {
    settings = InstallationSettings{};
    settings.Drives['A'].Directory = installation / "floppy-a";
    settings.Drives['B'].Directory = installation / "floppy-b";
    return true;
  }
  std::optional<InstallationSettings> loaded = LoadSettings(installation, error);
  // `settings` is left untouched when the file cannot be loaded.
  if (!loaded) return false;
  settings = std::move(*loaded);
  return true;
}

std::filesystem::path ExecutableDirectory() {
  std::error_code ec;
  // Linux names the running binary through this link; the working directory stands in when it
  // cannot be read.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return std::filesystem::current_path(ec);
  return exe.parent_path();
}

// Members are initialised in the order the class declares them, not the order written here.
// Starter needs Console and Machine needs all the others, so moving either field up in the class
// would dereference pointers not yet set.
RealMachine::RealMachine(const InstallationSettings& settings,
                         const std::filesystem::path& installation, std::string_view program)
    : Console(MakeConsole(program)),
      Files(MakeDosFiles(installation, settings.Drives, FileOptions{installation / kJournalFile, {}})),
      Printer(MakePrinter(settings.PrinterTarget, installation.string(),
                          ExecutableDirectory().string())),
      Clock(MakeClock(settings.Today)),
      Starter(MakeExecStarter(ExecutableDirectory(), installation, *Console)),
      Machine{Screen,  *Console, *Files, *Printer, *Clock, *Starter, settings.Monochrome,
              std::string(program), settings.Utf8ReportFiles} {}

}  // namespace pews
