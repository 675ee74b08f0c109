/*
 * Builds, checks and reads back the bytes of a unit's journal. JournalText appends entries to one
 * string, and Seal closes it with a sum over all that precedes the end mark. ParseJournal walks
 * the same layout and hands out entries only when that sum holds, so its caller gets the whole
 * journal or nothing; a field changed on one side must change on the other. DescribeJournal reads
 * the file, sets a spent journal aside, then parses the rest into one line a file.
 */
#include "platform/journal_format.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "platform/journal.h"

namespace pews {

namespace dos {

namespace {

// Low byte first whatever the machine: 300 in 4 bytes is 2C 01 00 00.
void AppendNumber(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t CheckSum(std::string_view bytes) {  // FNV-1a
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

}  // namespace

// The size is mixed into the starting value, so it must be that of the whole range, known before
// the first piece.
RangeCheckSummer::RangeCheckSummer(uint64_t size) : hash_(14695981039346656037ull ^ size) {}

void RangeCheckSummer::Add(std::string_view piece) {
  uint64_t hash = hash_;
  size_t at = 0;
  // Whole words first, then the odd bytes singly: 12 bytes are one word and four single steps. The
  // same 12 added as 4 and 8 would be cut up differently and give another sum, hence the multiple
  // of eight for each piece but the last.
  for (; at + 8 <= piece.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, piece.data() + at, 8);
    hash = (hash ^ word) * 1099511628211ull;
    // Multiplying carries changes only upwards; the shift brings the high bits back down, so that
    // they reach the low bits of the sum too.
    hash ^= hash >> 29;
  }
  for (; at < piece.size(); ++at) {
    hash = (hash ^ static_cast<unsigned char>(piece[at])) * 1099511628211ull;
  }
  hash_ = hash;
}

uint64_t RangeCheckSum(std::string_view bytes) {
  RangeCheckSummer sum(bytes.size());
  sum.Add(bytes);
  return sum.Value();
}

void JournalText::AddPath(char kind, const std::string& path, int64_t number) {
  text_ += kind;
  AppendNumber(text_, path.size(), 4);
  text_ += path;
  AppendNumber(text_, static_cast<uint64_t>(number), 8);
}

void JournalText::AddLength(const std::string& path, int64_t length) { AddPath('L', path, length); }

void JournalText::AddRange(const std::string& path, int64_t offset, std::string_view bytes) {
  AddPath('R', path, offset);
  AppendNumber(text_, bytes.size(), 4);
  text_ += bytes;
}

void JournalText::AddCopiedRange(const std::string& path, int64_t offset, std::string_view bytes,
                                 const std::string& copy) {
  AddCopiedRange(path, offset, static_cast<int64_t>(bytes.size()), RangeCheckSum(bytes), copy);
}

void JournalText::AddCopiedRange(const std::string& path, int64_t offset, int64_t count,
                                 uint64_t sum, const std::string& copy) {
  AddPath('F', path, offset);
  AppendNumber(text_, static_cast<uint64_t>(count), 8);
  AppendNumber(text_, copy.size(), 4);
  text_ += copy;
  AppendNumber(text_, sum, 8);
}

const std::string& JournalText::Seal() {
  text_ += 'E';
  // The sum leaves out the 'E' just added, as ParseJournal does when it checks. Nothing may be
  // added after this.
  AppendNumber(text_, CheckSum(std::string_view(text_).substr(0, text_.size() - 1)), 8);
  return text_;
}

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
    // Compared with what is left, not as `at + count`, which a huge count from a damaged journal
    // could wrap round.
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
      // The sum must also be the last thing in the text: bytes after it make the journal invalid.
      if (!sum || at != text.size() || *sum != CheckSum(text.substr(0, end))) return std::nullopt;
      return entries;
    }
    if (kind != 'L' && kind != 'R' && kind != 'F') return std::nullopt;
    JournalEntry entry;
    entry.Kind = kind;
    const std::optional<uint64_t> path_length = number(4);
    if (!path_length) return std::nullopt;
    const std::optional<std::string> path = piece(*path_length);
    const std::optional<uint64_t> value = number(8);
    if (!path || !value) return std::nullopt;
    entry.Path = *path;
    entry.Number = static_cast<int64_t>(*value);
    if (kind == 'R') {
      const std::optional<uint64_t> count = number(4);
      if (!count) return std::nullopt;
      const std::optional<std::string> bytes = piece(*count);
      if (!bytes) return std::nullopt;
      entry.Bytes = *bytes;
    }
    if (kind == 'F') {
      const std::optional<uint64_t> count = number(8);
      // Each field is read only if the one before it was there, so testing `sum` alone answers for
      // all four.
      const std::optional<uint64_t> copy_length = count ? number(4) : std::nullopt;
      const std::optional<std::string> copy =
          copy_length ? piece(*copy_length) : std::nullopt;
      const std::optional<uint64_t> sum = copy ? number(8) : std::nullopt;
      if (!sum) return std::nullopt;
      entry.Count = static_cast<int64_t>(*count);
      entry.Copy = *copy;
      entry.Sum = *sum;
    }
    entries.push_back(std::move(entry));
  }
  return std::nullopt;  // no end mark
}

std::optional<std::string> ReadJournal(const std::filesystem::path& journal) {
  const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    // A signal can break off the read before any byte has come; that is not the end of the file,
    // so it reads again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  return text;
}

}  // namespace dos

std::vector<std::string> DescribeJournal(const std::filesystem::path& journal) {
  const std::optional<std::string> text = dos::ReadJournal(journal);
  // The spent test comes before parsing: a spent journal has lost its magic, so ParseJournal would
  // refuse it and it would be reported as cut off.
  if (!text || dos::IsSpentJournal(*text)) return {};
  const std::string name = journal.filename().string();
  const std::optional<std::vector<dos::JournalEntry>> entries = dos::ParseJournal(*text);
  if (!entries) {
    return {name + ": a unit of work cut off before its first data write (nothing to put back)"};
  }
  std::map<std::string, std::pair<int64_t, int>> files;  // length, ranges
  // An 'L' of 4323 and three 'R' or 'F' entries for one path, in whatever order, become "goes back
  // to 4323 bytes, 3 ranges".
  for (const dos::JournalEntry& e : *entries) {
    if (e.Kind == 'L') files[e.Path].first = e.Number;
    if (e.Kind == 'R' || e.Kind == 'F') ++files[e.Path].second;
  }
  std::vector<std::string> lines;
  for (const auto& [path, what] : files) {
    lines.push_back(name + ": a unit of work cut off: " + path + " goes back to " +
                    std::to_string(what.first) + " bytes, " + std::to_string(what.second) +
                    (what.second == 1 ? " range" : " ranges") + " to put back");
  }
  return lines;
}

}  // namespace pews
