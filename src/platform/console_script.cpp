/*
 * Turns a key script into a list of keys and snapshot marks, then plays that list to the program
 * as its keyboard. ParseKeyScript does the translation up front, so ReadKey, TakeKeyIf and PollKey
 * just move the shared position next_ through items_. ReadKey and PollKey first print the
 * snapshots standing before the next key, while TakeKeyIf leaves them in place. FormatKeyScript
 * goes the other way, so that RemainingScript can pass the unread part on as text.
 */
#include <ostream>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/interrupts.h"
#include "platform/run_time_error.h"
#include "platform/script_console.h"

namespace pews {

namespace {

struct NamedKey {
  std::string_view Name;
  pews::Key Key;
};

// The named keys of a key script. On the keyboard: keep the codes.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", kKeyEnter}, {"ESC", kKeyEscape},   {"BS", kKeyBackspace},  {"TAB", kKeyTab},
    {"F1", FunctionKey(1)}, {"F2", FunctionKey(2)}, {"F3", FunctionKey(3)}, {"F4", FunctionKey(4)},
    {"F5", FunctionKey(5)}, {"F6", FunctionKey(6)}, {"F7", FunctionKey(7)}, {"F8", FunctionKey(8)},
    {"F9", FunctionKey(9)}, {"F10", FunctionKey(10)},
    {"UP", kKeyUp},       {"DOWN", kKeyDown},    {"LEFT", kKeyLeft},     {"RIGHT", kKeyRight},
    {"HOME", kKeyHome},   {"END", kKeyEnd},      {"PGUP", kKeyPgUp},     {"PGDN", kKeyPgDn},
    {"INS", kKeyIns},     {"DEL", kKeyDel},      {"CTRL-D", kKeyCtrlD},
};
// clang-format on

constexpr size_t kLongestName = 6;

// The match is exact; ParseKeyScript runs the name through Upper first, so {esc} and {ESC} give
// the same key.
std::optional<Key> KeyOfName(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.Name == name) return named.Key;
  }
  return std::nullopt;
}

std::optional<std::string_view> NameOfKey(Key key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.Key == key) return named.Name;
  }
  return std::nullopt;
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  return upper;
}

}  // namespace

std::vector<ScriptItem> ParseKeyScript(std::string_view script) {
  std::vector<ScriptItem> items;
  items.reserve(script.size());
  size_t at = 0;
  while (at < script.size()) {
    const char ch = script[at];
    if (ch == '\n' || ch == '\r') {
      ++at;
      continue;
    }
    if (ch == '{') {
      if (at + 1 < script.size() && script[at + 1] == '{') {
        items.push_back({ScriptItem::kKey, CharKey('{')});
        at += 2;
        continue;
      }
      const size_t close = script.find('}', at + 1);
      // The length limit keeps a stray "{" from pairing with a distant "}". For "{F10}" at 0,
      // close is 4 and the name is 4 - 0 - 1 = 3 long; "CTRL-D" just fits with 6.
      if (close != std::string_view::npos && close - at - 1 <= kLongestName) {
        const std::string name = Upper(script.substr(at + 1, close - at - 1));
        if (name == "SNAP") {
          items.push_back({ScriptItem::kSnap, Key{}});
          at = close + 1;
          continue;
        }
        if (const auto key = KeyOfName(name)) {
          items.push_back({ScriptItem::kKey, *key});
          at = close + 1;
          continue;
        }
      }
      // Not a token: the "{" is a key of its own and the characters after it follow.
      items.push_back({ScriptItem::kKey, CharKey('{')});
      ++at;
      continue;
    }
    // A character typed as UTF-8 is the PC key of the same glyph, when the PC has one.
    if (static_cast<uint8_t>(ch) >= 0x80) {
      // Decoding moves a copy of the position, so when it fails or the PC lacks the glyph, at
      // still stands on this byte and the byte itself becomes the key below.
      size_t next = at;
      if (const auto code_point = DecodeUtf8(script, &next)) {
        if (const auto code = Utf8ToCp437(*code_point)) {
          items.push_back({ScriptItem::kKey, Key{*code, 0}});
          at = next;
          continue;
        }
      }
    }
    items.push_back({ScriptItem::kKey, CharKey(ch)});
    ++at;
  }
  return items;
}

