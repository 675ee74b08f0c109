#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/posix_io.h"
#include "platform/run_time_error.h"

namespace pews {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(int number, const Here& line, std::string subject = {},
                       std::string reason = {}) {
  throw RunTimeError{number, line, std::move(subject), std::move(reason)};
}

[[noreturn]] void FailFromErrno(int os_error, const Here& line, std::string subject = {}) {
  Fail(ErrorNumberFromErrno(os_error), line, std::move(subject), std::strerror(os_error));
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
    if (!IsDirectory(directory)) {
      Fail(kErrDiskNotReady, line, directory.string(), "the drive's folder is not there");
    }
  }
  void Recount() { used = BytesUsed(directory); }
  // Makes room for `growth` more bytes, or throws 61 as a full diskette does.
  void Reserve(int64_t growth, const Here& line) {
    if (growth <= 0) return;
    if (used + growth > capacity) {
      Recount();  // files may have gone since the count
      if (used + growth > capacity) {
        Fail(kErrDiskFull, line, directory.string(),
             "the drive is full (" + std::to_string(capacity) + " bytes)");
      }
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

// ---- units of work ------------------------------------------------------------------------

// One PUT of a unit, in hand until the commit; or a cut of the file at `offset` (Truncate).
struct PendingWrite {
  std::string path;
  int64_t offset = 0;
  std::string bytes;
  bool truncate = false;
};

// The unit of work in hand, shared by the files and every random file they opened.
struct UnitState {
  int depth = 0;
  std::vector<PendingWrite> writes;                // in the order they were made
  std::map<std::string, int64_t> original_length;  // each file at its first PUT
  std::map<std::string, int64_t> length;           // each file as the unit sees it

  bool Active() const { return depth > 0; }
  void Clear() {
    writes.clear();
    original_length.clear();
    length.clear();
  }
  // Lays the writes in hand over `bytes`, read from `path` at `offset`.
  void Overlay(const std::string& path, int64_t offset, std::string& bytes) const {
    const int64_t end = offset + static_cast<int64_t>(bytes.size());
    for (const PendingWrite& w : writes) {
      if (w.path != path) continue;
      if (w.truncate) {  // what lay beyond the cut reads as past the end
        if (w.offset < end) {
          std::fill(bytes.begin() + (std::max(offset, w.offset) - offset), bytes.end(), '\0');
        }
        continue;
      }
      const int64_t w_end = w.offset + static_cast<int64_t>(w.bytes.size());
      const int64_t from = std::max(offset, w.offset);
      const int64_t to = std::min(end, w_end);
      if (from >= to) continue;
      std::copy(w.bytes.begin() + (from - w.offset), w.bytes.begin() + (to - w.offset),
                bytes.begin() + (from - offset));
    }
  }
};

// The journal's bytes. On disk: keep.
//   "PEWSJNL1", then entries: 'L' path-length(4) path original-length(8)
//                             'R' path-length(4) path offset(8) count(4) original bytes
//   then 'E' and a check sum(8) of everything before it. Numbers low byte first.
constexpr std::string_view kJournalMagic = "PEWSJNL1";

void AppendNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t CheckSum(std::string_view bytes) {  // FNV-1a
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

struct JournalEntry {
  char kind = 'L';
  std::string path;
  int64_t number = 0;  // the length for 'L', the offset for 'R'
  std::string bytes;   // 'R'
};

// The entries of a journal's bytes; nothing when it has no valid end mark (cut off while it was
// being written, so before the first data write of its unit).
std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text) {
  if (!text.starts_with(kJournalMagic)) return std::nullopt;
  size_t at = kJournalMagic.size();
  auto number = [&](int bytes) -> std::optional<uint64_t> {
    if (at + static_cast<size_t>(bytes) > text.size()) return std::nullopt;
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= static_cast<uint64_t>(static_cast<unsigned char>(text[at + i])) << (8 * i);
    }
    at += static_cast<size_t>(bytes);
    return value;
  };
  auto piece = [&](uint64_t count) -> std::optional<std::string> {
    if (count > text.size() - at) return std::nullopt;
    std::string bytes(text.substr(at, static_cast<size_t>(count)));
    at += static_cast<size_t>(count);
    return bytes;
  };
  std::vector<JournalEntry> entries;
  while (at < text.size()) {
    const char kind = text[at++];
    if (kind == 'E') {
      const size_t end = at - 1;
      const std::optional<uint64_t> sum = number(8);
      if (!sum || at != text.size() || *sum != CheckSum(text.substr(0, end))) return std::nullopt;
      return entries;
    }
    if (kind != 'L' && kind != 'R') return std::nullopt;
    JournalEntry entry;
    entry.kind = kind;
    const std::optional<uint64_t> path_length = number(4);
    if (!path_length) return std::nullopt;
    const std::optional<std::string> path = piece(*path_length);
    const std::optional<uint64_t> value = number(8);
    if (!path || !value) return std::nullopt;
    entry.path = *path;
    entry.number = static_cast<int64_t>(*value);
    if (kind == 'R') {
      const std::optional<uint64_t> count = number(4);
      if (!count) return std::nullopt;
      const std::optional<std::string> bytes = piece(*count);
      if (!bytes) return std::nullopt;
      entry.bytes = *bytes;
    }
    entries.push_back(std::move(entry));
  }
  return std::nullopt;  // no end mark
}

std::optional<std::string> ReadJournal(const fs::path& journal) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

// Makes a new or removed name in `directory` safe on the disk.
void SyncDirectory(const fs::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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

// Puts the files back from the journal's entries: 0, or the errno of what failed.
int PutBack(const std::vector<JournalEntry>& entries) {
  std::map<std::string, int> fds;
  int failure = 0;
  auto fd_of = [&](const std::string& path) {
    auto found = fds.find(path);
    if (found != fds.end()) return found->second;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && failure == 0) failure = errno;
    fds[path] = fd;
    return fd;
  };
  for (const JournalEntry& e : entries) {
    const int fd = fd_of(e.path);
    if (fd < 0) continue;
    if (e.kind == 'R' && !WriteAllAt(fd, e.bytes, e.number) && failure == 0) failure = errno;
  }
  for (const JournalEntry& e : entries) {
    const int fd = fd_of(e.path);
    if (fd >= 0 && e.kind == 'L' && ::ftruncate(fd, static_cast<off_t>(e.number)) != 0 &&
        failure == 0) {
      failure = errno;
    }
  }
  for (const auto& [path, fd] : fds) {
    if (fd < 0) continue;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && failure == 0) failure = errno;
    ::close(fd);
  }
  return failure;
}

int64_t FileLength(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return 0;
  return info.st_size;
}

class PosixRandomFile : public RandomFile {
 public:
  PosixRandomFile(int fd, bool writable, int record_length, std::string name,
                  std::shared_ptr<DriveState> drive, std::shared_ptr<UnitState> unit,
                  std::string path)
      : fd_(fd),
        writable_(writable),
        record_length_(record_length),
        name_(std::move(name)),
        drive_(std::move(drive)),
        unit_(std::move(unit)),
        path_(std::move(path)) {}
  ~PosixRandomFile() override { ::close(fd_); }

