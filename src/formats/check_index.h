#pragma once
// CHECK.NDX, the check index kept by programs outside this system: the chart of accounts opens it
// with its other files and neither reads nor writes it, so its bytes stay as they are.

#include <memory>
#include <string>

#include "formats/field_text.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kCheckNdx = "CHECK.NDX";
inline constexpr int kCheckNdxRecordLength = 23;
// The record: four fields of 6, 5, 6 and 5 characters, then one byte more.
inline constexpr TextField kCheckNdxFields[] = {{0, 6}, {6, 5}, {11, 6}, {17, 5}};
inline constexpr TextField kCheckNdxLastByte{22, 1};

// Opens `data_path` + "CHECK.NDX" (created empty when missing, as OPEN does). Throws RunTimeError.
std::unique_ptr<RandomFile> OpenCheckIndex(FileSystem& files, const std::string& data_path,
                                           Here at = Here::current());

}  // namespace pews
