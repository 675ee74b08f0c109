/*
 * Hands control from one program of a chain to the next and checks what goes along: the common
 * block, written to COMMON.BLK with its path as the argument, and the unread part of the key
 * script on standard input. Start does not return when it succeeds, so that case runs in a forked
 * child and the parent judges it by exit status and files. Names that cannot be started raise an
 * error and leave no block behind.
 */
#include "platform/program_starter.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "platform/run_time_error.h"
#include "platform/script_console.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// A program of the chain that writes its arguments and the keys it got on stdin to files.
void WriteNextProgram(const TempDir& dir) {
  dir.WriteFile("bin/NEXT",
                "#!/bin/sh\n"
                "printf '%s' \"$1\" > args.txt\n"
                "cat > keys.txt\n");
  fs::permissions(dir.path() / "bin/NEXT", fs::perms::owner_all);
}

TEST(ExecStarter, ReplacesTheProcessHandingOnTheBlockAndTheUnreadKeys) {
  TempDir dir;
  WriteNextProgram(dir);
  // Written only to bring the install folder into being; the child leaves with 98 if it cannot
  // change into it.
  dir.WriteFile("install/.keep", "");
  const fs::path install = dir.path() / "install";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child may leave only through exec or _exit; returning would let it run the remaining tests
  // a second time.
  if (child == 0) {
    if (::chdir(install.c_str()) != 0) ::_exit(98);  // programs run in the installation
    std::ostringstream snapshots;
    ScriptConsole console("1{ENTER}{SNAP}\xC3\xA9{ESC}", "PEWS", snapshots);
    TextScreen screen;
    // Uses up the 1, so that what is handed on starts at {ENTER}.
    console.ReadKey(screen);
    auto starter = MakeExecStarter(dir.path() / "bin", install, console);
    try {
      starter->Start("NEXT", "EnterKeyCode=13\nChurch=\xE9\n");
    } catch (...) {
    }
    ::_exit(99);  // only when the start failed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // A status of 0 comes from NEXT itself, since the child's own exits are 98 and 99.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.ReadFile("install/COMMON.BLK"), "EnterKeyCode=13\nChurch=\xE9\n");
  EXPECT_EQ(dir.ReadFile("install/args.txt"), fs::absolute(install / "COMMON.BLK").string());
  EXPECT_EQ(dir.ReadFile("install/keys.txt"), "{ENTER}{SNAP}\xC3\xA9{ESC}");
  EXPECT_FALSE(fs::exists(install / "COMMON.BLK.new"));
}

TEST(ExecStarter, MissingOrOddProgramIsNotStarted) {
  TempDir dir;
  WriteNextProgram(dir);
  dir.WriteFile("bin/PLAIN", "not executable");
  std::ostringstream snapshots;
  ScriptConsole console("", "PEWS", snapshots);
  auto starter = MakeExecStarter(dir.path() / "bin", dir.path(), console);
  struct Case {
    const char* Program;
    int Error;
  };
  // PLAIN exists but lacks the execute permission and counts as not found. ../bin/NEXT would lead
  // to a real program and is still refused, as are a .. after the system's folder and an empty
  // name.
  const Case cases[] = {{"SORT", kErrFileNotFound},
                        {"PLAIN", kErrFileNotFound},
                        {"../bin/NEXT", kErrBadFileName},
                        {"system/../NEXT", kErrBadFileName},
                        {"system/", kErrBadFileName},
                        {"", kErrBadFileName}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Program);
    EXPECT_FALSE(starter->Exists(c.Program));
    int error = 0;
    try {
      starter->Start(c.Program, "EnterKeyCode=13\n");
    } catch (const RunTimeError& e) {
      error = e.Number;
    }
    EXPECT_EQ(error, c.Error);
  }
  EXPECT_TRUE(starter->Exists("NEXT"));
  // A name with the system's folder in front is the program of that name beside the others.
  EXPECT_TRUE(starter->Exists("system/NEXT"));
  EXPECT_TRUE(starter->Exists("C:\\PEWS\\NEXT"));
  EXPECT_FALSE(starter->Exists("system/SORT"));
  EXPECT_FALSE(fs::exists(dir.path() / "COMMON.BLK"));  // nothing written for a failed start
}

}  // namespace
}  // namespace pews
