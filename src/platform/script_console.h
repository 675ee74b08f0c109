#pragma once
// The key-script console: keys from a script text instead of a keyboard, nothing drawn, {SNAP}
// printing the screen. Used by the executables when stdin is not a terminal and by the tests.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace pews {

// The key-script text of `items`, such that ParseKeyScript gives `items` back: named keys as
// their tokens, "{" as "{{", characters above 127 as UTF-8 of their CP437 glyph.
std::string FormatKeyScript(const std::vector<ScriptItem>& items);

class ScriptConsole : public Console {
 public:
  // `out` must outlive the console; snapshots name `program` (in capitals).
  ScriptConsole(std::string_view script, std::string program, std::ostream& out);

  // Prints the snapshots met before the next key, then takes that key. Throws SessionEnded when
  // the script has no key left.
  Key ReadKey(const TextScreen& screen) override;
  // Takes the next item only when it is a key equal to `key`; a {SNAP} next blocks the take.
  bool TakeKeyIf(const TextScreen& screen, Key key) override;
  // Prints the snapshots met before the next key, then takes that key if there is one. A program
  // that keeps polling after the script has ended (INKEY$ in a loop) gets SessionEnded after
  // kIdlePollLimit empty polls, so the session cannot spin for ever.
  std::optional<Key> PollKey(const TextScreen& screen) override;
  void Bell() override {}
  void Pause(int) override {}
  // Flushes the snapshot stream (the process may be replaced next).
  void Suspend() override;
  std::optional<std::string> RemainingScript() const override;

  // Replaces the keys still to come with `script`.
  void SetScript(std::string_view script);
  // Whether any key or {SNAP} is still to come.
  bool AtEnd() const { return next_ >= items_.size(); }

  static constexpr int kIdlePollLimit = 1000000;

 private:
  void PrintSnapshots(const TextScreen& screen);

  std::vector<ScriptItem> items_;
  size_t next_ = 0;
  int idle_polls_ = 0;
  std::string program_;
  std::ostream& out_;  // outlives this
};

}  // namespace pews
