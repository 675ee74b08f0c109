#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/dos_names.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/os_error.h"
#include "platform/posix_files.h"
#include "platform/unit_commit.h"

// The real files: DOS names over the folders of the installation and its drives.

namespace pews {

namespace fs = std::filesystem;

namespace dos {

namespace {

class DosFiles : public FileSystem {
 public:
  DosFiles(fs::path working_directory, const std::map<char, Drive>& drives, FileOptions options)
      : working_directory_(std::move(working_directory)), options_(std::move(options)) {
    if (!options_.Journal.empty()) {
      if (options_.Journal.is_relative()) options_.Journal = working_directory_ / options_.Journal;
      unit_ = std::make_shared<UnitState>();
    }
    for (const auto& [letter, drive] : drives) {
      auto state = std::make_shared<DriveState>();
      state->directory =
          drive.directory.is_absolute() ? drive.directory : working_directory_ / drive.directory;
      state->capacity = drive.capacity;
      drives_[FoldCase(letter)] = std::move(state);
    }
  }

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here line) override {
    assert(record_length > 0);
    if (record_length <= 0) Fail(kErrPathFileAccess, line);
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (place.drive) place.drive->Recount();
    bool writable = true;
    int fd = ::open(place.path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
      // A write-protected diskette or file still reads; a PUT then gives error 70.
      fd = ::open(place.path.c_str(), O_RDONLY | O_CLOEXEC);
      writable = false;
    }
    if (fd < 0) FailOpen(errno, place, line);
    if (IsDirectory(place.path)) {
      ::close(fd);
      Fail(kErrPathFileAccess, line);
    }
    return MakePosixRandomFile(fd, writable, record_length, std::string(name), place.drive, unit_,
                               place.path.string());
  }

  void BeginUnit() override {
    if (unit_) ++unit_->depth;
  }

  void AbandonUnit() override {
    if (!unit_ || unit_->depth == 0) return;
    if (--unit_->depth == 0) unit_->Clear();
  }

  void CommitUnit(Here line) override {
    if (!unit_ || unit_->depth == 0) return;
    if (--unit_->depth > 0) return;
    UnitState unit = std::move(*unit_);
    unit_->Clear();
    unit_->depth = 0;
    if (!unit.writes.empty()) CommitWrites(unit, options_, line);
  }

  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append, Here line) override {
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (place.drive) place.drive->Recount();
    const int fd = ::open(place.path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) FailOpen(errno, place, line);
    if (place.drive) place.drive->Recount();
    return MakePosixOutputFile(fd, place.drive, place.path.string());
  }

  std::string ReadAll(std::string_view name, Here line) override {
    const Place place = Locate(name, line);
    const int fd = ::open(place.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailOpen(errno, place, line);
    std::string bytes;
    char buffer[65536];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        const int os_error = errno;
        ::close(fd);
        FailFromErrno(os_error, line, place.path.string());  // a folder is 75
      }
      if (got == 0) break;
      bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return bytes;
  }

  void Delete(std::string_view pattern, Here line) override {
    const Place place = Locate(pattern, line);
    std::vector<fs::path> doomed;
    if (HasWildcards(place.last)) {
      for (const std::string& entry : Matching(place)) doomed.push_back(place.directory / entry);
    } else if (IsRegularFile(place.path)) {
      doomed.push_back(place.path);
    }
    if (doomed.empty()) {
      if (!IsDirectory(place.directory)) {
        Fail(kErrPathNotFound, line, place.path.string(), "its folder is not there");
      }
      Fail(kErrFileNotFound, line, place.path.string(), "no file to delete");
    }
    for (const fs::path& path : doomed) {
      if (::unlink(path.c_str()) != 0) FailFromErrno(errno, line, path.string());
    }
    if (place.drive) place.drive->Recount();
  }

  void Rename(std::string_view from, std::string_view to, Here line) override {
    const Place source = Locate(from, line);
    const Place target = Locate(to, line);
    if (HasWildcards(source.last) || HasWildcards(target.last)) Fail(kErrBadFileName, line);
    if (!IsRegularFile(source.path)) {
      Fail(kErrFileNotFound, line, source.path.string(), "no file to rename");
    }
    struct stat info;
    if (::lstat(target.path.c_str(), &info) == 0) {
      // The same file under another spelling is a change of case, not a clash.
      struct stat own;
      if (::lstat(source.path.c_str(), &own) != 0 || own.st_ino != info.st_ino ||
          own.st_dev != info.st_dev) {
        Fail(kErrFileAlreadyExists, line, target.path.string(), "a file of that name is there");
      }
    }
    if (::rename(source.path.c_str(), target.path.c_str()) != 0) {
      FailFromErrno(errno, line, source.path.string() + " -> " + target.path.string());
    }
    if (source.drive) source.drive->Recount();
    if (target.drive) target.drive->Recount();
  }

