// What the terminal sessions that end in mailing labels share: a small sample church with the
// full member file, and the labels of everybody printed from the master menu.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pewsetup/demo_command.h"
#include "pewsetup/setup_installation.h"
#include "support/executables.h"

namespace pews {

// Makes `directory` a FIRST CHURCH installation with the full member file and a sample church
// of 12 members. Fails the test when either step fails.
inline void MakeSmallSampleChurch(const std::filesystem::path& directory) {
  std::string error;
  ASSERT_TRUE(InitFirstChurch(directory, &error, true)) << error;
  std::optional<SetupInstallation> church = OpenSetupInstallation(directory, &error);
  ASSERT_TRUE(church && MakeDemoChurch(*church, 12, &error)) << error;
}

// From the master menu in `tmux`: item 4, everybody, mailing labels by name on the printer
// three across; waits for the master menu again and leaves it. The labels are in printer.txt.
inline void PrintLabelsOfEverybody(TmuxSession& tmux) {
  tmux.Type("4");
  ASSERT_TRUE(tmux.WaitForScreen("LISTING OPTIONS")) << tmux.Screen();
  tmux.Type("N{ENTER}");
  ASSERT_TRUE(tmux.WaitForScreen("Correct criterion?")) << tmux.Screen();
  // Labels; by name; to the printer; the address configuration; the first stock; three across.
  tmux.Type("Y{ENTER}{DOWN}{ENTER}{DOWN}{ENTER}{ENTER}{ENTER}{DOWN}{DOWN}{ENTER}");
  ASSERT_TRUE(tmux.WaitForScreen("M A S T E R   M E N U")) << tmux.Screen();
  tmux.Type("{ESC}");
  ASSERT_TRUE(tmux.WaitForEnd()) << tmux.Screen();
}

}  // namespace pews
