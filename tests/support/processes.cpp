/*
 * Runs a program by fork and exec with its three standard streams tied to files, and reads those
 * files back once it has ended. RunWithKeys writes the key script, calls RunProcess and returns
 * the status with both outputs.
 */
#include "support/processes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/built_programs.h"

namespace pews {

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunProcess(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& directory, const fs::path& input, const fs::path& output,
               const fs::path& errors) {
  // Everything the child needs is made before the fork.
  std::string name = program.filename().string();
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.push_back(name.data());
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // Joining with an absolute path gives that path alone, so the default /dev/null stays itself
  // while plain names land in `directory`.
  const fs::path in_path = fs::absolute(directory / input);
  const fs::path out_path = fs::absolute(directory / output);
  const fs::path err_path = fs::absolute(directory / errors);

  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit leaves the exit handlers and stream buffers inherited from the parent untouched. 127
    // also stands for a failed execv.
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ProcessRun RunWithKeys(const fs::path& directory, const std::string& program,
                       const std::vector<std::string>& args, const std::string& keys) {
  // The unnamed stream closes at the end of this statement, so the keys are on file before the
  // child opens it.
  std::ofstream(directory / "keys.txt", std::ios::binary) << keys;
  const int status =
      RunProcess(BinDirectory() / program, args, directory, "keys.txt", "out.txt", "err.txt");
  return ProcessRun{status, ReadWholeFile(directory / "out.txt"),
                    ReadWholeFile(directory / "err.txt")};
}

}  // namespace pews