  void MakeDirectory(std::string_view name, Here line) override {
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (::mkdir(place.path.c_str(), 0777) != 0) {
      const std::string subject = place.path.string();
      if (errno == EEXIST)
        Fail(kErrPathFileAccess, line, subject, "something of that name is there");
      if (errno == ENOENT)
        Fail(kErrPathNotFound, line, subject, "the folder it goes into is not there");
      FailFromErrno(errno, line, subject);
    }
  }

  void Replace(std::string_view from, std::string_view to, Here line) override {
    const Place source = Locate(from, line);
    const Place target = Locate(to, line);
    if (HasWildcards(source.last) || HasWildcards(target.last)) Fail(kErrBadFileName, line);
    if (!IsRegularFile(source.path)) {
      Fail(kErrFileNotFound, line, source.path.string(), "no file to put in place");
    }
    if (IsDirectory(target.path)) {
      Fail(kErrPathFileAccess, line, target.path.string(), "a folder is in its place");
    }
    if (::rename(source.path.c_str(), target.path.c_str()) != 0) {
      FailFromErrno(errno, line, source.path.string() + " -> " + target.path.string());
    }
    // The new name is in the folder only once the folder itself is on the disk.
    const int folder =
        ::open(target.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      const bool synced = ::fsync(folder) == 0 || errno == EINVAL || errno == EROFS;
      const int os_error = errno;
      ::close(folder);
      if (!synced) FailFromErrno(os_error, line, target.path.parent_path().string());
    }
    if (source.drive) source.drive->Recount();
    if (target.drive) target.drive->Recount();
  }

  bool Exists(std::string_view name) override {
    try {
      const Place place = Locate(name, Here::current());
      return !HasWildcards(place.last) && IsRegularFile(place.path);
    } catch (const RunTimeError&) {
      return false;
    }
  }

  std::optional<int64_t> FileSize(std::string_view name) override {
    try {
      const Place place = Locate(name, Here::current());
      struct stat info;
      if (HasWildcards(place.last) || ::stat(place.path.c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode)) {
        return std::nullopt;
      }
      return static_cast<int64_t>(info.st_size);
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
  }

  std::vector<std::string> List(std::string_view pattern, Here line) override {
    const Place place = Locate(pattern, line);
    std::vector<std::string> names;
    if (HasWildcards(place.last)) {
      names = Matching(place);
    } else if (IsRegularFile(place.path)) {
      names.push_back(place.last);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  void FlushDrive(std::string_view name, Here line) override {
    const auto drive = DriveOf(name, line);
    if (!drive) return;
    drive->CheckPresent(line);
    const int folder = ::open(drive->directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) FailFromErrno(errno, line, drive->directory.string());
    const bool synced = ::syncfs(folder) == 0;
    const int os_error = errno;
    ::close(folder);
    if (!synced) FailFromErrno(os_error, line, drive->directory.string());
  }

  int64_t FreeSpace(std::string_view name, Here line) override {
    if (name.find('\0') != std::string_view::npos) Fail(kErrBadFileName, line);
    if (const auto drive = DriveOf(name, line)) {
      drive->CheckPresent(line);
      drive->Recount();
      return std::max<int64_t>(0, drive->capacity - drive->used);
    }
    struct statvfs info;
    if (::statvfs(working_directory_.c_str(), &info) != 0) FailFromErrno(errno, line);
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
  }

  fs::path Resolve(std::string_view name, Here line) override { return Locate(name, line).path; }

 private:
  // The regular files of the place's folder whose names match its last part.
  static std::vector<std::string> Matching(const Place& place) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(place.directory, error), end; !error && it != end;
         it.increment(error)) {
      const std::string entry = it->path().filename().string();
      if (MatchesPattern(place.last, entry) && IsRegularFile(it->path())) names.push_back(entry);
    }
    return names;
  }

  // An open that failed: a missing folder on the way is 76, a missing file 53.
  [[noreturn]] static void FailOpen(int os_error, const Place& place, const Here& line) {
    if (os_error == ENOENT && !IsDirectory(place.directory)) {
      Fail(kErrPathNotFound, line, place.path.string(),
           "no folder " + place.directory.string() + ": " + std::strerror(os_error));
    }
    if (os_error == EISDIR)
      Fail(kErrPathFileAccess, line, place.path.string(), std::strerror(os_error));
    FailFromErrno(os_error, line, place.path.string());
  }

  Place Locate(std::string_view name, const Here& line) const {
    return dos::Locate(name, working_directory_, drives_, line);
  }
  std::shared_ptr<DriveState> DriveOf(std::string_view name, const Here& line) const {
    return dos::DriveOf(name, drives_, line);
  }

  fs::path working_directory_;
  DriveMap drives_;
  FileOptions options_;
  std::shared_ptr<UnitState> unit_;  // null without a journal
};

}  // namespace

}  // namespace dos

std::unique_ptr<FileSystem> MakeDosFiles(std::filesystem::path working_directory,
                                         std::map<char, Drive> drives, FileOptions options) {
  return std::make_unique<dos::DosFiles>(std::move(working_directory), drives, std::move(options));
}

}  // namespace pews
