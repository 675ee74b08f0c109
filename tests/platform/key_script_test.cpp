/*
 * Checks the text form of keyboard input and the console that plays it. ParseKeyScript turns
 * characters and names in braces into a list of items, FormatKeyScript turns the list back, and
 * ScriptConsole hands the items out as if they were typed. A {SNAP} is no key: the console prints
 * the screen when it passes one on the way to the next key. Once the script is used up, a blocking
 * read throws SessionEnded.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/script_console.h"
#include "platform/text_screen.h"

namespace pews {
namespace {

constexpr Key K(char c) { return CharKey(c); }
const ScriptItem kSnapItem{ScriptItem::kSnap, Key{}};
ScriptItem I(Key key) { return {ScriptItem::kKey, key}; }

// Compares order, kind and key, but looks at Key only in kKey items, because a snapshot has no key
// of its own.
bool SameItems(const std::vector<ScriptItem>& a, const std::vector<ScriptItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind != b[i].Kind) return false;
    if (a[i].Kind == ScriptItem::kKey && !(a[i].Key == b[i].Key)) return false;
  }
  return true;
}

TEST(KeyScript, TokensGiveTheirKeys) {
  struct Case {
    const char* Script;
    std::vector<ScriptItem> Items;
  };
  // Line ends are layout and give no key, so the third case yields only 1, 2 and Enter. A doubled
  // brace is read before any name, so "{{ESC}" is a literal brace followed by E, S, C and }. Keys
  // without a character have 0 first and the PC scan code second, such as 59 for F1.
  const Case cases[] = {
      {"", {}},
      {"1a ", {I(K('1')), I(K('a')), I(K(' '))}},
      {"12\n{ENTER}\r\n", {I(K('1')), I(K('2')), I(Key{13, 0})}},
      {"{ESC}{BS}{TAB}{CTRL-D}", {I(Key{27, 0}), I(Key{8, 0}), I(Key{9, 0}), I(Key{4, 0})}},
      {"{F1}{F2}{F9}{F10}", {I(Key{0, 59}), I(Key{0, 60}), I(Key{0, 67}), I(Key{0, 68})}},
      {"{UP}{DOWN}{LEFT}{RIGHT}", {I(Key{0, 72}), I(Key{0, 80}), I(Key{0, 75}), I(Key{0, 77})}},
      {"{HOME}{END}{PGUP}{PGDN}{INS}{DEL}",
       {I(Key{0, 71}), I(Key{0, 79}), I(Key{0, 73}), I(Key{0, 81}), I(Key{0, 82}), I(Key{0, 83})}},
      {"{enter}", {I(Key{13, 0})}},
      {"{{", {I(K('{'))}},
      {"{{ESC}", {I(K('{')), I(K('E')), I(K('S')), I(K('C')), I(K('}'))}},
      {"a{SNAP}{SNAP}b", {I(K('a')), kSnapItem, kSnapItem, I(K('b'))}},
      // Not a token: the brace and what follows are keys.
      {"{F11}", {I(K('{')), I(K('F')), I(K('1')), I(K('1')), I(K('}'))}},
      {"{", {I(K('{'))}},
      {"{ENTER", {I(K('{')), I(K('E')), I(K('N')), I(K('T')), I(K('E')), I(K('R'))}},
      {"}", {I(K('}'))}},
      // A character typed as UTF-8 is its PC code; a stray byte is taken as it is.
      {"\xC3\xA9", {I(Key{0x82, 0})}},
      {"\xE2\x95\x90", {I(Key{0xCD, 0})}},
      {"\xFF", {I(Key{0xFF, 0})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Script);
    EXPECT_TRUE(SameItems(ParseKeyScript(c.Script), c.Items));
  }
}

TEST(KeyScript, FormattedScriptParsesBack) {
  // Spelled just as the formatter spells it, which the text comparison needs: {enter} or a line
  // break would parse but not come back the same.
  const std::string script = "1{{x{ENTER}{SNAP}{F10}{DEL}\xC3\xA9{CTRL-D}\x01";
  const auto items = ParseKeyScript(script);
  EXPECT_EQ(FormatKeyScript(items), script);
  EXPECT_TRUE(SameItems(ParseKeyScript(FormatKeyScript(items)), items));
}

TEST(ScriptConsole, ReadsKeysThenEndsTheSession) {
  std::ostringstream out;
  ScriptConsole console("a{ENTER}", "TEST", out);
  TextScreen screen;
  EXPECT_EQ(console.ReadKey(screen), K('a'));
  EXPECT_EQ(console.ReadKey(screen), kKeyEnter);
  EXPECT_THROW(console.ReadKey(screen), SessionEnded);
  EXPECT_EQ(out.str(), "");
}

TEST(ScriptConsole, SnapshotIsPrintedWhenTheNextKeyIsRead) {
  std::ostringstream out;
  ScriptConsole console("{SNAP}x{SNAP}", "pews", out);
  TextScreen screen;
  screen.Print("HELLO");
  EXPECT_EQ(console.ReadKey(screen), K('x'));
  // Twenty characters of heading, line end included, and the first cell of the screen; the title
  // given as "pews" is printed in capitals.
  EXPECT_EQ(out.str().substr(0, 21), "=== SCREEN PEWS ===\nH");
  screen.Locate(1, 1);
  screen.Print("BYE  ");
  const size_t first = out.str().size();
  EXPECT_THROW(console.ReadKey(screen), SessionEnded);  // the last snapshot still comes out
  EXPECT_EQ(out.str().substr(first, 21), "=== SCREEN PEWS ===\nB");
}

TEST(ScriptConsole, TrapTakesOnlyItsOwnKeyAndStopsAtASnapshot) {
  std::ostringstream out;
  ScriptConsole console("a{F1}{SNAP}{F1}", "TEST", out);
  TextScreen screen;
  EXPECT_FALSE(console.TakeKeyIf(screen, kKeyF1));  // "a" stays in the buffer
  EXPECT_EQ(console.ReadKey(screen), K('a'));
  EXPECT_TRUE(console.TakeKeyIf(screen, kKeyF1));
  EXPECT_FALSE(console.TakeKeyIf(screen, kKeyF1));  // the snapshot comes first
  EXPECT_EQ(out.str(), "");
  // Reading on passes the snapshot, prints it, then returns the F1 that the trap could not reach.
  EXPECT_EQ(console.ReadKey(screen), kKeyF1);
  // The blank screen went out at the snapshot: its heading and 25 blank rows.
  std::string blank_screen = "=== SCREEN TEST ===\n";
  for (int row = 1; row <= 25; ++row) blank_screen += std::string(80, ' ') + "\n";
  EXPECT_EQ(out.str(), blank_screen);
  EXPECT_FALSE(console.TakeKeyIf(screen, kKeyF1));
}

TEST(ScriptConsole, PollGivesWaitingKeysAndNothingAfter) {
  std::ostringstream out;
  ScriptConsole console("z", "TEST", out);
  TextScreen screen;
  EXPECT_EQ(console.PollKey(screen), K('z'));
  EXPECT_EQ(console.PollKey(screen), std::nullopt);
}

TEST(ScriptConsole, EndlessPollingAfterTheScriptEndsTheSession) {
  std::ostringstream out;
  ScriptConsole console("", "TEST", out);
  TextScreen screen;
  // The loop polls kIdlePollLimit + 1 times, so the exception must come by the first poll beyond
  // the limit; without it a program that only polls would run forever on a finished script.
  EXPECT_THROW(
      {
        for (int i = 0; i <= ScriptConsole::kIdlePollLimit; ++i) console.PollKey(screen);
      },
      SessionEnded);
}

TEST(ScriptConsole, RemainingScriptAndReplacedScript) {
  std::ostringstream out;
  ScriptConsole console("1{ENTER}{SNAP}{ESC}", "TEST", out);
  TextScreen screen;
  console.ReadKey(screen);
  EXPECT_EQ(console.RemainingScript(), "{ENTER}{SNAP}{ESC}");
  // The new script replaces the unread rest, snapshot included, rather than being added to it.
  console.SetScript("q");
  EXPECT_EQ(console.ReadKey(screen), K('q'));
  EXPECT_EQ(console.RemainingScript(), "");
  EXPECT_TRUE(console.AtEnd());
}

}  // namespace
}  // namespace pews
