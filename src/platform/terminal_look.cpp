/*
 * Computes a cell's terminal colours and the wait after [ESC] from the arguments alone, keeping no
 * state.
 */
#include "platform/terminal_look.h"

namespace pews {

namespace {

// Blue-green-red to red-green-blue: bits 0 and 2 change places.
int SwapRedBlue(int colour) { return (colour & 2) | ((colour & 1) << 2) | ((colour & 4) >> 2); }

}  // namespace

Look LookOf(uint8_t attribute, bool sixteen_colours) {
  Look look;
  const int foreground = attribute & 15;
  look.Background = SwapRedBlue((attribute >> 4) & 7);
  look.Blink = (attribute & 0x80) != 0;
  if (sixteen_colours) {
    // Bit 3 stays out of the swap: foreground 14 gives 3 | 8 = 11.
    look.Foreground = SwapRedBlue(foreground & 7) | (foreground & 8);
  } else {
    look.Foreground = SwapRedBlue(foreground & 7);
    look.Bold = (foreground & 8) != 0;
  }
  return look;
}

int EscapeDelayMs(const char* escdelay, bool remote) {
  if (escdelay != nullptr && *escdelay != '\0') {
    int ms = 0;
    const char* c = escdelay;
    // Stopping once ms passes 1000 keeps a long run of digits from overflowing the int.
    for (; *c >= '0' && *c <= '9' && ms <= 1000; ++c) ms = ms * 10 + (*c - '0');
    // Text left over, as in "20x", means the default.
    if (*c == '\0' && ms <= 1000) return ms;
  }
  return remote ? 25 : 5;
}

}  // namespace pews
