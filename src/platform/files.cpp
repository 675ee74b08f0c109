/*
 * Supplies fallbacks built on the virtual calls, one record at a time, so a file class overrides
 * them only where it can do better.
 */
#include "platform/files.h"

#include <algorithm>
#include <cassert>

#include "platform/os_error.h"

namespace pews {

using dos::Fail;

void RandomFile::GetInto(int record, std::string& into, Here at) { into = Get(record, at); }

std::string RandomFile::GetRecords(int first, int count, Here at) {
  // Tested before the loop, so a bad first fails even when count is 0.
  if (first < 1) Fail(kErrBadRecordNumber, at);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(std::max(count, 0)) * static_cast<size_t>(RecordLength()));
  for (int k = 0; k < count; ++k) bytes += Get(first + k, at);
  return bytes;
}

void RandomFile::PutRecords(int first, std::string_view bytes, Here at) {
  if (first < 1) Fail(kErrBadRecordNumber, at);
  const size_t length = static_cast<size_t>(RecordLength());
  assert(bytes.size() % length == 0);
  for (size_t offset = 0, record = static_cast<size_t>(first); offset < bytes.size();
       offset += length, ++record) {
    Put(static_cast<int>(record), bytes.substr(offset, length), at);
  }
}

std::optional<int64_t> FileSystem::FileSize(std::string_view name) {
  // OpenRandom creates a missing file, so asking first keeps a size query from leaving an empty
  // one behind.
  if (!Exists(name)) return std::nullopt;
  return OpenRandom(name, 1)->Length();
}

}  // namespace pews
