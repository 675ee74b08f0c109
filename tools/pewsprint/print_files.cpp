/*
 * Puts finished bytes into a folder under a name that is still free. WriteNewFile writes and syncs
 * the data first and only then links it to the first free name that Candidate builds from a stem,
 * such as one from JobStem or StatementStem. The write helper hands back errno values, which Fail
 * turns into OutputError. SyncFolder comes last, since syncing a file does not by itself make its
 * directory entry durable.
 */
#include "pewsprint/print_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/cp437.h"

namespace pews::print {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const fs::path& path, int os_error) {
  throw OutputError(path.string() + ": " + std::strerror(os_error));
}

// Writes all of `bytes` to `fd` and syncs it; the errno of the failure, else 0.
int WriteAndSync(int fd, std::string_view bytes) {
  // write may take only part of the bytes, so the view shrinks by what was accepted. A result of 0
  // counts as ENOSPC, since retrying it might never end.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

fs::path Candidate(const fs::path& directory, const std::string& stem, std::string_view extension,
                   int n) {
  std::string name = stem;
  if (n > 1) name += "-" + std::to_string(n);
  name += extension;
  return directory / name;
}

// Gives the written file its name: `link(to)` for each candidate until one is free.
template <typename LinkTo>
fs::path LinkUnderFreeName(const fs::path& directory, const std::string& stem,
                           std::string_view extension, LinkTo link_to) {
  for (int n = 1;; ++n) {
    const fs::path target = Candidate(directory, stem, extension, n);
    // Both callers make a hard link, which fails with EEXIST on a taken name: testing and claiming
    // are one step, with no gap for another process.
    if (link_to(target) == 0) return target;
    if (errno != EEXIST) Fail(target, errno);
  }
}

struct Descriptor {
  int Fd = -1;
  ~Descriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

}  // namespace

void SyncFolder(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string JobStem(std::time_t when) {
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d-%H%M%S", &local);
  return text;
}

std::string StatementStem(int envelope, std::string_view words) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", envelope);
  std::string stem = number;
  // Starts true so that a dash follows the number. Dashes wait for the next letter, so trailing
  // punctuation adds none: 12 with "BAKER, ANNE." gives "0012-BAKER-ANNE".
  bool separate = true;
  for (const char c : words) {
    const auto code = static_cast<uint8_t>(c);
    // CP437 128-154 and 160-165 are the accented letters.
    const bool letter = std::isalnum(code) != 0 || (code >= 128 && code <= 154) ||
                        (code >= 160 && code <= 165);
    if (!letter) {
      separate = true;
      continue;
    }
    if (separate) stem += '-';
    separate = false;
    if (code < 128) {
      stem += c;
    } else {
      stem += Cp437ToUtf8(code);
    }
  }
  return stem;
}

fs::path WriteNewFile(const fs::path& directory, const std::string& stem,
                      std::string_view extension, std::string_view bytes) {
  // A file without a name: a cut before it is linked in leaves nothing at all.
  Descriptor unnamed{::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666)};
  if (unnamed.Fd >= 0) {
    if (const int os_error = WriteAndSync(unnamed.Fd, bytes); os_error != 0) {
      Fail(Candidate(directory, stem, extension, 1), os_error);
    }
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed.Fd);
    // The link goes through /proc; where that is not mounted, the unnamed file is given up and the
    // bytes are written again below.
    if (::access(self.c_str(), F_OK) == 0) {
      return LinkUnderFreeName(directory, stem, extension, [&](const fs::path& target) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
      });
    }
  } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    Fail(directory, errno);
  }
  // A hidden temporary file, linked in under the free name and then removed.
  std::string temporary = (directory / ".pewsprint-XXXXXX").string();
  Descriptor named{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (named.Fd < 0) Fail(directory, errno);
  // The mask can be read only by setting it, so it is put back at once. mkostemp gives access to
  // the owner alone; a mask of 022 makes the mode 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(named.Fd, 0666 & ~mask);
  // Runs on a return and on a throw alike; once the link is made, the data stays under its final
  // name.
  struct Remove {
    const std::string& Path;
    ~Remove() { ::unlink(Path.c_str()); }
  } remove{temporary};
  if (const int os_error = WriteAndSync(named.Fd, bytes); os_error != 0) {
    Fail(Candidate(directory, stem, extension, 1), os_error);
  }
  return LinkUnderFreeName(directory, stem, extension, [&](const fs::path& target) {
    return ::link(temporary.c_str(), target.c_str());
  });
}

}  // namespace pews::print
