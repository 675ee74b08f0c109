#pragma once
// How the terminal console shows a PC cell and which PC key a terminal key is: pure functions,
// kept apart from curses so that they can be tested without a terminal.

#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace pews {

// The terminal's colours for one PC attribute. Colour numbers count red-green-blue as curses
// does (1 red, 4 blue), 8-15 the bright ones.
struct Look {
  int Foreground = 7;  // 0-15 with sixteen colours, else 0-7
  int Background = 0;  // 0-7
  bool Bold = false;   // a bright foreground on a terminal of eight colours
  bool Blink = false;
  bool operator==(const Look&) const = default;
};

// The PC counts blue-green-red, curses red-green-blue: bits 0 and 2 of each colour swap. With
// `sixteen_colours` a bright foreground (bit 3) is colours 8-15, otherwise bold; bit 7 blinks.
Look LookOf(uint8_t attribute, bool sixteen_colours);

// The PC key of what the terminal delivered: `function_key` for curses' KEY_ codes, else the
// character `code` (a Unicode code point). Enter is 13, backspace (also 127) 8, characters the
// PC set has are their CP437 codes; nothing for keys the PC has no key for.
std::optional<Key> KeyOfTerminal(int code, bool function_key);

// How many milliseconds a lone [ESC] waits for the rest of a key sequence: `escdelay`, the
// ESCDELAY of the environment, when it is a number of 0 to 1000; else 25 over a network login
// (`remote`), where a sequence may come in pieces, and 5 at a terminal of this machine, whose
// sequences arrive whole.
int EscapeDelayMs(const char* escdelay, bool remote);

}  // namespace pews
