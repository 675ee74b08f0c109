#include "common/field_input.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <random>

#include "common/entry_block.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews {
namespace {

using Routine = void (*)(Machine&, const CommonBlock&, FieldInput&);

const std::string kInvalid = "Invalid entry...please reenter";
const std::string kMessageRow = std::string(25, ' ') + kInvalid;  // from column 26

// Runs `routine` on the keys; true when it returned, false when it still waited for a key when
// the keys ran out.
bool RunField(TestMachine& tm, FieldInput& field, Routine routine = EnterField) {
  try {
    routine(tm.machine(), EntryBlock(), field);
    return true;
  } catch (const SessionEnded&) {
    return false;
  }
}

// A date template "__/__/__" on row 10 from column 11, in the input colours.
FieldInput DateField(TestMachine& tm, bool keeps_earlier_date = false) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(10, 11);
  tm.screen().Print("__/__/__");
  FieldInput f;
  f.FieldRow = 9;
  f.FieldColumn = 10;
  f.FieldType = 1;
  f.FieldWidth = 6;
  f.MinimumLength = 6.1;
  f.KeepsEarlierDate = keeps_earlier_date;
  return f;
}

// A digit field of `width` underscores on row 8 from column 31.
FieldInput DigitField(TestMachine& tm, int width, double minimum) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(8, 31);
  tm.screen().Print(std::string(width, '_'));
  FieldInput f;
  f.FieldRow = 7;
  f.FieldColumn = 30;
  f.FieldWidth = width;
  f.MinimumLength = minimum;
  return f;
}

TEST(EnterField, DateDigitRules) {
  struct Case {
    std::string keys;
    std::string buffer;  // what stands typed when the routine waits again
    std::string row;     // the template then
    bool refused;        // the last key was refused
  };
  const Case cases[] = {
      {"13", "1", "1_/__/__", true},           // month 13
      {"130190", "10190", "10/19/0_", false},  // ... the next key goes on at the same place
      {"00", "0", "0_/__/__", true},           // month 00
      {"2", "", "__/__/__", true},             // first month digit above 1
      {"024", "02", "02/__/__", true},         // first day digit above 3
      {"0132", "013", "01/3_/__", true},       // day 32
      {"0100", "010", "01/0_/__", true},       // day 00
      {"12{F1}", "12", "12/__/__", true},      // an extended key
      {"1231a", "1231", "12/31/__", true},     // a letter
      {"12319", "12319", "12/31/9_", false},   // all allowed so far
      {"0229", "0229", "02/29/__", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine tm(c.keys);
    FieldInput f = DateField(tm);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, c.buffer);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + c.row);
    EXPECT_EQ(f.MessageShown, c.refused);
    EXPECT_EQ(tm.Row(21), c.refused ? kMessageRow : "");
    if (c.refused) {
      EXPECT_EQ(tm.screen().AttributeAt(21, 26), 0x1C);  // 12 on 1
    }
    EXPECT_EQ(tm.screen().Foreground(), 15);  // the input colour again
  }
}

TEST(EnterField, DateFillsAndReturnsByItselfAfterARefusal) {
  TestMachine tm("13{SNAP}23126");
  FieldInput f = DateField(tm);
  ASSERT_TRUE(RunField(tm, f));
  EXPECT_EQ(f.FieldBuffer, "123126");
  EXPECT_FALSE(f.Abandoned);
  EXPECT_FALSE(f.SteppedBack);
  EXPECT_FALSE(f.MessageShown);
  EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "12/31/26");
  EXPECT_EQ(tm.Row(21), "");  // erased by the key after the refusal
  EXPECT_EQ(f.FieldColumn, 18);
  EXPECT_EQ(tm.screen().CursorColumn(), 19);
  EXPECT_NE(tm.snapshots().find(kInvalid), std::string::npos);  // it did stand there
}

