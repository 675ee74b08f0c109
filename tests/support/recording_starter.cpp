/*
 * Appends each start to a list for the test to read, and looks programs up by exact name, case
 * included.
 */
#include "support/recording_starter.h"

namespace pews {

void RecordingStarter::Start(std::string_view program, const std::string& common_blk, Here) {
  starts.push_back(Start_{std::string(program), common_blk});
}

bool RecordingStarter::Exists(std::string_view program) const {
  if (present.empty()) return true;
  for (const std::string& name : present) {
    if (name == program) return true;
  }
  return false;
}

}  // namespace pews
