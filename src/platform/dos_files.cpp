/*
 * Carries out BASIC's file operations on real POSIX files. Nearly every operation first turns its
 * DOS name into a Place (folder, last part, full path and perhaps a drive) through Locate, then
 * makes the system call and turns a failure into a BASIC error code. Three pieces of state are
 * shared with the file objects handed out: the table of open files, the state of each drive, and
 * the unit that gathers writes when a journal is configured. Operations that change a folder must
 * keep the first two in step, through Forget, Moved and Recount. Units go from BeginUnit to
 * CommitUnit or AbandonUnit and may be nested.
 */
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
#include "platform/open_files.h"
#include "platform/os_error.h"
#include "platform/posix_files.h"
#include "platform/unit_commit.h"

// The real files: DOS names over the folders of the installation and its drives.

namespace pews {

namespace fs = std::filesystem;

namespace dos {

namespace {

// One instance serves a session. Without a journal unit_ stays null and the unit methods do
// nothing, so callers can bracket their work the same way in both setups.
class DosFiles : public FileSystem {
 public:
  // Relative journal and drive folders are anchored to the working directory here, so a later
  // change of the process's current directory does not move them if that working directory is
  // absolute.
  DosFiles(fs::path working_directory, const std::map<char, Drive>& drives, FileOptions options)
      : working_directory_(std::move(working_directory)), options_(std::move(options)) {
    if (!options_.Journal.empty()) {
      if (options_.Journal.is_relative()) options_.Journal = working_directory_ / options_.Journal;
      unit_ = std::make_shared<UnitState>();
    }
    for (const auto& [letter, drive] : drives) {
      auto state = std::make_shared<DriveState>();
      state->Directory =
          drive.Directory.is_absolute() ? drive.Directory : working_directory_ / drive.Directory;
      state->Capacity = drive.Capacity;
      drives_[FoldCase(letter)] = std::move(state);
    }
  }
  // File objects hold the table through a shared pointer and may outlive this object, so the files
  // are closed explicitly instead of waiting for the table's last owner to go.
  ~DosFiles() override { open_->CloseAll(); }

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here at) override {
    // The assert stops a debug build; with NDEBUG it vanishes and the test below reports the same
    // mistake as a BASIC error.
    assert(record_length > 0);
    if (record_length <= 0) Fail(kErrPathFileAccess, at);
    const Place place = Locate(name, at);
    if (HasWildcards(place.Last)) Fail(kErrBadFileName, at);
    if (place.Drive) place.Drive->Recount();
    std::shared_ptr<OpenFile> file = open_->Acquire(place.Path.string(), place.Drive != nullptr);
    if (!file) {
      // Acquire reports its cause through errno, so nothing that could overwrite errno may come
      // between the two.
      if (errno == EISDIR) Fail(kErrPathFileAccess, at);
      FailOpen(errno, place, at);
    }
    return MakePosixRandomFile(open_, std::move(file), record_length, std::string(name),
                               place.Drive, unit_);
  }

  // Units nest by counting. With two BeginUnit calls the first CommitUnit lowers Depth from 2 to 1
  // and writes nothing; the second reaches 0 and commits.
  void BeginUnit() override {
    if (unit_) ++unit_->Depth;
  }

  // An inner abandon just lowers the depth; what the unit has gathered is dropped when the
  // outermost level is abandoned. A call without an open unit is ignored.
  void AbandonUnit() override {
    if (!unit_ || unit_->Depth == 0) return;
    if (--unit_->Depth == 0) unit_->Clear();
  }

  void CommitUnit(Here at) override {
    if (!unit_ || unit_->Depth == 0) return;
    if (--unit_->Depth > 0) return;
    // The gathered state is moved out and the shared one cleared before any writing starts, so if
    // CommitWrites throws, the unit is already closed and its writes do not leak into the next
    // one. The UnitState object itself stays, because open random files point to it.
    UnitState unit = std::move(*unit_);
    unit_->Clear();
    unit_->Depth = 0;
    if (!unit.Writes.empty()) CommitWrites(unit, options_, syncs_, at);
  }

