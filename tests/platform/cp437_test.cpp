/*
 * Checks the conversion between code page 437 bytes and UTF-8 text in both directions: single
 * codes against a table of known glyphs, a round trip over the codes from 1 to 255, whole strings,
 * and input without a counterpart. The round trip alone would miss a wrong glyph that both
 * directions agree on, so the table pins the glyphs themselves.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace pews {
namespace {

TEST(Cp437, GlyphsOfKnownCodes) {
  struct Case {
    uint8_t Code;
    const char* Utf8;
  };
  // clang-format off
  const Case cases[] = {
      {0x00, " "},            {0x01, "\u263A"},  // NUL blank; smiling face
      {0x0D, "\u266A"},       {0x1B, "\u2190"},  // control codes as pictures
      {'A', "A"},             {'~', "~"},       {0x7F, "\u2302"},
      {0x80, "\u00C7"},       {0x9E, "\u20A7"},  {0xB0, "\u2591"},
      {0xB3, "\u2502"},       {0xBA, "\u2551"},  {0xBB, "\u2557"},
      {0xC4, "\u2500"},       {0xC9, "\u2554"},  {0xCD, "\u2550"},
      {0xDA, "\u250C"},       {0xDB, "\u2588"},  {0xE1, "\u00DF"},
      {0xE6, "\u00B5"},       {0xFA, "\u00B7"},  {0xFE, "\u25A0"},
      {0xFF, "\u00A0"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Code));
    EXPECT_EQ(Cp437ToUtf8(c.Code), c.Utf8);
  }
}

TEST(Cp437, EveryCodeButNulComesBackFromItsGlyph) {
  for (int code = 1; code < 256; ++code) {
    SCOPED_TRACE(code);
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(Utf8TextToCp437(Cp437TextToUtf8(one)), one);
  }
  // NUL and 32 share the blank; the blank reads back as 32.
  EXPECT_EQ(Utf8ToCp437(U' '), 32);
}

TEST(Cp437, TextBothWays) {
  const std::string box = "\xC9\xCD\xCD\xBB Pew \xB3";
  EXPECT_EQ(Cp437TextToUtf8(box), "\u2554\u2550\u2550\u2557 Pew \u2502");
  EXPECT_EQ(Utf8TextToCp437("\u2554\u2550 \u00E9t\u00E9"), "\xC9\xCD \x82t\x82");
}

TEST(Cp437, CharactersThePcLacksAndBrokenUtf8BecomeQuestionMarks) {
  EXPECT_FALSE(Utf8ToCp437(U'\u20AC').has_value());  // euro sign
  EXPECT_EQ(Utf8TextToCp437("a\u20ACb"), "a?b");
  // E2 starts a sequence of three bytes and only two are there; the pair gives one question mark,
  // not one each.
  EXPECT_EQ(Utf8TextToCp437("a\xE2\x95"), "a?");  // cut short
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(Utf8TextToCp437("\xFF"
                            "b"),
            "?b");  // not a lead byte
  EXPECT_EQ(Utf8TextToCp437("\xC3"
                            "A"),
            "?A");  // lead without continuation
}

}  // namespace
}  // namespace pews
