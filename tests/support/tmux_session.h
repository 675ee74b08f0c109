#pragma once
// A terminal session under tmux, for the tests that use a program as the office does.

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace pews {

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
  // Kills the server and the session with it. What the session's command started and left
  // behind (a program that outlived its terminal) gets a few seconds to end, then is killed, so
  // that no test leaves a process running.
  void KillServer();

 private:
  std::string Tmux(const std::string& args);

  TempDir socket_dir_;
  std::string session_;
  std::string socket_;
};

}  // namespace pews
