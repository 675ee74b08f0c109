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
    std::string Program;
    std::string CommonBlk;
  };
  void Start(std::string_view program, const std::string& common_blk, Here at) override;
  bool Exists(std::string_view program) const override;
  std::vector<Start_> Starts;
  std::vector<std::string> Present;
};

}  // namespace pews
