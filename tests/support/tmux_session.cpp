/*
 * Drives a program in a detached tmux session through shell commands: Start opens the session,
 * SendKeys and Type feed it, and the Wait methods poll it. Every command names the same private
 * socket, and KillServer runs both before a new start and at destruction.
 */
#include "support/tmux_session.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace pews {

namespace fs = std::filesystem;

namespace {

// Polls every 50 ms, for up to thirty seconds, until `done`.
template <typename Done>
bool PollFor(Done done) {
  // 600 rounds of 50 ms make the thirty seconds, the time `done` itself takes not counted.
  for (int i = 0; i < 600; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

TmuxSession::TmuxSession(std::string session)
    : session_(std::move(session)), socket_((socket_dir_.path() / "tmux").string()) {}

TmuxSession::~TmuxSession() { KillServer(); }

bool TmuxSession::Available() { return std::system("command -v tmux > /dev/null") == 0; }

std::string TmuxSession::Tmux(const std::string& args) {
  // Errors are thrown away, so a command that fails without output gives an empty string.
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
  KillServer();
  Tmux("new-session -d -s " + session_ + " -x 80 -y 25 \"cd '" + directory.string() + "' && " +
       command + "\"");
}

std::string TmuxSession::Screen() { return Tmux("capture-pane -p -t " + session_); }

bool TmuxSession::WaitForScreen(const std::string& text) {
  return PollFor([&] { return Screen().find(text) != std::string::npos; });
}

bool TmuxSession::WaitForEnd() {
  // The arguments go through the shell, so "up" is printed while has-session succeeds; no output
  // means the session is gone.
  return PollFor(
      [&] { return Tmux("has-session -t " + session_ + " 2>/dev/null && echo up").empty(); });
}

void TmuxSession::SendKeys(const std::string& keys) {
  Tmux("send-keys -t " + session_ + " " + keys);
}

void TmuxSession::Type(const std::string& script) {
  for (size_t i = 0; i < script.size(); ++i) {
    std::string key;
    if (script[i] == '{') {
      const size_t end = script.find('}', i);
      const std::string name = script.substr(i + 1, end - i - 1);
      // Other names pass unchanged as tmux key names; the quotes below keep the shell from reading
      // a blank or a dollar sign.
      key = name == "ENTER" ? "Enter" : name == "ESC" ? "Escape" : name;
      i = end;
    } else {
      key = std::string("'") + script[i] + "'";
    }
    SendKeys(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void TmuxSession::KillServer() {
  // The pane's shell leads a process group of its own, which the program it runs shares.
  const int group = std::atoi(Tmux("display -p -t " + session_ + " '#{pane_pid}'").c_str());
  Tmux("kill-server");
  // With no server the text is empty and atoi gives 0. Negated, 0 would signal the test's own
  // group and 1 every process it may signal.
  if (group <= 1) return;
  // Signal 0 only asks whether the group still exists; 100 rounds give it about five seconds.
  for (int i = 0; i < 100 && ::kill(-group, 0) == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(-group, SIGKILL);
}

}  // namespace pews
