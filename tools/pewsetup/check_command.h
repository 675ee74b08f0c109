#pragma once
// The check of every invariant of every data file of an installation.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/settings.h"

namespace pews {

struct CheckProblem {
  std::string File;
  int Record = 0;  // 0: the file as a whole
  std::string Message;
  // What may be right though it looks wrong (an account the general ledger posts to as well):
  // shown, but the files still count as sound.
  bool Warning = false;
  std::string Text() const;  // "ENV.NDX record 12: ..." or "ENV.NDX: warning: ..."
};

// Checks every invariant of every data file of the installation; reads only. Problems in file
// order, each file's in record order.
std::vector<CheckProblem> CheckInstallation(FileSystem& files,
                                            const InstallationSettings& settings);

int RunCheckCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);

}  // namespace pews
