#pragma once
// What the archive PEWARCHC and the retrieval PEWRETC share: the diskette labels, the check
// files MEMCON.VER and MASCON.VER, the files of a contribution year in the order they go onto the
// diskettes, the box both programs prompt in, the drive question, and the copy of a run of
// records onto a diskette that may fill.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace pews::archive {

// On disk: keep.
inline constexpr const char* kMemconVer = "MEMCON.VER";
inline constexpr const char* kMasconVer = "MASCON.VER";
inline constexpr const char* kChurchDatArchived = "CHURCH.DAT";
inline constexpr int kVerRecordLength = 4;
// A diskette holds at most this many MEMCON.DAT records: MEMCON.VER counts them in four
// characters.
inline constexpr int kMostContributionsPerDisk = 9999;

// The menu the two programs go back to.
inline constexpr const char* kContribMenu = "CONTRIB";

// The labels to write on the diskettes' paper labels.
//   "CONTRIBUTOR DATA (2026)"   "CONTRIBUTION INFO # 1 (2026)"
std::string MemberDiskLabel(std::string_view year);
std::string ContributionDiskLabel(int number, std::string_view year);
// The label between double quotes, as the screens show it.
std::string Quoted(std::string_view label);

// MEMCON.VER, the check file of every contribution diskette: 4-character records.
//   1 the year  2 the MEMCON.DAT records on this diskette (the last four characters of the
//   number as text)  3 the diskette's number (as text, left-justified)  4 "1" when another
//   diskette follows, "0" on the last
//   5-6 the archived year's EnvelopeIndexCount, right-aligned over the eight characters
//   7 the number of the file of the year (ArchivedFiles) that this diskette continues from an
//   earlier one, 0 for none  8-9 the record of that file this diskette's copy begins with,
//   right-aligned over the eight characters
// Records 5-9 are blank on diskettes that do not carry them.
struct DiskVolume {
  std::string Year;
  int Contributions = 0;
  int Number = 0;
  bool MoreFollows = false;
  std::optional<int> EnvelopeIndexCount;
  int ContinuedFile = 0;
  int ContinuedFrom = 0;

  // Reads records 1-9 of an open MEMCON.VER.
  static DiskVolume Read(RandomFile& ver);
};
// Writes records 1, 3, 4 and 5-9 of `volume`: what a diskette gets before its files.
void WriteVolumeStart(RandomFile& ver, const DiskVolume& volume);
// Writes records 2 and 4 of `volume`: what a diskette gets once its files are on it.
void WriteVolumeEnd(RandomFile& ver, const DiskVolume& volume);
// Records 1-9 of `volume` as WriteVolumeStart and WriteVolumeEnd leave them, 36 bytes.
std::string VolumeRecords(const DiskVolume& volume);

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

// The box the prompts stand in, drawn afresh for each prompt (the bell sounds first): a double
// line from (Top, Left) to (Bottom, Right) in role 4 on role 2 of scheme 3, the title in the top
// rule at column 30 in white (reverse video on a monochrome screen), and a shadow of attribute 7
// on the two columns right of it and the row below.
struct BoxShape {
  int Top;
  int Bottom;
  int Left;
  int Right;
  std::string_view Title;
};
inline constexpr BoxShape kArchiveBox{11, 17, 3, 75, " Contribution archive "};
inline constexpr BoxShape kRetrievalBox{12, 16, 3, 77, " Contribution retrieval "};
void DrawBox(Machine& m, const CommonBlock& common, const BoxShape& box);

// A text of a prompt in the box: plain parts in role 1 on role 2 of scheme 3, highlighted parts
// (key names, labels) in role 3; on a monochrome screen normal and reverse video.
struct BoxText {
  std::string Text;
  bool Highlighted = false;
};
void WriteBoxLine(Machine& m, const CommonBlock& common, int row, int column,
                  const std::vector<BoxText>& parts);
// Blanks `count` cells of `row` from `column` in the box's text colours.
void BlankBoxCells(Machine& m, const CommonBlock& common, int row, int column, int count);

// The error screen: the box; "*ERROR n IN LINE n..." at (row, column); "PRESS [SPACE] TO
// CONTINUE" at (row + 1, 8); `why`, when given, at (row + 2, column). Waits for [SPACE].
void ShowErrorBox(Machine& m, const CommonBlock& common, const BoxShape& box, int row, int column,
                  const RunTimeError& error, std::string_view why = {});

// The screen the programs start on: the shade character 176 in colour 15 on 0 everywhere.
void DrawBackdrop(Machine& m);

// The drive question: `question` at (row, 2) in scheme 1, then "[A/B]: A" with the cursor on the
// "A"; keys upper-cased until A, B, [ENTER] (which means A) or [ESC] (nothing). Afterwards each of
// `restore_rows` is overwritten with 70 shade characters in colour 15 on 0 from column 2.
// SystemPath "A" gives drive C without a question.
std::optional<char> AskDrive(Machine& m, const CommonBlock& common, int row,
                             std::string_view question, const std::vector<int>& restore_rows);

// Reads keys until one of `allowed` (character codes); returns it.
char WaitForKey(Machine& m, std::string_view allowed);

// Copies records first..first + count - 1 of `from` into `to` from record `to_first` on, in order
// and in runs. Returns how many were copied: all of them, or, when `to` lies on a drive that
// fills (error 61), those before the first record that did not fit, which is not written. Other
// errors pass on.
int CopyRecords(RandomFile& from, int first, int count, RandomFile& to, int to_first);

// A pause of the kind the programs make by counting to `count`.
void PauseCounting(Machine& m, int count);

}  // namespace pews::archive
