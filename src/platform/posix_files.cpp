/*
 * Reads and writes fixed-length records through a shared descriptor, and appends sequential output
 * through a descriptor of its own. A record write first checks the drive and the file's permission
 * and reserves any growth. It then goes to the disk or, while a unit is active, into the unit's
 * list of pending writes. Reads and lengths look through that list, so a program sees its own
 * uncommitted records. Both classes tell the shared table when they finish with a file, and after
 * a failed write they have the drive recount.
 */
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <utility>

#include "platform/os_error.h"
#include "platform/posix_io.h"

namespace pews::dos {

namespace {

class PosixRandomFile : public RandomFile {
 public:
  PosixRandomFile(std::shared_ptr<OpenFileTable> table, std::shared_ptr<OpenFile> file,
                  int record_length, std::string name, std::shared_ptr<DriveState> drive,
                  std::shared_ptr<UnitState> unit)
      : table_(std::move(table)),
        file_(std::move(file)),
        record_length_(record_length),
        name_(std::move(name)),
        drive_(std::move(drive)),
        unit_(std::move(unit)) {}
  ~PosixRandomFile() override { table_->Release(file_); }

  // GET and PUT are the one-record case of GetRecords and PutRecords.
  std::string Get(int record, Here at) override { return GetRecords(record, 1, at); }

  // Makes the record exactly record_length_ bytes: with a length of 8, "AB" gains six spaces and a
  // 10-byte string loses its last two bytes.
  void Put(int record, std::string_view bytes, Here at) override {
    std::string padded(bytes.substr(0, static_cast<size_t>(record_length_)));
    padded.resize(static_cast<size_t>(record_length_), ' ');
    PutRecords(record, padded, at);
  }

  std::string GetRecords(int first, int count, Here at) override {
    if (first < 1) Fail(kErrBadRecordNumber, at, file_->Path, "record " + std::to_string(first));
    if (drive_) drive_->CheckPresent(at);
    // A negative count gives an empty result. The NUL fill is what a record past the end of the
    // file reads as.
    std::string bytes(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(record_length_),
                      '\0');
    // Records count from 1, so record 3 of 128 bytes starts at 256. The cast comes before the
    // multiplication, so that large record numbers are not multiplied as int.
    const off_t offset = static_cast<off_t>(first - 1) * record_length_;
    ReadAt(bytes, offset, at);
    // Overlaying comes after the read, so that pending bytes replace the older ones from the disk.
    if (InUnit()) unit_->Overlay(file_->Path, offset, bytes);
    return bytes;
  }

  void PutRecords(int first, std::string_view bytes, Here at) override {
    if (first < 1) Fail(kErrBadRecordNumber, at, file_->Path, "record " + std::to_string(first));
    assert(bytes.size() % static_cast<size_t>(record_length_) == 0);
    if (bytes.empty()) return;
    if (drive_) drive_->CheckPresent(at);
    if (!file_->Writable) Fail(kErrPermissionDenied, at, file_->Path, "the file is read-only");
    const off_t offset = static_cast<off_t>(first - 1) * record_length_;
    const int64_t end = static_cast<int64_t>(offset) + static_cast<int64_t>(bytes.size());
    // Only growth is asked for, and the figure is zero or negative for a write within the file.
    // Length() includes pending writes: with 256 bytes on disk and a pending write up to 384, a
    // write ending at 512 reserves 128, not 256.
    if (drive_) drive_->Reserve(end - Length(), at);
    if (InUnit()) {
      Pend(std::string(bytes), offset, end);
      return;
    }
    WriteAt(bytes, offset, at);
  }

