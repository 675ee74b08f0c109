#include "platform/program_starter.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <utility>

#include "platform/console.h"
#include "platform/posix_io.h"
#include "platform/run_time_error.h"

namespace pews {

namespace fs = std::filesystem;

namespace {


[[noreturn]] void FailFromErrno(int os_error, const Here& at) {
  throw RunTimeError{ErrorNumberFromErrno(os_error), at};
}

// A program's name is a plain file name: never a path into another folder.
bool IsPlainName(std::string_view program) {
  return !program.empty() && program != "." && program != ".." &&
         program.find_first_of("/\\") == std::string_view::npos &&
         program.find('\0') == std::string_view::npos;
}

// The program a name stands for. A program may name another with the folder of the system's
// programs in front ("system/PEWLST2", "C:\\PEWS\\PEWLST2"): the installation keeps all its
// programs in one folder, so the last part is the name. No part may climb out of a folder (".."),
// so a name never reaches an executable elsewhere; such a name gives "".
std::string_view ProgramPart(std::string_view program) {
  size_t start = 0;
  for (;;) {
    const size_t end = program.find_first_of("/\\:", start);
    const std::string_view part =
        program.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part == "..") return {};
    if (end == std::string_view::npos) return IsPlainName(part) ? part : std::string_view{};
    start = end + 1;
  }
}

// Whether the session ends instead of starting `program`: it is named in kReturnAtVariable.
bool EndsSessionAt(std::string_view program) {
  const char* list = std::getenv(kReturnAtVariable);
  if (list == nullptr) return false;
  std::string_view names(list);
  while (!names.empty()) {
    const size_t comma = names.find(',');
    if (names.substr(0, comma) == program) return true;
    if (comma == std::string_view::npos) break;
    names.remove_prefix(comma + 1);
  }
  return false;
}

bool IsExecutable(const fs::path& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

class ExecStarter : public ProgramStarter {
 public:
  ExecStarter(fs::path bin_directory, fs::path working_directory, Console& console)
      : bin_directory_(std::move(bin_directory)),
        working_directory_(std::move(working_directory)),
        console_(console) {}

  void Start(std::string_view program, const std::string& common_blk, Here at) override {
    const std::string_view name = ProgramPart(program);
    if (name.empty()) throw RunTimeError{kErrBadFileName, at};
    const fs::path executable = bin_directory_ / std::string(name);
    if (!IsExecutable(executable)) throw RunTimeError{kErrFileNotFound, at};
    const fs::path block = fs::absolute(working_directory_ / kCommonBlockFile);
    WriteBlock(block, common_blk, at);
    // A session started for one program (pewsetup run) ends where it would go back to a menu.
    if (EndsSessionAt(name)) throw SessionEnded{};
    // Keys the script has not used yet go on to the next program as its stdin.
    const std::optional<std::string> keys = console_.RemainingScript();
    console_.Suspend();
    std::cout.flush();
    std::fflush(nullptr);
    if (keys) HandOnKeys(*keys, at);
    const std::string program_name(name);
    const std::string block_path = block.string();
    char* const argv[] = {const_cast<char*>(program_name.c_str()),
                          const_cast<char*>(block_path.c_str()), nullptr};
    ::execv(executable.c_str(), argv);
    FailFromErrno(errno, at);
  }

  bool Exists(std::string_view program) const override {
    const std::string_view name = ProgramPart(program);
    return !name.empty() && IsExecutable(bin_directory_ / std::string(name));
  }

 private:
  // Written beside and renamed into place, so the next program never reads half a block.
  static void WriteBlock(const fs::path& block, const std::string& text, const Here& at) {
    // A name of this process's own, so that nothing else can write into the block half made.
    const fs::path temporary = block.string() + "." + std::to_string(::getpid()) + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) FailFromErrno(errno, at);
    if (!WriteAll(fd, text)) {
      const int os_error = errno;
      ::close(fd);
      ::unlink(temporary.c_str());
      FailFromErrno(os_error, at);
    }
    ::close(fd);
    if (::rename(temporary.c_str(), block.c_str()) != 0) {
      const int os_error = errno;
      ::unlink(temporary.c_str());
      FailFromErrno(os_error, at);
    }
  }

  // Replaces stdin with an in-memory file holding `keys`.
  static void HandOnKeys(const std::string& keys, const Here& at) {
    const int fd = ::memfd_create("keys", 0);
    if (fd < 0) FailFromErrno(errno, at);
    if (!WriteAll(fd, keys) || ::lseek(fd, 0, SEEK_SET) != 0 || ::dup2(fd, STDIN_FILENO) < 0) {
      const int os_error = errno;
      ::close(fd);
      FailFromErrno(os_error, at);
    }
    ::close(fd);
  }

  fs::path bin_directory_;
  fs::path working_directory_;
  Console& console_;  // outlives this
};

}  // namespace

std::unique_ptr<ProgramStarter> MakeExecStarter(std::filesystem::path bin_directory,
                                                std::filesystem::path working_directory,
                                                Console& console) {
  return std::make_unique<ExecStarter>(std::move(bin_directory), std::move(working_directory),
                                       console);
}

}  // namespace pews
