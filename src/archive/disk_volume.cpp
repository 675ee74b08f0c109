/*
 * Builds the diskette labels and converts a DiskVolume to and from the first nine records of
 * MEMCON.VER. WriteVolumeStart runs before the files are copied and WriteVolumeEnd after, when the
 * number of contributions and whether another diskette follows are known. VolumeRecords builds the
 * same bytes in memory, so that the check file can be compared with them after it is written.
 */
#include "archive/disk_volume.h"

#include <algorithm>

#include "archive/ver_records.h"
#include "formats/field_text.h"
#include "formats/right_text.h"

namespace pews::archive {
namespace {

using ver_records::GetWide;
using ver_records::kVerWideNumber;
using ver_records::PutWide;

// MEMCON.VER records. On disk: keep.
constexpr int kVerYear = 1;
constexpr int kVerContributions = 2;
constexpr int kVerNumber = 3;
constexpr int kVerMoreFollows = 4;
constexpr int kVerEnvelopeCount = 5;  // and 6
constexpr int kVerContinuedFile = 7;
constexpr int kVerContinuedFrom = 8;  // and 9

// STR$(value), for the diskette number and the label.
std::string NumberToText(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

// Record 2: the last four characters of the count as text.
std::string ContributionsText(const DiskVolume& volume) {
  const std::string count = NumberToText(volume.Contributions);
  // 12 stays " 12", and 9999 loses its leading space to fit. 10000 would become "0000", which is
  // why a diskette must stay within kMostContributionsPerDisk.
  return count.substr(count.size() - std::min<size_t>(count.size(), kVerRecordLength));
}

}  // namespace

std::string MemberDiskLabel(std::string_view year) {
  return "CONTRIBUTOR DATA (" + std::string(year) + ")";
}

std::string ContributionDiskLabel(int number, std::string_view year) {
  // NumberToText puts a space before a number that is not negative, hence "# 1".
  return "CONTRIBUTION INFO #" + NumberToText(number) + " (" + std::string(year) + ")";
}

std::string Quoted(std::string_view label) { return "\"" + std::string(label) + "\""; }

DiskVolume DiskVolume::Read(RandomFile& ver) {
  DiskVolume volume;
  volume.Year = ver.Get(kVerYear);
  volume.Contributions = static_cast<int>(FieldValue(ver.Get(kVerContributions)));
  volume.Number = static_cast<int>(FieldValue(ver.Get(kVerNumber)));
  volume.MoreFollows = FieldValue(ver.Get(kVerMoreFollows)) != 0;
  // Stays empty when GetWide finds no number, so a missing count can be told from 0; ContinuedFrom
  // falls back to 0 instead.
  volume.EnvelopeIndexCount = GetWide(ver, kVerEnvelopeCount);
  volume.ContinuedFile = static_cast<int>(FieldValue(ver.Get(kVerContinuedFile)));
  volume.ContinuedFrom = GetWide(ver, kVerContinuedFrom).value_or(0);
  return volume;
}

void WriteVolumeStart(RandomFile& ver, const DiskVolume& volume) {
  ver.Put(kVerYear, volume.Year);
  ver.Put(kVerNumber, NumberText(volume.Number, kVerRecordLength));
  ver.Put(kVerMoreFollows, volume.MoreFollows ? "1" : "0");
  PutWide(ver, kVerEnvelopeCount, volume.EnvelopeIndexCount.value_or(0));
  ver.Put(kVerContinuedFile, NumberText(volume.ContinuedFile, kVerRecordLength));
  PutWide(ver, kVerContinuedFrom, volume.ContinuedFrom);
}

void WriteVolumeEnd(RandomFile& ver, const DiskVolume& volume) {
  ver.Put(kVerContributions, ContributionsText(volume));
  // Replaces the value from WriteVolumeStart, which was written before the copy could tell whether
  // the diskette would fill.
  ver.Put(kVerMoreFollows, volume.MoreFollows ? "1" : "0");
}

std::string VolumeRecords(const DiskVolume& volume) {
  // Must match the two writers byte for byte, padding included: VerifyDisk rejects the diskette
  // when records 1-9 differ. A change to a field's format there has to be made here as well.
  return Fit(volume.Year, kVerRecordLength) + Fit(ContributionsText(volume), kVerRecordLength) +
         Fit(NumberText(volume.Number, kVerRecordLength), kVerRecordLength) +
         Fit(volume.MoreFollows ? "1" : "0", kVerRecordLength) +
         RightAligned(volume.EnvelopeIndexCount.value_or(0), kVerWideNumber) +
         Fit(NumberText(volume.ContinuedFile, kVerRecordLength), kVerRecordLength) +
         RightAligned(volume.ContinuedFrom, kVerWideNumber);
}

}  // namespace pews::archive
