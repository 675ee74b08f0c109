#include "common/field_input.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <optional>
#include <random>

#include "support/common_blocks.h"
#include "platform/run_time_error.h"
#include "support/test_machine.h"

namespace pews {
namespace {

using Routine = FieldEnd (*)(Machine&, const CommonBlock&, const FieldDescriptor&, FieldInput&);

// A field on the test screen: what it shows, and what was typed into it.
struct Field : FieldInput {
  FieldDescriptor D;
};

const std::string kInvalid = "Invalid entry...please reenter";
const std::string kMessageRow = std::string(25, ' ') + kInvalid;  // from column 26

// Runs `routine` on the keys; true when it returned, false when it still waited for a key when
// the keys ran out.
bool RunField(TestMachine& tm, Field& field, Routine routine = EnterField,
              const CommonBlock& common = EntryBlock()) {
  try {
    routine(tm.machine(), common, field.D, field);
    return true;
  } catch (const SessionEnded&) {
    return false;
  }
}

// A date template "__/__/__" on row 10 from column 11, in the input colours.
Field DateField(TestMachine& tm, bool enter_allowed_empty = false) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(10, 11);
  tm.screen().Print("__/__/__");
  Field f;
  f.D = {.Kind = FieldKind::kDate,
         .Row = 10,
         .Column = 11,
         .FieldWidth = 6,
         .MinimumLength = 6,
         .EnterAllowedEmpty = enter_allowed_empty};
  return f;
}

// A field of `width` underscores on row 8 from column 31.
Field DigitField(TestMachine& tm, int width, int minimum, FieldKind kind = FieldKind::kDigits) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(8, 31);
  tm.screen().Print(std::string(width, '_'));
  Field f;
  f.D = {.Kind = kind, .Row = 8, .Column = 31, .FieldWidth = width, .MinimumLength = minimum};
  return f;
}

// An envelope field "____" on row 8 from column 31.
Field EnvelopeField(TestMachine& tm, bool minus_asks_correction = false) {
  Field f = DigitField(tm, 4, 1, FieldKind::kEnvelope);
  f.D.MinusAsksCorrection = minus_asks_correction;
  return f;
}

TEST(EnterField, DateDigitRules) {
  struct Case {
    std::string Keys;
    std::string Buffer;  // what stands typed when the routine waits again
    std::string Row;     // the template then
    bool Refused;        // the last key was refused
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
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    Field f = DateField(tm);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + c.Row);
    EXPECT_EQ(f.MessageShown, c.Refused);
    EXPECT_EQ(tm.Row(21), c.Refused ? kMessageRow : "");
    if (c.Refused) {
      EXPECT_EQ(tm.screen().AttributeAt(21, 26), 0x1C);  // 12 on 1
    }
    EXPECT_EQ(tm.screen().Foreground(), 15);  // the input colour again
  }
}

TEST(EnterField, ADateOfAGivenYearIsADayOfItsCalendar) {
  struct Case {
    std::string Year;  // DateYear
    std::string Keys;
    std::string Buffer;  // what stands typed when the routine waits again
    bool Refused;        // the last key was refused
  };
  const Case cases[] = {
      {"26", "0231", "023", true},    // February 31
      {"26", "0229", "022", true},    // no February 29 in 2026
      {"24", "0229", "0229", false},  // but in 2024
      {"26", "0431", "043", true},    // April has 30 days
      {"26", "01010", "0101", true},  // another year
      {"26", "01012", "01012", false},
      {"", "02319", "02319", false},  // no year given: any day 01-31 and any year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year + " " + c.Keys);
    TestMachine tm(c.Keys);
    Field f = DateField(tm);
    f.D.DateYear = c.Year;
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(f.MessageShown, c.Refused);
  }
}

