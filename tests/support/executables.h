#pragma once
// The built executables in a temporary installation, for the end-to-end tests and the benchmarks:
// where they are, a run with a key script on stdin, and a terminal of 80 x 25 under tmux.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/settings.h"
#include "support/test_machine.h"

namespace pews {

// The folder of the built programs: $PEWS_BIN, else bin/ beside the folder of the running
// executable (the build's bin/ for a test in bin/ or a benchmark in bench/).
std::filesystem::path BinDirectory();

// Whether `program` is built in BinDirectory().
bool Installed(const std::string& program);

// The names of `programs` not built in BinDirectory(), each after a blank; empty when all are.
std::string MissingPrograms(std::initializer_list<std::string_view> programs);

// Whether the tests run under continuous integration: `CI` set in the environment (and not
// empty).
bool UnderCi();

// At the start of a test that drives built programs: a test whose programs are not built is
// skipped, but under CI it fails, so that a build that lost a program cannot pass.
#define PEWS_NEED_PROGRAMS(...)                                                \
  do {                                                                         \
    const std::string pews_missing_ = ::pews::MissingPrograms({__VA_ARGS__});  \
    if (!pews_missing_.empty()) {                                              \
      if (::pews::UnderCi()) FAIL() << "not built under CI:" << pews_missing_; \
      GTEST_SKIP() << "not built:" << pews_missing_;                           \
    }                                                                          \
  } while (false)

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

// A new installation in `directory` as `pewsetup init` makes it, for `church` with contribution
// year `year` and today's date `today` (MMDDYY; empty: the computer's). False, with `error`
// saying why, when it cannot be made.
inline bool InitChurch(const std::filesystem::path& directory, const std::string& church,
                       const std::string& year, const std::string& today, std::string* error) {
  InitOptions options;
  options.Church = church;
  options.Year = year;
  options.Today = today;
  return InitInstallation(directory, options, error);
}

// The settings of a new installation of "FIRST CHURCH" in `directory` (contribution year 2026,
// today 12/22/26, the full member file when asked), made as `pewsetup init --force` makes it;
// nothing, with `error` saying why, when it cannot be made.
inline std::optional<InstallationSettings> InitFirstChurch(const std::filesystem::path& directory,
                                                           std::string* error,
                                                           bool full_member_file = false) {
  InitOptions options;
  options.Church = "FIRST CHURCH";
  options.Year = "2026";
  options.Today = "122226";
  options.FullMemberFile = full_member_file;
  options.Force = true;
  if (!InitInstallation(directory, options, error)) return std::nullopt;
  return LoadSettings(directory, error);
}

// A sample church "FIRST CHURCH" in `directory`, made as `pewsetup init` (contribution year 2026,
// today 12/22/26) and then `pewsetup demo --members N` make it, and opened. Throws
// std::runtime_error saying what failed.
inline SetupInstallation MakeSampleChurch(const std::filesystem::path& directory, int members) {
  std::string error;
  if (!InitChurch(directory, "FIRST CHURCH", "2026", "122226", &error)) {
    throw std::runtime_error(error);
  }
  std::optional<SetupInstallation> opened = OpenSetupInstallation(directory, &error);
  if (!opened || !MakeDemoChurch(*opened, members, &error)) throw std::runtime_error(error);
  return std::move(*opened);
}

// A new installation of "FIRST CHURCH" as `pewsetup init` makes it (contribution year 2026,
// today 12/22/26, the full member file when asked), with its settings, its files and its file set,
// for the end-to-end tests. A failure to make it fails the test.
struct TestChurch {
  explicit TestChurch(bool full_member_file = false);
  TempDir Dir;
  InstallationSettings Settings;
  std::unique_ptr<FileSystem> Files;
  FileSet Set;
};

// One session of 80 x 25 on a tmux server of this session's own, its socket in a temporary
// directory of its own, so that runs in other build folders at the same time neither see nor kill
// it. The server is killed at the end and the socket removed with the directory.
class TmuxSession {
 public:
  explicit TmuxSession(std::string session);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Whether tmux is on the PATH.
  static bool Available();
  // Runs the shell `command` in `directory` in a new session (a server left over is killed first).
  void Start(const std::filesystem::path& directory, const std::string& command);
  // The text of the pane.
  std::string Screen();
  // Waits for `text` to show in the pane (up to thirty seconds: a loaded machine running
  // sanitized programs can be slow; a screen that shows returns at once).
  bool WaitForScreen(const std::string& text);
  // Waits (as long) for the session to end, its command having exited.
  bool WaitForEnd();
  // Sends tmux key names (`Escape`, `5`, ...).
  void SendKeys(const std::string& keys);
  // Sends a key-script text ({ENTER}, {ESC}, characters) one key at a time.
  void Type(const std::string& script);
  // Kills the server and the session with it.
  void KillServer();

 private:
  std::string Tmux(const std::string& args);

  TempDir socket_dir_;
  std::string session_;
  std::string socket_;
};

}  // namespace pews
