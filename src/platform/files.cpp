#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/run_time_error.h"

namespace pews {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(int number, const Here& line) { throw RunTimeError{number, line}; }

[[noreturn]] void FailFromErrno(int os_error, const Here& line) {
  Fail(ErrorNumberFromErrno(os_error), line);
}

char FoldCase(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// DOS wildcards without regard to case: "*" any run of characters, "?" any one; "*.*" is every
// file, with or without an extension.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool IsDirectory(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `directory` named `name` without regard to case: the exact name when it exists,
// else the first match in name order, else nothing.
std::optional<std::string> MatchEntry(const fs::path& directory, const std::string& name) {
  struct stat info;
  if (::lstat((directory / name).c_str(), &info) == 0) return name;
  std::error_code error;
  std::optional<std::string> found;
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (SameName(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

// The bytes the regular files under `directory` take.
int64_t BytesUsed(const fs::path& directory) {
  int64_t used = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(directory, error), end; !error && it != end;
       it.increment(error)) {
    struct stat info;
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) used += info.st_size;
  }
  return used;
}

// A drive as the open files see it: its directory, capacity and the bytes its files take, kept
// up to date by every write through this layer and counted afresh whenever a file is opened.
struct DriveState {
  fs::path directory;
  int64_t capacity = 0;
  int64_t used = 0;

  void CheckPresent(const Here& line) const {
    if (!IsDirectory(directory)) Fail(kErrDiskNotReady, line);
  }
  void Recount() { used = BytesUsed(directory); }
  // Makes room for `growth` more bytes, or throws 61 as a full diskette does.
  void Reserve(int64_t growth, const Here& line) {
    if (growth <= 0) return;
    if (used + growth > capacity) {
      Recount();  // files may have gone since the count
      if (used + growth > capacity) Fail(kErrDiskFull, line);
    }
    used += growth;
  }
};

// A resolved DOS name: the path and, for a name on a drive, that drive.
struct Place {
  fs::path path;
  fs::path directory;  // the folder the last part lives in
  std::string last;    // the last part as matched (or as written)
  std::shared_ptr<DriveState> drive;
};

int64_t FileLength(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return 0;
  return info.st_size;
}

class PosixRandomFile : public RandomFile {
 public:
  PosixRandomFile(int fd, bool writable, int record_length, std::string name,
                  std::shared_ptr<DriveState> drive)
      : fd_(fd),
        writable_(writable),
        record_length_(record_length),
        name_(std::move(name)),
        drive_(std::move(drive)) {}
  ~PosixRandomFile() override { ::close(fd_); }

  std::string Get(int record, Here line) override {
    if (record < 1) Fail(kErrBadRecordNumber, line);
    if (drive_) drive_->CheckPresent(line);
    std::string bytes(static_cast<size_t>(record_length_), '\0');
    ReadAt(bytes, static_cast<off_t>(record - 1) * record_length_, line);
    return bytes;
  }

  void Put(int record, std::string_view bytes, Here line) override {
    if (record < 1) Fail(kErrBadRecordNumber, line);
    if (drive_) drive_->CheckPresent(line);
    if (!writable_) Fail(kErrPermissionDenied, line);
    std::string padded(bytes.substr(0, static_cast<size_t>(record_length_)));
    padded.resize(static_cast<size_t>(record_length_), ' ');
    const off_t offset = static_cast<off_t>(record - 1) * record_length_;
    const int64_t end = static_cast<int64_t>(offset) + record_length_;
    if (drive_) drive_->Reserve(end - FileLength(fd_), line);
    WriteAt(padded, offset, line);
  }

  std::string GetRecords(int first, int count, Here line) override {
    if (first < 1) Fail(kErrBadRecordNumber, line);
    if (drive_) drive_->CheckPresent(line);
    std::string bytes(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(record_length_),
                      '\0');
    ReadAt(bytes, static_cast<off_t>(first - 1) * record_length_, line);
    return bytes;
  }

  void PutRecords(int first, std::string_view bytes, Here line) override {
    if (first < 1) Fail(kErrBadRecordNumber, line);
    assert(bytes.size() % static_cast<size_t>(record_length_) == 0);
    if (bytes.empty()) return;
    if (drive_) drive_->CheckPresent(line);
    if (!writable_) Fail(kErrPermissionDenied, line);
    const off_t offset = static_cast<off_t>(first - 1) * record_length_;
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(bytes.size());
    if (drive_) drive_->Reserve(end - FileLength(fd_), line);
    WriteAt(bytes, offset, line);
  }

  int64_t Length() const override { return FileLength(fd_); }
  int RecordLength() const override { return record_length_; }

  void Flush(Here line) override {
    if (drive_) drive_->CheckPresent(line);
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) FailFromErrno(errno, line);
  }

  const std::string& Name() const override { return name_; }

 private:
  // Fills `bytes` from `offset`; what lies past the end stays NUL.
  void ReadAt(std::string& bytes, off_t offset, const Here& line) const {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got =
          ::pread(fd_, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
      if (got < 0) {
        if (errno == EINTR) continue;
        FailFromErrno(errno, line);
      }
      if (got == 0) break;  // past the end: the rest stays NUL
      done += static_cast<size_t>(got);
    }
  }

  void WriteAt(std::string_view bytes, off_t offset, const Here& line) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
      if (put < 0) {
        if (errno == EINTR) continue;
        const int os_error = errno;
        if (drive_) drive_->Recount();
        FailFromErrno(os_error, line);
      }
      done += static_cast<size_t>(put);
    }
  }

