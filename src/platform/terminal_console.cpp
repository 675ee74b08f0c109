// The terminal console: page 0 of the text screen drawn through ncursesw, keys read as the PC
// delivers them. The one place that speaks curses.

#define NCURSES_WIDECHAR 1
#include <curses.h>
// curses defines macros that clash with ordinary names.
#undef scroll
#undef clear
#undef erase
#undef move
#undef refresh
#undef timeout
#undef border
#undef box
#undef instr

#include <langinfo.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/drawn_screen.h"
#include "platform/interrupts.h"
#include "platform/run_time_error.h"
#include "platform/terminal_look.h"
#include "platform/terminal_probe.h"

namespace pews {

namespace {

// A monotonic clock in milliseconds, as cheap as a clock can be read: the coarse clock (a few
// milliseconds' grain) where there is one. Asked before every line of a report.
int64_t CoarseMilliseconds() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0) {
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
#endif
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct TerminalKey {
  int Curses;
  pews::Key Key;
};

// Curses' key codes and the PC's extended keys. On the keyboard: keep the scan codes.
// clang-format off
const TerminalKey kTerminalKeys[] = {
    {KEY_F(1), FunctionKey(1)}, {KEY_F(2), FunctionKey(2)}, {KEY_F(3), FunctionKey(3)},
    {KEY_F(4), FunctionKey(4)}, {KEY_F(5), FunctionKey(5)}, {KEY_F(6), FunctionKey(6)},
    {KEY_F(7), FunctionKey(7)}, {KEY_F(8), FunctionKey(8)}, {KEY_F(9), FunctionKey(9)},
    {KEY_F(10), FunctionKey(10)},
    {KEY_UP, kKeyUp},     {KEY_DOWN, kKeyDown},   {KEY_LEFT, kKeyLeft},   {KEY_RIGHT, kKeyRight},
    {KEY_HOME, kKeyHome}, {KEY_END, kKeyEnd},     {KEY_PPAGE, kKeyPgUp},  {KEY_NPAGE, kKeyPgDn},
    {KEY_IC, kKeyIns},    {KEY_DC, kKeyDel},      {KEY_BTAB, ExtendedKey(15)},
    {KEY_ENTER, kKeyEnter}, {KEY_BACKSPACE, kKeyBackspace},
    {KEY_A1, kKeyHome},   {KEY_A3, kKeyPgUp},     {KEY_C1, kKeyEnd},      {KEY_C3, kKeyPgDn},
};
// clang-format on

// The colour pair of a look: background, then foreground. Pair 0 is black on black, as the
// console sets curses' default colours.
short PairOf(const Look& look, bool sixteen_colours) {
  return static_cast<short>(look.Background * (sixteen_colours ? 16 : 8) + look.Foreground);
}

// Puts the terminal back to normal and lets the signal do what it would have done.
void RestoreTerminalOnSignal(int signal_number) {
  if (!isendwin()) endwin();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = RestoreTerminalOnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  // SIGINT, SIGHUP and SIGTERM are the program's own (CatchTerminationSignals): it leaves by
  // its own way out and puts the terminal back there.
  for (int signal_number : {SIGSEGV, SIGABRT, SIGQUIT}) {
    ::sigaction(signal_number, &action, nullptr);
  }
}

// The wide character of each CP437 glyph (all lie in the Basic Multilingual Plane).
std::array<wchar_t, 256> GlyphTable() {
  std::array<wchar_t, 256> table{};
  for (int code = 0; code < 256; ++code) {
    size_t at = 0;
    const std::optional<char32_t> glyph = DecodeUtf8(Cp437ToUtf8(static_cast<uint8_t>(code)), &at);
    table[static_cast<size_t>(code)] = glyph ? static_cast<wchar_t>(*glyph) : L'?';
  }
  return table;
}

class TerminalConsole : public Console {
 public:
  TerminalConsole() : glyphs_(GlyphTable()) {}
  ~TerminalConsole() override {
    if (terminal_ != nullptr) {
      if (!isendwin()) endwin();
      delscreen(terminal_);
    }
  }

  Key ReadKey(const TextScreen& screen) override {
    Show(screen);
    if (!pending_.empty()) {
      const Key key = pending_.front();
      pending_.pop_front();
      return key;
    }
    int failures = 0;
    for (;;) {
      ThrowIfInterrupted();
      wtimeout(stdscr, -1);
      const std::optional<Key> key = NextKey(screen, &failures);
      ThrowIfInterrupted();
      if (key) return *key;
      // A terminal that keeps failing to give keys has gone away.
      if (failures > 100) throw SessionEnded{};
    }
  }

  // A trapped key is caught wherever it stands among the keys typed ahead, as the PC's key trap
  // takes it before it reaches the keyboard buffer; the other keys stay, in their order.
  // A report asks before every line it writes; the terminal (the screen drawn, the keys read,
  // several system calls) is looked at once every kTrapInterval, sooner than a person can tell.
  bool TakeKeyIf(const TextScreen& screen, Key key) override {
    const int64_t now = CoarseMilliseconds();
    if (now >= next_trap_look_) {
      next_trap_look_ = now + kTrapInterval;
      while (pending_.size() < kTypeAheadLimit) {
        const std::optional<Key> waiting = Poll(screen);
        if (!waiting) break;
        pending_.push_back(*waiting);
      }
    }
    const auto found = std::find(pending_.begin(), pending_.end(), key);
    if (found == pending_.end()) return false;
    pending_.erase(found);
    return true;
  }

  std::optional<Key> PollKey(const TextScreen& screen) override {
    if (!pending_.empty()) {
      Show(screen);
      const Key key = pending_.front();
      pending_.pop_front();
      return key;
    }
    return Poll(screen);
  }

  void Bell() override {
    if (Start()) beep();
  }

  // The screen stays in view while the program pauses (a message shown for a moment).
  void Pause(int milliseconds) override {
    if (last_screen_ != nullptr) Show(*last_screen_);
    napms(milliseconds);
  }

  void Suspend() override {
    if (terminal_ != nullptr && !isendwin()) endwin();
    std::fflush(stdout);
  }

 private:
  // Enters full-screen mode, the first time or again after Suspend. False when the terminal
  // cannot be used.
  bool Start() {
    if (terminal_ == nullptr) {
      std::setlocale(LC_ALL, "");
      if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
        // Box characters need a UTF-8 terminal; most are, even when the locale does not say so.
        std::setlocale(LC_CTYPE, "C.UTF-8");
      }
      // The screen needs a terminal that can place the cursor and clear: a missing, unknown or
      // dumb TERM is named, with one that works, instead of a screen that never shows.
      const char* term = std::getenv("TERM");
      const std::string term_name = term ? term : "";
      if (!term_name.empty() && TerminalDescriptionKnown(term_name)) {
        terminal_ = newterm(nullptr, stdout, stdin);
        if (terminal_ != nullptr && !CanShowTheScreen()) {
          endwin();
          delscreen(terminal_);
          terminal_ = nullptr;
        }
      }
      if (terminal_ == nullptr) {
        throw std::runtime_error("this terminal cannot show the screen (TERM=" +
                                 (term_name.empty() ? std::string("not set") : term_name) +
                                 "); start it in a terminal that places the cursor, for example "
                                 "with TERM=xterm-256color");
      }
      set_term(terminal_);
      InstallSignalHandlers();
      cbreak();
      noecho();
      nonl();
      intrflush(stdscr, FALSE);
      keypad(stdscr, TRUE);
      set_escdelay(EscapeDelayMs(std::getenv("ESCDELAY"), std::getenv("SSH_CONNECTION") != nullptr ||
                                                              std::getenv("SSH_TTY") != nullptr));
      DefineCommonKeys();
      SetUpColours();
      drawn_.Forget();
    } else if (isendwin()) {
      wrefresh(stdscr);
      drawn_.Forget();
    }
    return true;
  }

  // Whether the terminal description of the screen just made can address the cursor and clear.
  static bool CanShowTheScreen() {
    const char* cup = tigetstr(const_cast<char*>("cup"));
    const char* clear = tigetstr(const_cast<char*>("clear"));
    auto usable = [](const char* capability) {
      return capability != nullptr && capability != reinterpret_cast<const char*>(-1) &&
             *capability != '\0';
    };
    return usable(cup) && usable(clear);
  }

  // Sequences that terminals send for Home, End and the function keys whatever their terminal
  // description says (tmux, screen, the Linux console, rxvt), taken when nothing else is bound.
  static void DefineCommonKeys() {
    struct Sequence {
      const char* Bytes;
      int Key;
    };
    static constexpr Sequence kSequences[] = {
        {"\x1b[1~", KEY_HOME},  {"\x1b[7~", KEY_HOME},  {"\x1b[H", KEY_HOME},
        {"\x1bOH", KEY_HOME},   {"\x1b[4~", KEY_END},   {"\x1b[8~", KEY_END},
        {"\x1b[F", KEY_END},    {"\x1bOF", KEY_END},    {"\x1b[11~", KEY_F(1)},
        {"\x1b[12~", KEY_F(2)}, {"\x1b[13~", KEY_F(3)}, {"\x1b[14~", KEY_F(4)},
        {"\x1bOP", KEY_F(1)},   {"\x1bOQ", KEY_F(2)},   {"\x1bOR", KEY_F(3)},
        {"\x1bOS", KEY_F(4)},   {"\x1b[[A", KEY_F(1)},  {"\x1b[[B", KEY_F(2)},
        {"\x1b[[C", KEY_F(3)},  {"\x1b[[D", KEY_F(4)},  {"\x1b[[E", KEY_F(5)},
        {"\x1b[15~", KEY_F(5)}, {"\x1b[17~", KEY_F(6)}, {"\x1b[18~", KEY_F(7)},
        {"\x1b[19~", KEY_F(8)}, {"\x1b[20~", KEY_F(9)}, {"\x1b[21~", KEY_F(10)},
        {"\x1b[2~", KEY_IC},    {"\x1b[3~", KEY_DC},    {"\x1b[5~", KEY_PPAGE},
        {"\x1b[6~", KEY_NPAGE}, {"\x1b[A", KEY_UP},     {"\x1b[B", KEY_DOWN},
        {"\x1b[C", KEY_RIGHT},  {"\x1b[D", KEY_LEFT},   {"\x1bOA", KEY_UP},
        {"\x1bOB", KEY_DOWN},   {"\x1bOC", KEY_RIGHT},  {"\x1bOD", KEY_LEFT},
    };
    for (const Sequence& sequence : kSequences) {
      if (key_defined(sequence.Bytes) == 0) define_key(sequence.Bytes, sequence.Key);
    }
  }

  void SetUpColours() {
    colours_ = has_colors() && start_color() == OK;
    if (!colours_) return;
    sixteen_ = COLORS >= 16 && COLOR_PAIRS >= 16 * 8;
    if (!sixteen_ && (COLORS < 8 || COLOR_PAIRS < 8 * 8)) {
      colours_ = false;
      return;
    }
    assume_default_colors(COLOR_BLACK, COLOR_BLACK);
    const int foregrounds = sixteen_ ? 16 : 8;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < foregrounds; ++foreground) {
        if (background == 0 && foreground == 0) continue;  // pair 0
        init_pair(static_cast<short>(background * foregrounds + foreground),
                  static_cast<short>(foreground), static_cast<short>(background));
      }
    }
  }

  attr_t AttributesOf(uint8_t attribute, short* pair) const {
    const Look look = LookOf(attribute, sixteen_);
    attr_t attributes = A_NORMAL;
    if (look.Blink) attributes |= A_BLINK;
    if (colours_) {
      *pair = PairOf(look, sixteen_);
      if (look.Bold) attributes |= A_BOLD;
    } else {
      // No colours: a coloured background is reverse video, a bright foreground bold.
      *pair = 0;
      if ((attribute & 0x70) != 0) attributes |= A_REVERSE;
      if ((attribute & 0x08) != 0) attributes |= A_BOLD;
    }
    return attributes;
  }

  // Draws the cells of page 0 that changed since the last time, and the cursor.
  void Show(const TextScreen& screen) {
    Start();
    last_screen_ = &screen;
    int rows = 0, columns = 0;
    getmaxyx(stdscr, rows, columns);
    if (rows < kScreenRows || columns < kScreenColumns) {
      ShowTooSmall(rows, columns);
      return;
    }
    if (too_small_) {
      too_small_ = false;
      werase(stdscr);
      drawn_.Forget();
    }
    for (const CellChange& change : drawn_.Changes(screen)) {
      short pair = 0;
      const attr_t attributes = AttributesOf(change.Attribute, &pair);
      const wchar_t text[2] = {glyphs_[change.Character], L'\0'};
      cchar_t cell;
      setcchar(&cell, text, attributes, pair, nullptr);
      mvwadd_wch(stdscr, change.Row - 1, change.Column - 1, &cell);
    }
    const int cursor = screen.CursorVisible() ? 1 : 0;
    if (cursor != cursor_shown_) {
      curs_set(cursor);
      cursor_shown_ = cursor;
    }
    wmove(stdscr, screen.CursorRow() - 1, screen.CursorColumn() - 1);
    wrefresh(stdscr);
  }

  void ShowTooSmall(int rows, int columns) {
    too_small_ = true;
    drawn_.Forget();
    werase(stdscr);
    const std::string lines[] = {
        "This program needs a terminal of at least 80 x 25.",
        "This one is " + std::to_string(columns) + " x " + std::to_string(rows) +
            ": please make it larger.",
    };
    for (int i = 0; i < 2; ++i) {
      const std::string& line = lines[i];
      const int width = static_cast<int>(line.size());
      const int row = rows / 2 - 1 + i;
      const int column = width < columns ? (columns - width) / 2 : 0;
      if (row >= 0 && row < rows) mvwaddnstr(stdscr, row, column, line.c_str(), columns - column);
    }
    curs_set(0);
    cursor_shown_ = 0;
    wrefresh(stdscr);
  }

  // One key from the terminal as the current timeout allows; a resize redraws and gives none.
  std::optional<Key> NextKey(const TextScreen& screen, int* failures) {
    wint_t code = 0;
    const int status = wget_wch(stdscr, &code);
    if (status == ERR) {
      ++*failures;
      return std::nullopt;
    }
    *failures = 0;
    if (status == KEY_CODE_YES && code == KEY_RESIZE) {
      drawn_.Forget();
      werase(stdscr);
      Show(screen);
      return std::nullopt;
    }
    // Keys typed while the screen cannot be shown are not taken as answers.
    if (too_small_) return std::nullopt;
    return KeyOfTerminal(static_cast<int>(code), status == KEY_CODE_YES);
  }

  std::optional<Key> Poll(const TextScreen& screen) {
    ThrowIfInterrupted();
    Show(screen);
    wtimeout(stdscr, 0);
    int failures = 0;
    std::optional<Key> key;
    // A resize or an unknown key gives nothing; look again while keys are waiting.
    for (int tries = 0; tries < 8 && !key && failures == 0; ++tries)
      key = NextKey(screen, &failures);
    wtimeout(stdscr, -1);
    return key;
  }

  SCREEN* terminal_ = nullptr;
  std::array<wchar_t, 256> glyphs_;
  DrawnScreen drawn_;  // page 0 as last drawn
  bool too_small_ = false;
  bool colours_ = false;
  bool sixteen_ = false;
  int cursor_shown_ = -1;
  const TextScreen* last_screen_ = nullptr;  // the machine's screen, which outlives this
  static constexpr size_t kTypeAheadLimit = 64;
  std::deque<Key> pending_;  // keys looked at by TakeKeyIf and left for the next read
  static constexpr int64_t kTrapInterval = 10;  // milliseconds
  int64_t next_trap_look_ = 0;  // TakeKeyIf's next look, CoarseMilliseconds

};

}  // namespace

std::optional<Key> KeyOfTerminal(int code, bool function_key) {
  if (function_key) {
    for (const TerminalKey& entry : kTerminalKeys) {
      if (entry.Curses == code) return entry.Key;
    }
    return std::nullopt;
  }
  switch (code) {
    case '\r':
    case '\n':
      return kKeyEnter;
    case 127:
    case '\b':
      return kKeyBackspace;
    default:
      break;
  }
  if (code < 0) return std::nullopt;
  if (code < 128) return Key{static_cast<uint8_t>(code), 0};
  if (const auto cp437 = Utf8ToCp437(static_cast<char32_t>(code))) return Key{*cp437, 0};
  return std::nullopt;
}

std::unique_ptr<Console> MakeTerminalConsole() { return std::make_unique<TerminalConsole>(); }

}  // namespace pews
