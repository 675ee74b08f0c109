/*
 * Joins path and name as they stand, so a folder needs its trailing separator.
 */
#include "formats/check_index.h"

namespace pews {

std::unique_ptr<RandomFile> OpenCheckIndex(FileSystem& files, const std::string& data_path,
                                           Here at) {
  return files.OpenRandom(data_path + kCheckNdx, kCheckNdxRecordLength, at);
}

}  // namespace pews