  std::string Get(int record, Here line) override {
    if (record < 1) Fail(kErrBadRecordNumber, line, path_, "record " + std::to_string(record));
    if (drive_) drive_->CheckPresent(line);
    std::string bytes(static_cast<size_t>(record_length_), '\0');
    const off_t offset = static_cast<off_t>(record - 1) * record_length_;
    ReadAt(bytes, offset, line);
    if (InUnit()) unit_->Overlay(path_, offset, bytes);
    return bytes;
  }

  void Put(int record, std::string_view bytes, Here line) override {
    if (record < 1) Fail(kErrBadRecordNumber, line, path_, "record " + std::to_string(record));
    if (drive_) drive_->CheckPresent(line);
    if (!writable_) Fail(kErrPermissionDenied, line, path_, "the file is read-only");
    std::string padded(bytes.substr(0, static_cast<size_t>(record_length_)));
    padded.resize(static_cast<size_t>(record_length_), ' ');
    const off_t offset = static_cast<off_t>(record - 1) * record_length_;
    const int64_t end = static_cast<int64_t>(offset) + record_length_;
    if (drive_) drive_->Reserve(end - Length(), line);
    if (InUnit()) {
      Pend(std::move(padded), offset, end);
      return;
    }
    WriteAt(padded, offset, line);
  }

  std::string GetRecords(int first, int count, Here line) override {
    if (first < 1) Fail(kErrBadRecordNumber, line, path_, "record " + std::to_string(first));
    if (drive_) drive_->CheckPresent(line);
    std::string bytes(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(record_length_),
                      '\0');
    const off_t offset = static_cast<off_t>(first - 1) * record_length_;
    ReadAt(bytes, offset, line);
    if (InUnit()) unit_->Overlay(path_, offset, bytes);
    return bytes;
  }

