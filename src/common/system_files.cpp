/*
 * Reads fixed-length records from the settings file and the church file, and encodes the church
 * name for writing. Settings come through ReadSysflRecords, which gives blanks for what the file
 * lacks; the C-date name and the pledge codes are built from its result. The church readers take a
 * record only if the file holds it whole and otherwise give empty text.
 */
#include "common/system_files.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "common/screen_kit.h"
#include "formats/field_text.h"

namespace pews {
namespace {

std::string NulsToBlanks(std::string bytes) {
  std::replace(bytes.begin(), bytes.end(), '\0', ' ');
  return bytes;
}

// Record `record` of `file` when the file holds it whole; nothing otherwise.
std::optional<std::string> WholeRecord(RandomFile& file, int record) {
  // The end is computed in 64 bits and compared with the file's length: record 2 of 40 bytes needs
  // at least 80 bytes.
  const int64_t end = static_cast<int64_t>(record) * file.RecordLength();
  if (file.Length() < end) return std::nullopt;
  return file.Get(record);
}

}  // namespace

std::vector<std::string> ReadSysflRecords(Machine& m, const CommonBlock& common, int first,
                                          int last) {
  assert(first >= 1 && last >= first);
  const std::string name = common.SystemPath + kSysflDat;
  std::vector<std::string> records(static_cast<size_t>(last - first + 1),
                                   std::string(kSysflRecordLength, ' '));
  if (!m.Files.Exists(name)) return records;
  auto file = m.Files.OpenRandom(name, kSysflRecordLength);
  for (int record = first; record <= last; ++record) {
    // A record past the end reads as NUL bytes, which become blanks.
    records[static_cast<size_t>(record - first)] = NulsToBlanks(file->Get(record));
  }
  return records;
}

std::string ReadSysflRecord(Machine& m, const CommonBlock& common, int record) {
  return ReadSysflRecords(m, common, record, record).front();
}

std::string ReadCDateName(Machine& m, const CommonBlock& common) {
  const std::vector<std::string> records =
      ReadSysflRecords(m, common, kSysflDateName1, kSysflDateName1 + 1);
  // Blanks are cut only after joining, so those at the end of the first record stay as a gap when
  // the second one holds text.
  std::string name = records.at(0) + records.at(1);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (!name.empty()) name[0] = UpperCase(name.substr(0, 1))[0];
  return name;
}

std::vector<int> ReadPledgeAccountCodes(Machine& m, const CommonBlock& common) {
  return PledgeAccountCodes(
      ReadSysflRecords(m, common, kSysflPledgeAccount1, kSysflPledgeAccount1 + 2));
}

std::vector<int> PledgeAccountCodes(const std::vector<std::string>& records) {
  std::vector<int> codes;
  for (const std::string& record : records) {
    // The whole record decides whether it counts, but only characters 5 and 6 give the code:
    // "200812" adds 12. A skipped record leaves no gap, so the codes after it move up one place.
    if (FieldValue(record) <= 0) continue;
    codes.push_back(static_cast<int>(FieldValue(std::string_view(record).substr(4, 2))));
  }
  return codes;
}

std::string ReadChurchName(Machine& m, const std::string& name) {
  return ReadChurchName(m.Files, name);
}

std::string ReadChurchName(FileSystem& files, const std::string& name) {
  if (!files.Exists(name)) return "";
  auto file = files.OpenRandom(name, kChurchRecordLength);
  std::optional<std::string> record = WholeRecord(*file, 1);
  if (!record) return "";
  for (char& c : *record) {
    // The shift must come before TrimField: a blank (32) is stored as 29 and can be recognised
    // only once it is raised again.
    c = static_cast<char>(static_cast<unsigned char>(c) + kChurchNameShift);
  }
  return TrimField(*record);
}

std::array<std::string, 2> ReadChurchAddress(Machine& m, const std::string& name) {
  return ReadChurchAddress(m.Files, name);
}

std::array<std::string, 2> ReadChurchAddress(FileSystem& files, const std::string& name) {
  std::array<std::string, 2> lines;
  if (!files.Exists(name)) return lines;
  auto file = files.OpenRandom(name, kChurchRecordLength);
  for (int i = 0; i < 2; ++i) {
    // Each line is checked by itself, so a file of 80 bytes gives the first address line and
    // leaves the second empty.
    std::optional<std::string> record = WholeRecord(*file, i + 2);
    if (record) lines[static_cast<size_t>(i)] = TrimField(NulsToBlanks(*record));
  }
  return lines;
}

std::string EncodeChurchName(const std::string& name) {
  std::string record = name.substr(0, std::min<size_t>(name.size(), kChurchRecordLength));
  // Padding comes before the shift, so the filler is lowered too and reads back as blanks. "A"
  // (65) is stored as 62; a name over 40 bytes has been cut.
  record.resize(kChurchRecordLength, ' ');
  for (char& c : record) {
    c = static_cast<char>(static_cast<unsigned char>(c) - kChurchNameShift);
  }
  return record;
}

}  // namespace pews
