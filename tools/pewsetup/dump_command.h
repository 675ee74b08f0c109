#pragma once
// The records of one data file decoded as text.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// `text` between double quotes as the tool prints a field: PC characters shown as Unicode,
// control bytes as \xNN, a quote or backslash after a backslash.
std::string QuotedField(std::string_view text);

// The records of file `name` (a name as the programs open it, or a bare file name looked for in
// the data and system directories) decoded as text, one record a line. False with `error` when
// the file is missing or of a kind the tool does not know.
bool DumpFile(FileSystem& files, const FileSet& set, std::string_view name, std::ostream& out,
              std::string* error);

int RunDumpCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);

}  // namespace pews