  void PutRecords(int first, std::string_view bytes, Here line) override {
    if (first < 1) Fail(kErrBadRecordNumber, line, path_, "record " + std::to_string(first));
    assert(bytes.size() % static_cast<size_t>(record_length_) == 0);
    if (bytes.empty()) return;
    if (drive_) drive_->CheckPresent(line);
    if (!writable_) Fail(kErrPermissionDenied, line, path_, "the file is read-only");
    const off_t offset = static_cast<off_t>(first - 1) * record_length_;
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(bytes.size());
    if (drive_) drive_->Reserve(end - Length(), line);
    if (InUnit()) {
      Pend(std::string(bytes), offset, end);
      return;
    }
    WriteAt(bytes, offset, line);
  }

  void Truncate(int records, Here line) override {
    if (records < 0) Fail(kErrBadRecordNumber, line, path_, "record " + std::to_string(records));
    if (drive_) drive_->CheckPresent(line);
    if (!writable_) Fail(kErrPermissionDenied, line, path_, "the file is read-only");
    const int64_t length = static_cast<int64_t>(records) * record_length_;
    if (length >= Length()) return;
    if (InUnit()) {
      unit_->original_length.try_emplace(path_, FileLength(fd_));
      unit_->writes.push_back(PendingWrite{path_, length, {}, true});
      unit_->length[path_] = length;
      return;
    }
    if (::ftruncate(fd_, static_cast<off_t>(length)) != 0) FailFromErrno(errno, line, path_);
    if (drive_) drive_->Recount();
  }

  int64_t Length() const override {
    if (InUnit()) {
      const auto found = unit_->length.find(path_);
      if (found != unit_->length.end()) return found->second;
    }
    return FileLength(fd_);
  }
  int RecordLength() const override { return record_length_; }

  void Flush(Here line) override {
    if (drive_) drive_->CheckPresent(line);
    if (InUnit()) return;  // the commit syncs
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) FailFromErrno(errno, line, path_);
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
        FailFromErrno(errno, line, path_);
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
        FailFromErrno(os_error, line, path_);
      }
      done += static_cast<size_t>(put);
    }
  }

  int fd_;
  bool writable_;
  int record_length_;
  bool InUnit() const { return unit_ && unit_->Active(); }
  // Keeps a write in hand until the unit commits.
  void Pend(std::string bytes, int64_t offset, int64_t end) {
    unit_->original_length.try_emplace(path_, FileLength(fd_));
    const int64_t length = Length();
    unit_->writes.push_back(PendingWrite{path_, offset, std::move(bytes)});
    unit_->length[path_] = std::max(length, end);
  }

  std::string name_;
  std::shared_ptr<DriveState> drive_;  // null for a file of the working directory
  std::shared_ptr<UnitState> unit_;    // null for files without a journal
  std::string path_;                   // the file's path, the key of its writes in hand
};

