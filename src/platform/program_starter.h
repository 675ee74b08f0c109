#pragma once
// Starting a program by name: the running program is replaced by the named one, which receives
// the COMMON block. The block is passed here as its COMMON.BLK text so that this layer does not
// depend on what the block holds.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pews {

// The block on its way from one program to the next, in the installation; written as
// COMMON.BLK.<process>.new and renamed into place. On disk: keep.
inline constexpr const char* kCommonBlockFile = "COMMON.BLK";

class Console;

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Writes `common_blk` to COMMON.BLK in the working directory and replaces the process with
  // the executable `program` beside the running one. Returns only in tests. Error 53 when the
  // program does not exist.
  virtual void Start(std::string_view program, const std::string& common_blk,
                     Here at = Here::current()) = 0;
  // Whether an executable of that name is there to be started.
  virtual bool Exists(std::string_view program) const = 0;
};

// The environment variable that names, comma-separated, the programs at which a session ends
// instead of starting them (after COMMON.BLK is written): `pewsetup run` sets it to the menus,
// so one program runs and the shell comes back.
inline constexpr const char* kReturnAtVariable = "PEWS_RETURN_AT";

// The real starter: executables in `bin_directory`, the block written into `working_directory`
// (whole, by rename) and its absolute path the only argument; `console` leaves full-screen mode
// before execv. When the console reads a key script, the keys it has not used yet become the
// started program's stdin, so one script drives the whole chain. A name with a folder in front
// (the system's folder, as a program may name another) is the program of its last part in
// `bin_directory`. Error 64 for an empty name or one with a ".." part, 53 when the program is
// missing; nothing is written then.
std::unique_ptr<ProgramStarter> MakeExecStarter(std::filesystem::path bin_directory,
                                                std::filesystem::path working_directory,
                                                Console& console);

}  // namespace pews
