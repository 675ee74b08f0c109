#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <optional>
#include <utility>

#include "platform/posix_io.h"
#include "platform/run_time_error.h"

namespace pews {

namespace {

[[noreturn]] void DeviceFault(const std::source_location& at, std::string subject,
                              std::string reason) {
  throw RunTimeError{kErrDeviceFault, at, std::move(subject), std::move(reason)};
}

std::string OsReason(int os_error) { return std::strerror(os_error); }

// A printer whose jobs are appended, each whole, to a file.
class FilePrinter : public Printer {
 public:
  explicit FilePrinter(std::filesystem::path path) : path_(std::move(path)) {}
  ~FilePrinter() override {
    // A job never ended still reaches the paper.
    if (!job_.empty() && Open()) WriteAll(fd_, job_);
    Close();
  }

  void Write(std::string_view bytes, std::source_location at) override {
    // Opening at the first write of a job finds an unwritable target before the report runs.
    if (fd_ < 0 && !Open()) DeviceFault(at, path_.string(), OsReason(errno));
    job_.append(bytes);
  }

  void EndJob(std::source_location at) override {
    if (job_.empty()) return;
    if (fd_ < 0 && !Open()) DeviceFault(at, path_.string(), OsReason(errno));
    const bool written = WriteAll(fd_, job_);
    const int os_error = errno;
    Close();
    if (!written) DeviceFault(at, path_.string(), OsReason(os_error));  // the job stays
    job_.clear();
  }

  void DiscardJob() override { job_.clear(); }

 private:
  bool Open() {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    return fd_ >= 0;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

  std::filesystem::path path_;
  std::string job_;
  int fd_ = -1;
};

// A printer whose jobs are fed to `/bin/sh -c command` on its standard input, one run per job,
// in `directory`, with `programs` at the end of the PATH. The command's own output is discarded
// so it cannot disturb the screen or the snapshot stream.
class CommandPrinter : public Printer {
 public:
  CommandPrinter(std::string command, std::string directory, const std::string& programs)
      : command_(std::move(command)), directory_(std::move(directory)) {
    if (programs.empty()) return;
    const char* path = std::getenv("PATH");
    path_ = (path != nullptr && *path != '\0') ? std::string(path) + ":" + programs : programs;
  }
  ~CommandPrinter() override {
    if (!job_.empty()) Run();
  }

  void Write(std::string_view bytes, std::source_location) override { job_.append(bytes); }

  void EndJob(std::source_location at) override {
    if (job_.empty()) return;
    if (const std::optional<std::string> failed = Run()) {
      DeviceFault(at, "|" + command_, *failed);  // the job stays for the next try
    }
    job_.clear();
  }

  void DiscardJob() override { job_.clear(); }

 private:
  // Feeds the job to the command; nothing when it took it all and ended with status 0, else why
  // it did not.
  std::optional<std::string> Run() {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return "cannot make a pipe: " + OsReason(errno);
    const pid_t child = ::fork();
    if (child < 0) {
      const int os_error = errno;
      ::close(pipe_fds[0]);
      ::close(pipe_fds[1]);
      return "cannot start /bin/sh: " + OsReason(os_error);
    }
    if (child == 0) {
      ::dup2(pipe_fds[0], STDIN_FILENO);
      const int null_fd = ::open("/dev/null", O_WRONLY);
      if (null_fd >= 0) {
        ::dup2(null_fd, STDOUT_FILENO);
        ::dup2(null_fd, STDERR_FILENO);
      }
      if (!directory_.empty() && ::chdir(directory_.c_str()) != 0) ::_exit(126);
      if (!path_.empty()) ::setenv("PATH", path_.c_str(), 1);
      ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(pipe_fds[0]);
    // A command that stops reading must not kill the program with SIGPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    const bool written = WriteAll(pipe_fds[1], job_);
    ::close(pipe_fds[1]);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) return "lost the command: " + OsReason(errno);
    }
    if (WIFSIGNALED(status)) return "the command was ended by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126) return "the command cannot run (exit status 126)";
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return "the command was not found (exit status 127)";
    if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      return "the command ended with exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (!written) return "the command stopped reading before the end of the job";
    return std::nullopt;
  }

  std::string command_;
  std::string directory_;
  std::string path_;  // the command's PATH; empty: the program's own
  std::string job_;
};

}  // namespace

std::unique_ptr<Printer> MakePrinter(std::string target, std::string working_directory,
                                     std::string programs) {
  if (!target.empty() && target[0] == '|') {
    return std::make_unique<CommandPrinter>(target.substr(1), std::move(working_directory),
                                            programs);
  }
  std::filesystem::path path(target);
  if (path.is_relative()) path = std::filesystem::path(working_directory) / path;
  return std::make_unique<FilePrinter>(std::move(path));
}

}  // namespace pews