TEST(EnterField, EnterOnAnEmptyDateOnlyWhenTheCallerKeepsOne) {
  {
    TestMachine tm("{ENTER}");
    FieldInput f = DateField(tm, /*keeps_earlier_date=*/false);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_TRUE(f.MessageShown);
    EXPECT_EQ(tm.Row(21), kMessageRow);
  }
  {
    TestMachine tm("{ENTER}");
    FieldInput f = DateField(tm, /*keeps_earlier_date=*/true);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "");
    EXPECT_FALSE(f.Abandoned);
    EXPECT_FALSE(f.SteppedBack);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "__/__/__");
  }
  {  // a half-typed date is never kept
    TestMachine tm("012{ENTER}");
    FieldInput f = DateField(tm, /*keeps_earlier_date=*/true);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "012");
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, EnterRulesOfDigitAndTextFields) {
  struct Case {
    std::string name;
    int width;
    double minimum;
    bool keeps;
    std::string keys;
    bool returned;
    std::string buffer;
  };
  const Case cases[] = {
      {"check number empty means cash", 5, 1.1, true, "{ENTER}", true, ""},
      {"check number typed", 5, 1.1, true, "104{ENTER}", true, "104"},
      {"check number of zeros", 5, 1.1, true, "00{ENTER}", false, "00"},
      {"envelope needs a digit", 4, 1, false, "{ENTER}", false, ""},
      {"envelope of zeros", 4, 1, false, "000{ENTER}", false, "000"},
      {"envelope typed", 4, 1, false, "42{ENTER}", true, "42"},
      {"minimum two", 5, 2, false, "7{ENTER}", false, "7"},
      {"minimum two met", 5, 2, false, "70{ENTER}", true, "70"},
      {"text needs no number", 20, 0, false, "Ab c{ENTER}", true, "Ab c"},
      {"text may be empty", 20, 0, false, "{ENTER}", true, ""},
      {"text minimum", 20, 2, false, "A{ENTER}", false, "A"},
      {"text refuses control keys", 20, 0, false, "A{TAB}{F2}", false, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMachine tm(c.keys);
    FieldInput f = DigitField(tm, c.width, c.minimum);
    f.KeepsEarlierDate = c.keeps;
    EXPECT_EQ(RunField(tm, f), c.returned);
    EXPECT_EQ(f.FieldBuffer, c.buffer);
    EXPECT_EQ(f.MessageShown, !c.returned);
  }
}

TEST(EnterField, EnvelopeFieldTakesAFifthDigitButNotAZeroNumber) {
  {
    TestMachine tm("12345");
    FieldInput f = DigitField(tm, 4, 1);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "12345");
  }
  {
    TestMachine tm("00000");
    FieldInput f = DigitField(tm, 4, 1);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "0000");  // the last zero refused
    EXPECT_TRUE(f.MessageShown);
    tm.SetKeys("7");
    f.StartPosition = 5;
    ASSERT_TRUE(RunField(tm, f, EnterFieldFrom));
    EXPECT_EQ(f.FieldBuffer, "00007");
  }
  {  // the last-position rule on an ordinary field
    TestMachine tm("000");
    FieldInput f = DigitField(tm, 3, 1);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "00");
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, MinusAsksForACorrectionOfAFourDigitEnvelope) {
  {  // the minus and four digits: envelopes 1000-9999 can be corrected
    TestMachine tm("-123");
    FieldInput f = DigitField(tm, 4, 1);
    f.AllowsCorrection = true;
    EXPECT_FALSE(RunField(tm, f));  // still waiting for the fourth digit
    EXPECT_EQ(f.FieldBuffer, "-123");
    tm.SetKeys("4");
    f.StartPosition = 5;
    ASSERT_TRUE(RunField(tm, f, EnterFieldFrom));
    EXPECT_EQ(f.FieldBuffer, "-1234");
    EXPECT_EQ(tm.Row(8), std::string(30, ' ') + "-1234");
  }
  {
    TestMachine tm("-42{ENTER}");
    FieldInput f = DigitField(tm, 4, 1);
    f.AllowsCorrection = true;
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "-42");
  }
  struct Case {
    std::string name;
    int width;
    bool allows;
    std::string keys;
    std::string buffer;
  };
  const Case refused[] = {
      {"no transaction yet", 4, false, "-", ""},     {"minus alone", 4, true, "-{ENTER}", "-"},
      {"minus not first", 4, true, "1-", "1"},       {"other widths", 5, true, "-", ""},
      {"minus and zeros", 4, true, "-0000", "-000"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    TestMachine tm(c.keys);
    FieldInput f = DigitField(tm, c.width, 1);
    f.AllowsCorrection = c.allows;
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, c.buffer);
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, BackspaceAtTheFirstPositionStepsBackLeavingTheScreen) {
  for (Routine routine : {EnterField, EnterNumber}) {
    TestMachine tm("{BS}");
    FieldInput f = DigitField(tm, 5, 1);
    f.FieldType = 0;
    tm.screen().Locate(3, 3);
    const auto before = tm.screen().Memory();
    FieldInput g = f;
    if (routine == EnterNumber) g.FieldColumn = 35;
    ASSERT_TRUE(RunField(tm, g, routine));
    EXPECT_TRUE(g.SteppedBack);
    EXPECT_FALSE(g.Abandoned);
    EXPECT_EQ(std::memcmp(before.data(), tm.screen().Memory().data(), before.size()), 0);
  }
  {  // and on a date field
    TestMachine tm("{BS}");
    FieldInput f = DateField(tm);
    const auto before = tm.screen().Memory();
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_TRUE(f.SteppedBack);
    EXPECT_EQ(std::memcmp(before.data(), tm.screen().Memory().data(), before.size()), 0);
  }
}