TEST(EnterField, DateFillsAndReturnsByItselfAfterARefusal) {
  TestMachine tm("13{SNAP}23126");
  Field f = DateField(tm);
  ASSERT_TRUE(RunField(tm, f));
  EXPECT_EQ(f.FieldBuffer, "123126");
  EXPECT_FALSE(f.Abandoned());
  EXPECT_FALSE(f.SteppedBack());
  EXPECT_FALSE(f.MessageShown);
  EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "12/31/26");
  EXPECT_EQ(tm.Row(21), "");  // erased by the key after the refusal
  EXPECT_EQ(tm.screen().CursorColumn(), 19);
  EXPECT_NE(tm.snapshots().find(kInvalid), std::string::npos);  // it did stand there
}

TEST(EnterField, EnterOnAnEmptyDateOnlyWhenTheCallerKeepsOne) {
  {
    TestMachine tm("{ENTER}");
    Field f = DateField(tm, /*enter_allowed_empty=*/false);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_TRUE(f.MessageShown);
    EXPECT_EQ(tm.Row(21), kMessageRow);
  }
  {
    TestMachine tm("{ENTER}");
    Field f = DateField(tm, /*enter_allowed_empty=*/true);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "");
    EXPECT_FALSE(f.Abandoned());
    EXPECT_FALSE(f.SteppedBack());
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "__/__/__");
  }
  {  // a half-typed date is never kept
    TestMachine tm("012{ENTER}");
    Field f = DateField(tm, /*enter_allowed_empty=*/true);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "012");
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, MonthAndDayDateEndsAfterTheDayOrTakesItsDefault) {
  struct Case {
    std::string Name;
    bool EnterAllowedEmpty;
    std::string Keys;
    bool Returned;
    std::string Buffer, Row;
  };
  const Case cases[] = {
      {"month and day end the field", true, "1231", true, "1231", "12/31/__"},
      {"enter takes the default", true, "{ENTER}", true, "0101", "01/01/__"},
      {"no default without leave", false, "{ENTER}", false, "", "__/__/__"},
      {"half a date is refused", true, "12{ENTER}", false, "12", "12/__/__"},
      {"the day is checked", true, "0132", false, "013", "01/3_/__"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestMachine tm(c.Keys);
    Field f = DateField(tm, c.EnterAllowedEmpty);
    f.D.FieldWidth = 4;
    f.D.MinimumLength = 4;
    f.D.Default = "0101";
    EXPECT_EQ(RunField(tm, f), c.Returned);
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + c.Row);
    EXPECT_EQ(f.MessageShown, !c.Returned);
  }
}

// The rules a coded field adds: letters of a list, a zero that counts, a highest value, a quieter
// refusal, and the help key.
TEST(EnterField, CodedFieldRules) {
  struct Case {
    std::string Name;
    FieldDescriptor D;
    std::string Keys;
    bool Returned;
    std::string Buffer;
    bool Message, Help;
  };
  const FieldDescriptor two{.Row = 8, .Column = 31, .FieldWidth = 2, .MinimumLength = 1};
  FieldDescriptor letters = two;
  letters.Kind = FieldKind::kLetters;
  letters.FieldWidth = 1;
  letters.Letters = "AIP";
  FieldDescriptor age = two;
  age.ZeroAllowed = true;
  FieldDescriptor highest = two;
  highest.HighestValue = 12;
  FieldDescriptor quiet = two;
  quiet.Refusal = RefusedKey::kBell;
  FieldDescriptor ignored = two;
  ignored.Refusal = RefusedKey::kIgnored;
  FieldDescriptor help = two;
  help.HelpKeyEnds = true;
  const Case cases[] = {
      {"a letter of the list", letters, "P", true, "P", false, false},
      {"a letter not in it", letters, "X", false, "", true, false},
      {"a digit is no letter", letters, "1", false, "", true, false},
      {"an age of zero", age, "00", true, "00", false, false},
      {"zero ended by enter", age, "0{ENTER}", true, "0", false, false},
      {"zero refused otherwise", two, "0{ENTER}", false, "0", true, false},
      {"up to the highest value", highest, "12", true, "12", false, false},
      {"above it", highest, "13", false, "1", true, false},
      {"bell only", quiet, "x", false, "", false, false},
      {"ignored", ignored, "x5{ENTER}", true, "5", false, false},
      {"the help key", help, "4?", true, "4", false, true},
      {"no help unless asked", two, "?", false, "", true, false},
  };
  CommonBlock common = EntryBlock();
  common.HelpKeyCode = '?';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestMachine tm(c.Keys);
    Field f;
    f.D = c.D;
    EXPECT_EQ(RunField(tm, f, EnterField, common), c.Returned);
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(f.MessageShown, c.Message);
    EXPECT_EQ(tm.Row(21), c.Message ? kMessageRow : "");
    EXPECT_EQ(f.End == FieldEnd::kHelp, c.Help);
  }
}

