/*
 * Locates the built programs through the environment or the running executable, and checks by file
 * existence which of them are there.
 */
#include "support/built_programs.h"

#include <cstdlib>
#include <system_error>

namespace pews {

namespace fs = std::filesystem;

fs::path BinDirectory() {
  if (const char* bin = std::getenv("PEWS_BIN")) return bin;
  std::error_code ec;
  // If the link cannot be read, the path is empty and the result is the relative "bin".
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
}

bool Installed(const std::string& program) {
  const fs::path bin = BinDirectory();
  return !bin.empty() && fs::exists(bin / program);
}

std::string MissingPrograms(std::initializer_list<std::string_view> programs) {
  std::string missing;
  for (const std::string_view program : programs) {
    if (!Installed(std::string(program))) missing += " " + std::string(program);
  }
  return missing;
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace pews