TEST(EnterField, BackspaceInADateSkipsTheSlashes) {
  TestMachine tm("1231{BS}");
  FieldInput f = DateField(tm);
  EXPECT_FALSE(RunField(tm, f));
  EXPECT_EQ(f.FieldBuffer, "123");
  EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "12/3_/__");
  EXPECT_EQ(tm.screen().CursorColumn(), 15);
  struct Step {
    std::string buffer, row;
    int cursor;
  };
  const Step steps[] = {{"12", "12/__/__", 14}, {"1", "1_/__/__", 12}, {"", "__/__/__", 11}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.buffer);
    tm.SetKeys("{BS}");
    f.StartPosition = static_cast<int>(f.FieldBuffer.size()) + 1;
    EXPECT_FALSE(RunField(tm, f, EnterFieldFrom));
    EXPECT_EQ(f.FieldBuffer, s.buffer);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + s.row);
    EXPECT_EQ(tm.screen().CursorColumn(), s.cursor);
    EXPECT_EQ(f.FieldColumn, s.cursor - 1);
  }
  tm.SetKeys("092726");  // typed again from the start
  ASSERT_TRUE(RunField(tm, f = DateField(tm)));
  EXPECT_EQ(f.FieldBuffer, "092726");
}

TEST(EnterField, EscapeAbandonsAndClearsTheOtherFlag) {
  TestMachine tm("12{ESC}");
  FieldInput f = DigitField(tm, 5, 1);
  f.SteppedBack = true;
  ASSERT_TRUE(RunField(tm, f));
  EXPECT_TRUE(f.Abandoned);
  EXPECT_FALSE(f.SteppedBack);
  EXPECT_EQ(f.FieldBuffer, "12");
}

TEST(EnterField, EnterFieldFromGoesOnFromTheCallersFirstKey) {
  TestMachine tm("2{ENTER}");
  FieldInput f = DigitField(tm, 4, 1);
  tm.screen().Locate(8, 31);
  tm.screen().Print("7");  // the caller's first key, shown
  f.FieldBuffer = "7";
  f.StartPosition = 2;
  f.FieldColumn = 31;
  ASSERT_TRUE(RunField(tm, f, EnterFieldFrom));
  EXPECT_EQ(f.FieldBuffer, "72");
  EXPECT_EQ(tm.Row(8), std::string(30, ' ') + "72__");

  tm.SetKeys("9{ENTER}");
  f.FieldBuffer = "7";
  ASSERT_TRUE(RunField(tm, f));  // EnterField starts afresh
  EXPECT_EQ(f.FieldBuffer, "9");
}

TEST(EnterField, MessageRowIsErasedByTheNextKey) {
  struct Case {
    Routine routine;
    std::string row;  // what remains of a row of X
  };
  const Case cases[] = {
      {EnterField, std::string(78, ' ') + "XX"},
      {EnterNumber, "XX" + std::string(70, ' ') + "XXXXXXXX"},
  };
  for (const Case& c : cases) {
    TestMachine tm("5");
    FieldInput f = DigitField(tm, 5, 1);
    f.FieldColumn = 35;
    tm.screen().Locate(21, 1);
    tm.screen().Print(std::string(80, 'X'));
    f.MessageShown = true;
    EXPECT_FALSE(RunField(tm, f, c.routine));
    EXPECT_FALSE(f.MessageShown);
    EXPECT_EQ(tm.screen().RowText(21), c.row);
    EXPECT_EQ(f.FieldBuffer, "5");
  }
}