// Names are tried before plain characters because the parser drops line ends and may read "{" as
// the start of a token: Enter must come out as {ENTER} and "{" as "{{" to survive being parsed
// again.
std::string FormatKeyScript(const std::vector<ScriptItem>& items) {
  std::string text;
  for (const ScriptItem& item : items) {
    if (item.Kind == ScriptItem::kSnap) {
      text += "{SNAP}";
    } else if (const auto name = NameOfKey(item.Key)) {
      text += '{';
      text += *name;
      text += '}';
    } else if (item.Key.Code == '{') {
      text += "{{";
    } else if (item.Key.Code >= 0x80) {
      text += Cp437ToUtf8(item.Key.Code);
    } else {
      text += static_cast<char>(item.Key.Code);
    }
  }
  return text;
}

std::string Snapshot(const TextScreen& screen, std::string_view program) {
  std::string text = "=== SCREEN " + Upper(program) + " ===\n";
  // Three bytes is the longest UTF-8 form in the glyph table, so 25 rows of 80 need at most 25 *
  // 241 = 6025 bytes after the heading.
  text.reserve(text.size() + kScreenRows * (kScreenColumns * 3 + 1));
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      text += Cp437ToUtf8(screen.CharAt(row, column));
    }
    text += '\n';
  }
  return text;
}

ScriptConsole::ScriptConsole(std::string_view script, std::string program, std::ostream& out)
    : items_(ParseKeyScript(script)), program_(std::move(program)), out_(out) {}

void ScriptConsole::PrintSnapshots(const TextScreen& screen) {
  while (next_ < items_.size() && items_[next_].Kind == ScriptItem::kSnap) {
    out_ << Snapshot(screen, program_);
    ++next_;
  }
  out_.flush();
}

// Snapshots are printed before the end is tested, so a {SNAP} closing the script still appears
// before SessionEnded is thrown.
Key ScriptConsole::ReadKey(const TextScreen& screen) {
  ThrowIfInterrupted();
  PrintSnapshots(screen);
  if (next_ >= items_.size()) throw SessionEnded{};
  idle_polls_ = 0;
  return items_[next_++].Key;
}

// A snapshot mark standing next counts as no match and stays there for the next ReadKey or PollKey
// to print.
bool ScriptConsole::TakeKeyIf(const TextScreen&, Key key) {
  if (next_ >= items_.size()) return false;
  const ScriptItem& item = items_[next_];
  if (item.Kind != ScriptItem::kKey || !(item.Key == key)) return false;
  ++next_;
  return true;
}

// Once the script is used up, empty polls are counted and the one that reaches kIdlePollLimit ends
// the session; without this a program looping on INKEY$ would spin forever. A delivered key sets
// the count back to zero.
std::optional<Key> ScriptConsole::PollKey(const TextScreen& screen) {
  ThrowIfInterrupted();
  PrintSnapshots(screen);
  if (next_ >= items_.size()) {
    if (++idle_polls_ >= kIdlePollLimit) throw SessionEnded{};
    return std::nullopt;
  }
  idle_polls_ = 0;
  return items_[next_++].Key;
}

void ScriptConsole::Suspend() { out_.flush(); }

// Reads from next_ without moving it, and unprinted snapshot marks go along. A used-up script
// gives an empty string, not nullopt.
std::optional<std::string> ScriptConsole::RemainingScript() const {
  return FormatKeyScript(
      std::vector<ScriptItem>(items_.begin() + static_cast<std::ptrdiff_t>(next_), items_.end()));
}

void ScriptConsole::SetScript(std::string_view script) {
  items_ = ParseKeyScript(script);
  next_ = 0;
  idle_polls_ = 0;
}

std::unique_ptr<Console> MakeScriptConsole(std::string script, std::string program,
                                           std::ostream& out) {
  return std::make_unique<ScriptConsole>(script, std::move(program), out);
}

}  // namespace pews