  void Truncate(int records, Here at) override {
    if (records < 0) {
      Fail(kErrBadRecordNumber, at, file_->Path, "record " + std::to_string(records));
    }
    if (drive_) drive_->CheckPresent(at);
    if (!file_->Writable) Fail(kErrPermissionDenied, at, file_->Path, "the file is read-only");
    const int64_t length = static_cast<int64_t>(records) * record_length_;
    // A cut never lengthens the file; asking for its present length or more does nothing.
    if (length >= Length()) return;
    if (InUnit()) {
      Enlist();
      // The cut joins the same list as the writes, keeping its place among them; its offset field
      // holds the new length.
      unit_->Writes.push_back(PendingWrite{file_->Path, length, {}, true});
      unit_->Length[file_->Path] = length;
      return;
    }
    file_->Unsynced = true;
    if (::ftruncate(file_->Fd, static_cast<off_t>(length)) != 0) {
      // errno is saved first because Relearn may change it.
      const int os_error = errno;
      file_->Relearn();
      FailFromErrno(os_error, at, file_->Path);
    }
    file_->KnownLength = length;
    if (drive_) drive_->Recount();
  }

  // Inside a unit this is the length the file would have after the commit; a file the unit has not
  // changed gives its ordinary length.
  int64_t Length() const override {
    if (InUnit()) {
      const auto found = unit_->Length.find(file_->Path);
      if (found != unit_->Length.end()) return found->second;
    }
    return file_->Length();
  }
  int RecordLength() const override { return record_length_; }

  void Flush(Here at) override {
    if (drive_) drive_->CheckPresent(at);
    if (InUnit()) return;  // the commit syncs
    // An open sequential output writes through another descriptor without setting Unsynced, so the
    // sync is still made while one is open.
    if (!file_->Unsynced && file_->Outputs == 0) return;  // nothing written since its last fsync
    // EINVAL and EROFS mean the target does not support syncing, which is not treated as a
    // failure. Any other error throws before Unsynced is cleared, so the next Flush tries again.
    if (::fsync(file_->Fd) != 0 && errno != EINVAL && errno != EROFS) {
      FailFromErrno(errno, at, file_->Path);
    }
    file_->Unsynced = false;
  }

  const std::string& Name() const override { return name_; }

 private:
  // Fills `bytes` from `offset`; what lies past the end stays NUL.
  void ReadAt(std::string& bytes, off_t offset, const Here& at) const {
    size_t done = 0;
    while (done < bytes.size()) {
      // pread takes its own offset, so file numbers sharing this descriptor cannot disturb each
      // other's position.
      const ssize_t got = ::pread(file_->Fd, bytes.data() + done, bytes.size() - done,
                                  offset + static_cast<off_t>(done));
      if (got < 0) {
        if (errno == EINTR) continue;
        FailFromErrno(errno, at, file_->Path);
      }
      if (got == 0) break;  // past the end: the rest stays NUL
      done += static_cast<size_t>(got);
    }
  }

  void WriteAt(std::string_view bytes, off_t offset, const Here& at) {
    // Set before the first byte goes out, so a write that fails halfway still leaves the file due
    // for a sync.
    file_->Unsynced = true;
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::pwrite(file_->Fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
      if (put < 0) {
        if (errno == EINTR) continue;
        const int os_error = errno;
        file_->Relearn();
        if (drive_) drive_->Recount();
        FailFromErrno(os_error, at, file_->Path);
      }
      done += static_cast<size_t>(put);
      // Updated after each partial write. The maximum keeps a write in the middle from shortening
      // the length: 128 bytes at offset 0 of a 512-byte file leave 512.
      file_->KnownLength =
          std::max(file_->KnownLength, static_cast<int64_t>(offset) + static_cast<int64_t>(done));
    }
  }

