#pragma once
// DOS-like files over a directory: random-access files by record length, sequential output,
// deletion with wildcards, case-insensitive names and drive letters mapped to directories.
// Every failure is a RunTimeError with the BASIC error number and the caller's statement.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace pews {

using Here = std::source_location;

// A diskette drive: a directory and how many bytes its files may take.
struct Drive {
  std::filesystem::path Directory;
  int64_t Capacity = 1457664;
};

// OPEN name FOR RANDOM AS #n LEN = record_length.
class RandomFile {
 public:
  virtual ~RandomFile() = default;
  // GET #n, record: exactly RecordLength() bytes; a record beyond the end is all NUL bytes.
  // REQUIRES: record >= 1 (0 or less throws error 63).
  virtual std::string Get(int record, Here at = Here::current()) = 0;
  // GET #n, record into `into`, its room reused: the same bytes as Get. A file held in memory
  // copies them without a new string (a walk over many records reads them through one buffer).
  virtual void GetInto(int record, std::string& into, Here at = Here::current());
  // PUT #n, record: `bytes` padded with blanks or cut to RecordLength(); writing beyond the end
  // extends the file (the gap NUL bytes). Written through to the file at once.
  virtual void Put(int record, std::string_view bytes, Here at = Here::current()) = 0;
  // GET of `count` consecutive records from `first`, in one read where the file allows it:
  // count * RecordLength() bytes, records beyond the end all NUL bytes. REQUIRES: count >= 0;
  // first >= 1 (else error 63).
  virtual std::string GetRecords(int first, int count, Here at = Here::current());
  // PUT of the whole records in `bytes` from record `first` on, in order, in one write where the
  // file allows it. On a drive that cannot take all of them, error 61; the records before the
  // first that did not fit may then be written or not. REQUIRES: bytes.size() a multiple of
  // RecordLength(); first >= 1 (else error 63).
  virtual void PutRecords(int first, std::string_view bytes, Here at = Here::current());
  // Cuts the file after its first `records` records (0 empties it); a file no longer than that
  // is left as it is. Inside a unit it is kept in hand like a PUT (GET and LOF see the file cut).
  // Error 70 for a read-only file. REQUIRES: records >= 0 (else error 63).
  virtual void Truncate(int records, Here at = Here::current()) = 0;
  // LOF(n): the file's length in bytes.
  virtual int64_t Length() const = 0;
  // Whole records in the file: Length() / RecordLength().
  int RecordCount() const { return static_cast<int>(Length() / RecordLength()); }
  virtual int RecordLength() const = 0;
  // Makes what was written safe on the disk (fsync).
  virtual void Flush(Here at = Here::current()) = 0;
  // The name as the program opened it.
  virtual const std::string& Name() const = 0;
};

