/*
 * Checks that a text screen saved in BSAVE layout comes back with its characters and attributes,
 * and that loading an absent file raises a run-time error.
 */
#include "common/screen_image.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(ScreenImage, SavesBsaveHeaderAndCellsAndPutsThemBack) {
  TestMachine tm;
  Machine& m = tm.machine();
  m.Screen.PutCell(1, 1, 'A', 0x1E);
  m.Screen.PutCell(25, 80, 'Z', 0x70);
  SaveScreenImage(m, "SCREEN.BIN", 0xB800);
  const std::string bytes = tm.temp().ReadFile("SCREEN.BIN");
  ASSERT_EQ(bytes.size(), 4007u);
  // After the FD mark come three little-endian words: segment B800, offset 0 and length 0FA0,
  // which is 4000 (25 rows of 80 two-byte cells).
  EXPECT_EQ(bytes.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7));
  EXPECT_EQ(bytes.substr(7, 2), "A\x1E");
  // The last cell starts at 7 + (24 * 80 + 79) * 2 = 4005, and 0x70 is 'p'.
  EXPECT_EQ(bytes.substr(4005, 2), "Zp");

  m.Screen.PutCell(1, 1, 'B', 0x07);
  m.Screen.PutCell(25, 80, ' ', 0x07);
  m.Screen.Locate(5, 6);
  LoadScreenImage(m, "screen.bin");
  EXPECT_EQ(m.Screen.CharAt(1, 1), 'A');
  EXPECT_EQ(m.Screen.AttributeAt(1, 1), 0x1E);
  EXPECT_EQ(m.Screen.CharAt(25, 80), 'Z');
  EXPECT_EQ(m.Screen.CursorRow(), 5);
}

TEST(ScreenImage, AMissingImageIsError53) {
  TestMachine tm;
  try {
    LoadScreenImage(tm.machine(), "NONE.BIN");
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.Number, 53);
  }
}

}  // namespace
}  // namespace pews
