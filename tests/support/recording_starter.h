#pragma once
// A program starter for tests: records each start instead of starting anything.

#include <string>
#include <string_view>
#include <vector>

#include "platform/program_starter.h"

namespace pews {

// Records each start; programs named in `present` (all when empty) exist.
class RecordingStarter : public ProgramStarter {
 public:
  struct Start_ {
    std::string program;
    std::string common_blk;
  };
  void Start(std::string_view program, const std::string& common_blk, Here line) override;
  bool Exists(std::string_view program) const override;
  std::vector<Start_> starts;
  std::vector<std::string> present;
};

}  // namespace pews
