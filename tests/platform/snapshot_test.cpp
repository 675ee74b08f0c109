/*
 * Pins the text form of a screen snapshot: a heading with the given name in capitals, then 25 rows
 * of 80 characters, trailing blanks kept and PC characters turned into UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/text_screen.h"

namespace pews {
namespace {

TEST(Snapshot, HeadingThenTwentyFiveFullRowsAsUtf8) {
  TextScreen screen;
  screen.Locate(1, 1);
  screen.Print("\xC9\xCD\xBB");  // box corner, double line, corner
  screen.PutCell(25, 80, 'Z', 7);
  screen.PutCell(2, 1, 0, 7);  // NUL is drawn blank

  const std::string blank_row(80, ' ');
  std::string expected = "=== SCREEN PEWCON ===\n";
  expected += "\u2554\u2550\u2557" + std::string(77, ' ') + "\n";
  for (int row = 2; row <= 24; ++row) expected += blank_row + "\n";
  expected += std::string(79, ' ') + "Z\n";

  EXPECT_EQ(Snapshot(screen, "PEWCON"), expected);
  // A lower-case name gives the same heading.
  EXPECT_EQ(Snapshot(screen, "pewcon"), expected);
}

}  // namespace
}  // namespace pews