// OPEN name FOR OUTPUT / APPEND: bytes written in order.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void Write(std::string_view bytes, Here at = Here::current()) = 0;
  // Makes what was written safe on the disk (fsync).
  virtual void Flush(Here at = Here::current()) = 0;
  virtual void Close(Here at = Here::current()) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens `name` for random access; a file that does not exist is created empty. Error 64 for a
  // bad name, 71 for a drive whose directory is missing, 76 for a missing directory.
  virtual std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                                 Here at = Here::current()) = 0;
  // Opens `name` for sequential output, created anew (append = false) or added to.
  virtual std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                                 Here at = Here::current()) = 0;
  // OPEN FOR INPUT, read whole: the bytes of an existing file; error 53 when it is missing.
  virtual std::string ReadAll(std::string_view name, Here at = Here::current()) = 0;
  // KILL pattern: deletes every file matching the pattern ("*" and "?" in the last part);
  // error 53 when nothing matches.
  virtual void Delete(std::string_view pattern, Here at = Here::current()) = 0;
  // NAME old AS new. Error 53 when `from` is missing, 58 when `to` exists.
  virtual void Rename(std::string_view from, std::string_view to, Here at = Here::current()) = 0;
  // MKDIR name: a new folder. Error 75 when something of that name is there, 76 when the folder
  // it goes into is missing.
  virtual void MakeDirectory(std::string_view name, Here at = Here::current()) = 0;
  // NAME old AS new over an existing `to`: `to` is replaced at once, in one step, so a reader
  // finds either the old or the new file; the move is made safe on the disk before it returns.
  // Error 53 when `from` is missing.
  virtual void Replace(std::string_view from, std::string_view to, Here at = Here::current()) = 0;
  // Whether a file of that name exists (case-insensitive).
  virtual bool Exists(std::string_view name) = 0;
  // LOF without an OPEN: the length in bytes of the file `name`, or nothing when there is no
  // such file (or the name cannot be a file's). Creates nothing; one look at the folder.
  virtual std::optional<int64_t> FileSize(std::string_view name);
  // FILES pattern: the names (as stored) of the matching files, sorted.
  virtual std::vector<std::string> List(std::string_view pattern, Here at = Here::current()) = 0;
  // Bytes still free on the drive of `name` (capacity less what its files take); for a name
  // without a drive letter, what the file system reports.
  virtual int64_t FreeSpace(std::string_view name, Here at = Here::current()) = 0;
  // Makes everything written to the drive of `name` ("A:") safe on it, in one step for all its
  // files, as before a diskette is taken out. Error 71 when its folder is missing. Nothing for a
  // name without a drive letter.
  virtual void FlushDrive(std::string_view name, Here at = Here::current()) = 0;
  // The path a DOS name stands for: drive letter mapped, an existing file matched without regard
  // to case, otherwise the name as written. Throws 64 for a name that cannot be a file's.
  virtual std::filesystem::path Resolve(std::string_view name, Here at = Here::current()) = 0;

  // A unit of work: the PUTs between BeginUnit and CommitUnit reach the files whole or not at
  // all. Files with a journal keep them in hand (GET and LOF see them) until CommitUnit, which
  // writes the original bytes of every record they overwrite and every file's length to the
  // journal and syncs it, then makes the writes in their order, syncs the files and removes the
  // journal; a write that fails there puts every file back as it was before the unit and throws
  // its error. A Truncate in the unit is one of its writes: the journal keeps the bytes it cuts. A
  // PUT refused inside the unit (70 for a read-only file, 61 for a full drive) throws at once with
  // nothing written. AbandonUnit drops what is in hand. Units nest: only the outermost commits.
  // Files without a journal write through at once, as outside a unit. REQUIRES: no file with writes
  // in hand is deleted or renamed inside the unit.
  virtual void BeginUnit() = 0;
  virtual void CommitUnit(Here at = Here::current()) = 0;
  virtual void AbandonUnit() = 0;
  // Inside a unit: `copy` holds the bytes `name` had before the unit, written and synced (its
  // name in its folder too) and left alone until the unit is done. The commit may then name the
  // copy in the journal for original bytes of `name` it holds at the same place (it compares
  // them) instead of holding them again; putting the files back checks the copy's bytes against
  // the journal's check sum before it writes anything. Nothing for files without a journal or
  // outside a unit (they keep every original byte themselves).
  virtual void KeptCopyOf(std::string_view name, std::string_view copy, Here at = Here::current()) {
    (void)name, (void)copy, (void)at;
  }
  // As KeptCopyOf, for a copy written from `bytes`: the whole of `name` as it stands before the
  // unit, read with nothing written to it since (under the session's lock). The commit then takes
  // the original bytes it keeps from them, reading neither the file nor the copy again. REQUIRES:
  // `bytes` stay as they are until the unit is done.
  virtual void KeptCopyFrom(std::string_view name, std::string_view copy, std::string_view bytes,
                            Here at = Here::current()) {
    (void)bytes;
    KeptCopyOf(name, copy, at);
  }
};

// Brackets a unit of work: commits on Commit, abandons when left by an exception first.
class UnitOfWork {
 public:
  explicit UnitOfWork(FileSystem& files) : files_(files) { files_.BeginUnit(); }
  ~UnitOfWork() {
    if (!done_) files_.AbandonUnit();
  }
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;
  void Commit(Here at = Here::current()) {
    done_ = true;
    files_.CommitUnit(at);
  }

 private:
  FileSystem& files_;
  bool done_ = false;
};

// The journal of the units of work of an installation. On disk: keep.
inline constexpr const char* kJournalFile = "PEWS.JNL";

// How the real files are made.
struct FileOptions {
  // The journal of units of work; empty: PUTs go through at once even inside a unit (the tool's
  // bulk writers, which build their files aside).
  std::filesystem::path Journal;
  // Asked before each write of a commit (the journal, each data write, each sync, the removal of
  // the journal): 0 makes it, an errno fails it as the disk would (ENOSPC a full disk); a test
  // throws from it to cut the power there. Empty in real use.
  std::function<int()> BeforeCommitWrite;
};

// The real files: names relative to `working_directory`, drives "A:" and "B:" (or any letter)
// mapped as given (a relative drive folder counts from `working_directory`). "\" and "/" both
// separate folders. A letter that no drive has is error 68; a name on a drive cannot leave the
// drive's folder (64); a name without a drive that starts with a separator is a path of the host.
// A drive's capacity counts the bytes of every file under its folder; a write that would pass it
// throws 61 and writes nothing. A file that cannot be written (a write-protected stick) opens
// for reading, and PUT then gives 70. List gives an empty list when nothing matches.
std::unique_ptr<FileSystem> MakeDosFiles(std::filesystem::path working_directory,
                                         std::map<char, Drive> drives, FileOptions options = {});

}  // namespace pews
