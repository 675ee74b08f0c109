#pragma once
// The console: shows page 0 of the text screen and delivers keys. Two kinds: the terminal
// (ncursesw) and the key script (stdin that is not a terminal).

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"

namespace pews {

class Console {
 public:
  virtual ~Console() = default;

  // Shows `screen` as it stands and waits for the next key. In script mode a {SNAP} met here
  // prints the snapshot of `screen` first. Throws SessionEnded when no key will ever come.
  virtual Key ReadKey(const TextScreen& screen) = 0;

  // The [F1]-style trap: takes the next key only when one is waiting and equals `key`; any other
  // key stays for the next read. Never waits. Shows `screen` first in the terminal.
  virtual bool TakeKeyIf(const TextScreen& screen, Key key) = 0;

  // INKEY$: the next key when one is waiting, else nothing. Never waits.
  virtual std::optional<Key> PollKey(const TextScreen& screen) = 0;

  // BEEP: the terminal's bell; nothing in script mode.
  virtual void Bell() = 0;

  // A pause the system makes by counting: a short sleep in the terminal, nothing in script mode.
  virtual void Pause(int milliseconds) = 0;

  // Leaves full-screen mode before the process is replaced or ends; a later ReadKey enters it
  // again.
  virtual void Suspend() = 0;

  // The keys not read yet, as key-script text, for the program that is started next on the same
  // stdin; nothing for the terminal, whose keys stay in the terminal.
  virtual std::optional<std::string> RemainingScript() const { return std::nullopt; }
};

// The key script: every character one key, line ends ignored, {NAME} one special key, {{ a "{",
// {SNAP} a snapshot. Pure function over the text, for the script console and its tests.
struct ScriptItem {
  enum Kind { kKey, kSnap } Kind = kKey;
  pews::Key Key;
};
// Parses `script`. An unknown {NAME} is taken as its characters, "{" first.
std::vector<ScriptItem> ParseKeyScript(std::string_view script);

// The snapshot of page 0 in the fixed form: "=== SCREEN " + program + " ===", then 25 rows of 80
// characters as UTF-8, each ending in "\n", trailing blanks kept.
std::string Snapshot(const TextScreen& screen, std::string_view program);

// Script console reading the whole of `script`; snapshots go to `out`.
std::unique_ptr<Console> MakeScriptConsole(std::string script, std::string program,
                                           std::ostream& out);
// Terminal console through ncursesw on the process's terminal.
std::unique_ptr<Console> MakeTerminalConsole();

}  // namespace pews
