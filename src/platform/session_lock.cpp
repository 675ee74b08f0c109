#include "platform/session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/installation_mode.h"
#include "platform/program_starter.h"
#include "platform/journal.h"
#include "platform/run_time_error.h"

namespace pews {

namespace {

// Whether descriptor `fd` is open on the file at `path`.
bool SameFile(int fd, const std::filesystem::path& path) {
  struct stat open_file {
  }, named{};
  return ::fstat(fd, &open_file) == 0 && ::stat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// The lock this session holds already: the descriptor named by kSessionLockVariable, open on
// the lock file of this installation.
bool InheritedLock(const std::filesystem::path& lock) {
  const char* text = std::getenv(kSessionLockVariable);
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const long fd = std::strtol(text, &end, 10);
  return *end == '\0' && fd >= 0 && fd < 65536 && SameFile(static_cast<int>(fd), lock);
}

// Who holds the lock, as its holder wrote it ("process 123 at /dev/pts/4").
std::string Holder(int fd) {
  char buffer[200];
  const ssize_t got = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (got <= 0) return "";
  std::string text(buffer, static_cast<size_t>(got));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text.find('\n') == std::string::npos ? text : "";
}

std::string InUse(const std::filesystem::path& installation, const std::string& holder) {
  std::string text =
      "the church's files in " + installation.string() + " are in use at another terminal";
  if (!holder.empty()) text += " (" + holder + ")";
  return text + "; wait until that session has ended";
}

// The blocks a program was writing for the next one when it was cut off ("COMMON.BLK.123.new"):
// under the session's lock, no other process of this installation is writing one.
void RemoveLeftoverBlocks(const std::filesystem::path& installation) {
  const std::string own = "." + std::to_string(::getpid()) + ".new";
  std::error_code ec;
  for (std::filesystem::directory_iterator it(installation, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(std::string(kCommonBlockFile) + ".") || !name.ends_with(".new")) continue;
    const std::string pid = name.substr(std::strlen(kCommonBlockFile) + 1,
                                        name.size() - std::strlen(kCommonBlockFile) - 5);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (name.ends_with(own)) continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

}  // namespace

std::optional<std::string> TakeInstallationLock(const std::filesystem::path& installation,
                                                LockKind kind) {
  const std::filesystem::path lock = installation / kLockFile;
  if (kind == LockKind::kSession && InheritedLock(lock)) return std::nullopt;
  // A session's descriptor is handed on through exec; a reader's is not.
  // A reader makes no lock file: where there is none, no session has ever run.
  const int flags = kind == LockKind::kReader ? O_RDWR | O_CLOEXEC : O_RDWR | O_CREAT;
  int fd = ::open(lock.c_str(), flags, 0666);
  if (fd < 0 && kind == LockKind::kReader && (errno == EACCES || errno == EROFS)) {
    fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);  // a reader on read-only files
  }
  if (fd < 0) {
    if (kind == LockKind::kReader && errno == ENOENT) return std::nullopt;  // nothing to guard
    return "the lock file " + lock.string() + " cannot be opened: " + std::strerror(errno);
  }
  const int operation = (kind == LockKind::kSession ? LOCK_EX : LOCK_SH) | LOCK_NB;
  while (::flock(fd, operation) != 0) {
    if (errno == EINTR) continue;
    const int os_error = errno;
    const std::string holder = Holder(fd);
    ::close(fd);
    if (os_error == EWOULDBLOCK) return InUse(installation, holder);
    return "the lock file " + lock.string() + " cannot be locked: " + std::strerror(os_error);
  }
  if (kind == LockKind::kSession) {
    const char* terminal = ::ttyname(STDIN_FILENO);
    std::string holder = "process " + std::to_string(::getpid());
    if (terminal != nullptr) holder += " at " + std::string(terminal);
    holder += "\n";
    // Written over the last holder, then cut to its length (mostly the length it had): a file
    // cut to nothing first costs the disk a truncation at every session's start.
    const bool written =
        ::pwrite(fd, holder.data(), holder.size(), 0) == static_cast<ssize_t>(holder.size());
    if (written && ::ftruncate(fd, static_cast<off_t>(holder.size())) != 0) {
      // Who holds it is only a courtesy to the next one refused.
    }
    ::setenv(kSessionLockVariable, std::to_string(fd).c_str(), 1);
  }
  // The descriptor stays open to the end of the process (and, for a session, beyond its exec).
  return std::nullopt;
}

std::optional<std::string> OpenSession(const std::filesystem::path& installation,
                                       std::string* notes) {
  // Whatever this session makes from here on (the lock file first) gets the installation's mode.
  TakeInstallationMode(installation);
  if (std::optional<std::string> refused = TakeInstallationLock(installation, LockKind::kSession)) {
    return refused;
  }
  RemoveLeftoverBlocks(installation);
  try {
    if (const std::optional<std::string> done =
            RollBackInterruptedUnit(installation / kJournalFile)) {
      if (notes != nullptr) *notes = *done;
    }
  } catch (const RunTimeError& e) {
    return "a unit of work cut off cannot be undone (error " + std::to_string(e.Number) +
           "): the journal " + (installation / kJournalFile).string() +
           " is kept; make the files writable and start again";
  }
  return std::nullopt;
}

}  // namespace pews
