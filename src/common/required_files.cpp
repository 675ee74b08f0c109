#include "common/required_files.h"

#include <filesystem>
#include <system_error>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// The host path of `name`, or nothing for a name that cannot be a file's.
std::optional<std::filesystem::path> HostPath(FileSystem& files, const std::string& name) {
  try {
    return files.Resolve(name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> RequiredDataFiles(const FileSet& set) {
  return {set.System(kSysflDat),
          set.System(kMasNdx),
          set.System(kNamNdx),
          set.System(kEnvNdx),
          set.Data(set.FullMemberFile ? kMasflDat : kMasconDat),
          set.Data(kMemconDat),
          JournalName(set),
          set.Data(kAccountsDat),
          set.Data(kChurchDat)};
}

std::optional<std::string> DataFilesProblem(FileSystem& files, const FileSet& set) {
  // One look at each file: whether it is there, and the journal's length.
  const std::string journal = JournalName(set);
  bool journal_short = false;
  for (const std::string& name : RequiredDataFiles(set)) {
    if (const std::optional<int64_t> size = files.FileSize(name)) {
      if (name == journal) journal_short = *size < kJournalRecordLength;
      continue;
    }
    const std::optional<std::filesystem::path> path = HostPath(files, name);
    std::error_code ec;
    if (path && std::filesystem::is_directory(*path, ec)) {
      return "A FOLDER STANDS IN THE PLACE OF THE DATA FILE " + name;
    }
    if (path && !path->parent_path().empty() &&
        !std::filesystem::is_directory(path->parent_path(), ec)) {
      return "THE DATA FOLDER " + path->parent_path().string() + " IS MISSING";
    }
    return "THE DATA FILE " + name + " IS MISSING: PUT IT BACK FROM A BACKUP";
  }
  if (journal_short) {
    return "THE JOURNAL " + journal + " HAS LOST ITS COUNTERS: PUT IT BACK FROM A BACKUP";
  }
  // Counters that read as anything else would give out transaction numbers already used.
  if (!ReadableCounters(files.OpenRandom(journal, kJournalRecordLength)->Get(1))) {
    return "THE COUNTERS OF THE JOURNAL " + journal +
           " CANNOT BE READ (RECORD 1 IS DAMAGED): PUT IT BACK FROM A BACKUP";
  }
  return std::nullopt;
}

}  // namespace pews
