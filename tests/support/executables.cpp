/*
 * Runs the built programs for end-to-end tests in two ways: once, with a file of keys as standard
 * input and both output streams caught in files, or live in a tmux pane that is typed into and
 * read back as text. A single run goes from RunWithKeys to RunProcess, which forks, redirects,
 * waits and hands back the exit code. A live session has to be started before keys are sent or its
 * screen is read. What happens in the pane is awaited by polling, and the session's tmux commands
 * all go through one shell call on its own socket.
 */
#include "support/executables.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace pews {

TestChurch::TestChurch(bool full_member_file) {
  std::string error;
  std::optional<InstallationSettings> loaded = InitFirstChurch(Dir.path(), &error, full_member_file);
  if (!loaded) ADD_FAILURE() << error;
  Settings = loaded.value_or(InstallationSettings{});
  Files = MakeDosFiles(Dir.path(), {});
  Set = FileSet::From(Settings.DataPath, Settings.SystemPath, Settings.InstallOptions);
}

namespace fs = std::filesystem;

fs::path BinDirectory() {
  // PEWS_BIN wins when set; otherwise the folder is found from the running test, so /b/tests/run
  // gives /b/bin.
  if (const char* bin = std::getenv("PEWS_BIN")) return bin;
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "bin";
}

bool Installed(const std::string& program) {
  const fs::path bin = BinDirectory();
  // PEWS_BIN set to nothing gives an empty path, which counts as no program installed.
  return !bin.empty() && fs::exists(bin / program);
}

std::string MissingPrograms(std::initializer_list<std::string_view> programs) {
  std::string missing;
  for (const std::string_view program : programs) {
    // Each name brings its own leading space: two missing programs give " a b", none gives an
    // empty string.
    if (!Installed(std::string(program))) missing += " " + std::string(program);
  }
  return missing;
}

bool UnderCi() {
  const char* ci = std::getenv("CI");
  // A CI variable that is set but empty counts as not running under CI.
  return ci != nullptr && *ci != '\0';
}

std::string ReadWholeFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, not as an error.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int RunProcess(const fs::path& program, const std::vector<std::string>& args,
               const fs::path& directory, const fs::path& input, const fs::path& output,
               const fs::path& errors) {
  // Everything the child needs is made before the fork.
  std::string name = program.filename().string();
  // execv takes pointers to writable characters, so the arguments are copied; `copies` must not
  // change once argv points into it.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.push_back(name.data());
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const fs::path in_path = fs::absolute(directory / input);
  const fs::path out_path = fs::absolute(directory / output);
  const fs::path err_path = fs::absolute(directory / errors);

  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child leaves by _exit, so it neither runs the test program's exit handlers nor flushes
    // output buffers inherited from it. The program is started after the chdir, so a relative
    // program path counts from `directory`.
    if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  // Waits without a time limit: a program that never ends holds up the test.
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A program ended by a signal gives -1, like a failed fork, which no real exit code (0 to 255)
  // can equal.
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

namespace {

// Polls every 50 ms, for up to thirty seconds, until `done`.
template <typename Done>
bool PollFor(Done done) {
  // 600 rounds of 50 ms make the thirty seconds; the time `done` itself takes comes on top. The
  // test comes before the sleep, so a condition already met costs no wait.
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

TmuxSession::TmuxSession(std::string session)
    : session_(std::move(session)), socket_((socket_dir_.path() / "tmux").string()) {}

// Runs before the members are destroyed, while the socket path is still there to reach the server.
TmuxSession::~TmuxSession() { KillServer(); }

bool TmuxSession::Available() { return std::system("command -v tmux > /dev/null") == 0; }

std::string TmuxSession::Tmux(const std::string& args) {
  // `args` reaches the shell as it stands, so callers do their own quoting. Error text is dropped,
  // so a failed command looks like one that printed nothing.
  const std::string command =
      "LC_ALL=C.UTF-8 tmux -u -S '" + socket_ + "' " + args + " 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

void TmuxSession::Start(const fs::path& directory, const std::string& command) {
  // Clears a session left from an earlier Start, whose name would make new-session fail.
  KillServer();
  Tmux("new-session -d -s " + session_ + " -x 80 -y 25 \"cd '" + directory.string() + "' && " +
       command + "\"");
}

std::string TmuxSession::Screen() { return Tmux("capture-pane -p -t " + session_); }

bool TmuxSession::WaitForScreen(const std::string& text) {
  return PollFor([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForEnd() {
  // has-session prints nothing itself, so the echo is the sign of life; a missing session or
  // server leaves the output empty.
  return PollFor(
      [&] { return Tmux("has-session -t " + session_ + " 2>/dev/null && echo up").empty(); });
}

void TmuxSession::SendKeys(const std::string& keys) {
  Tmux("send-keys -t " + session_ + " " + keys);
}

// Sends "Y{ENTER}" as 'Y' and then Enter. A name in braces other than ENTER and ESC goes to tmux
// unchanged, so it must be a tmux key name, and each "{" needs its "}".
void TmuxSession::Type(const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    std::string key;
    if (script[i] == '{') {
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      key = name == "ENTER" ? "Enter" : name == "ESC" ? "Escape" : name;
      i = end;
    } else {
      key = std::string("'") + script[i] + "'";
    }
    SendKeys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TmuxSession::KillServer() { Tmux("kill-server"); }

}  // namespace pews
