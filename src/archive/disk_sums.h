#pragma once
// The check sums an archive diskette carries after the records of its check file, and the test of a
// diskette against them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "archive/archived_files.h"
#include "archive/disk_volume.h"
#include "platform/files.h"

namespace pews::archive {

// The records of this system's own after those of a check file (from record 10 of MEMCON.VER,
// from record 2 of MASCON.VER), which a program that knows only the records before passes over:
//   "PART" while the archive is still writing the diskette; once it is done "SUMS", then for
//   each file on the diskette, in the order written: its number (ArchivedFile::Number), its
//   records (eight characters over two records, right-aligned) and the CRC-32 of its bytes
//   (eight hexadecimal digits over two records).
// A diskette whose check file has neither is an older archive's.
inline constexpr int kMemconVerSums = 10;
inline constexpr int kMasconVerSums = 2;
struct DiskFileSum {
  int Number = 0;
  int Records = 0;
  uint32_t Sum = 0;
  bool operator==(const DiskFileSum&) const = default;
};
struct DiskSums {
  enum class State { kNone, kUnfinished, kDone } Kind = State::kNone;
  std::vector<DiskFileSum> Files;
};
// "PART", and blank records for the sums of up to `files` files, so that the sums still find
// room on a diskette that the files fill.
void WriteUnfinishedMark(RandomFile& ver, int first_record, int files);
// The bytes WriteUnfinishedMark takes on the diskette.
inline constexpr int SumsBytes(int files) { return kVerRecordLength * (1 + 5 * files); }
void WriteDiskSums(RandomFile& ver, int first_record, const std::vector<DiskFileSum>& sums);
DiskSums ReadDiskSums(RandomFile& ver, int first_record);
// CRC-32 (the polynomial of zip files) of `bytes`.
uint32_t CheckSum(std::string_view bytes);

// Each of `files` that is on the diskette in `drive` (as "A:" + its name), with its records and
// check sum as they read from the diskette.
std::vector<DiskFileSum> SumsOnDisk(FileSystem& files, char drive,
                                    const std::vector<ArchivedFile>& known);
// Whether the diskette agrees with its check file `check_file` (which holds `sums`): empty when it
// does or when the check file has no sums (an older archive's), else what does not, for the line
// under the prompt ("ENV.NDX has 3 records, MEMCON.VER says 4").
std::string DiskDisagreement(FileSystem& files, char drive, const std::vector<ArchivedFile>& known,
                             const DiskSums& sums, std::string_view check_file);

}  // namespace pews::archive
