// Who may read the church's files: a new installation is its owner's alone, or an office
// group's with `init --group`, and every file made later by a program or the tool takes that
// mode, whatever the mask of the shell that started it; check warns of data files open to all.

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

struct Status {
  mode_t Mode = 0;  // permission bits with set-group-ID
  gid_t Group = 0;
};

Status StatusOf(const fs::path& path) {
  struct stat s {};
  EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
  return {static_cast<mode_t>(s.st_mode & 07777), s.st_gid};
}

// The chart listed to CHART.TXT from the master menu: a report file made by a program.
const std::string kChartToFile = "24F{ENTER}{ENTER}{ENTER}N{ENTER}{ENTER}{ESC}{ESC}";

class InstallationModeTest : public ::testing::Test {
 protected:
  // As a user's shell would start the tool: files readable by all unless told otherwise.
  void SetUp() override { old_mask_ = ::umask(022); }
  void TearDown() override { ::umask(old_mask_); }

  // Every file and folder of `church` has `folders` or `files`, and `group` (but the key script
  // and the output of the run, which the test itself writes there).
  void ExpectEverything(const fs::path& church, mode_t folders, mode_t files, gid_t group) {
    int seen = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(church)) {
      const std::string name = e.path().filename().string();
      if (name == "keys.txt" || name == "out.txt" || name == "err.txt") continue;
      const Status s = StatusOf(e.path());
      EXPECT_EQ(s.Mode, e.is_directory() ? folders : files) << e.path();
      EXPECT_EQ(s.Group, group) << e.path();
      ++seen;
    }
    EXPECT_GT(seen, 20);
  }

  TempDir dir;
  mode_t old_mask_ = 0;
};

TEST_F(InstallationModeTest, ANewInstallationAndWhatItsProgramsMakeAreTheOwnersAlone) {
  PEWS_NEED_PROGRAMS("pewsetup", "PEWS", "PEWCHT");
  const fs::path church = dir.path() / "church";
  ASSERT_EQ(RunWithKeys(dir.path(), "pewsetup", {"-C", "church", "init"}, "").Status, 0);
  EXPECT_EQ(StatusOf(church).Mode, 0700u);
  ASSERT_EQ(RunWithKeys(church, "PEWS", {}, kChartToFile).Status, 0);
  ASSERT_TRUE(fs::exists(church / "data/CHART.TXT"));
  ASSERT_TRUE(fs::exists(church / "COMMON.BLK"));
  ExpectEverything(church, 0700, 0600, ::getgid());

  const ProcessRun sound = RunWithKeys(church, "pewsetup", {"check"}, "");
  EXPECT_EQ(sound.Status, 0) << sound.Out;
  EXPECT_EQ(sound.Out.find("warning"), std::string::npos) << sound.Out;
  fs::permissions(church / "data/MEMCON.DAT", fs::perms::others_read, fs::perm_options::add);
  const ProcessRun open = RunWithKeys(church, "pewsetup", {"check"}, "");
  EXPECT_EQ(open.Status, 0) << open.Out;
  EXPECT_NE(open.Out.find("MEMCON.DAT: warning: readable by every user of this computer (mode "
                          "0604); chmod -R o-rwx the installation"),
            std::string::npos)
      << open.Out;
}

TEST_F(InstallationModeTest, AGroupInstallationSharesEverythingWithTheOfficeGroup) {
  PEWS_NEED_PROGRAMS("pewsetup", "PEWS", "PEWCHT");
  const struct group* own = ::getgrgid(::getgid());
  ASSERT_NE(own, nullptr);
  const fs::path church = dir.path() / "church";
  ASSERT_EQ(
      RunWithKeys(dir.path(), "pewsetup", {"-C", "church", "init", "--group", own->gr_name}, "")
          .Status,
      0);
  ASSERT_EQ(RunWithKeys(church, "PEWS", {}, kChartToFile).Status, 0);
  ASSERT_TRUE(fs::exists(church / "data/CHART.TXT"));
  ExpectEverything(church, 02770, 0660, own->gr_gid);

  // A group the computer does not have is refused before anything is made.
  const ProcessRun refused = RunWithKeys(
      dir.path(), "pewsetup", {"-C", "other", "init", "--group", "no-such-office-group"}, "");
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("there is no group named no-such-office-group"), std::string::npos)
      << refused.Err;
  EXPECT_FALSE(fs::exists(dir.path() / "other"));
}

}  // namespace
}  // namespace pews