  // Outside a unit this returns before the names are even resolved, so a bad name goes unreported
  // there. Inside one it notes which copy belongs to the file and drops bytes held for that file
  // by an earlier KeptCopyFrom.
  void KeptCopyOf(std::string_view name, std::string_view copy, Here at) override {
    if (!unit_ || unit_->Depth == 0) return;
    const std::string path = Locate(name, at).Path.string();
    unit_->Copies[path] = Locate(copy, at).Path.string();
    unit_->Held.erase(path);
  }

  // Works like KeptCopyOf but also records the copy's bytes under the file's path; a later call
  // for the same file replaces both entries.
  void KeptCopyFrom(std::string_view name, std::string_view copy, std::string_view bytes,
                    Here at) override {
    if (!unit_ || unit_->Depth == 0) return;
    const std::string path = Locate(name, at).Path.string();
    unit_->Copies[path] = Locate(copy, at).Path.string();
    unit_->Held[path] = bytes;
  }

  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append, Here at) override {
    const Place place = Locate(name, at);
    if (HasWildcards(place.Last)) Fail(kErrBadFileName, at);
    if (place.Drive) place.Drive->Recount();
    // O_CLOEXEC keeps the descriptor from leaking into a program that replaces this process. The
    // mode 0666 is still narrowed by the umask.
    const int fd = ::open(place.Path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) FailOpen(errno, place, at);
    // Opening with O_TRUNC may just have freed the file's old space, so the drive is counted again
    // before the first write.
    if (place.Drive) place.Drive->Recount();
    return MakePosixOutputFile(fd, open_, place.Drive, place.Path.string());
  }

  std::string ReadAll(std::string_view name, Here at) override {
    const Place place = Locate(name, at);
    const int fd = ::open(place.Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailOpen(errno, place, at);
    // Straight into a string of the file's length, in one read; a file that grew meanwhile is
    // read on to its end.
    std::string bytes;
    struct stat info;
    // The size is just a starting guess. For anything but a regular file the string stays empty
    // and the whole content arrives through the buffer.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      bytes.resize(static_cast<size_t>(info.st_size));
    }
    size_t done = 0;
    char buffer[65536];
    for (;;) {
      // Take a file of 100 bytes that grows to 130: the first read fills the string, done equals
      // its size, and the other 30 come through the buffer. The loop ends at a read of 0, not at
      // the expected size.
      const bool into = done < bytes.size();
      const ssize_t got = into ? ::read(fd, bytes.data() + done, bytes.size() - done)
                               : ::read(fd, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        // Saved at once, because close may overwrite errno.
        const int os_error = errno;
        ::close(fd);
        FailFromErrno(os_error, at, place.Path.string());  // a folder is 75
      }
      if (got == 0) break;
      if (into) {
        done += static_cast<size_t>(got);
      } else {
        bytes.append(buffer, static_cast<size_t>(got));
        done = bytes.size();
      }
    }
    // If the file shrank after fstat, this cuts off the zero bytes that resize put at the end.
    bytes.resize(done);
    ::close(fd);
    return bytes;
  }

  // The matches are collected before the first unlink, so the folder is not changed while it is
  // being listed. Finding nothing is an error, with a missing folder told apart from a missing
  // file. If one unlink fails, the files before it are already gone.
  void Delete(std::string_view pattern, Here at) override {
    const Place place = Locate(pattern, at);
    std::vector<fs::path> doomed;
    if (HasWildcards(place.Last)) {
      for (const std::string& entry : Matching(place)) doomed.push_back(place.Directory / entry);
    } else if (IsRegularFile(place.Path)) {
      doomed.push_back(place.Path);
    }
    if (doomed.empty()) {
      if (!IsDirectory(place.Directory)) {
        Fail(kErrPathNotFound, at, place.Path.string(), "its folder is not there");
      }
      Fail(kErrFileNotFound, at, place.Path.string(), "no file to delete");
    }
    for (const fs::path& path : doomed) {
      if (::unlink(path.c_str()) != 0) FailFromErrno(errno, at, path.string());
      // The table of open files goes by path; without this a new file of the same name could be
      // taken for the deleted one.
      open_->Forget(path.string());
    }
    if (place.Drive) place.Drive->Recount();
  }