TEST(EnterField, EnterRulesOfDigitAndTextFields) {
  constexpr FieldKind kDigits = FieldKind::kDigits;
  constexpr FieldKind kEnvelope = FieldKind::kEnvelope;
  constexpr FieldKind kText = FieldKind::kText;
  struct Case {
    std::string Name;
    FieldKind Kind;
    int Width;
    int Minimum;
    bool EnterAllowedEmpty;
    std::string Keys;
    bool Returned;
    std::string Buffer;
  };
  const Case cases[] = {
      {"check number empty means cash", kDigits, 5, 1, true, "{ENTER}", true, ""},
      {"check number typed", kDigits, 5, 1, true, "104{ENTER}", true, "104"},
      {"check number of zeros", kDigits, 5, 1, true, "00{ENTER}", false, "00"},
      {"envelope needs a digit", kEnvelope, 4, 1, false, "{ENTER}", false, ""},
      {"envelope of zeros", kEnvelope, 4, 1, false, "000{ENTER}", false, "000"},
      {"envelope typed", kEnvelope, 4, 1, false, "42{ENTER}", true, "42"},
      {"minimum two", kDigits, 5, 2, false, "7{ENTER}", false, "7"},
      {"minimum two met", kDigits, 5, 2, false, "70{ENTER}", true, "70"},
      {"text needs no number", kText, 20, 0, false, "Ab c{ENTER}", true, "Ab c"},
      {"text may be empty", kText, 20, 0, false, "{ENTER}", true, ""},
      {"text minimum", kText, 20, 2, false, "A{ENTER}", false, "A"},
      {"text refuses control keys", kText, 20, 0, false, "A{TAB}{F2}", false, "A"},
      {"text of two takes letters", kText, 2, 0, false, "Ab", true, "Ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TestMachine tm(c.Keys);
    Field f = DigitField(tm, c.Width, c.Minimum, c.Kind);
    f.D.EnterAllowedEmpty = c.EnterAllowedEmpty;
    EXPECT_EQ(RunField(tm, f), c.Returned);
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(f.MessageShown, !c.Returned);
  }
}

TEST(EnterField, EnvelopeFieldTakesAFifthDigitButNotAZeroNumber) {
  {
    TestMachine tm("12345");
    Field f = EnvelopeField(tm);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "12345");
  }
  {
    TestMachine tm("00000");
    Field f = EnvelopeField(tm);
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
    Field f = DigitField(tm, 3, 1);
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "00");
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, MinusAsksForACorrectionOfAFourDigitEnvelope) {
  {  // the minus and four digits: envelopes 1000-9999 can be corrected
    TestMachine tm("-123");
    Field f = EnvelopeField(tm, /*minus_asks_correction=*/true);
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
    Field f = EnvelopeField(tm, /*minus_asks_correction=*/true);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, "-42");
  }
  struct Case {
    std::string Name;
    FieldKind Kind;
    int Width;
    bool Allows;
    std::string Keys;
    std::string Buffer;
  };
  constexpr FieldKind kEnvelope = FieldKind::kEnvelope;
  const Case refused[] = {
      {"no transaction yet", kEnvelope, 4, false, "-", ""},
      {"minus alone", kEnvelope, 4, true, "-{ENTER}", "-"},
      {"minus not first", kEnvelope, 4, true, "1-", "1"},
      {"other fields", FieldKind::kDigits, 5, true, "-", ""},
      {"minus and zeros", kEnvelope, 4, true, "-0000", "-000"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.Name);
    TestMachine tm(c.Keys);
    Field f = DigitField(tm, c.Width, 1, c.Kind);
    f.D.MinusAsksCorrection = c.Allows;
    EXPECT_FALSE(RunField(tm, f));
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_TRUE(f.MessageShown);
  }
}

