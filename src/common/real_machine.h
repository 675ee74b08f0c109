#pragma once
// The machine of a real run: the text screen, the terminal or script console chosen by stdin, the
// installation's files and drives, the printer target, the clock and the exec starter, built from
// PEWS.INI. The executables, the menus and the installation tool build it the same way.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/settings.h"

namespace pews {

// Reads PEWS.INI (found without regard to case) from `installation`. A missing file gives the
// settings of a new installation, drives A: and B: being floppy-a/ and floppy-b/. Returns false,
// with `error` saying why, when the file is there but cannot be read or holds a bad line.
bool LoadInstallationSettings(const std::filesystem::path& installation,
                              InstallationSettings& settings, std::string* error);

struct RealMachine {
  // `program`: the running program's name, for the snapshots of the key script. When stdin is
  // not a terminal, the whole of it is read as the key script. Opens nothing else yet: files are
  // opened when the program asks, the terminal is taken over at the first key read.
  RealMachine(const InstallationSettings& settings, const std::filesystem::path& installation,
              std::string_view program);
  RealMachine(const RealMachine&) = delete;
  RealMachine& operator=(const RealMachine&) = delete;

  TextScreen Screen;
  std::unique_ptr<pews::Console> Console;
  std::unique_ptr<FileSystem> Files;
  std::unique_ptr<pews::Printer> Printer;
  std::unique_ptr<pews::Clock> Clock;
  std::unique_ptr<ProgramStarter> Starter;
  pews::Machine Machine;  // over the members above
};

// The directory of the running executable (where the programs it starts are), else the working
// directory.
std::filesystem::path ExecutableDirectory();

}  // namespace pews
