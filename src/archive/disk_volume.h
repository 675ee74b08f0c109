#pragma once
// A diskette of the archive: the labels written on its paper label and its check file, MEMCON.VER
// on a contribution diskette, MASCON.VER on the member diskette.

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pews::archive {

// On disk: keep.
inline constexpr const char* kMemconVer = "MEMCON.VER";
inline constexpr const char* kMasconVer = "MASCON.VER";
inline constexpr int kVerRecordLength = 4;
// A diskette holds at most this many MEMCON.DAT records: MEMCON.VER counts them in four
// characters.
inline constexpr int kMostContributionsPerDisk = 9999;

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

}  // namespace pews::archive
