// The terminal sessions of the tests end with what they started: a program that outlives its
// terminal (one that takes no notice of the hang-up) is killed with the session, so that no test
// leaves a process running on the machine.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// A process that has ended but whose parent has not yet taken its status.
bool Zombie(int pid) {
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'Z';
}

TEST(TmuxSessionEnd, AProgramThatOutlivesItsTerminalIsKilledWithTheSession) {
  if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
  TempDir dir;
  dir.WriteFile("outlive.sh", "trap '' HUP\necho $$ > pid.new && mv pid.new pid\nwhile :; do sleep 1; done\n");
  int pid = 0;
  {
    TmuxSession session("outlives");
    session.Start(dir.path(), "sh ./outlive.sh");
    for (int i = 0; i < 400 && pid == 0; ++i) {
      pid = std::atoi(dir.ReadFile("pid").c_str());
      if (pid == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_GT(pid, 1) << "the script did not start";
  }
  bool gone = false;
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = ::kill(pid, 0) != 0 || Zombie(pid);
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!gone) ::kill(pid, SIGKILL);
  EXPECT_TRUE(gone) << "process " << pid << " still ran after the session";
}

}  // namespace
}  // namespace pews
