#pragma once
// The screen images of the listing selection: list0.bin holds the confirmed summary, list1.bin
// to list8.bin the pick-list windows of the output cascade as they were left.

#include <string>

#include "common/common_block.h"

namespace pews::pewlst {

// SystemPath + "list" + n + ".bin". On disk: keep.
inline std::string ImageFileName(const CommonBlock& common, int n) {
  return common.SystemPath + "list" + std::to_string(n) + ".bin";
}

}  // namespace pews::pewlst
