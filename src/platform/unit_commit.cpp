#include "platform/unit_commit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/journal.h"
#include "platform/journal_format.h"
#include "platform/os_error.h"
#include "platform/posix_io.h"

namespace pews {

namespace fs = std::filesystem;

namespace dos {

namespace {

// The original bytes an 'F' entry names, read from its copy; nothing when the copy is gone,
// shorter, or no longer holds the bytes of the journal's check sum.
std::optional<std::string> CopiedBytes(const JournalEntry& e) {
  const int fd = ::open(e.Copy.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(e.Count), '\0');
  const bool read = ReadAllAt(fd, bytes, e.Number);
  ::close(fd);
  if (!read || RangeCheckSum(bytes) != e.Sum) return std::nullopt;
  return bytes;
}

// Puts the files back from the journal's entries: 0, or the errno of what failed. The bytes kept
// in copies are read and checked first: when one does not hold them, nothing is written and its
// name is in `lost`.
int PutBack(const std::vector<JournalEntry>& entries, std::string& lost) {
  std::vector<std::string> copied(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Kind != 'F') continue;
    std::optional<std::string> bytes = CopiedBytes(entries[i]);
    if (!bytes) {
      lost = entries[i].Copy;
      return EIO;
    }
    copied[i] = std::move(*bytes);
  }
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
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    const int fd = fd_of(e.Path);
    if (fd < 0 || e.Kind == 'L') continue;
    if (!WriteAllAt(fd, e.Kind == 'R' ? e.Bytes : copied[i], e.Number) && failure == 0) {
      failure = errno;
    }
  }
  for (const JournalEntry& e : entries) {
    const int fd = fd_of(e.Path);
    if (fd >= 0 && e.Kind == 'L' && ::ftruncate(fd, static_cast<off_t>(e.Number)) != 0 &&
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

}  // namespace

void UnitState::Overlay(const std::string& path, int64_t offset, std::string& bytes) const {
  const int64_t end = offset + static_cast<int64_t>(bytes.size());
  for (const PendingWrite& w : Writes) {
    if (w.Path != path) continue;
    if (w.Truncate) {  // what lay beyond the cut reads as past the end
      if (w.Offset < end) {
        std::fill(bytes.begin() + (std::max(offset, w.Offset) - offset), bytes.end(), '\0');
      }
      continue;
    }
    const int64_t w_end = w.Offset + static_cast<int64_t>(w.Bytes.size());
    const int64_t from = std::max(offset, w.Offset);
    const int64_t to = std::min(end, w_end);
    if (from >= to) continue;
    std::copy(w.Bytes.begin() + (from - w.Offset), w.Bytes.begin() + (to - w.Offset),
              bytes.begin() + (from - offset));
  }
}

// The kept copies a commit compares with the original bytes, each opened once when first asked;
// the bytes read a piece at a time through two buffers kept for the whole commit.
class KeptCopies {
 public:
  ~KeptCopies() {
    for (const auto& [path, fd] : fds_) {
      if (fd >= 0) ::close(fd);
    }
  }
  // Whether `copy` holds the bytes of the file `fd` from `offset` on for `count` bytes, and if
  // so their RangeCheckSum in `sum`. An error reading the file is in `file_error`.
  bool Hold(const std::string& copy, int fd, int64_t offset, int64_t count, uint64_t& sum,
            int& file_error) {
    auto found = fds_.find(copy);
    if (found == fds_.end()) {
      found = fds_.emplace(copy, ::open(copy.c_str(), O_RDONLY | O_CLOEXEC)).first;
    }
    if (found->second < 0) return false;
    constexpr int64_t kPiece = int64_t{1} << 18;  // a multiple of eight, as the summer asks
    RangeCheckSummer summer(static_cast<uint64_t>(count));
    for (int64_t at = 0; at < count; at += kPiece) {
      const size_t piece = static_cast<size_t>(std::min(kPiece, count - at));
      original_.resize(piece);
      held_.resize(piece);
      if (!ReadAllAt(fd, original_, offset + at)) {
        file_error = errno;
        return false;
      }
      if (!ReadAllAt(found->second, held_, offset + at) || held_ != original_) return false;
      summer.Add(original_);
    }
    sum = summer.Value();
    return true;
  }

 private:
  std::map<std::string, int> fds_;
  std::string original_;
  std::string held_;
};

void CommitWrites(const UnitState& unit, const FileOptions& options, SyncPool& syncs,
                  const std::source_location& at) {
  // What the test's double says of the next write of a commit: 0 to make it, an errno to fail
  // it with; it may also throw to cut the power there.
  auto fault = [&] { return options.BeforeCommitWrite ? options.BeforeCommitWrite() : 0; };

  // The unit's files, each open since the unit's first write to it, for the original bytes the
  // journal keeps and for the writes.
  auto fd_of = [&](const std::string& path) { return unit.Files.at(path)->Fd; };
  // The lengths the layer knows: the unit's once it is whole on the disk; else, however far the
  // commit or the putting back went, the files' own.
  struct Lengths {
    const UnitState& Unit;
    bool Committed = false;
    ~Lengths() {
      for (const auto& [path, file] : Unit.Files) {
        file->Unsynced = true;  // its data synced at most, not its times
        if (Committed) {
          file->KnownLength = Unit.Length.at(path);
        } else {
          file->Relearn();
        }
      }
    }
  } lengths{unit};
  // A file renamed or replaced behind the layer since it was opened is not written at all: the
  // journal could not put back what its name no longer leads to.
  for (const auto& [path, file] : unit.Files) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || info.st_dev != file->Device ||
        info.st_ino != file->Inode) {
      dos::Fail(ErrorNumberFromErrno(ENOENT), at, path, "no longer the file the program opened");
    }
  }