  void Rename(std::string_view from, std::string_view to, Here at) override {
    const Place source = Locate(from, at);
    const Place target = Locate(to, at);
    if (HasWildcards(source.Last) || HasWildcards(target.Last)) Fail(kErrBadFileName, at);
    if (!IsRegularFile(source.Path)) {
      Fail(kErrFileNotFound, at, source.Path.string(), "no file to rename");
    }
    struct stat info;
    // lstat does not follow links, so even a symbolic link that points nowhere counts as a file in
    // the way.
    if (::lstat(target.Path.c_str(), &info) == 0) {
      // The same file under another spelling is a change of case, not a clash.
      struct stat own;
      if (::lstat(source.Path.c_str(), &own) != 0 || own.st_ino != info.st_ino ||
          own.st_dev != info.st_dev) {
        Fail(kErrFileAlreadyExists, at, target.Path.string(), "a file of that name is there");
      }
    }
    if (::rename(source.Path.c_str(), target.Path.c_str()) != 0) {
      FailFromErrno(errno, at, source.Path.string() + " -> " + target.Path.string());
    }
    // Files that are open under the old path must be found under the new one from here on.
    open_->Moved(source.Path.string(), target.Path.string());
    if (source.Drive) source.Drive->Recount();
    if (target.Drive) target.Drive->Recount();
  }

  // The two likely causes get messages of their own: EEXIST when the name is taken, and ENOENT
  // when the parent is missing, since mkdir creates one level only. Other causes go to
  // FailFromErrno.
  void MakeDirectory(std::string_view name, Here at) override {
    const Place place = Locate(name, at);
    if (HasWildcards(place.Last)) Fail(kErrBadFileName, at);
    if (::mkdir(place.Path.c_str(), 0777) != 0) {
      const std::string subject = place.Path.string();
      if (errno == EEXIST)
        Fail(kErrPathFileAccess, at, subject, "something of that name is there");
      if (errno == ENOENT)
        Fail(kErrPathNotFound, at, subject, "the folder it goes into is not there");
      FailFromErrno(errno, at, subject);
    }
  }

  // Unlike Rename, this takes the place of an existing target. POSIX rename does so in one step,
  // so a reader finds either the old file or the new one. The folder is synced here but not the
  // file's contents, which the caller must have put on the disk before.
  void Replace(std::string_view from, std::string_view to, Here at) override {
    const Place source = Locate(from, at);
    const Place target = Locate(to, at);
    if (HasWildcards(source.Last) || HasWildcards(target.Last)) Fail(kErrBadFileName, at);
    if (!IsRegularFile(source.Path)) {
      Fail(kErrFileNotFound, at, source.Path.string(), "no file to put in place");
    }
    if (IsDirectory(target.Path)) {
      Fail(kErrPathFileAccess, at, target.Path.string(), "a folder is in its place");
    }
    if (::rename(source.Path.c_str(), target.Path.c_str()) != 0) {
      FailFromErrno(errno, at, source.Path.string() + " -> " + target.Path.string());
    }
    open_->Moved(source.Path.string(), target.Path.string());
    // The new name is in the folder only once the folder itself is on the disk.
    const int folder =
        ::open(target.Path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      // EINVAL and EROFS mean the file system does not sync folders at all, so they count as done;
      // other errors are reported even though the rename has already happened.
      const bool synced = ::fsync(folder) == 0 || errno == EINVAL || errno == EROFS;
      const int os_error = errno;
      ::close(folder);
      if (!synced) FailFromErrno(os_error, at, target.Path.parent_path().string());
    }
    if (source.Drive) source.Drive->Recount();
    if (target.Drive) target.Drive->Recount();
  }

  // Answers false for whatever cannot be a plain file: a wildcard, a folder, or a name that Locate
  // rejects with a RunTimeError.
  bool Exists(std::string_view name) override {
    try {
      const Place place = Locate(name, Here::current());
      return !HasWildcards(place.Last) && IsRegularFile(place.Path);
    } catch (const RunTimeError&) {
      return false;
    }
  }

