#pragma once
// The bytes of the journal of a unit of work (PEWS.JNL), written by the commit and read by the
// roll-back and the check. On disk: keep.
//   "PEWSJNL1", then entries: 'L' path-length(4) path original-length(8)
//                             'R' path-length(4) path offset(8) count(4) original bytes
//                             'F' path-length(4) path offset(8) count(8) copy-length(4) copy
//                                 check-sum(8): the original bytes are those of the file `copy`
//                                 at the same offset (a copy kept on the disk before the unit)
//   then 'E' and a check sum(8) of everything before it. Numbers low byte first. A journal whose
//   first eight bytes are NUL is spent (kSpentJournalMark).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pews::dos {

inline constexpr std::string_view kJournalMagic = "PEWSJNL1";
// What the commit writes over the magic once every file of the unit is on the disk: a journal
// that begins so is spent, it holds nothing to put back (it is removed right after).
inline constexpr std::string_view kSpentJournalMark{"\0\0\0\0\0\0\0\0", 8};

// Whether the journal's bytes are those of a unit that was made whole (kSpentJournalMark).
inline bool IsSpentJournal(std::string_view text) { return text.starts_with(kSpentJournalMark); }

struct JournalEntry {
  char Kind = 'L';
  std::string Path;
  int64_t Number = 0;  // the length for 'L', the offset for 'R' and 'F'
  std::string Bytes;   // 'R'
  int64_t Count = 0;   // 'F': how many bytes
  std::string Copy;    // 'F': the file that holds them
  uint64_t Sum = 0;    // 'F': RangeCheckSum of them
};

// The check sum an 'F' entry holds of its bytes, eight at a time (a copy of megabytes is summed
// in well under a millisecond).
uint64_t RangeCheckSum(std::string_view bytes);

// RangeCheckSum of `size` bytes taken in pieces, for a range read a piece at a time.
class RangeCheckSummer {
 public:
  explicit RangeCheckSummer(uint64_t size);
  // The next piece: each but the last a multiple of eight bytes long.
  void Add(std::string_view piece);
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_;
};

// A journal being written: the magic, then entries, then Seal.
class JournalText {
 public:
  JournalText() : text_(kJournalMagic) {}
  // 'L': `path` was `length` bytes long before the unit.
  void AddLength(const std::string& path, int64_t length);
  // 'R': the original `bytes` of `path` at `offset`.
  void AddRange(const std::string& path, int64_t offset, std::string_view bytes);
  // 'F': the original `bytes` of `path` at `offset` are those of `copy` at the same offset.
  void AddCopiedRange(const std::string& path, int64_t offset, std::string_view bytes,
                      const std::string& copy);
  // The same, for `count` bytes whose RangeCheckSum is `sum`.
  void AddCopiedRange(const std::string& path, int64_t offset, int64_t count, uint64_t sum,
                      const std::string& copy);
  // 'E' and the check sum; the text is complete.
  const std::string& Seal();

 private:
  void AddPath(char kind, const std::string& path, int64_t number);
  std::string text_;
};

// The entries of a journal's bytes; nothing when it has no valid end mark (cut off while it was
// being written, so before the first data write of its unit).
std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text);

// The bytes of the journal file; nothing when it cannot be opened (there is none).
std::optional<std::string> ReadJournal(const std::filesystem::path& journal);

}  // namespace pews::dos