  JournalText journal;
  for (const auto& [path, length] : unit.OriginalLength) journal.AddLength(path, length);
  // Each file's original bytes from its lowest cut on are kept once, in one range; a write
  // keeps those before it.
  std::map<std::string, int64_t> kept_from = unit.OriginalLength;
  for (const PendingWrite& w : unit.Writes) {
    if (w.Truncate) kept_from[w.Path] = std::min(kept_from[w.Path], w.Offset);
  }
  KeptCopies copies;
  auto keep = [&](const std::string& path, int64_t offset, int64_t count) {
    const auto copy = unit.Copies.find(path);
    // The bytes its copy was written from, when the caller holds the whole file as it stands.
    const auto held = unit.Held.find(path);
    if (held != unit.Held.end() && copy != unit.Copies.end() &&
        static_cast<int64_t>(held->second.size()) == unit.OriginalLength.at(path)) {
      const std::string_view bytes =
          held->second.substr(static_cast<size_t>(offset), static_cast<size_t>(count));
      journal.AddCopiedRange(path, offset, bytes, copy->second);
      return;
    }
    if (copy != unit.Copies.end()) {
      uint64_t sum = 0;
      int failure = 0;
      if (copies.Hold(copy->second, fd_of(path), offset, count, sum, failure)) {
        journal.AddCopiedRange(path, offset, count, sum, copy->second);
        return;
      }
      if (failure != 0) FailFromErrno(failure, at, path);
    }
    std::string bytes(static_cast<size_t>(count), '\0');
    if (!ReadAllAt(fd_of(path), bytes, offset)) FailFromErrno(errno, at, path);
    journal.AddRange(path, offset, bytes);
  };
  for (const auto& [path, from] : kept_from) {
    const int64_t original = unit.OriginalLength.at(path);
    if (from < original) keep(path, from, original - from);
  }
  for (const PendingWrite& w : unit.Writes) {
    if (w.Truncate) continue;
    // Beyond the old end (or the lowest cut): the length or the cut's range puts it back.
    const int64_t limit = kept_from.at(w.Path);
    if (w.Offset >= limit) continue;
    keep(w.Path, w.Offset,
         std::min<int64_t>(static_cast<int64_t>(w.Bytes.size()), limit - w.Offset));
  }
  const std::string& journal_bytes = journal.Seal();

