#pragma once
// The files the real file system holds open for its session, one entry per file however many
// file numbers a program opens on it: the descriptor, and the file's length as every write,
// cut, rename and removal through the layer leaves it, so a LOF asks nothing of the disk.
// A file no file number holds any more stays open for the next OPEN, which looks once at its
// name to see that it is still the same file, of the same length and permissions; the entries
// close with the file system (and with the process: descriptors do not pass an exec).

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace pews::dos {

// One file open through the layer.
struct OpenFile {
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();

  std::string Path;  // where the file is now; the key of its writes in a unit
  int Fd = -1;
  bool Writable = false;
  bool OnDrive = false;  // a diskette or stick: not held open once no file number holds it
  int64_t KnownLength = 0;
  dev_t Device = 0;
  ino_t Inode = 0;
  mode_t Mode = 0;  // as opened: a file made read-only or writable since is opened anew
  // Whether something may have been written to it since its last fsync through the layer (so
  // from its opening on, as the layer cannot know what was written before): a Flush of a file
  // that nothing wrote since makes no sync.
  bool Unsynced = true;
  int Handles = 0;  // file numbers open on it
  int Outputs = 0;  // sequential outputs open on its name, which the layer does not follow
  bool InTable = true;

  // LOF: the length the layer knows, or the file's own while an output writes to it.
  int64_t Length() const;
  // After a write or cut that may have gone only part of the way: the length from the file.
  void Relearn();
};

// The table of open files, shared by the file system and every file it opened.
class OpenFileTable {
 public:
  OpenFileTable() = default;
  OpenFileTable(const OpenFileTable&) = delete;
  OpenFileTable& operator=(const OpenFileTable&) = delete;

  // The entry of `path` for a new file number: the one held (a file open elsewhere in this
  // program, or kept since, when its name still leads to it unchanged), else the file opened
  // (created when missing), read-only when it cannot be written. Null with errno set when it
  // cannot be opened; EISDIR for a folder.
  std::shared_ptr<OpenFile> Acquire(const std::string& path, bool on_drive);
  // A file number on `file` closed.
  void Release(const std::shared_ptr<OpenFile>& file);

  // A sequential output of `path` opened or closed: while one is open its length is the file's.
  void OutputOpened(const std::string& path);
  void OutputClosed(const std::string& path);

  // `path` removed, or replaced by another file: its entry leaves the table (file numbers still
  // open keep the file they opened, as on the disk).
  void Forget(const std::string& path);
  // `from` renamed to `to` (which it replaces, if there was one).
  void Moved(const std::string& from, const std::string& to);
  // Closes every file no file number holds; what is released later is closed then.
  void CloseAll();

 private:
  void Remove(const std::shared_ptr<OpenFile>& file);
  // A new file number on the held `file`, which its name leads to as `info` shows it.
  std::shared_ptr<OpenFile> Reuse(const std::shared_ptr<OpenFile>& file, const struct stat& info);
  void KeepIdle(const std::shared_ptr<OpenFile>& file);
  void Unidle(const std::shared_ptr<OpenFile>& file);
  // Takes every name of `file` out of the table (the entry itself stays with its holders).
  void DropNames(const std::shared_ptr<OpenFile>& file);

  std::map<std::string, std::shared_ptr<OpenFile>> by_path_;
  std::map<std::pair<dev_t, ino_t>, std::shared_ptr<OpenFile>> by_inode_;
  std::deque<std::shared_ptr<OpenFile>> idle_;  // oldest first
  std::map<std::string, int> outputs_;          // open outputs by path
  bool closed_ = false;
};

}  // namespace pews::dos