TEST(EnterField, BackspaceAtTheFirstPositionStepsBackLeavingTheScreen) {
  for (Routine routine : {EnterField, EnterNumber}) {
    TestMachine tm("{BS}");
    Field f = DigitField(tm, 5, 1);
    tm.screen().Locate(3, 3);
    const auto before = tm.screen().Memory();
    Field g = f;
    ASSERT_TRUE(RunField(tm, g, routine));
    EXPECT_TRUE(g.SteppedBack());
    EXPECT_FALSE(g.Abandoned());
    EXPECT_EQ(std::memcmp(before.data(), tm.screen().Memory().data(), before.size()), 0);
  }
  {  // and on a date field
    TestMachine tm("{BS}");
    Field f = DateField(tm);
    const auto before = tm.screen().Memory();
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_TRUE(f.SteppedBack());
    EXPECT_EQ(std::memcmp(before.data(), tm.screen().Memory().data(), before.size()), 0);
  }
}

TEST(EnterField, EndingKeysEndTheFieldWhateverIsTyped) {
  struct Case {
    const char* Keys;
    char EndingKey;     // 0: the field ended otherwise
    const char* Buffer;  // FieldBuffer at the end
  };
  const Case cases[] = {
      {"D", 'D', ""},
      {"12d", 'D', "12"},
      {"{CTRL-D}", '\x04', ""},
      {"1t", 'T', "1"},
      {"x12{ENTER}", 0, "12"},       // "x" refused with the bell only
      {"{BS}{BS}7{ENTER}", 0, "7"},  // backspace at the start ignored
      {"{ENTER}", 0, "0001"},        // the default on the empty field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    Field f = DigitField(tm, 4, 1);
    f.D.EndingKeys = std::string("DT\x04");
    f.D.BackspaceStepsBack = false;
    f.D.Refusal = RefusedKey::kBell;
    f.D.EnterAllowedEmpty = true;
    f.D.Default = "0001";
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.EndingKey, c.EndingKey);
    EXPECT_FALSE(f.SteppedBack());
    EXPECT_FALSE(f.MessageShown);
    EXPECT_EQ(tm.Row(21), "");
    // Typed digits stand as typed, a default taken is shown.
    const std::string buffer = c.Buffer;
    EXPECT_EQ(f.FieldBuffer, buffer);
    EXPECT_EQ(tm.Row(8).substr(30), buffer + std::string(4 - buffer.size(), '_'));
  }
}

TEST(EnterField, BackspaceInADateSkipsTheSlashes) {
  TestMachine tm("1231{BS}");
  Field f = DateField(tm);
  EXPECT_FALSE(RunField(tm, f));
  EXPECT_EQ(f.FieldBuffer, "123");
  EXPECT_EQ(tm.Row(10), std::string(10, ' ') + "12/3_/__");
  EXPECT_EQ(tm.screen().CursorColumn(), 15);
  struct Step {
    std::string Buffer, Row;
    int Cursor;
  };
  const Step steps[] = {{"12", "12/__/__", 14}, {"1", "1_/__/__", 12}, {"", "__/__/__", 11}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Buffer);
    tm.SetKeys("{BS}");
    f.StartPosition = static_cast<int>(f.FieldBuffer.size()) + 1;
    EXPECT_FALSE(RunField(tm, f, EnterFieldFrom));
    EXPECT_EQ(f.FieldBuffer, s.Buffer);
    EXPECT_EQ(tm.Row(10), std::string(10, ' ') + s.Row);
    EXPECT_EQ(tm.screen().CursorColumn(), s.Cursor);
  }
  tm.SetKeys("092726");  // typed again from the start
  ASSERT_TRUE(RunField(tm, f = DateField(tm)));
  EXPECT_EQ(f.FieldBuffer, "092726");
}

