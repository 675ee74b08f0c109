/*
 * Joins path and file name unchanged, so `data_path` must bring its own trailing separator.
 */
#include "formats/check_index.h"

namespace pews {

std::unique_ptr<RandomFile> OpenCheckIndex(FileSystem& files, const std::string& data_path,
                                           Here line) {
  return files.OpenRandom(data_path + kCheckNdx, kCheckNdxRecordLength, line);
}

}  // namespace pews