class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::shared_ptr<DriveState> drive, std::string path)
      : fd_(fd), drive_(std::move(drive)), path_(std::move(path)) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(std::string_view bytes, Here line) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, line, path_, "written after it was closed");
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
        FailFromErrno(os_error, line, path_);
      }
      done += static_cast<size_t>(put);
    }
  }

  void Flush(Here line) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, line, path_, "flushed after it was closed");
    if (drive_) drive_->CheckPresent(line);
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) FailFromErrno(errno, line, path_);
  }

  void Close(Here line) override {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 && errno != EINTR) FailFromErrno(errno, line, path_);
  }

 private:
  int fd_;
  std::shared_ptr<DriveState> drive_;
  std::string path_;  // for the error's message
};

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
    return std::make_unique<PosixRandomFile>(fd, writable, record_length, std::string(name),
                                             place.drive, unit_, place.path.string());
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
    if (!unit.writes.empty()) Commit(unit, line);
  }

  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append, Here line) override {
    const Place place = Locate(name, line);
    if (HasWildcards(place.last)) Fail(kErrBadFileName, line);
    if (place.drive) place.drive->Recount();
    const int fd = ::open(place.path.c_str(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) FailOpen(errno, place, line);
    if (place.drive) place.drive->Recount();
    return std::make_unique<PosixOutputFile>(fd, place.drive, place.path.string());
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
      if (errno == EEXIST) Fail(kErrPathFileAccess, line, subject, "something of that name is there");
      if (errno == ENOENT) Fail(kErrPathNotFound, line, subject, "the folder it goes into is not there");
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
    if (os_error == ENOENT && !IsDirectory(place.directory)) {
      Fail(kErrPathNotFound, line, place.path.string(),
           "no folder " + place.directory.string() + ": " + std::strerror(os_error));
    }
    if (os_error == EISDIR) Fail(kErrPathFileAccess, line, place.path.string(), std::strerror(os_error));
    FailFromErrno(os_error, line, place.path.string());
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

  // What the test's double says of the next write of a commit: 0 to make it, an errno to fail
  // it with; it may also throw to cut the power there.
  int Fault() const { return options_.BeforeCommitWrite ? options_.BeforeCommitWrite() : 0; }

  // The journal first, synced; then the writes in their order; the files synced; the journal
  // removed. A failure before the first data write leaves the files alone; one after puts them
  // back from the journal.
  void Commit(const UnitState& unit, const Here& line) {
    std::string journal(kJournalMagic);
    auto add_path = [&](char kind, const std::string& path, int64_t number) {
      journal += kind;
      AppendNumber(journal, path.size(), 4);
      journal += path;
      AppendNumber(journal, static_cast<uint64_t>(number), 8);
    };
    for (const auto& [path, length] : unit.original_length) add_path('L', path, length);
    // Each file's original bytes from its lowest cut on are kept once, in one range; a write
    // keeps those before it.
    std::map<std::string, int64_t> kept_from = unit.original_length;
    for (const PendingWrite& w : unit.writes) {
      if (w.truncate) kept_from[w.path] = std::min(kept_from[w.path], w.offset);
    }
    auto keep = [&](const std::string& path, int64_t offset, int64_t count) {
      std::string bytes(static_cast<size_t>(count), '\0');
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) FailFromErrno(errno, line, path);
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
          const int os_error = got < 0 ? errno : EIO;
          ::close(fd);
          FailFromErrno(os_error, line, path);
        }
        done += static_cast<size_t>(got);
      }
      ::close(fd);
      add_path('R', path, offset);
      AppendNumber(journal, bytes.size(), 4);
      journal += bytes;
    };
    for (const auto& [path, from] : kept_from) {
      const int64_t original = unit.original_length.at(path);
      if (from < original) keep(path, from, original - from);
    }
    for (const PendingWrite& w : unit.writes) {
      if (w.truncate) continue;
      // Beyond the old end (or the lowest cut): the length or the cut's range puts it back.
      const int64_t limit = kept_from.at(w.path);
      if (w.offset >= limit) continue;
      keep(w.path, w.offset,
           std::min<int64_t>(static_cast<int64_t>(w.bytes.size()), limit - w.offset));
    }
    journal += 'E';
    AppendNumber(journal, CheckSum(std::string_view(journal).substr(0, journal.size() - 1)), 8);

    const std::string journal_name = options_.Journal.string();
    if (const int fault = Fault()) FailFromErrno(fault, line, journal_name);
    const int jfd =
        ::open(options_.Journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (jfd < 0) FailFromErrno(errno, line, journal_name);
    if (!WriteAll(jfd, journal) || ::fsync(jfd) != 0) {
      const int os_error = errno;
      ::close(jfd);
      ::unlink(options_.Journal.c_str());
      FailFromErrno(os_error, line, journal_name);
    }
    ::close(jfd);
    SyncDirectory(options_.Journal.parent_path());

    // Every file opened for writing before the first data write: one that cannot be written
    // stops the unit with the files untouched.
    std::map<std::string, int> fds;
    auto close_all = [&] {
      for (const auto& [path, fd] : fds) ::close(fd);
    };
    for (const auto& [path, length] : unit.original_length) {
      const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        const int os_error = errno;
        close_all();
        ::unlink(options_.Journal.c_str());
        FailFromErrno(os_error, line, path);
      }
      fds[path] = fd;
    }
    // Every file back from the journal, then the error of the file whose write failed.
    auto undo = [&](int os_error, const std::string& path) {
      close_all();
      RollBackInterruptedUnit(options_.Journal, line);
      FailFromErrno(os_error, line, path + " (every file of the unit put back as it was)");
    };
    for (const PendingWrite& w : unit.writes) {
      if (const int fault = Fault()) undo(fault, w.path);
      if (w.truncate ? ::ftruncate(fds[w.path], static_cast<off_t>(w.offset)) != 0
                     : !WriteAllAt(fds[w.path], w.bytes, w.offset)) {
        undo(errno, w.path);
      }
    }
    for (const auto& [path, fd] : fds) {
      if (const int fault = Fault()) undo(fault, path);
      if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) undo(errno, path);
    }
    close_all();
    Fault();  // a cut here leaves the journal: the next start undoes the whole unit
    ::unlink(options_.Journal.c_str());
    SyncDirectory(options_.Journal.parent_path());
  }

  fs::path working_directory_;
  std::map<char, std::shared_ptr<DriveState>> drives_;
  FileOptions options_;
  std::shared_ptr<UnitState> unit_;  // null without a journal
};

}  // namespace

