/*
 * Copies in runs of about 64 KB and, when a run hits a full disk, repeats it record by record to
 * find exactly how many fit.
 */
#include "archive/disk_copy.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"

namespace pews::archive {

int CopyRecords(RandomFile& from, int first, int count, RandomFile& to, int to_first) {
  // Records of 512 bytes go 128 at a time; a record longer than 65536 bytes still goes singly.
  const int run = std::max(1, 65536 / from.RecordLength());
  const size_t length = static_cast<size_t>(from.RecordLength());
  int copied = 0;
  while (copied < count) {
    const int records = std::min(run, count - copied);
    const std::string bytes = from.GetRecords(first + copied, records);
    try {
      to.PutRecords(to_first + copied, bytes);
      copied += records;
      continue;
    } catch (const RunTimeError& error) {
      if (error.Number != kErrDiskFull) throw;
    }
    // The run does not fit: record by record up to the first that does not.
    for (int k = 0; k < records; ++k, ++copied) {
      // `copied` advances only after a successful Put, so the caller can resume at first + copied.
      try {
        to.Put(to_first + copied,
               std::string_view(bytes).substr(static_cast<size_t>(k) * length, length));
      } catch (const RunTimeError& error) {
        if (error.Number != kErrDiskFull) throw;
        return copied;
      }
    }
  }
  return copied;
}

}  // namespace pews::archive
