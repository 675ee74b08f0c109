#pragma once
// New installations and sample churches for the tests, made by the code `pewsetup` uses.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "formats/file_set.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {

// A new installation in `directory` as `pewsetup init` makes it, for `church` with contribution
// year `year` and today's date `today` (MMDDYY; empty: the computer's). False, with `error`
// saying why, when it cannot be made.
inline bool InitChurch(const std::filesystem::path& directory, const std::string& church,
                       const std::string& year, const std::string& today, std::string* error) {
  InitOptions options;
  options.Church = church;
  options.Year = year;
  options.Today = today;
  return InitInstallation(directory, options, error);
}

// The settings of a new installation of "FIRST CHURCH" in `directory` (contribution year 2026,
// today 12/22/26, the full member file when asked), made as `pewsetup init --force` makes it;
// nothing, with `error` saying why, when it cannot be made.
inline std::optional<InstallationSettings> InitFirstChurch(const std::filesystem::path& directory,
                                                           std::string* error,
                                                           bool full_member_file = false) {
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.Today = "122226";
  options.FullMemberFile = full_member_file;
  options.Force = true;
  if (!InitInstallation(directory, options, error)) return std::nullopt;
  return LoadSettings(directory, error);
}

// A sample church "FIRST CHURCH" in `directory`, made as `pewsetup init` (contribution year 2026,
// today 12/22/26) and then `pewsetup demo --members N` make it, and opened. Throws
// std::runtime_error saying what failed.
inline SetupInstallation MakeSampleChurch(const std::filesystem::path& directory, int members) {
  std::string error;
  if (!InitChurch(directory, "FIRST CHURCH", "2026", "122226", &error)) {
    throw std::runtime_error(error);
  }
  std::optional<SetupInstallation> opened = OpenSetupInstallation(directory, &error);
  if (!opened || !MakeDemoChurch(*opened, members, &error)) throw std::runtime_error(error);
  return std::move(*opened);
}

// A new installation of "FIRST CHURCH" as `pewsetup init` makes it (contribution year 2026,
// today 12/22/26, the full member file when asked), with its settings, its files and its file set,
// for the end-to-end tests. A failure to make it fails the test.
struct TestChurch {
  explicit TestChurch(bool full_member_file = false);
  TempDir Dir;
  InstallationSettings Settings;
  std::unique_ptr<FileSystem> Files;
  FileSet Set;
};

}  // namespace pews
