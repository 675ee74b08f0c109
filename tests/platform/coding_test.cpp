/*
 * Pins the number codings byte by byte and character by character: 16-bit integers, MBF singles
 * and doubles, numbers printed as BASIC prints them, and text read back as numbers. Tables of
 * cases drive nearly every test, and the binary ones run each case both ways, so an encoder and a
 * decoder that share the same mistake still fail on the expected bytes. Cases at the edges of a
 * range fix where values clamp, go to zero or change notation.
 */
#include "platform/coding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace pews {
namespace {

// Takes its length from the list, so zero bytes are kept; a string built from a plain literal
// would end at the first one.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  std::string out;
  for (uint8_t b : bytes) out.push_back(static_cast<char>(b));
  return out;
}

TEST(Coding, Int16IsLowByteFirstAndSigned) {
  struct Case {
    int16_t Value;
    std::string Bytes;
  };
  // 10000 is 0x2710, so 0x10 comes first. The two extremes differ in both bytes, which catches a
  // swapped order as well as a lost sign.
  const Case cases[] = {{0, Bytes({0x00, 0x00})},      {1, Bytes({0x01, 0x00})},
                        {-1, Bytes({0xFF, 0xFF})},     {256, Bytes({0x00, 0x01})},
                        {0x1234, Bytes({0x34, 0x12})}, {-32768, Bytes({0x00, 0x80})},
                        {32767, Bytes({0xFF, 0x7F})},  {10000, Bytes({0x10, 0x27})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    EXPECT_EQ(MakeInt16(c.Value), c.Bytes);
    EXPECT_EQ(ReadInt16(c.Bytes), c.Value);
  }
}

TEST(Coding, MbfSingleHasKnownBytes) {
  struct Case {
    float Value;
    std::array<uint8_t, 4> Bytes;
  };
  // The last byte is the exponent plus 128 for a mantissa from 0.5 up to 1, and the top bit of the
  // third byte is the sign in place of the mantissa's leading 1. So 10 is 0.625 * 2^4: exponent
  // 0x84, mantissa bits 101, of which the leading 1 is dropped, leaving 0x20.
  const Case cases[] = {
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
      {1.0f, {0x00, 0x00, 0x00, 0x81}},
      {-1.0f, {0x00, 0x00, 0x80, 0x81}},
      {10.0f, {0x00, 0x00, 0x20, 0x84}},
      {0.1f, {0xCD, 0xCC, 0x4C, 0x7D}},
      {0.5f, {0x00, 0x00, 0x00, 0x80}},
      {-0.25f, {0x00, 0x00, 0x80, 0x7F}},
      {100.0f, {0x00, 0x00, 0x48, 0x87}},
      {13.0f, {0x00, 0x00, 0x50, 0x84}},
      {27.0f, {0x00, 0x00, 0x58, 0x85}},
      {std::ldexp(1.0f, -128), {0x00, 0x00, 0x00, 0x01}},  // the smallest MBF number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    char out[4];
    EncodeMbfSingle(out, c.Value);
    EXPECT_EQ(std::memcmp(out, c.Bytes.data(), 4), 0);
    // Exact equality is meant: a float and an MBF single both carry 24 mantissa bits, so nothing
    // is rounded on the way.
    EXPECT_EQ(DecodeMbfSingle(reinterpret_cast<const char*>(c.Bytes.data())), c.Value);
  }
}

// A float reaches almost 2^128 and, through its subnormals, far below 2^-128, while MBF stops just
// under 2^127 and at 2^-128. Both ends therefore need a rule when encoding.
TEST(Coding, MbfSingleOutOfRangeClampsOrGoesToZero) {
  // Larger than MBF can hold: its largest number, sign kept.
  EXPECT_EQ(MakeMbfSingle(std::numeric_limits<float>::max()), Bytes({0xFF, 0xFF, 0x7F, 0xFF}));
  EXPECT_EQ(MakeMbfSingle(-std::numeric_limits<float>::infinity()),
            Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  // Smaller than its smallest: zero. Not a number: zero.
  EXPECT_EQ(MakeMbfSingle(1e-40f), Bytes({0, 0, 0, 0}));
  EXPECT_EQ(MakeMbfSingle(-0.0f), Bytes({0, 0, 0, 0}));
  EXPECT_EQ(MakeMbfSingle(std::nanf("")), Bytes({0, 0, 0, 0}));
  // Exponent 0 is zero whatever the mantissa; the largest is (2^24 - 1) * 2^103.
  EXPECT_EQ(ReadMbfSingle(Bytes({0x12, 0x34, 0x56, 0x00})), 0.0f);
  // Exponent byte 0xFF is 255 - 128 = 127; taking the 24-bit mantissa as a whole number lowers
  // that to 103.
  EXPECT_EQ(ReadMbfSingle(Bytes({0xFF, 0xFF, 0x7F, 0xFF})),
            std::ldexp(static_cast<float>(0xFFFFFF), 103));
}

TEST(Coding, MbfDoubleHasKnownBytes) {
  struct Case {
    double Value;
    std::array<uint8_t, 8> Bytes;
  };
  // Same exponent byte and sign bit as the single, with seven mantissa bytes. A double's 53 bits
  // leave the lowest three of the 56 at zero, hence low bytes such as 0xD0 and 0xA8, and the round
  // trip is exact.
  const Case cases[] = {
      {0.0, {0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {1.0, {0, 0, 0, 0, 0, 0, 0x00, 0x81}},
      {-1.0, {0, 0, 0, 0, 0, 0, 0x80, 0x81}},
      {10.0, {0, 0, 0, 0, 0, 0, 0x20, 0x84}},
      {0.5, {0, 0, 0, 0, 0, 0, 0x00, 0x80}},
      // 0.1 as a double: 53 bits 1999999999999A shifted into 56.
      {0.1, {0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D}},
      {1.0 / 3.0, {0xA8, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0x2A, 0x7F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    char out[8];
    EncodeMbfDouble(out, c.Value);
    EXPECT_EQ(std::memcmp(out, c.Bytes.data(), 8), 0);
    EXPECT_EQ(DecodeMbfDouble(reinterpret_cast<const char*>(c.Bytes.data())), c.Value);
  }
}

// In the low byte a double can keep only multiples of 8. 0xCD is 205: 208 is 3 away and 200 is 5
// away, so it goes up to 0xD0, the bytes of 0.1 above. Dropping the bits would give the double
// just below.
TEST(Coding, MbfDoubleFromOldFilesRoundsItsExtraBitsToNearest) {
  // 0.1 rounded to 56 bits, as a file from the PC holds it: nearest double is 0.1.
  EXPECT_EQ(ReadMbfDouble(Bytes({0xCD, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x4C, 0x7D})), 0.1);
  // Seven mantissa bytes on the string form too.
  EXPECT_EQ(MakeMbfDouble(-10.0), Bytes({0, 0, 0, 0, 0, 0, 0xA0, 0x84}));
}

TEST(Coding, SingleToTextPrintsAsBasic) {
  struct Case {
    float Value;
    const char* Text;
  };
  // Seven digits decide the notation: 1234567 still fits, 1e7 needs eight and turns to E. Below
  // one the places after the point count: 1e-7 fits in seven, but 0.01234568 needs eight and
  // becomes 1.234568E-02. A blank stands where the minus would be, and no zero precedes the point.
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {0.1f, " .1"},
      {123.45f, " 123.45"},
      {2.0f / 3.0f, " .6666667"},
      {1234567.0f, " 1234567"},
      {1e6f, " 1000000"},
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {-25000000.0f, "-2.5E+07"},
      {1e-7f, " .0000001"},
      {1e-8f, " 1E-08"},
      {1.5e-5f, " .000015"},
      {0.0123456789f, " 1.234568E-02"},
      {3.4e38f, " 3.4E+38"},
      {1250.0f, " 1250"},
      {99.99f, " 99.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(SingleToText(c.Value), c.Text);
  }
}

TEST(Coding, DoubleToTextPrintsSixteenDigitsWithDExponent) {
  struct Case {
    double Value;
    const char* Text;
  };
  // The same limits at sixteen digits: 1e15 and 1e-16 are the last to print in full. Widening 0.1f
  // shows the single's own error, which seven digits hide.
  const Case cases[] = {
      {0.0, " 0"},
      {0.1, " .1"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, " .3333333333333333"},
      {1e15, " 1000000000000000"},
      {1e16, " 1D+16"},
      {123456789.125, " 123456789.125"},
      {-2.5e-20, "-2.5D-20"},
      {static_cast<double>(0.1f), " .1000000014901161"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(DoubleToText(c.Value), c.Text);
  }
}

TEST(Coding, IntegerToTextHasLeadingBlankOrMinusAndNoExponent) {
  EXPECT_EQ(IntegerToText(0), " 0");
  EXPECT_EQ(IntegerToText(7), " 7");
  EXPECT_EQ(IntegerToText(-123), "-123");
  EXPECT_EQ(IntegerToText(100000000), " 100000000");
  // The magnitude of this value does not fit in int64_t, so negating it before printing would
  // overflow.
  EXPECT_EQ(IntegerToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(Coding, TextValueReadsAsVal) {
  struct Case {
    const char* Text;
    double Value;
  };
  // Blanks are skipped even between digits, and reading ends at the first character that cannot
  // continue the number. An E with no digits after it is ignored. Hexadecimal is read as a signed
  // 16-bit value, so &HFFFF is -1, and & without a letter means octal: 17 is 8 + 7. Overflow gives
  // the largest double, not infinity.
  const Case cases[] = {
      {"", 0},
      {"   12", 12},
      {" -3.5", -3.5},
      {"1 2 3", 123},
      {"12abc", 12},
      {"1,234", 1},
      {".5", 0.5},
      {"-.25", -0.25},
      {"1E3", 1000},
      {"1.5D-2", 0.015},
      {"2E", 2},
      {"2E+", 2},
      {"-", 0},
      {"abc", 0},
      {"+7", 7},
      {"1.2.3", 1.2},
      {"&H10", 16},
      {"&HFFFF", -1},
      {"&O17", 15},
      {"&17", 15},
      {" 0012 ", 12},
      {"\t9", 9},
      {"1e400", std::numeric_limits<double>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TextValue(c.Text), c.Value);
  }
}

TEST(Coding, TextCentsIsExactAndClamped) {
  struct Case {
    const char* Text;
    int64_t Cents;
  };
  // Reads a whole number and stops at a decimal point, so "12.50" is 12, not 1250. The negative
  // limit is one further from zero than the positive one, so the cases on either side of each show
  // that clamping starts neither early nor late.
  const Case cases[] = {
      {"", 0},
      {"    1250", 1250},
      {"-500", -500},
      {"+5", 5},
      {" 12 34", 1234},
      {"12.50", 12},
      {"abc", 0},
      {"00000007", 7},
      {"9007199254740993", 9007199254740993},  // beyond a double's exact integers
      {"- 5", -5},
      {"\t7\n", 7},
      {"1-2", 1},
      {"++5", 0},
      {"922337203685477580", 922337203685477580},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"9223372036854775808", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775807", std::numeric_limits<int64_t>::min() + 1},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
      {"99999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TextCents(c.Text), c.Cents);
  }
}

}  // namespace
}  // namespace pews
