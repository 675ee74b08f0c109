/*
 * Keeps a list of the starts asked for and answers whether a program exists from names matched
 * exactly, case included.
 */
#include "support/recording_starter.h"

namespace pews {

void RecordingStarter::Start(std::string_view program, const std::string& common_blk, Here) {
  Starts.push_back(Start_{std::string(program), common_blk});
}

bool RecordingStarter::Exists(std::string_view program) const {
  if (Present.empty()) return true;
  for (const std::string& name : Present) {
    if (name == program) return true;
  }
  return false;
}

}  // namespace pews