  // The journal, and its name in the folder, on the disk before the first data write.
  const std::string journal_name = options.Journal.string();
  if (const int failure = fault()) FailFromErrno(failure, at, journal_name);
  const int jfd = ::open(options.Journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (jfd < 0) FailFromErrno(errno, at, journal_name);
  auto journal_failed = [&](int os_error) {
    ::close(jfd);
    ::unlink(options.Journal.c_str());
    FailFromErrno(os_error, at, journal_name);
  };
  if (!WriteAll(jfd, journal_bytes)) journal_failed(errno);
  // Its bytes and its folder's names are synced side by side (a folder that cannot be synced is
  // left as it is).
  std::vector<SyncJob> journal_step{{jfd, true}};
  const int folder = OpenDirectory(options.Journal.parent_path());
  if (folder >= 0) journal_step.push_back({folder, false});
  syncs.Run(journal_step);
  if (folder >= 0) ::close(folder);
  if (journal_step[0].Error != 0) journal_failed(journal_step[0].Error);

  // Every file back from the journal, then the error of the file whose write failed.
  auto undo = [&](int os_error, const std::string& path) {
    ::close(jfd);
    RollBackInterruptedUnit(options.Journal, at);
    FailFromErrno(os_error, at, path + " (every file of the unit put back as it was)");
  };
  for (const PendingWrite& w : unit.Writes) {
    if (const int failure = fault()) undo(failure, w.Path);
    if (w.Truncate ? ::ftruncate(fd_of(w.Path), static_cast<off_t>(w.Offset)) != 0
                   : !WriteAllAt(fd_of(w.Path), w.Bytes, w.Offset)) {
      undo(errno, w.Path);
    }
  }
  // Every file synced, side by side; the first that failed is the error.
  std::vector<SyncJob> data_step;
  std::vector<const std::string*> synced;
  for (const auto& [path, file] : unit.Files) {
    if (const int failure = fault()) undo(failure, path);
    data_step.push_back({file->Fd, true});
    synced.push_back(&path);
  }
  syncs.Run(data_step);
  for (size_t i = 0; i < data_step.size(); ++i) {
    if (data_step[i].Error != 0) undo(data_step[i].Error, *synced[i]);
  }
  // The unit is whole on the disk. A cut before the journal is marked spent leaves it for the
  // next start, which undoes the whole unit; once the mark is on the disk nothing undoes it, and
  // the journal's removal need not wait for the disk: a journal that comes back is spent.
  if (const int failure = fault()) undo(failure, journal_name);
  if (!WriteAllAt(jfd, kSpentJournalMark, 0)) undo(errno, journal_name);
  SyncJob spent{jfd, true};
  MakeSync(spent);
  if (spent.Error != 0) undo(spent.Error, journal_name);
  ::close(jfd);
  ::unlink(options.Journal.c_str());
  lengths.Committed = true;
}

}  // namespace dos

std::optional<std::string> RollBackInterruptedUnit(const fs::path& journal,
                                                   std::source_location at) {
  const std::optional<std::string> text = dos::ReadJournal(journal);
  if (!text) return std::nullopt;
  if (dos::IsSpentJournal(*text)) {
    // Its unit was made whole before the cut: the files stand as the unit left them.
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
      dos::FailFromErrno(errno, at, journal.string());
    }
    return std::nullopt;
  }
  const std::optional<std::vector<dos::JournalEntry>> entries = dos::ParseJournal(*text);
  std::string done = "a unit of work cut off before its first data write was dropped";
  if (entries) {
    std::string lost;
    if (const int failure = dos::PutBack(*entries, lost)) {
      dos::FailFromErrno(failure, at,
                         lost.empty() ? journal.string()
                                      : journal.string() + " (its kept copy " + lost +
                                            " no longer holds the bytes to put back)");
    }
    std::map<std::string, int> files;
    for (const dos::JournalEntry& e : *entries) files[fs::path(e.Path).filename().string()];
    done = "a unit of work cut off was undone; put back as before it:";
    for (const auto& [name, unused] : files) done += " " + name;
  }
  if (::unlink(journal.c_str()) != 0 && errno != ENOENT) {
    dos::FailFromErrno(errno, at, journal.string());
  }
  SyncDirectory(journal.parent_path());
  return done;
}

}  // namespace pews
