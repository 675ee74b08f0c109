#pragma once
// The files of a contribution year that go onto the archive's diskettes, in the order they are
// copied, and how many records of each.

#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews::archive {

// On disk: keep.
inline constexpr const char* kChurchDatArchived = "CHURCH.DAT";

// One file of the archived year: where it lives in the installation and how many of its records
// go onto the diskettes. `Number` identifies it in MEMCON.VER record 7.
struct ArchivedFile {
  // How many of its records the archive takes, never more than the file holds.
  enum class Span {
    kWhole,           // every record
    kFirstRecord,     // record 1: the counters of TRANSCON.DAT
    kToLastRecord,    // 1..LastRecord of ACCOUNTS.DAT's header
    kCountedMembers,  // 1..count + 1 of a giving file, none when the count is 0
  };
  int Number = 0;
  std::string Name;           // on the diskette: drive + ":" + Name
  std::string Installed;      // DataPath or SystemPath + the name
  bool InSystemPath = false;  // Installed is SystemPath + the name
  int RecordLength = 0;
  Span Records = Span::kWhole;
  bool IsEnvelopeIndex = false;  // ENV.NDX or ENVNY.NDX: as many as the archived count says
};
// The files of contribution diskette 1, in the order they are copied: ENV.NDX and ENVNY.NDX
// (SystemPath), TRANSCON.DAT, ACCOUNTS.DAT and VENDOR.DAT unless the ledger journal is used, and
// the giving files of the five years before `year` (DataPath). MEMCON.DAT follows them
// (ContributionFile).
std::vector<ArchivedFile> YearFiles(const FileSet& set, std::string_view year);
ArchivedFile ContributionFile(const FileSet& set);
// The files of the member diskette: MASCON.DAT (DataPath), MAS.NDX, NAM.NDX, SYSFL.DAT
// (SystemPath), CHURCH.DAT (DataPath).
std::vector<ArchivedFile> MemberDiskFiles(const FileSet& set);

// How many records of `file` the archive copies: by its Span, never more than the file holds;
// 0 when it is missing or empty (it is then left off the diskette; nothing is created).
int RecordsToArchive(FileSystem& files, const ArchivedFile& file);

}  // namespace pews::archive
