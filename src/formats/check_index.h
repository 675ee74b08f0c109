#pragma once
// CHECK.NDX, the check index kept by programs outside this system: the chart of accounts opens it
// with its other files and neither reads nor writes it, so its bytes stay as they are.

#include <memory>
#include <string>

#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kCheckNdx = "CHECK.NDX";
inline constexpr int kCheckNdxRecordLength = 23;  // fields of 6, 5, 6 and 5 characters, 1 over

// Opens `data_path` + "CHECK.NDX" (created empty when missing, as OPEN does). Throws RunTimeError.
std::unique_ptr<RandomFile> OpenCheckIndex(FileSystem& files, const std::string& data_path,
                                           Here line = Here::current());

}  // namespace pews