  bool InUnit() const { return unit_ && unit_->Active(); }
  // The file among the unit's, with its length before the unit.
  void Enlist() {
    // Only the first change in a unit records the original length. It comes from file_->Length(),
    // which leaves out pending writes.
    if (unit_->Files.try_emplace(file_->Path, file_).second) {
      unit_->OriginalLength.try_emplace(file_->Path, file_->Length());
    }
  }
  // Keeps a write in hand until the unit commits.
  void Pend(std::string bytes, int64_t offset, int64_t end) {
    const int64_t length = Length();
    Enlist();
    unit_->Writes.push_back(PendingWrite{file_->Path, offset, std::move(bytes)});
    // After a pending cut to 128, a write from 256 to 384 makes the length 384.
    unit_->Length[file_->Path] = std::max(length, end);
  }

  std::shared_ptr<OpenFileTable> table_;
  std::shared_ptr<OpenFile> file_;  // the descriptor, the path and the length, shared by every
                                    // file number on the file
  int record_length_;
  // As the program gave it, whereas file_->Path follows a rename.
  std::string name_;
  std::shared_ptr<DriveState> drive_;  // null for a file of the working directory
  std::shared_ptr<UnitState> unit_;    // null for files without a journal
};

// Owns its descriptor; fd_ is -1 once closed, after which Write and Flush throw and a second Close
// does nothing.
class PosixOutputFile : public OutputFile {
 public:
  PosixOutputFile(int fd, std::shared_ptr<OpenFileTable> table, std::shared_ptr<DriveState> drive,
                  std::string path)
      : fd_(fd), table_(std::move(table)), drive_(std::move(drive)), path_(std::move(path)) {
    table_->OutputOpened(path_);
  }
  // Closes what Close did not, ignoring errors because a destructor must not throw. The early
  // return keeps OutputClosed to one call for each OutputOpened.
  ~PosixOutputFile() override {
    if (fd_ < 0) return;
    ::close(fd_);
    table_->OutputClosed(path_);
  }

  void Write(std::string_view bytes, Here at) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, at, path_, "written after it was closed");
    if (drive_) {
      drive_->CheckPresent(at);
      drive_->Reserve(static_cast<int64_t>(bytes.size()), at);
    }
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (put < 0) {
        if (errno == EINTR) continue;
        const int os_error = errno;
        if (drive_) drive_->Recount();
        FailFromErrno(os_error, at, path_);
      }
      done += static_cast<size_t>(put);
    }
  }

  void Flush(Here at) override {
    if (fd_ < 0) Fail(kErrPathFileAccess, at, path_, "flushed after it was closed");
    if (drive_) drive_->CheckPresent(at);
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) FailFromErrno(errno, at, path_);
  }

  void Close(Here at) override {
    if (fd_ < 0) return;
    // Cleared before closing, so that even after a failed close the destructor cannot close the
    // number again, when it may already belong to another file.
    const int fd = std::exchange(fd_, -1);
    // On Linux the descriptor is gone even when close reports EINTR, so that counts as closed.
    const bool closed = ::close(fd) == 0 || errno == EINTR;
    const int os_error = errno;
    // Told before any throw, so the table does not go on counting this output as open.
    table_->OutputClosed(path_);
    if (!closed) FailFromErrno(os_error, at, path_);
  }

 private:
  int fd_;
  std::shared_ptr<OpenFileTable> table_;
  std::shared_ptr<DriveState> drive_;
  std::string path_;
};

}  // namespace

std::unique_ptr<RandomFile> MakePosixRandomFile(std::shared_ptr<OpenFileTable> table,
                                                std::shared_ptr<OpenFile> file, int record_length,
                                                std::string name, std::shared_ptr<DriveState> drive,
                                                std::shared_ptr<UnitState> unit) {
  return std::make_unique<PosixRandomFile>(std::move(table), std::move(file), record_length,
                                           std::move(name), std::move(drive), std::move(unit));
}

std::unique_ptr<OutputFile> MakePosixOutputFile(int fd, std::shared_ptr<OpenFileTable> table,
                                                std::shared_ptr<DriveState> drive,
                                                std::string path) {
  return std::make_unique<PosixOutputFile>(fd, std::move(table), std::move(drive),
                                           std::move(path));
}

}  // namespace pews::dos
