// One session per installation: a session in a real terminal holds the installation; a second
// start of a menu, a program or a writing pewsetup command is refused with the holder named and
// changes nothing; the lock goes with the session, also when it is killed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "pewsetup/demo_command.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Every file of the installation with its bytes.
std::map<std::string, std::string> Files(const fs::path& top) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), top).string()] = ReadWholeFile(entry.path());
    }
  }
  return files;
}

class SessionLock : public testing::Test {
 protected:
  void SetUp() override {
    PEWS_NEED_PROGRAMS("PEWS", "CONTRIB", "pewsetup");
    if (!TmuxSession::Available()) GTEST_SKIP() << "no tmux";
    std::string error;
    ASSERT_TRUE(InitChurch(church_.path(), "FIRST CHURCH", "2024", "022924", &error)) << error;
    std::ostringstream out, err;
    ASSERT_EQ(RunDemoCommand(church_.path(), {"--members", "12"}, out, err), 0) << err.str();
  }

  // Starts PEWS in the terminal and goes on into the contribution menu, so the lock has passed
  // through an exec.
  void StartSession(TmuxSession& tmux) {
    tmux.Start(church_.path(), "TERM=xterm '" + (BinDirectory() / "PEWS").string() + "'");
    ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
    tmux.SendKeys("5");
    ASSERT_TRUE(tmux.WaitForScreen("C O N T R I B U T I O N   M E N U")) << tmux.Screen();
  }

  TempDir church_;
};

TEST_F(SessionLock, ASecondStartIsRefusedAndChangesNothing) {
  TmuxSession tmux("locked");
  StartSession(tmux);
  const std::map<std::string, std::string> before = Files(church_.path());

  struct Case {
    std::string Program;
    std::vector<std::string> Args;
    int Status;
  };
  const Case cases[] = {
      {"PEWS", {}, 2},
      {"CONTRIB", {(church_.path() / "COMMON.BLK").string()}, 2},
      {"PEWCON", {(church_.path() / "COMMON.BLK").string()}, 2},
      {"pewsetup", {"demo", "--members", "5"}, 1},
      {"pewsetup", {"run", "PEWCON"}, 1},
      {"pewsetup", {"check"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Program);
    const ProcessRun run = RunWithKeys(church_.path(), c.Program, c.Args, "1{ENTER}{ESC}");
    EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
    EXPECT_NE(run.Err.find("are in use at another terminal (process "), std::string::npos)
        << run.Err;
  }
  // keys.txt, out.txt and err.txt are the test's own.
  std::map<std::string, std::string> after = Files(church_.path());
  for (const char* own : {"keys.txt", "out.txt", "err.txt"}) after.erase(own);
  EXPECT_TRUE(after == before);

  // The session itself goes on and ends; then the installation is free.
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.SendKeys("Escape");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
  const ProcessRun free = RunWithKeys(church_.path(), "pewsetup", {"check"}, "");
  EXPECT_EQ(free.Status, 0) << free.Out << free.Err;
}

TEST_F(SessionLock, AKilledSessionLeavesNoLockBehind) {
  TmuxSession tmux("killed");
  StartSession(tmux);
  const ProcessRun refused = RunWithKeys(church_.path(), "PEWS", {}, "{ESC}");
  ASSERT_EQ(refused.Status, 2) << refused.Err;
  tmux.KillServer();  // the terminal goes away with the session in it
  bool free = false;
  for (int attempt = 0; attempt < 100 && !free; ++attempt) {
    free = RunWithKeys(church_.path(), "PEWS", {}, "{ESC}").Status == 0;
    if (!free) ::usleep(100000);
  }
  EXPECT_TRUE(free);
}

// The start of a session removes the halves of COMMON.BLK that programs cut off were writing; a
// writing command refused in a folder that is no installation leaves nothing there.
TEST(SessionStart, LeavesNoLeftoversAndNoLockWhereThereIsNoInstallation) {
  PEWS_NEED_PROGRAMS("PEWS", "pewsetup");
  TestChurch church;
  const fs::path leftover = church.Dir.path() / "COMMON.BLK.999999999.new";
  church.Dir.WriteFile("COMMON.BLK.999999999.new", "EnterKeyCode=1");
  const ProcessRun run = RunWithKeys(church.Dir.path(), "PEWS", {}, "{ESC}");
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_FALSE(fs::exists(leftover));

  TempDir empty;
  empty.WriteFile("members.csv", "last_name\nSmith\n");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"import-members", "members.csv"}, {"demo"}, {"run", "PEWS"}, {"member", "1", "--set",
                                                                          "city=X"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessRun refused = RunWithKeys(empty.path(), "pewsetup", args, "");
    EXPECT_NE(refused.Status, 0);
    EXPECT_FALSE(fs::exists(empty.path() / "PEWS.LCK"));
  }
}

}  // namespace
}  // namespace pews