  int fd_;
  bool writable_;
  int record_length_;
  std::string name_;
  std::shared_ptr<DriveState> drive_;  // null for a file of the working directory
};

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::shared_ptr<DriveState> drive) : fd_(fd), drive_(std::move(drive)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(std::string_view bytes, Here line) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, line);  // written after Close
    if (drive_) {
      drive_->CheckPresent(line);
      drive_->Reserve(static_cast<int64_t>(bytes.size()), line);
    }
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        const int os_error = errno;
        if (drive_) drive_->Recount();
        FailFromErrno(os_error, line);
      }
      done += static_cast<size_t>(put);
    }
  }

  void Flush(Here line) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, line);
    if (drive_) drive_->CheckPresent(line);
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) FailFromErrno(errno, line);
  }

  void Close(Here line) override {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) FailFromErrno(errno, line);
  }

 private:
  int fd_;
  std::shared_ptr<DriveState> drive_;
};

class DosFiles : public FileSystem {
 public:
  DosFiles(fs::path working_directory, const std::map<char, Drive>& drives)
      : working_directory_(std::move(working_directory)) {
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
    return std::make_unique<PosixRandomFile>(fd, writable, record_length, std::string(name),
                                             place.drive);
  }

  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append, Here line) override {
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (place.drive) place.drive->Recount();
    const int fd = ::open(place.path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) FailOpen(errno, place, line);
    if (place.drive) place.drive->Recount();
    return std::make_unique<PosixOutputFile>(fd, place.drive);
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
        FailFromErrno(os_error, line);  // a folder is 75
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
      if (!IsDirectory(place.directory)) Fail(kErrPathNotFound, line);
      Fail(kErrFileNotFound, line);
    }
    for (const fs::path& path : doomed) {
      if (::unlink(path.c_str()) != 0) FailFromErrno(errno, line);
    }
    if (place.drive) place.drive->Recount();
  }

  void Rename(std::string_view from, std::string_view to, Here line) override {
    const Place source = Locate(from, line);
    const Place target = Locate(to, line);
    if (HasWildcards(source.last) || HasWildcards(target.last)) Fail(kErrBadFileName, line);
    if (!IsRegularFile(source.path)) Fail(kErrFileNotFound, line);
    struct stat info;
    if (::lstat(target.path.c_str(), &info) == 0) {
      // The same file under another spelling is a change of case, not a clash.
      struct stat own;
      if (::lstat(source.path.c_str(), &own) != 0 || own.st_ino != info.st_ino ||
          own.st_dev != info.st_dev) {
        Fail(kErrFileAlreadyExists, line);
      }
    }
    if (::rename(source.path.c_str(), target.path.c_str()) != 0) FailFromErrno(errno, line);
    if (source.drive) source.drive->Recount();
    if (target.drive) target.drive->Recount();
  }

  void MakeDirectory(std::string_view name, Here line) override {
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (::mkdir(place.path.c_str(), 0777) != 0) {
      if (errno == EEXIST) Fail(kErrPathFileAccess, line);
      if (errno == ENOENT) Fail(kErrPathNotFound, line);
      FailFromErrno(errno, line);
    }
  }

  void Replace(std::string_view from, std::string_view to, Here line) override {
    const Place source = Locate(from, line);
    const Place target = Locate(to, line);
    if (HasWildcards(source.last) || HasWildcards(target.last)) Fail(kErrBadFileName, line);
    if (!IsRegularFile(source.path)) Fail(kErrFileNotFound, line);
    if (IsDirectory(target.path)) Fail(kErrPathFileAccess, line);
    if (::rename(source.path.c_str(), target.path.c_str()) != 0) FailFromErrno(errno, line);
    // The new name is in the folder only once the folder itself is on the disk.
    const int folder = ::open(target.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      const bool synced = ::fsync(folder) == 0 || errno == EINVAL || errno == EROFS;
      const int os_error = errno;
      ::close(folder);
      if (!synced) FailFromErrno(os_error, line);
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
  static bool IsRegularFile(const fs::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  }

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
    if (os_error == ENOENT && !IsDirectory(place.directory)) Fail(kErrPathNotFound, line);
    if (os_error == EISDIR) Fail(kErrPathFileAccess, line);
    FailFromErrno(os_error, line);
  }

  // The drive a name starts with ("A:..."), or null for a name without a drive letter. Error 68
  // for a letter that no drive has, 64 for a colon after something else than a letter.
  std::shared_ptr<DriveState> DriveOf(std::string_view name, const Here& line) const {
    if (name.size() < 2 || name[1] != ':') return nullptr;
    const char letter = FoldCase(name[0]);
    if (letter < 'A' || letter > 'Z') Fail(kErrBadFileName, line);
    const auto found = drives_.find(letter);
    if (found == drives_.end()) Fail(kErrDeviceUnavailable, line);
    return found->second;
  }

  // The one way from a DOS name to a path. "A:" and the other configured letters are their
  // drives' folders (71 when the folder is missing, 68 for a letter no drive has); "\" and "/"
  // both separate folders; each part matches an existing entry without regard to case, and a
  // part with no match is taken as written. A name on a drive stays inside the drive's folder.
  Place Locate(std::string_view name, const Here& line) const {
    if (name.empty() || name.find('\0') != std::string_view::npos) Fail(kErrBadFileName, line);
    Place place;
    fs::path base = working_directory_;
    std::string_view rest = name;
    if (name.size() >= 2 && name[1] == ':') {
      place.drive = DriveOf(name, line);
      place.drive->CheckPresent(line);
      base = place.drive->directory;
      rest = name.substr(2);
    }
    if (rest.find(':') != std::string_view::npos) Fail(kErrBadFileName, line);

    std::vector<std::string> parts;
    size_t at = 0;
    const bool rooted = !rest.empty() && (rest[0] == '/' || rest[0] == '\\');
    while (at <= rest.size()) {
      const size_t end = std::min(rest.find_first_of("/\\", at), rest.size());
      const std::string_view part = rest.substr(at, end - at);
      if (part == "..") {
        if (parts.empty()) {
          // Above the drive's folder there is nothing; above the installation lie the host's
          // own folders, which a name without a drive may reach.
          if (place.drive) Fail(kErrBadFileName, line);
          parts.emplace_back(part);
        } else if (parts.back() == "..") {
          parts.emplace_back(part);
        } else {
          parts.pop_back();
        }
      } else if (!part.empty() && part != ".") {
        parts.emplace_back(part);
      }
      at = end + 1;
    }
    if (parts.empty()) Fail(kErrBadFileName, line);
    // A rooted name without a drive is a path of the host ("/srv/church/data/").
    fs::path directory = (rooted && !place.drive) ? fs::path("/") : base;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
      if (parts[i] == "..") {
        directory /= "..";
        continue;
      }
      const auto entry = MatchEntry(directory, parts[i]);
      directory /= entry ? *entry : parts[i];
    }
    place.directory = directory;
    const std::string& last = parts.back();
    if (last == "..") Fail(kErrBadFileName, line);
    if (HasWildcards(last)) {
      place.last = last;
    } else {
      const auto entry = MatchEntry(directory, last);
      place.last = entry ? *entry : last;
    }
    place.path = directory / place.last;
    return place;
  }

  fs::path working_directory_;
  std::map<char, std::shared_ptr<DriveState>> drives_;
};

}  // namespace

std::string RandomFile::GetRecords(int first, int count, Here line) {
  if (first < 1) Fail(kErrBadRecordNumber, line);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(RecordLength()));
  for (int k = 0; k < count; ++k) bytes += Get(first + k, line);
  return bytes;
}

void RandomFile::PutRecords(int first, std::string_view bytes, Here line) {
  if (first < 1) Fail(kErrBadRecordNumber, line);
  const size_t length = static_cast<size_t>(RecordLength());
  assert(bytes.size() % length == 0);
  for (size_t at = 0, record = static_cast<size_t>(first); at < bytes.size();
       at += length, ++record) {
    Put(static_cast<int>(record), bytes.substr(at, length), line);
  }
}

void FileSystem::MakeDirectory(std::string_view, Here line) { Fail(kErrPathFileAccess, line); }

std::unique_ptr<FileSystem> MakeDosFiles(std::filesystem::path working_directory,
                                         std::map<char, Drive> drives) {
  return std::make_unique<DosFiles>(std::move(working_directory), drives);
}

}  // namespace pews
