#include "platform/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix_io.h"

namespace pews::dos {

namespace {

// Files kept open with no file number on them, beyond which the oldest is closed: more than a
// program of the office opens, few enough for any limit of descriptors.
constexpr size_t kKeptIdle = 32;

}  // namespace

OpenFile::~OpenFile() {
  if (Fd >= 0) ::close(Fd);
}

int64_t OpenFile::Length() const { return Outputs > 0 ? FileLength(Fd) : KnownLength; }

void OpenFile::Relearn() { KnownLength = FileLength(Fd); }

std::shared_ptr<OpenFile> OpenFileTable::Acquire(const std::string& path, bool on_drive) {
  struct stat info;
  const auto held = by_path_.find(path);
  if (held != by_path_.end()) {
    const std::shared_ptr<OpenFile> file = held->second;
    const bool there = ::stat(path.c_str(), &info) == 0;
    if (there && S_ISDIR(info.st_mode)) {
      Remove(file);
      errno = EISDIR;
      return nullptr;
    }
    const bool same_file = there && info.st_dev == file->Device && info.st_ino == file->Inode;
    if (same_file && info.st_mode == file->Mode) return Reuse(file, info);
    // Replaced or removed behind the layer; or the same file with other permissions, which the
    // opening below gives its entry.
    if (!same_file) Remove(file);
  }
  bool writable = true;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    // A write-protected diskette or file still reads; a PUT then gives error 70.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    writable = false;
  }
  if (fd < 0) return nullptr;
  const bool looked = ::fstat(fd, &info) == 0;
  if (!looked || S_ISDIR(info.st_mode)) {
    const int os_error = looked ? EISDIR : errno;
    ::close(fd);
    errno = os_error;
    return nullptr;
  }
  const std::pair<dev_t, ino_t> identity{info.st_dev, info.st_ino};
  if (const auto same = by_inode_.find(identity); same != by_inode_.end()) {
    // A file the table holds (under this name, or a second one: a link): one entry, so every
    // file number sees one length. Made read-only or writable since, it reads and writes
    // through this opening from now on.
    const std::shared_ptr<OpenFile> file = same->second;
    if (file->Mode != info.st_mode) {
      std::swap(file->Fd, fd);
      file->Writable = writable;
      file->Mode = info.st_mode;
    }
    ::close(fd);
    struct stat known;
    if (::stat(file->Path.c_str(), &known) != 0 || known.st_dev != file->Device ||
        known.st_ino != file->Inode) {
      // Renamed behind the layer: the file is where it was asked for now.
      DropNames(file);
      file->Path = path;
    }
    by_path_[path] = file;
    return Reuse(file, info);
  }
  auto file = std::make_shared<OpenFile>();
  file->Path = path;
  file->Fd = fd;
  file->Writable = writable;
  file->OnDrive = on_drive;
  file->KnownLength = static_cast<int64_t>(info.st_size);
  file->Device = info.st_dev;
  file->Inode = info.st_ino;
  file->Mode = info.st_mode;
  file->Handles = 1;
  if (const auto writing = outputs_.find(path); writing != outputs_.end()) {
    file->Outputs = writing->second;
  }
  by_path_[path] = file;
  by_inode_[identity] = file;
  return file;
}

std::shared_ptr<OpenFile> OpenFileTable::Reuse(const std::shared_ptr<OpenFile>& file,
                                               const struct stat& info) {
  Unidle(file);
  // A file written behind the layer since shows its length now.
  if (file->Outputs == 0 && file->KnownLength != static_cast<int64_t>(info.st_size)) {
    file->KnownLength = static_cast<int64_t>(info.st_size);
    file->Unsynced = true;
  }
  ++file->Handles;
  return file;
}

void OpenFileTable::Release(const std::shared_ptr<OpenFile>& file) {
  if (--file->Handles > 0) return;
  if (!file->InTable) return;  // closes with its last holder
  if (file->OnDrive || closed_) {
    Remove(file);  // a diskette or stick is not held busy
    return;
  }
  KeepIdle(file);
}

void OpenFileTable::OutputOpened(const std::string& path) {
  ++outputs_[path];
  if (const auto held = by_path_.find(path); held != by_path_.end()) {
    ++held->second->Outputs;
    held->second->Unsynced = true;
  }
}

void OpenFileTable::OutputClosed(const std::string& path) {
  const auto writing = outputs_.find(path);
  if (writing == outputs_.end()) return;
  if (--writing->second == 0) outputs_.erase(writing);
  if (const auto held = by_path_.find(path); held != by_path_.end() && held->second->Outputs > 0) {
    if (--held->second->Outputs == 0) held->second->Relearn();
  }
}

void OpenFileTable::Forget(const std::string& path) {
  if (const auto held = by_path_.find(path); held != by_path_.end()) Remove(held->second);
}

void OpenFileTable::Moved(const std::string& from, const std::string& to) {
  const auto moving = by_path_.find(from);
  const std::shared_ptr<OpenFile> file = moving == by_path_.end() ? nullptr : moving->second;
  if (const auto replaced = by_path_.find(to);
      replaced != by_path_.end() && replaced->second != file) {
    Remove(replaced->second);
  }
  if (!file) return;
  DropNames(file);
  file->Path = to;
  by_path_[to] = file;
}

void OpenFileTable::CloseAll() {
  closed_ = true;
  while (!idle_.empty()) Remove(idle_.front());
}

void OpenFileTable::Remove(const std::shared_ptr<OpenFile>& held) {
  const std::shared_ptr<OpenFile> file = held;  // `held` may be one of the table's own
  DropNames(file);
  if (const auto same = by_inode_.find({file->Device, file->Inode});
      same != by_inode_.end() && same->second == file) {
    by_inode_.erase(same);
  }
  Unidle(file);
  file->InTable = false;
}

void OpenFileTable::DropNames(const std::shared_ptr<OpenFile>& file) {
  for (auto it = by_path_.begin(); it != by_path_.end();) {
    it = it->second == file ? by_path_.erase(it) : std::next(it);
  }
}

void OpenFileTable::Unidle(const std::shared_ptr<OpenFile>& file) {
  const auto idle = std::find(idle_.begin(), idle_.end(), file);
  if (idle != idle_.end()) idle_.erase(idle);
}

void OpenFileTable::KeepIdle(const std::shared_ptr<OpenFile>& file) {
  idle_.push_back(file);
  if (idle_.size() > kKeptIdle) Remove(idle_.front());
}

}  // namespace pews::dos
