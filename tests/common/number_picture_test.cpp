#include "common/number_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace pews {
namespace {

// What a picture parsed once appends to a line that already holds text, that text taken off
// again.
template <typename Value, typename Append>
std::string Parsed(const char* picture, Value value, Append append) {
  std::string line = "x";
  const NumberPicture parsed(picture);
  (parsed.*append)(line, value);
  return line.substr(1);
}

struct CentsCase {
  const char* Picture;
  int64_t Cents;
  const char* Expected;
};

TEST(NumberPicture, AmountsInCents) {
  // clang-format off
  const CentsCase cases[] = {
      // The report amount picture: 12 positions, "$" floating left of the digits.
      {"$$######,.##",     123456, "   $1,234.56"},
      {"$$######,.##",          0, "       $0.00"},
      {"$$######,.##",          5, "       $0.05"},
      {"$$######,.##",   99999999, " $999,999.99"},
      {"$$######,.##",    -123456, "  $-1,234.56"},
      {"$$######,.##",  100000000, "%$1,000,000.00"},
      {"$$######,.##",    -999999, "  $-9,999.99"},
      {"$$#######,.##", 100000000, "$1,000,000.00"},
      // Without the dollar sign; a leading blank is text before the field.
      {"######,.##",       99999, "    999.99"},
      {"######,.##",   100000000, "%1,000,000.00"},
      {" #####,.##",      260000, "  2,600.00"},
      {" #####,.##",     -260000, " -2,600.00"},
      {"#####,.##",       123456, " 1,234.56"},
      // Text after the field stays.
      {"$$######,.## ",      100, "       $1.00 "},
      // Fewer decimals than cents: half away from zero.
      {"#####",              250, "    3"},
      {"#####",              249, "    2"},
      {"#####",             -250, "   -3"},
      {"#####",              -40, "    0"},  // rounds to zero: no minus sign
      {"###.#",             1235, " 12.4"},
      {"###.#",            -1235, "-12.4"},
      {"##.##",            12345, "%123.45"},
      {".##",                 50, ".50"},
      // Trailing sign positions.
      {"####.##-",         -2000, "  20.00-"},
      {"####.##-",          2000, "  20.00 "},
      {"###.##+",          -2000, " 20.00-"},
      {"###.##+",           2000, " 20.00+"},
      // Exactly as wide as the field, and one place more: the signs and "$" need room too.
      {"$$##.##",          -9999, "$-99.99"},
      {"$$##.##",         -99999, "%$-999.99"},
      {"+$$###.##",           -1, "   $-0.01"},
      {"$$##",                 0, "  $0"},
      {".##",                -50, "%-.50"},
  };
  // clang-format on
  for (const CentsCase& c : cases) {
    SCOPED_TRACE(std::string(c.Picture) + " " + std::to_string(c.Cents));
    EXPECT_EQ(FormatPicture(c.Picture, c.Cents), c.Expected);
    EXPECT_EQ(Parsed(c.Picture, c.Cents, &NumberPicture::AppendCents), c.Expected);
  }
}

struct WholeCase {
  const char* Picture;
  int64_t Value;
  const char* Expected;
};

TEST(NumberPicture, WholeNumbers) {
  // clang-format off
  const WholeCase cases[] = {
      {"####",      7, "   7"},
      {"####",   9999, "9999"},
      {"#####", 12345, "12345"},
      {"#####",123456, "%123456"},
      {"#####",     0, "    0"},
      {"#####",    -5, "   -5"},
      {"##",      -10, "%-10"},
      {"+###",     10, " +10"},
      {"+###",    -20, " -20"},
      {"+###",      0, "  +0"},
      {"+###",   1000, "%+1000"},
      {"#####,",  12345, "12,345"},
      {"######,",123456, "123,456"},
      {"###,",      999, " 999"},
      {"###,",     1234, "%1,234"},  // no room for the ","
  };
  // clang-format on
  for (const WholeCase& c : cases) {
    SCOPED_TRACE(std::string(c.Picture) + " " + std::to_string(c.Value));
    EXPECT_EQ(FormatWhole(c.Picture, c.Value), c.Expected);
    EXPECT_EQ(Parsed(c.Picture, c.Value, &NumberPicture::AppendWhole), c.Expected);
  }
}

struct DoubleCase {
  const char* Picture;
  double Value;
  const char* Expected;
};

TEST(NumberPicture, AveragesAndPercentages) {
  // clang-format off
  const DoubleCase cases[] = {
      {"####.#-",        -20.0, "  20.0-"},
      {"####.#-",        15.44, "  15.4 "},
      {"####.#-",        15.45, "  15.5 "},  // held as 15.4499..., rounds as written
      {"####.#-",      -15.45, "  15.5-"},
      {"####.#-",      99999.0, "%99999.0 "},
      {"$$######,.##",  12.345, "      $12.35"},
      {"$$######,.##", 1234.5, "   $1,234.50"},
      {"$$######,.##",  -0.001, "       $0.00"},
      {"+###",           -33.5, " -34"},
      {"+###",            33.4, " +33"},
      {"######.##",     1234.5, "  1234.50"},
      {"######.##",       -3.0, "    -3.00"},
      // Too large to show in digits, in the picture's decimals or at all: "%" over stars.
      {"##.##",          1e308, "%*****"},
      {"$$######,.##",  -1e308, "%************"},
      {"####.#-",     HUGE_VAL, "%*******"},
      {"+###",           NAN,   "%****"},
  };
  // clang-format on
  for (const DoubleCase& c : cases) {
    SCOPED_TRACE(std::string(c.Picture) + " " + std::to_string(c.Value));
    EXPECT_EQ(FormatPicture(c.Picture, c.Value), c.Expected);
    EXPECT_EQ(Parsed(c.Picture, c.Value, &NumberPicture::AppendValue), c.Expected);
  }
}

TEST(NumberPicture, AppendsToTheLineInHand) {
  std::string line = "TOTAL: ";
  // The 150 is cents and fills 12 positions as $1.50; the 42 below is whole units, after one blank
  // of plain text.
  AppendPicture(line, "$$######,.##", int64_t{150});
  AppendWhole(line, " ####", 42);
  line += "*";
  EXPECT_EQ(line, "TOTAL:        $1.50   42*");
}

TEST(NumberPicture, PictureWithoutFieldIsText) {
  EXPECT_EQ(FormatPicture("  ++", int64_t{5}), "  ++");
  EXPECT_EQ(Parsed("  ++", int64_t{5}, &NumberPicture::AppendCents), "  ++");
}

}  // namespace
}  // namespace pews
