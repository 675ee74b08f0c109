/*
 * Wraps the POSIX calls that may stop early or be interrupted, so that callers get all their bytes
 * or a plain failure. The loops advance by what each call moved and retry on EINTR. A failed
 * transfer may already have moved some bytes.
 */
#include "platform/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pews {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool WriteAllAt(int fd, std::string_view bytes, int64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                 static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

bool ReadAllAt(int fd, std::string& bytes, int64_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // End of file leaves errno unset, so a value is supplied for callers that report it.
      if (got == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

// A result of 0 may mean an empty file or a failed fstat.
int64_t FileLength(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return 0;
  return info.st_size;
}

int OpenDirectory(const std::filesystem::path& directory) {
  return ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Syncing a file does not by itself secure its directory entry, hence the separate fsync here; its
// result is ignored.
void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = OpenDirectory(directory);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace pews