TEST(EnterField, EscapeAbandonsAndClearsTheOtherFlag) {
  TestMachine tm("12{ESC}");
  Field f = DigitField(tm, 5, 1);
  f.End = FieldEnd::kSteppedBack;
  ASSERT_TRUE(RunField(tm, f));
  EXPECT_TRUE(f.Abandoned());
  EXPECT_FALSE(f.SteppedBack());
  EXPECT_EQ(f.FieldBuffer, "12");
}

TEST(EnterField, EnterFieldFromGoesOnFromTheCallersFirstKey) {
  TestMachine tm("2{ENTER}");
  Field f = EnvelopeField(tm);
  tm.screen().Locate(8, 31);
  tm.screen().Print("7");  // the caller's first key, shown
  f.FieldBuffer = "7";
  f.StartPosition = 2;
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
    pews::Routine Routine;
    std::string Row;  // what remains of a row of X
  };
  const Case cases[] = {
      {EnterField, std::string(78, ' ') + "XX"},
      {EnterNumber, "XX" + std::string(70, ' ') + "XXXXXXXX"},
  };
  for (const Case& c : cases) {
    TestMachine tm("5");
    Field f = DigitField(tm, 5, 1);
    tm.screen().Locate(21, 1);
    tm.screen().Print(std::string(80, 'X'));
    f.MessageShown = true;
    EXPECT_FALSE(RunField(tm, f, c.Routine));
    EXPECT_FALSE(f.MessageShown);
    EXPECT_EQ(tm.screen().RowText(21), c.Row);
    EXPECT_EQ(f.FieldBuffer, "5");
  }
}

// A right-aligned field of `width` ending in column 40 of row 12.
Field NumberField(TestMachine& tm, int width) {
  tm.screen().Color(15, 1);
  tm.screen().Locate(12, 41 - width);
  tm.screen().Print(std::string(width, '_'));
  Field f;
  f.D = {.Row = 12, .Column = 41 - width, .FieldWidth = width};
  return f;
}

TEST(EnterNumber, DigitsStandRightAligned) {
  struct Case {
    int Width;
    std::string Keys;
    bool Returned;
    std::string Buffer, Shown;
    bool Refused;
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
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    Field f = NumberField(tm, c.Width);
    EXPECT_EQ(RunField(tm, f, EnterNumber), c.Returned);
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(tm.Row(12), std::string(40 - c.Width, ' ') + c.Shown);
    EXPECT_EQ(f.MessageShown, c.Refused);
    EXPECT_EQ(tm.Row(21), c.Refused ? kMessageRow : "");
    EXPECT_EQ(tm.screen().CursorColumn(), 41);  // after the last position
  }
}

// An amount being edited: its stored value stands in the field; the first key puts the template
// back; "-" may lead; other keys are ignored without a message.
TEST(EnterNumber, MinusTemplateAndIgnoredKeysForAnAmountBeingEdited) {
  struct Case {
    std::string Keys;
    std::string Buffer, Shown;
  };
  const Case cases[] = {
      {"{ENTER}", "", "   125.50"},    // nothing typed: the stored value stays shown
      {"7{ENTER}", "7", "_____7.__"},  // the first key redraws the template
      {"-12{ENTER}", "-12", "___-12.__"},
      {"1-x{F3}2.", "12", "____12.__"},  // a later minus and other keys do nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    tm.screen().Color(15, 1);
    tm.screen().Locate(12, 32);
    tm.screen().Print("   125.50");
    Field f;
    f.D = {.Row = 12,
           .Column = 32,
           .FieldWidth = 6,
           .Refusal = RefusedKey::kIgnored,
           .MinusAllowed = true,
           .FirstKeyTemplate = "______.__",
           .TemplateColumn = 32};
    EXPECT_TRUE(RunField(tm, f, EnterNumber));
    EXPECT_EQ(f.FieldBuffer, c.Buffer);
    EXPECT_EQ(tm.Row(12), std::string(31, ' ') + c.Shown);
    EXPECT_FALSE(f.MessageShown);
    EXPECT_EQ(tm.Row(21), "");
  }
}

