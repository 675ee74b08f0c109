/*
 * Keeps files as byte strings in a map keyed by upper-case name, so names match in any case while
 * listings show the stored spelling. Open files share the byte string with the map: two handles on
 * one file see each other's writes, and a handle still works after its file is deleted or renamed.
 * Inside a unit of work, random-file writes go to private copies that the outermost commit moves
 * into place. Sequential output, deletions and renames take effect at once, and ReadAll and Bytes
 * show committed contents only.
 */
#include "support/memory_files.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/run_time_error.h"

namespace pews {
namespace {

std::string Upper(std::string_view name) {
  std::string out(name);
  // The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
  // above 127 may be as plain char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Compares case as it stands, so callers pass both sides in upper case. A dot is an ordinary
// character: "*.DAT" matches "A.DAT", but "*.*" does not match "README".
bool Matches(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    // The star tries every tail of the name, the whole and the empty one included, so it can stand
    // for no characters at all.
    for (size_t i = 0; i <= name.size(); ++i) {
      if (Matches(pattern.substr(1), name.substr(i))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] != '?' && pattern[0] != name[0]) return false;
  return Matches(pattern.substr(1), name.substr(1));
}

class MemoryRandomFile : public RandomFile {
 public:
  MemoryRandomFile(std::string name, std::shared_ptr<std::string> bytes, int record_length,
                   std::shared_ptr<MemoryFiles::Unit> unit)
      : name_(std::move(name)),
        bytes_(std::move(bytes)),
        record_length_(static_cast<size_t>(record_length)),
        unit_(std::move(unit)) {}
  std::string Get(int record, Here at) override { return GetRecords(record, 1, at); }
  void Put(int record, std::string_view bytes, Here at) override {
    // PutRecords takes whole records only, so the bytes are fitted first: with length 4, "AB"
    // becomes "AB" and two spaces, and "ABCDE" becomes "ABCD".
    std::string r(bytes.substr(0, record_length_));
    r.resize(record_length_, ' ');
    PutRecords(record, r, at);
  }
  std::string GetRecords(int first, int count, Here at) override {
    if (first < 1) throw RunTimeError{kErrBadRecordNumber, at};
    const std::string& seen = Seen();
    const size_t start = static_cast<size_t>(first - 1) * record_length_;
    // Whatever lies past the end reads as zero bytes. With length 4 and a 10-byte file, record 3
    // starts at 8 and gives two bytes of the file and two zeros.
    std::string out(static_cast<size_t>(std::max(count, 0)) * record_length_, '\0');
    if (start < seen.size()) {
      const size_t n = std::min(out.size(), seen.size() - start);
      out.replace(0, n, seen, start, n);
    }
    return out;
  }
  void PutRecords(int first, std::string_view bytes, Here at) override {
    if (first < 1) throw RunTimeError{kErrBadRecordNumber, at};
    assert(bytes.size() % record_length_ == 0);
    if (bytes.empty()) return;
    std::string& file = ForWriting();
    const size_t start = static_cast<size_t>(first - 1) * record_length_;
    // Writing beyond the end fills the gap with zero bytes: record 3 of length 4 in an empty file
    // makes it 12 bytes long, the first 8 zero.
    if (file.size() < start + bytes.size()) file.resize(start + bytes.size(), '\0');
    file.replace(start, bytes.size(), bytes);
  }
  void Truncate(int records, Here at) override {
    if (records < 0) throw RunTimeError{kErrBadRecordNumber, at};
    const size_t length = static_cast<size_t>(records) * record_length_;
    // Only shortens, never extends. The length is compared through Seen, so a call that changes
    // nothing makes no copy in the unit.
    if (length < Seen().size()) ForWriting().resize(length);
  }
  int64_t Length() const override { return static_cast<int64_t>(Seen().size()); }
  int RecordLength() const override { return static_cast<int>(record_length_); }
  void Flush(Here) override {}
  const std::string& Name() const override { return name_; }

 private:
  // The file as the unit in hand sees it, else as committed.
  const std::string& Seen() const {
    if (unit_->Depth > 0) {
      // Pending copies are found by the shared byte string, not by name, so every handle on the
      // file sees them, even after a rename.
      const auto found = unit_->Written.find(bytes_);
      if (found != unit_->Written.end()) return found->second;
    }
    return *bytes_;
  }
  std::string& ForWriting() {
    if (unit_->Depth == 0) return *bytes_;
    // The first write in a unit copies the committed bytes; later ones find that copy and build on
    // it.
    return unit_->Written.try_emplace(bytes_, *bytes_).first->second;
  }

  std::string name_;
  std::shared_ptr<std::string> bytes_;
  size_t record_length_;
  std::shared_ptr<MemoryFiles::Unit> unit_;
};

class MemoryOutputFile : public OutputFile {
 public:
  explicit MemoryOutputFile(std::shared_ptr<std::string> bytes) : bytes_(std::move(bytes)) {}
  // Goes straight to the shared bytes even inside a unit, so abandoning the unit does not take it
  // back.
  void Write(std::string_view bytes, Here) override { bytes_->append(bytes); }
  void Flush(Here) override {}
  void Close(Here) override {}

 private:
  std::shared_ptr<std::string> bytes_;
};

}  // namespace

MemoryFiles::MemoryFiles() : unit_(std::make_shared<Unit>()) {}

MemoryFiles::Stored& MemoryFiles::Find(std::string_view name) {
  auto it = files_.find(Upper(name));
  if (it == files_.end()) {
    // A missing file is created empty, so callers that must fail on one ask Exists first.
    it = files_.emplace(Upper(name), Stored{std::string(name), std::make_shared<std::string>()})
             .first;
  }
  return it->second;
}

std::unique_ptr<RandomFile> MemoryFiles::OpenRandom(std::string_view name, int record_length,
                                                    Here at) {
  if (record_length <= 0) throw RunTimeError{kErrPathFileAccess, at};
  Stored& s = Find(name);
  return std::make_unique<MemoryRandomFile>(s.Name, s.Bytes, record_length, unit_);
}

std::unique_ptr<OutputFile> MemoryFiles::OpenOutput(std::string_view name, bool append, Here) {
  Stored& s = Find(name);
  // Emptied in place, so handles already open on the file see it empty too.
  if (!append) s.Bytes->clear();
  return std::make_unique<MemoryOutputFile>(s.Bytes);
}

std::string MemoryFiles::ReadAll(std::string_view name, Here at) {
  if (!Exists(name)) throw RunTimeError{kErrFileNotFound, at};
  return *Find(name).Bytes;
}

void MemoryFiles::Delete(std::string_view pattern, Here at) {
  const std::string p = Upper(pattern);
  bool any = false;
  for (auto it = files_.begin(); it != files_.end();) {
    if (Matches(p, it->first)) {
      // Only the map entry goes; erase returns the next entry, which keeps the loop valid.
      it = files_.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (!any) throw RunTimeError{kErrFileNotFound, at};
}

void MemoryFiles::Rename(std::string_view from, std::string_view to, Here at) {
  if (!Exists(from)) throw RunTimeError{kErrFileNotFound, at};
  // A new name that differs only in case is the same file and allowed: "a.dat" to "A.DAT" just
  // changes the stored spelling.
  if (Exists(to) && Upper(from) != Upper(to)) throw RunTimeError{kErrFileAlreadyExists, at};
  // Copied because the erase below destroys the entry Find refers to. The erase must come before
  // the emplace, which would keep the old entry when both names have the same key.
  Stored s = Find(from);
  files_.erase(Upper(from));
  s.Name = std::string(to);
  files_.emplace(Upper(to), s);
}

void MemoryFiles::MakeDirectory(std::string_view name, Here at) {
  // A file of that name or an existing folder is refused; insert tells the latter by returning
  // false in `second`.
  if (Exists(name) || !folders_.insert(Upper(name)).second) {
    throw RunTimeError{kErrPathFileAccess, at};
  }
}

void MemoryFiles::Replace(std::string_view from, std::string_view to, Here at) {
  if (!Exists(from)) throw RunTimeError{kErrFileNotFound, at};
  // An existing target keeps its spelling. Its old bytes stay with handles already open on it,
  // while handles on `from` go on with the file under its new name.
  const std::string name = Exists(to) ? Find(to).Name : std::string(to);
  Stored s = Find(from);
  files_.erase(Upper(from));
  s.Name = name;
  files_.erase(Upper(to));
  files_.emplace(Upper(to), s);
}

bool MemoryFiles::Exists(std::string_view name) { return files_.count(Upper(name)) > 0; }

std::vector<std::string> MemoryFiles::List(std::string_view pattern, Here) {
  std::vector<std::string> names;
  for (const auto& [key, s] : files_) {
    if (Matches(Upper(pattern), key)) names.push_back(s.Name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

int64_t MemoryFiles::FreeSpace(std::string_view, Here) { return int64_t{1} << 40; }

void MemoryFiles::FlushDrive(std::string_view, Here) {}

std::filesystem::path MemoryFiles::Resolve(std::string_view name, Here) {
  return std::filesystem::path(std::string(name));
}

void MemoryFiles::BeginUnit() { ++unit_->Depth; }

void MemoryFiles::CommitUnit(Here) {
  // Only the outermost commit writes: at depth 2 an inner one just lowers the depth to 1. Without
  // an open unit nothing happens.
  if (unit_->Depth == 0 || --unit_->Depth > 0) return;
  // Assigned into the existing string, so open handles see the committed bytes without reopening.
  for (auto& [file, bytes] : unit_->Written) *file = std::move(bytes);
  // A unit that wrote nothing is not counted.
  if (!unit_->Written.empty()) ++unit_->Committed;
  unit_->Written.clear();
}

void MemoryFiles::AbandonUnit() {
  // An inner abandon drops nothing by itself; pending writes are discarded when the depth reaches
  // 0.
  if (unit_->Depth == 0 || --unit_->Depth > 0) return;
  unit_->Written.clear();
}

// Gives direct access to the committed bytes and creates the file if it is missing; writes still
// pending in a unit do not show.
std::string& MemoryFiles::Bytes(std::string_view name) { return *Find(name).Bytes; }

int MemoryFiles::CommittedUnits() const { return unit_->Committed; }

}  // namespace pews
