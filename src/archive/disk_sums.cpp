/*
 * Writes, reads and tests the check sums kept in a diskette's check file. The unfinished mark goes
 * in before the files and reserves the room that WriteDiskSums later overwrites, so it must be
 * sized for as many files as the sums will list. ReadDiskSums turns the records back into a
 * DiskSums, and DiskDisagreement compares that with what SumsOnDisk computes from the files
 * themselves. Files are matched by number, not by position.
 */
#include "archive/disk_sums.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "archive/ver_records.h"
#include "formats/field_text.h"

namespace pews::archive {

using ver_records::GetWide;
using ver_records::PutWide;

// On disk: keep.
constexpr std::string_view kUnfinishedTag = "PART";
constexpr std::string_view kSumsTag = "SUMS";

void WriteUnfinishedMark(RandomFile& ver, int first_record, int files) {
  std::string records(kUnfinishedTag);
  // The tag fills one record and each file takes five more: 11 files need 4 + 5 * 11 * 4 = 224
  // bytes.
  records.append(static_cast<size_t>(5 * files * kVerRecordLength), ' ');
  ver.PutRecords(first_record, records);
}

void WriteDiskSums(RandomFile& ver, int first_record, const std::vector<DiskFileSum>& sums) {
  int record = first_record + 1;
  for (const DiskFileSum& file : sums) {
    // With the tag in record 10, the first file has its number in 11, its count in 12 and 13 and
    // its sum in 14 and 15.
    ver.Put(record++, NumberText(file.Number, kVerRecordLength));
    PutWide(ver, record, file.Records);
    record += 2;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(file.Sum));
    ver.Put(record++, std::string_view(hex, 4));
    ver.Put(record++, std::string_view(hex + 4, 4));
  }
  // The tag last: the sums count only once they are all there.
  ver.Put(first_record, kSumsTag);
}

DiskSums ReadDiskSums(RandomFile& ver, int first_record) {
  DiskSums sums;
  if (ver.RecordCount() < first_record) return sums;
  const std::string tag = ver.Get(first_record);
  if (tag == kUnfinishedTag) sums.Kind = DiskSums::State::kUnfinished;
  if (tag != kSumsTag) return sums;
  sums.Kind = DiskSums::State::kDone;
  // An entry is read only when all five of its records are there, so a cut-off last entry is
  // ignored.
  for (int record = first_record + 1; record + 4 <= ver.RecordCount(); record += 5) {
    DiskFileSum file;
    if (IsBlank(ver.Get(record))) break;  // room left for more
    file.Number = static_cast<int>(FieldValue(ver.Get(record)));
    // A count that GetWide cannot give becomes -1, which no file on the diskette can match, so
    // DiskDisagreement reports it.
    file.Records = GetWide(ver, record + 1).value_or(-1);
    const std::string hex = ver.Get(record + 3) + ver.Get(record + 4);
    file.Sum = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
    sums.Files.push_back(file);
  }
  return sums;
}

uint32_t CheckSum(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The subtraction makes a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch. The text "123456789" gives CBF43926.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<DiskFileSum> SumsOnDisk(FileSystem& files, char drive,
                                    const std::vector<ArchivedFile>& known) {
  std::vector<DiskFileSum> sums;
  for (const ArchivedFile& file : known) {
    const std::string name = std::string(1, drive) + ":" + file.Name;
    if (!files.Exists(name)) continue;
    const std::string bytes = files.ReadAll(name);
    // The division drops a partial last record, but the check sum covers every byte, so a stray
    // tail still shows up as a wrong sum.
    sums.push_back(
        {file.Number, static_cast<int>(bytes.size() / file.RecordLength), CheckSum(bytes)});
  }
  return sums;
}

std::string DiskDisagreement(FileSystem& files, char drive, const std::vector<ArchivedFile>& known,
                             const DiskSums& sums, std::string_view check_file) {
  if (sums.Kind == DiskSums::State::kUnfinished) return "the archive never finished it";
  if (sums.Kind == DiskSums::State::kNone) return "";
  const std::vector<DiskFileSum> there = SumsOnDisk(files, drive, known);
  auto name_of = [&](int number) {
    for (const ArchivedFile& file : known) {
      if (file.Number == number) return file.Name;
    }
    return "file " + std::to_string(number);
  };
  for (const DiskFileSum& want : sums.Files) {
    const auto found = std::find_if(there.begin(), there.end(),
                                    [&](const DiskFileSum& s) { return s.Number == want.Number; });
    if (found == there.end()) return name_of(want.Number) + " is missing";
    if (found->Records != want.Records) {
      return name_of(want.Number) + " has " + std::to_string(found->Records) + " records, " +
             std::string(check_file) + " says " + std::to_string(want.Records);
    }
    if (found->Sum != want.Sum) {
      return name_of(want.Number) + " does not match its check sum in " + std::string(check_file);
    }
  }
  // The reverse pass finds a known file that the sums do not list. Files with names outside
  // `known` go unnoticed, because SumsOnDisk looks only for those names.
  for (const DiskFileSum& extra : there) {
    if (std::none_of(sums.Files.begin(), sums.Files.end(),
                     [&](const DiskFileSum& s) { return s.Number == extra.Number; })) {
      return name_of(extra.Number) + " is not in " + std::string(check_file);
    }
  }
  return "";
}

}  // namespace pews::archive
