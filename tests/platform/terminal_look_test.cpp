/*
 * Translates between the PC and a curses terminal: screen attributes into colours, terminal key
 * codes into PC keys, and the user's escape delay text into a wait in milliseconds. Each test runs
 * a table through one function and passes in everything the answer depends on, so no terminal is
 * needed.
 */
#include "platform/terminal_look.h"

#include <gtest/gtest.h>

namespace pews {
namespace {

// The attribute's low four bits are the foreground, the next three the background, the top bit
// blinking. PC colours count blue as 1 and red as 4, curses the other way round, so those bits
// swap. 0x4E has foreground 14, bright red + green, which becomes 3 + 8 = 11, and background 4,
// which becomes 1. With eight colours the foreground stays 3 and the third field carries the
// brightness.
TEST(TerminalLook, PcColoursAsCursesColours) {
  struct Case {
    uint8_t Attribute;
    Look Sixteen;
    Look Eight;
  };
  // Curses colours: 0 black 1 red 2 green 3 yellow 4 blue 5 magenta 6 cyan 7 white, +8 bright.
  // clang-format off
  const Case cases[] = {
      {0x07, {7, 0, false, false},  {7, 0, false, false}},   // light grey on black
      {0x01, {4, 0, false, false},  {4, 0, false, false}},   // PC blue
      {0x04, {1, 0, false, false},  {1, 0, false, false}},   // PC red
      {0x02, {2, 0, false, false},  {2, 0, false, false}},   // green stays
      {0x03, {6, 0, false, false},  {6, 0, false, false}},   // PC cyan (blue + green)
      {0x06, {3, 0, false, false},  {3, 0, false, false}},   // PC brown (red + green)
      {0x05, {5, 0, false, false},  {5, 0, false, false}},   // magenta stays
      {0x0E, {11, 0, false, false}, {3, 0, true, false}},    // yellow: bright brown
      {0x09, {12, 0, false, false}, {4, 0, true, false}},    // bright blue
      {0x0F, {15, 0, false, false}, {7, 0, true, false}},    // white
      {0x1F, {15, 4, false, false}, {7, 4, true, false}},    // white on blue
      {0x4E, {11, 1, false, false}, {3, 1, true, false}},    // yellow on red
      {0x30, {0, 6, false, false},  {0, 6, false, false}},   // black on cyan
      {0x60, {0, 3, false, false},  {0, 3, false, false}},   // black on brown
      {0x70, {0, 7, false, false},  {0, 7, false, false}},   // reverse
      {0x87, {7, 0, false, true},   {7, 0, false, true}},    // blinking grey
      {0xCF, {15, 1, false, true},  {7, 1, true, true}},     // blinking white on red
  };
  // clang-format on
  for (const Case& c : cases) {
    // Cast because a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(c.Attribute));
    EXPECT_EQ(LookOf(c.Attribute, true), c.Sixteen);
    EXPECT_EQ(LookOf(c.Attribute, false), c.Eight);
  }
}

TEST(TerminalLook, TerminalKeysAsPcKeys) {
  // Curses' key codes (octal, as the curses manual lists them).
  constexpr int kCursesDown = 0402, kCursesUp = 0403, kCursesLeft = 0404, kCursesRight = 0405;
  constexpr int kCursesHome = 0406, kCursesBackspace = 0407, kCursesF0 = 0410;
  constexpr int kCursesDelete = 0512, kCursesInsert = 0513, kCursesPageDown = 0522;
  constexpr int kCursesPageUp = 0523, kCursesEnter = 0527, kCursesEnd = 0550;
  constexpr int kCursesMouse = 0631;
  struct Case {
    int Code;
    // Tells key codes from characters, whose numbers overlap: octal 0407 is 263, Backspace as a
    // key code but a letter in Unicode.
    bool FunctionKey;
    std::optional<pews::Key> Key;
  };
  // F10 is the last function key given a PC key, so F11 yields nothing. Characters go over to
  // their PC code, 0xE9 to 0x82, and one outside the PC set, such as 0x4E2D, yields nothing.
  const Case cases[] = {
      {kCursesF0 + 1, true, Key{0, 59}},
      {kCursesF0 + 10, true, Key{0, 68}},
      {kCursesF0 + 5, true, Key{0, 63}},
      {kCursesF0 + 11, true, std::nullopt},
      {kCursesUp, true, Key{0, 72}},
      {kCursesDown, true, Key{0, 80}},
      {kCursesLeft, true, Key{0, 75}},
      {kCursesRight, true, Key{0, 77}},
      {kCursesHome, true, Key{0, 71}},
      {kCursesEnd, true, Key{0, 79}},
      {kCursesPageUp, true, Key{0, 73}},
      {kCursesPageDown, true, Key{0, 81}},
      {kCursesInsert, true, Key{0, 82}},
      {kCursesDelete, true, Key{0, 83}},
      {kCursesEnter, true, Key{13, 0}},
      {kCursesBackspace, true, Key{8, 0}},
      {kCursesMouse, true, std::nullopt},
      {13, false, Key{13, 0}},
      {10, false, Key{13, 0}},
      {127, false, Key{8, 0}},
      {8, false, Key{8, 0}},
      {27, false, Key{27, 0}},
      {'a', false, Key{'a', 0}},
      {4, false, Key{4, 0}},
      {0xE9, false, Key{0x82, 0}},
      {0x2550, false, Key{0xCD, 0}},
      {0x4E2D, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Code);
    EXPECT_EQ(KeyOfTerminal(c.Code, c.FunctionKey), c.Key);
  }
}

TEST(TerminalLook, EscapeWaitsShortAtHomeLongerOverTheNetworkAndAsTheUserSays) {
  struct Case {
    const char* Escdelay;
    bool Remote;
    int Ms;
  };
  // A whole number from 0 to 1000 is taken as it is. Other text, such as 1001, 12ms, -3 or a
  // number too long for a 32-bit int, falls back to 5 ms locally and 25 ms remotely, just as an
  // unset or empty value does.
  const Case cases[] = {
      {nullptr, false, 5}, {nullptr, true, 25}, {"", false, 5},     {"0", true, 0},
      {"100", false, 100}, {"1000", true, 1000}, {"1001", false, 5}, {"12ms", true, 25},
      {"-3", false, 5},    {"99999999999", true, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Escdelay == nullptr ? "unset" : c.Escdelay);
    EXPECT_EQ(EscapeDelayMs(c.Escdelay, c.Remote), c.Ms);
  }
}

}  // namespace
}  // namespace pews