// A text being edited: the first key clears what the field shows.
TEST(EnterField, FirstKeyClearsTheValueShown) {
  TestMachine tm("AB{ENTER}");
  tm.screen().Color(15, 1);
  tm.screen().Locate(8, 31);
  tm.screen().Print("OLD NAME____");
  Field f;
  f.D = {
      .Kind = FieldKind::kText, .Row = 8, .Column = 31, .FieldWidth = 12, .ClearsOnFirstKey = true};
  EXPECT_TRUE(RunField(tm, f));
  EXPECT_EQ(f.FieldBuffer, "AB");
  EXPECT_EQ(tm.Row(8), std::string(30, ' ') + "AB__________");
}

// An answer typed over what its field shows: control and extended keys pass over without
// touching the field (DEL too, which a text field would otherwise take), the field ends by itself
// once full or on [ENTER] with anything typed, backspace at the start steps back.
TEST(AnswerField, TypedOverTheValueShown) {
  struct Case {
    FieldKind Kind;
    std::string Keys;
    FieldEnd End;
    std::string Typed;
    std::string Shown;  // the row from column 31
  };
  const Case cases[] = {
      {FieldKind::kText,
       "{TAB}{F2}\x7F"
       "a.txt{ENTER}",
       FieldEnd::kTyped, "a.txt", "a.txt___"},
      {FieldKind::kText, "{ENTER}", FieldEnd::kTyped, "", "OLD.TXT_"},
      {FieldKind::kText, "abcdefghij", FieldEnd::kTyped, "abcdefgh", "abcdefgh"},
      {FieldKind::kDigits, "x0{UP}07{ENTER}", FieldEnd::kTyped, "007", "007_____"},
      {FieldKind::kDigits, "00000000", FieldEnd::kTyped, "00000000", "00000000"},
      {FieldKind::kText, "{BS}", FieldEnd::kSteppedBack, "", "OLD.TXT_"},
      {FieldKind::kText, "ab{BS}{BS}{ESC}", FieldEnd::kAbandoned, "", "________"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys);
    tm.screen().Color(15, 1);
    tm.screen().Locate(8, 31);
    tm.screen().Print("OLD.TXT_");
    Field f;
    f.D = AnswerField(c.Kind, 8, 31, 8, kSchemeEntry);
    ASSERT_TRUE(RunField(tm, f));
    EXPECT_EQ(f.End, c.End);
    EXPECT_EQ(f.FieldBuffer, c.Typed);
    EXPECT_EQ(tm.Row(8), std::string(30, ' ') + c.Shown);
  }
}

struct AmountRun {
  bool Returned;
  std::optional<int64_t> Amount;  // cents
  bool SteppedBack;
};

AmountRun RunAmount(TestMachine& tm, Field& f) {
  AmountRun r{false, -1, false};
  try {
    r.Amount = EnterAmount(
        tm.machine(), EntryBlock(),
        {.Kind = FieldKind::kAmount, .Row = 14, .Column = 20, .FieldWidth = 6, .DollarSign = true},
        f);
    r.SteppedBack = f.SteppedBack();
    r.Returned = true;
  } catch (const SessionEnded&) {
  }
  return r;
}

TEST(EnterAmount, DollarsAndCentsMakeCents) {
  struct Case {
    std::string Keys;
    int64_t Amount;
    std::string Shown;
  };
  const Case cases[] = {
      {"12.5{ENTER}", 1250, "$____12.50"},   {"12.05", 1205, "$____12.05"},
      {"123456", 12345600, "$123456.__"},  // cents typed next: Enter
      {"{ENTER}5{ENTER}", 50, "$______.50"}, {".75", 75, "$______.75"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Keys);
    TestMachine tm(c.Keys == "123456" ? "123456{ENTER}" : c.Keys);
    Field f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(r.Amount, c.Amount);
    EXPECT_FALSE(r.SteppedBack);
    if (c.Keys == "123456") {
      EXPECT_EQ(tm.Row(14), std::string(19, ' ') + "$123456.00");
    } else {
      EXPECT_EQ(tm.Row(14), std::string(19, ' ') + c.Shown);
    }
  }
}