// A right-aligned field of `width` ending in column 40 of row 12.
FieldInput NumberField(TestMachine& tm, int width) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(12, 41 - width);
  tm.screen().Print(std::string(width, '_'));
  FieldInput f;
  f.FieldRow = 11;
  f.FieldColumn = 40;
  f.FieldWidth = width;
  return f;
}

TEST(EnterNumber, DigitsStandRightAligned) {
  struct Case {
    int width;
    std::string keys;
    bool returned;
    std::string buffer, shown;
    bool refused;
  };
  const Case cases[] = {
      {6, "12", false, "12", "____12", false},
      {6, "12{ENTER}", true, "12", "____12", false},
      {6, "{ENTER}", true, "", "______", false},
      {6, "12.", true, "12", "____12", false},  // "." moves on to the cents
      {6, "123456", true, "123456", "123456", false},
      {6, "123{BS}", false, "12", "____12", false},
      {6, "1{BS}{BS}", true, "", "______", false},  // then back to the field before
      {6, "1-", false, "1", "_____1", true},
      {2, ".", false, "", "__", true},  // but not in the cents
      {2, "5.", false, "5", "_5", true},
      {2, "5{ENTER}", true, "5", "_5", false},
      {2, "75", true, "75", "75", false},
      {2, "{F3}", false, "", "__", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine tm(c.keys);
    FieldInput f = NumberField(tm, c.width);
    EXPECT_EQ(RunField(tm, f, EnterNumber), c.returned);
    EXPECT_EQ(f.FieldBuffer, c.buffer);
    EXPECT_EQ(tm.Row(12), std::string(40 - c.width, ' ') + c.shown);
    EXPECT_EQ(f.MessageShown, c.refused);
    EXPECT_EQ(tm.Row(21), c.refused ? kMessageRow : "");
    EXPECT_EQ(f.FieldColumn, 40);
  }
}

struct AmountRun {
  bool returned;
  std::string amount;
  bool stepped_back;
};

AmountRun RunAmount(TestMachine& tm, FieldInput& f) {
  AmountRun r{false, "?", false};
  try {
    r.amount = EnterAmount(tm.machine(), EntryBlock(), f, 14, 20, &r.stepped_back);
    r.returned = true;
  } catch (const SessionEnded&) {
  }
  return r;
}

TEST(EnterAmount, DollarsAndCentsMakeOneTextOfCents) {
  struct Case {
    std::string keys, amount, shown;
  };
  const Case cases[] = {
      {"12.5{ENTER}", "    1250", "$____12.50"},     {"12.05", "    1205", "$____12.05"},
      {"123456", "12345600", "$123456.__"},  // cents typed next: Enter
      {"{ENTER}5{ENTER}", "      50", "$______.50"}, {".75", "      75", "$______.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    TestMachine tm(c.keys == "123456" ? "123456{ENTER}" : c.keys);
    FieldInput f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.amount, c.amount);
    EXPECT_FALSE(r.stepped_back);
    if (c.keys == "123456") {
      EXPECT_EQ(tm.Row(14), std::string(19, ' ') + "$123456.00");
    } else {
      EXPECT_EQ(tm.Row(14), std::string(19, ' ') + c.shown);
    }
  }
}

TEST(EnterAmount, ZeroAsksAnewOnTheEmptyTemplate) {
  TestMachine tm("0.00{SNAP}3{ENTER}{ENTER}");
  FieldInput f;
  const AmountRun r = RunAmount(tm, f);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.amount, "     300");
  // The template stood empty again when the zero was refused.
  EXPECT_NE(tm.snapshots().find(std::string(19, ' ') + "$______.__"), std::string::npos);
}

TEST(EnterAmount, PointInTheCentsIsRefused) {
  TestMachine tm("1..");
  FieldInput f;
  EXPECT_FALSE(RunAmount(tm, f).returned);
  EXPECT_EQ(tm.Row(21), kMessageRow);
  tm.SetKeys("..5{ENTER}");  // a fresh amount; the message goes with the next key
  f.MessageShown = true;
  const AmountRun r = RunAmount(tm, f);
  ASSERT_TRUE(r.returned);
  EXPECT_EQ(r.amount, "      50");
  EXPECT_FALSE(f.MessageShown);
  EXPECT_EQ(tm.Row(21), "");
}

