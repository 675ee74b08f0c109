#include "platform/terminal_probe.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace pews {

// Apart from the console: term.h defines names (lines, columns) that would clash there.
bool TerminalDescriptionKnown(const std::string& name) {
  int status = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
    set_curterm(saved);
    return false;
  }
  del_curterm(set_curterm(saved));
  return true;
}

}  // namespace pews