TEST(EnterAmount, ZeroAsksAnewOnTheEmptyTemplate) {
  TestMachine tm("0.00{SNAP}3{ENTER}{ENTER}");
  Field f;
  const AmountRun r = RunAmount(tm, f);
  ASSERT_TRUE(r.Returned);
  EXPECT_EQ(r.Amount, 300);
  // The template stood empty again when the zero was refused.
  EXPECT_NE(tm.snapshots().find(std::string(19, ' ') + "$______.__"), std::string::npos);
}

TEST(EnterAmount, PointInTheCentsIsRefused) {
  TestMachine tm("1..");
  Field f;
  EXPECT_FALSE(RunAmount(tm, f).Returned);
  EXPECT_EQ(tm.Row(21), kMessageRow);
  tm.SetKeys("..5{ENTER}");  // a fresh amount; the message goes with the next key
  f.MessageShown = true;
  const AmountRun r = RunAmount(tm, f);
  ASSERT_TRUE(r.Returned);
  EXPECT_EQ(r.Amount, 50);
  EXPECT_FALSE(f.MessageShown);
  EXPECT_EQ(tm.Row(21), "");
}

TEST(EnterAmount, BackspaceAndEscape) {
  {  // backspace at the start of the cents: the dollars again, from an empty template
    TestMachine tm("12.{BS}{SNAP}7{ENTER}{ENTER}");
    Field f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(r.Amount, 700);
    EXPECT_NE(tm.snapshots().find(std::string(19, ' ') + "$______.__"), std::string::npos);
  }
  {  // backspace at the first dollars position: to the field before
    TestMachine tm("{BS}");
    Field f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(r.Amount, std::nullopt);
    EXPECT_TRUE(r.SteppedBack);
    EXPECT_TRUE(f.SteppedBack());
  }
  for (const char* keys : {"{ESC}", "12.{ESC}", "12.3{ESC}"}) {
    SCOPED_TRACE(keys);
    TestMachine tm(keys);
    Field f;
    const AmountRun r = RunAmount(tm, f);
    ASSERT_TRUE(r.Returned);
    EXPECT_EQ(r.Amount, std::nullopt);
    EXPECT_FALSE(r.SteppedBack);
    EXPECT_TRUE(f.Abandoned());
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
    Field f = kind == 0   ? DateField(tm, run % 8 == 0)
              : kind == 3 ? NumberField(tm, run % 3 == 0 ? 2 : 6)
              : kind == 1 ? EnvelopeField(tm, run % 3 != 0)
                          : DigitField(tm, 5, 1);
    const int start_column = f.D.Column;
    RunField(tm, f, kind == 3 ? EnterNumber : EnterField);
    const std::string& b = f.FieldBuffer;
    for (size_t i = 0; i < b.size(); ++i) {
      const bool minus = i == 0 && b[i] == '-' && f.D.MinusAsksCorrection;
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
      // over the slashes
      EXPECT_EQ(tm.screen().CursorColumn(), start_column + n + (n >= 2) + (n >= 4));
    } else if (kind == 3) {
      ASSERT_LE(static_cast<int>(b.size()), f.D.FieldWidth);
      EXPECT_EQ(tm.Row(12).substr(static_cast<size_t>(40 - f.D.FieldWidth)),
                std::string(f.D.FieldWidth - b.size(), '_') + b);
    } else {
      ASSERT_LE(b.size(), 5u);  // an envelope's fifth position, or a width of 5
      const std::string row = tm.Row(8) + std::string(80, ' ');
      const size_t width = kind == 1 ? 4 : 5;
      std::string expected = b + std::string(b.size() < width ? width - b.size() : 0, '_');
      EXPECT_EQ(row.substr(30, expected.size()), expected);
      EXPECT_EQ(tm.screen().CursorColumn(), start_column + static_cast<int>(b.size()));
    }
  }
}

}  // namespace
}  // namespace pews
