#include "support/test_machine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/run_time_error.h"

namespace pews {
namespace {

TEST(TestMachine, KeysFilesAndScreenGoThroughTheMachine) {
  TestMachine t("a{SNAP}", "pewcon", 200);
  Machine& m = t.machine();
  EXPECT_EQ(m.ReadKey(), CharKey('a'));
  t.SetKeys("{ESC}");  // the machine's own console takes the new keys
  m.Screen.Locate(3, 5);
  m.Screen.Print("\xC9\xCD  ");
  EXPECT_EQ(m.ReadKey(), kKeyEscape);
  EXPECT_THROW(m.ReadKey(), SessionEnded);
  EXPECT_EQ(t.snapshots(), "");  // the {SNAP} went with the replaced keys
  EXPECT_EQ(t.Row(3), "    \u2554\u2550");

  auto file = m.Files.OpenRandom("A:MEMCON.DAT", 131);
  file->Put(1, "x");
  EXPECT_TRUE(std::filesystem::exists(t.dir() / "floppy-a" / "MEMCON.DAT"));
  EXPECT_THROW(file->Put(2, "y"), RunTimeError);  // a drive of 200 bytes holds one record
  t.SetToday("010227");
  EXPECT_EQ(m.Clock.TodayMmddyy(), "010227");
}

}  // namespace
}  // namespace pews
