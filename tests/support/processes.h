#pragma once
// Programs run as processes of their own, with a key script on stdin and their output kept.

#include <filesystem>
#include <string>
#include <vector>

namespace pews {

// The bytes of the file at `path`; empty when missing.
std::string ReadWholeFile(const std::filesystem::path& path);

// Runs `program` with `args` in `directory`, stdin from `input`, stdout to `output` and stderr to
// `errors` (made anew), and waits for it. Its exit status; -1 when it could not be started or
// ended by a signal.
int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& directory, const std::filesystem::path& input,
               const std::filesystem::path& output = "/dev/null",
               const std::filesystem::path& errors = "/dev/null");

struct ProcessRun {
  int Status;
  std::string Out, Err;
};

// Runs `program` of BinDirectory() with `args` in `directory`, `keys` as stdin (the key script,
// kept in keys.txt there); stdout and stderr are kept in out.txt and err.txt.
ProcessRun RunWithKeys(const std::filesystem::path& directory, const std::string& program,
                       const std::vector<std::string>& args, const std::string& keys);

}  // namespace pews
