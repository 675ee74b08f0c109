/*
 * Checks what is on disk and keeps a drive's byte count within its capacity. Reserve trusts the
 * running count and walks the folder only when that count says full.
 */
#include "platform/drives.h"

#include <sys/stat.h>

#include <string>
#include <system_error>

#include "platform/os_error.h"

namespace pews::dos {

namespace fs = std::filesystem;

bool IsDirectory(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int64_t BytesUsed(const fs::path& directory) {
  int64_t used = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    struct stat info;
    // lstat keeps a link from being counted at its target's size.
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) used += info.st_size;
  }
  return used;
}

void DriveState::CheckPresent(const Here& at) const {
  if (!IsDirectory(Directory)) {
    Fail(kErrDiskNotReady, at, Directory.string(), "the drive's folder is not there");
  }
}

void DriveState::Reserve(int64_t growth, const Here& at) {
  // Shrinking gives nothing back here; a recount does that.
  if (growth <= 0) return;
  if (Used + growth > Capacity) {
    // With capacity 1000, Used 900 and growth 200, a recount finding 700 lets the write through
    // and leaves Used at 900.
    Recount();  // files may have gone since the count
    if (Used + growth > Capacity) {
      Fail(kErrDiskFull, at, Directory.string(),
           "the drive is full (" + std::to_string(Capacity) + " bytes)");
    }
  }
  Used += growth;
}

}  // namespace pews::dos