  // An empty file gives 0, while a missing file, a folder, a wildcard or a rejected name gives
  // nothing, so callers must test the optional and not just its value.
  std::optional<int64_t> FileSize(std::string_view name) override {
    try {
      const Place place = Locate(name, Here::current());
      struct stat info;
      if (HasWildcards(place.Last) || ::stat(place.Path.c_str(), &info) != 0 ||
          !S_ISREG(info.st_mode)) {
        return std::nullopt;
      }
      return static_cast<int64_t>(info.st_size);
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
  }

  // No match gives an empty list rather than an error, unlike Delete. Folder iteration has no
  // defined order, so the sort is what makes the result repeatable.
  std::vector<std::string> List(std::string_view pattern, Here at) override {
    const Place place = Locate(pattern, at);
    std::vector<std::string> names;
    if (HasWildcards(place.Last)) {
      names = Matching(place);
    } else if (IsRegularFile(place.Path)) {
      names.push_back(place.Last);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // syncfs writes out the whole file system that holds the drive's folder, so files already closed
  // are covered too. A name without a configured drive does nothing.
  void FlushDrive(std::string_view name, Here at) override {
    const auto drive = DriveOf(name, at);
    if (!drive) return;
    drive->CheckPresent(at);
    const int folder = ::open(drive->Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) FailFromErrno(errno, at, drive->Directory.string());
    const bool synced = ::syncfs(folder) == 0;
    const int os_error = errno;
    ::close(folder);
    if (!synced) FailFromErrno(os_error, at, drive->Directory.string());
  }

  int64_t FreeSpace(std::string_view name, Here at) override {
    if (name.find('\0') != std::string_view::npos) Fail(kErrBadFileName, at);
    if (const auto drive = DriveOf(name, at)) {
      drive->CheckPresent(at);
      drive->Recount();
      // The drive has a configured capacity, not that of the disk beneath it. If its folder holds
      // more than that, say 1200 bytes against 1000, the answer is 0 and not -200.
      return std::max<int64_t>(0, drive->Capacity - drive->Used);
    }
    struct statvfs info;
    if (::statvfs(working_directory_.c_str(), &info) != 0) FailFromErrno(errno, at);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // give 4096000 bytes. Both are widened first so the product is computed in 64 bits.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
  }

  fs::path Resolve(std::string_view name, Here at) override { return Locate(name, at).Path; }

 private:
  // The regular files of the place's folder whose names match its last part.
  static std::vector<std::string> Matching(const Place& place) {
    std::vector<std::string> names;
    // The error_code forms do not throw on a folder that is missing or unreadable; the list just
    // comes back empty, and Delete then looks into the reason itself.
    std::error_code error;
    for (fs::directory_iterator it(place.Directory, error), end; !error && it != end;
         it.increment(error)) {
      const std::string entry = it->path().filename().string();
      if (MatchesPattern(place.Last, entry) && IsRegularFile(it->path())) names.push_back(entry);
    }
    return names;
  }

  // An open that failed: a missing folder on the way is 76, a missing file 53.
  [[noreturn]] static void FailOpen(int os_error, const Place& place, const Here& at) {
    // ENOENT alone does not say which part of the path is missing, so the folder is looked at
    // separately.
    if (os_error == ENOENT && !IsDirectory(place.Directory)) {
      Fail(kErrPathNotFound, at, place.Path.string(),
           "no folder " + place.Directory.string() + ": " + std::strerror(os_error));
    }
    if (os_error == EISDIR)
      Fail(kErrPathFileAccess, at, place.Path.string(), std::strerror(os_error));
    FailFromErrno(os_error, at, place.Path.string());
  }

  Place Locate(std::string_view name, const Here& at) const {
    // The dos:: prefix is needed: inside the class the plain name would find this member instead
    // of the free function.
    return dos::Locate(name, working_directory_, drives_, at);
  }
  std::shared_ptr<DriveState> DriveOf(std::string_view name, const Here& at) const {
    return dos::DriveOf(name, drives_, at);
  }

  fs::path working_directory_;
  // The states are held by shared pointer, so open files and this object work on the same usage
  // count for a drive.
  DriveMap drives_;
  FileOptions options_;
  std::shared_ptr<UnitState> unit_;  // null without a journal
  // The files open for the session; closed with this (files still open close with them).
  std::shared_ptr<OpenFileTable> open_ = std::make_shared<OpenFileTable>();
  SyncPool syncs_;  // the commit's syncs side by side
};

}  // namespace

}  // namespace dos

// The drive map is read during construction to build the shared states; later changes to the
// caller's map have no effect.
std::unique_ptr<FileSystem> MakeDosFiles(std::filesystem::path working_directory,
                                         std::map<char, Drive> drives, FileOptions options) {
  return std::make_unique<dos::DosFiles>(std::move(working_directory), drives, std::move(options));
}

}  // namespace pews
