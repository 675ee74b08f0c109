// The layout texts of the listing selection's fields, read as the screen places them.

#include "listing/coded_field.h"

#include <gtest/gtest.h>

namespace pews::pewlst {
namespace {

TEST(FieldLayout, TheTextsOfTheDialogueReadAsTheirPlaceKindAndRules) {
  struct Case {
    const char* layout;
    int row, column, t, k;
    bool date;
    int length;
    double minimum;
    const char* tag;
  };
  // In 22330.700201.1OCCU, 22 and 33 are row and column counted from 0, giving 23 and 34; 0.7 is T
  // 0 and K 7; the next 0 is the date mark, 02 the length, 01.1 the minimum and the rest the tag.
  // In 22420.21060004, 106 is date mark 1 and length 6.
  const Case cases[] = {
      {"2219000002.1", 23, 20, 0, 0, false, 2, 0.1, ""},
      {"22281.30010001", 23, 29, 1, 3, false, 1, 1, ""},
      {"22330.700201.1OCCU", 23, 34, 0, 7, false, 2, 1.1, "OCCU"},
      {"22260000020001AGE", 23, 27, 0, 0, false, 2, 1, "AGE"},
      {"22350020020001", 23, 36, 2, 0, false, 2, 1, ""},
      {"22420.21060004", 23, 43, 0, 2, true, 6, 4, ""},
      {"07470.21040004", 8, 48, 0, 2, true, 4, 4, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const FieldLayout f = ReadFieldLayout(c.layout);
    EXPECT_EQ(f.Row, c.row);
    EXPECT_EQ(f.Column, c.column);
    EXPECT_EQ(f.T, c.t);
    EXPECT_EQ(f.K, c.k);
    EXPECT_EQ(f.DateTemplate, c.date);
    EXPECT_EQ(f.Length, c.length);
    EXPECT_DOUBLE_EQ(f.Minimum, c.minimum);
    EXPECT_EQ(f.Tag, c.tag);
  }
}

TEST(FieldLayout, CodeCountsByCategory) {
  CommonBlock common;
  // Each category has its own pair of digits, found by place: OCCU is the first, TYPE the sixth,
  // GROU the seventh and MEMB the eleventh. A tag without a pair, such as AGE, counts 0.
  common.CodeCounts = "1203040500060700000002";
  EXPECT_EQ(CodeCount(common, "OCCU"), 12);
  EXPECT_EQ(CodeCount(common, "GEOG"), 3);
  EXPECT_EQ(CodeCount(common, "TALE"), 4);
  EXPECT_EQ(CodeCount(common, "INTE"), 5);
  EXPECT_EQ(CodeCount(common, "TYPE"), 6);
  EXPECT_EQ(CodeCount(common, "GROU"), 7);
  EXPECT_EQ(CodeCount(common, "MEMB"), 2);
  EXPECT_EQ(CodeCount(common, "AGE"), 0);
  common.CodeCounts = "12";  // a short text has no counts beyond it
  EXPECT_EQ(CodeCount(common, "GROU"), 0);
}

}  // namespace
}  // namespace pews::pewlst
