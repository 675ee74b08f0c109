#pragma once
// The two-record numbers of the check files, shared by the volume records and the sums; used only
// by the archive's own files.

#include <optional>
#include <string>

#include "archive/disk_volume.h"
#include "formats/field_text.h"
#include "formats/right_text.h"
#include "platform/files.h"

namespace pews::archive::ver_records {

inline constexpr int kVerWideNumber = 2 * kVerRecordLength;

// A number of two records: right-aligned over eight characters.
inline void PutWide(RandomFile& ver, int record, int value) {
  const std::string text = RightAligned(value, kVerWideNumber);
  ver.Put(record, text.substr(0, kVerRecordLength));
  ver.Put(record + 1, text.substr(kVerRecordLength));
}

inline std::optional<int> GetWide(RandomFile& ver, int record) {
  const std::string text = ver.Get(record) + ver.Get(record + 1);
  if (IsBlank(text)) return std::nullopt;
  return static_cast<int>(FieldValue(text));
}

}  // namespace pews::archive::ver_records
