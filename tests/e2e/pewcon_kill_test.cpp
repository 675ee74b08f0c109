// kill -9 at random moments of a long contribution-entry session: the built PEWS, fed a key
// script of many contributions, is killed and started again fifty times on the same church.
// After each next start the files stand at the edge of a unit of work, never inside one: the
// check finds nothing, and no journal of a unit is left.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/env_index.h"
#include "pewsetup/check_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Starts PEWS in `directory` with `keys_file` as its key script; its process number.
pid_t StartSession(const fs::path& directory, const fs::path& keys_file) {
  const std::string program = (BinDirectory() / "PEWS").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    const int in = ::open(keys_file.c_str(), O_RDONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), argv);
    ::_exit(127);
  }
  return pid;
}

// The problems of the church's files, warnings left out, one a line.
std::string Problems(const fs::path& directory) {
  std::string error;
  std::optional<SetupInstallation> church = OpenSetupInstallation(directory, &error);
  if (!church) return error;
  std::string text;
  for (const CheckProblem& p : CheckInstallation(*church->Files, church->Settings)) {
    if (!p.Warning) text += p.Text() + "\n";
  }
  return text;
}

TEST(PewconKill, KilledAtRandomMomentsTheFilesStayAtTheEdgeOfAUnit) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON");
  TempDir dir;
  SetupInstallation church = MakeSampleChurch(dir.path(), 40);
  std::vector<int> envelopes;
  {
    auto env = church.Files->OpenRandom(church.Set.System(kEnvNdx), kEnvNdxRecordLength);
    for (int record = 1; record <= env->RecordCount(); ++record) {
      const int envelope = EnvelopeIndexEntry::Decode(env->Get(record)).EnvelopeNumber;
      if (envelope < kFreeEnvelope) envelopes.push_back(envelope);
    }
  }
  ASSERT_GE(envelopes.size(), 10u);
  // Contribution entry from the master menu: forty contributions of 15.00 over codes 01 and 02
  // with a check each ("c" confirms a deviation warning where one comes), then Save.
  std::string keys = "1";
  for (int i = 0; i < 40; ++i) {
    keys += std::to_string(envelopes[static_cast<size_t>(i) % envelopes.size()]) +
            "{ENTER}15{ENTER}{ENTER}122026" + std::to_string(100 + i) +
            "{ENTER}0110{ENTER}{ENTER}025{ENTER}{ENTER}Yc";
  }
  keys += "NS";
  // Not keys.txt, which RunWithKeys writes.
  const fs::path keys_file = dir.path() / "session.txt";
  dir.WriteFile("session.txt", keys);
  ASSERT_EQ(Problems(dir.path()), "");

  // How long a whole session takes here, so that the kills fall all over it.
  const auto start = std::chrono::steady_clock::now();
  int status = 0;
  ::waitpid(StartSession(dir.path(), keys_file), &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - start);
  ASSERT_EQ(Problems(dir.path()), "");
  std::mt19937 random(20261224);
  int64_t span = whole.count();
  int killed = 0;
  // Fifty kills inside a session. A session that a busy machine let end before its kill makes
  // the next moments fall earlier.
  for (int round = 0; round < 200 && killed < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t session = StartSession(dir.path(), keys_file);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int64_t>(0, span)(random)));
    ::kill(session, SIGKILL);
    ::waitpid(session, &status, 0);
    if (WIFSIGNALED(status)) {
      ++killed;
    } else {
      span = std::max<int64_t>(1000, span / 2);
    }
    // The next start puts back a unit the kill cut off; its key script ends it at once. A task
    // that shared the killed session's files (the sanitizers' leak checker at its exit) may hold
    // the lock a moment longer: the start is refused until the last of them is gone.
    ProcessRun next = RunWithKeys(dir.path(), "PEWS", {}, "");
    for (int wait = 0; wait < 50 && next.Status == 2 &&
                       next.Err.find("in use at another terminal") != std::string::npos;
         ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      next = RunWithKeys(dir.path(), "PEWS", {}, "");
    }
    EXPECT_EQ(next.Status, 0) << next.Err;
    EXPECT_FALSE(fs::exists(dir.path() / kJournalFile));
    const std::string problems = Problems(dir.path());
    EXPECT_EQ(problems, "");
    if (!problems.empty()) break;
  }
  EXPECT_EQ(killed, 50);
}

}  // namespace
}  // namespace pews
