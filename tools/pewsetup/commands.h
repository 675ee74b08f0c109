#pragma once
// The commands of the installation tool: each a name, its usage line and the function that runs
// it, and the tool's main over them. A command's function gets the installation directory (the
// working directory, or the one after -C), the words after the command's name, and the streams
// for its output and its messages; it returns the process status (0 success, 1 failure, 2 a
// usage error).

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/common_block.h"

namespace pews {

using CommandFunction = int (*)(const std::filesystem::path& directory,
                                const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

struct Command {
  const char* Name;
  const char* Usage;  // the whole usage line, e.g. "run PROGRAM [--menu-choice N]"
  CommandFunction Run;
};

// Every command the tool has, in the order `help` lists them.
std::span<const Command> Commands();
// The command named `name`, or nothing.
const Command* FindCommand(std::string_view name);

// The tool's main over `args` (the words after the tool's own name): [-C DIR] COMMAND [ARGS...];
// "help" (also -h, --help, or nothing at all) lists the commands on `out`, one usage line each
// indented two spaces. An unknown command or a missing directory is a message on `err` and
// status 2.
int PewsetupMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// ---- run ------------------------------------------------------------------------------------

// What `run` is asked for: the program and the block the menus would hand it.
struct RunRequest {
  std::string Program;  // in capitals
  CommonBlock Block;
};

// Reads `args` (PROGRAM [--menu-choice N] [--retrieve-year YYYY]) and fills the block from
// `directory`/PEWS.INI exactly as the menus do, then MenuChoice N (default 0) and, when given,
// RetrieveYear. False with a message on `err` when an argument is wrong (`*usage_error` set) or
// PEWS.INI is missing or bad. Reads only PEWS.INI and the index files.
bool PrepareRun(const std::filesystem::path& directory, const std::vector<std::string>& args,
                RunRequest& request, std::ostream& err, bool* usage_error);

// run: PrepareRun, then the program is started in `directory` as a menu starts it (COMMON.BLK
// written there, the process replaced by the executable beside the tool, stdin handed on).
// Returns only on failure: 1 when the program is not there or cannot be started, 2 on a usage
// error.
int RunRunCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err);

}  // namespace pews
