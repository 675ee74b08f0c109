#pragma once
// pewsetup church: the church's name and the two address lines of church.dat, printed at the top
// of the statements and reports.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// What to change; a line not given stays as it is.
struct ChurchChange {
  std::optional<std::string> Name;     // UTF-8, at most 40 PC characters
  std::optional<std::string> Address;  // record 2
  std::optional<std::string> City;     // record 3
};

// Writes the given lines into DataPath + church.dat and, where contribution entry reads it, the
// church.dat of the installation itself, as one unit of work of `files`. Refused (false, `error`
// naming the line and why, nothing written) for a line longer than 40 characters or with a
// character the PC set lacks. Throws RunTimeError on a file error.
bool ChangeChurch(FileSystem& files, const FileSet& set, const ChurchChange& change,
                  std::string* error);

// church [--name NAME] [--address LINE] [--city LINE]: changes the lines given, then prints the
// three lines as they stand.
int RunChurchCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

}  // namespace pews
