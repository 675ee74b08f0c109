#pragma once
// The data files every installation has, and the look at them a program takes before it runs: a
// missing file is named, never created empty, so no program runs on nothing.

#include <optional>
#include <string>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// The files every installation has, with the paths of `set`: SYSFL.DAT, MAS.NDX, NAM.NDX and
// ENV.NDX at the system path; the member file (MASFL.DAT or MASCON.DAT), MEMCON.DAT, the journal
// in use, ACCOUNTS.DAT and church.dat at the data path. The spool and report files are not among
// them: the programs create those as they go.
std::vector<std::string> RequiredDataFiles(const FileSet& set);

// What keeps the programs from running on the files of `set`, as one line for the screen: a
// data folder that is missing, a required file that is missing or has a folder in its place, a
// journal without its counters (an empty one would start the transaction numbers again at 1).
// Nothing when all is there. Reads only.
std::optional<std::string> DataFilesProblem(FileSystem& files, const FileSet& set);

}  // namespace pews