FileImage::FileImage(RandomFile& file, Here line)
    : name_(file.Name()), record_length_(file.RecordLength()), length_(file.Length()) {
  const int64_t length = static_cast<int64_t>(record_length_);
  // A part-record at the end is read as GET gives it: its bytes, then NUL.
  const int records = record_length_ > 0 ? static_cast<int>((length_ + length - 1) / length) : 0;
  if (records > 0) bytes_ = file.GetRecords(1, records, line);
}

std::string FileImage::Get(int record, Here line) { return GetRecords(record, 1, line); }

std::string FileImage::GetRecords(int first, int count, Here line) {
  if (first < 1) Fail(kErrBadRecordNumber, line, name_, "record " + std::to_string(first));
  const size_t length = static_cast<size_t>(record_length_);
  std::string bytes(static_cast<size_t>(std::max(count, 0)) * length, '\0');
  const size_t from = static_cast<size_t>(first - 1) * length;
  if (from < bytes_.size()) {
    bytes_.copy(bytes.data(), std::min(bytes.size(), bytes_.size() - from), from);
  }
  return bytes;
}

void FileImage::Put(int record, std::string_view bytes, Here line) {
  (void)record;
  (void)bytes;
  Fail(kErrPermissionDenied, line, name_, "an image of the file is not written");
}

void FileImage::PutRecords(int first, std::string_view bytes, Here line) {
  Put(first, bytes, line);
}

void FileImage::Truncate(int records, Here line) { Put(records, "", line); }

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

void FileSystem::FlushDrive(std::string_view, Here) {}

std::optional<int64_t> FileSystem::FileSize(std::string_view name) {
  if (!Exists(name)) return std::nullopt;
  return OpenRandom(name, 1)->Length();
}

std::unique_ptr<FileSystem> MakeDosFiles(std::filesystem::path working_directory,
                                         std::map<char, Drive> drives, FileOptions options) {
  return std::make_unique<DosFiles>(std::move(working_directory), drives, std::move(options));
}

std::vector<std::string> DescribeJournal(const std::filesystem::path& journal) {
  const std::optional<std::string> text = ReadJournal(journal);
  if (!text) return {};
  const std::string name = journal.filename().string();
  const std::optional<std::vector<JournalEntry>> entries = ParseJournal(*text);
  if (!entries) {
    return {name + ": a unit of work cut off before its first data write (nothing to put back)"};
  }
  std::map<std::string, std::pair<int64_t, int>> files;  // length, ranges
  for (const JournalEntry& e : *entries) {
    if (e.kind == 'L') files[e.path].first = e.number;
    if (e.kind == 'R') ++files[e.path].second;
  }
  std::vector<std::string> lines;
  for (const auto& [path, what] : files) {
    lines.push_back(name + ": a unit of work cut off: " + path + " goes back to " +
                    std::to_string(what.first) + " bytes, " + std::to_string(what.second) +
                    (what.second == 1 ? " range" : " ranges") + " to put back");
  }
  return lines;
}

std::optional<std::string> RollBackInterruptedUnit(const std::filesystem::path& journal,
                                                   Here line) {
  const std::optional<std::string> text = ReadJournal(journal);
  if (!text) return std::nullopt;
  const std::optional<std::vector<JournalEntry>> entries = ParseJournal(*text);
  std::string done = "a unit of work cut off before its first data write was dropped";
  if (entries) {
    if (const int failure = PutBack(*entries)) FailFromErrno(failure, line, journal.string());
    std::map<std::string, int> files;
    for (const JournalEntry& e : *entries) files[fs::path(e.path).filename().string()];
    done = "a unit of work cut off was undone; put back as before it:";
    for (const auto& [name, unused] : files) done += " " + name;
  }
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
    FailFromErrno(errno, line, journal.string());
  }
  SyncDirectory(journal.parent_path());
  return done;
}

}  // namespace pews
