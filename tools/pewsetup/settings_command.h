#pragma once
// pewsetup settings: the options of SYSFL.DAT by a name each, listed with their values and
// meanings, and changed by name.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// One option as the tool shows it.
struct SettingValue {
  std::string Name;     // fiscal_month, pledge_account1, ...
  std::string Value;    // as it reads: "1", "200801", "none", "Y", "CONFIRMATION"
  std::string Meaning;  // what it does and the values it takes
};

// Every option of SYSFL.DAT in the order the tool lists them. Reads only; throws RunTimeError.
std::vector<SettingValue> ReadSettings(FileSystem& files, const FileSet& set);

// Sets each "NAME=VALUE" of `changes`, as one unit of work of `files`. Every change is checked
// first: an unknown name, a value the option does not take (with the values it takes), a pledge
// account that the chart does not hold, an option given twice. Each refusal is named in
// `refusals` by the option's name and then nothing is written (false). Throws RunTimeError on a
// file error.
bool ChangeSettings(FileSystem& files, const FileSet& set, const std::vector<std::string>& changes,
                    std::vector<std::string>* refusals);

// settings [NAME=VALUE ...]: changes the options given, then lists every option.
int RunSettingsCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err);

}  // namespace pews