TEST(EnterAmount, BackspaceAndEscape) {
  {  // backspace at the start of the cents: the dollars again, from an empty template
    TestMachine tm("12.{BS}{SNAP}7{ENTER}{ENTER}");
    FieldInput f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.amount, "     700");
    EXPECT_NE(tm.snapshots().find(std::string(19, ' ') + "$______.__"), std::string::npos);
  }
  {  // backspace at the first dollars position: to the field before
    TestMachine tm("{BS}");
    FieldInput f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.amount, "");
    EXPECT_TRUE(r.stepped_back);
    EXPECT_TRUE(f.SteppedBack);
  }
  for (const char* keys : {"{ESC}", "12.{ESC}", "12.3{ESC}"}) {
    SCOPED_TRACE(keys);
    TestMachine tm(keys);
    FieldInput f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.returned);
    EXPECT_EQ(r.amount, "");
    EXPECT_FALSE(r.stepped_back);
    EXPECT_TRUE(f.Abandoned);
  }
}

// Random keys never leave a field in a state its rules forbid: narrow fields hold only digits
// (an envelope also a leading minus), no more than their positions, a date only a month 01-12
// and a day 01-31 so far, and the template shows exactly what the buffer holds.
TEST(FieldInput, RandomKeysKeepEveryFieldWithinItsRules) {
  const std::string pool[] = {"0", "1", "2", "3",       "5",    "9",    "-",    ".",
                              "a", "Z", " ", "{ENTER}", "{BS}", "{F1}", "{TAB}"};
  std::mt19937 random(20261222);
  for (int run = 0; run < 400; ++run) {
    std::string keys;
    const int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) keys += pool[random() % std::size(pool)];
    SCOPED_TRACE(keys);
    const int kind = run % 4;
    TestMachine tm(keys);
    FieldInput f = kind == 0   ? DateField(tm, run % 8 == 0)
                   : kind == 3 ? NumberField(tm, run % 3 == 0 ? 2 : 6)
                               : DigitField(tm, kind == 1 ? 4 : 5, kind == 1 ? 1 : 1.1);
    f.AllowsCorrection = kind == 1 && run % 3 != 0;
    const int start_column = f.FieldColumn;
    RunField(tm, f, kind == 3 ? EnterNumber : EnterField);
    const std::string& b = f.FieldBuffer;
    for (size_t i = 0; i < b.size(); ++i) {
      const bool minus = i == 0 && b[i] == '-' && f.AllowsCorrection;
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(b[i])) || minus) << b;
    }
    if (kind == 0) {
      ASSERT_LE(b.size(), 6u);
      const std::string shown = tm.Row(10).substr(10);
      std::string expected = "__/__/__";
      for (size_t i = 0; i < b.size(); ++i) expected[i + i / 2] = b[i];
      EXPECT_EQ(shown, expected);
      if (b.size() >= 1) {
        EXPECT_LE(b[0], '1');
      }
      if (b.size() >= 2) {
        EXPECT_TRUE(b.substr(0, 2) >= "01" && b.substr(0, 2) <= "12") << b;
      }
      if (b.size() >= 3) {
        EXPECT_LE(b[2], '3');
      }
      if (b.size() >= 4) {
        EXPECT_TRUE(b.substr(2, 2) >= "01" && b.substr(2, 2) <= "31") << b;
      }
      const int n = static_cast<int>(b.size());
      EXPECT_EQ(f.FieldColumn, start_column + n + (n >= 2) + (n >= 4));  // over the slashes
    } else if (kind == 3) {
      ASSERT_LE(static_cast<int>(b.size()), f.FieldWidth);
      EXPECT_EQ(tm.Row(12).substr(static_cast<size_t>(40 - f.FieldWidth)),
                std::string(f.FieldWidth - b.size(), '_') + b);
    } else {
      ASSERT_LE(b.size(), 5u);  // an envelope's fifth position, or a width of 5
      const std::string row = tm.Row(8) + std::string(80, ' ');
      const size_t width = kind == 1 ? 4 : 5;
      std::string expected = b + std::string(b.size() < width ? width - b.size() : 0, '_');
      EXPECT_EQ(row.substr(30, expected.size()), expected);
      EXPECT_EQ(f.FieldColumn, start_column + static_cast<int>(b.size()));
    }
  }
}

}  // namespace
}  // namespace pews
