// The layout texts of the listing selection's fields, read as the screen places them.

#include "listing/coded_field.h"

#include <gtest/gtest.h>

namespace pews::pewlst {
namespace {

TEST(FieldLayout, TheTextsOfTheDialogueReadAsTheirPlaceKindAndRules) {
  struct Case {
    const char* Layout;
    int Row, Column, T, K;
    bool Date;
    int Length;
    double Minimum;
    const char* Tag;
  };
  // Read across, 22420.21060004 splits into 22, 42, 0.2, 106 and 0004. Row and column are held one
  // below their place on the screen, so 22 and 42 come back as 23 and 43. The 100 in 106 marks a
  // date and leaves length 6; the minimum is 4. Letters behind the minimum are the tag.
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
    SCOPED_TRACE(c.Layout);
    const FieldLayout f = ReadFieldLayout(c.Layout);
    EXPECT_EQ(f.Row, c.Row);
    EXPECT_EQ(f.Column, c.Column);
    EXPECT_EQ(f.T, c.T);
    EXPECT_EQ(f.K, c.K);
    EXPECT_EQ(f.DateTemplate, c.Date);
    EXPECT_EQ(f.Length, c.Length);
    EXPECT_DOUBLE_EQ(f.Minimum, c.Minimum);
    EXPECT_EQ(f.Tag, c.Tag);
  }
}

TEST(FieldLayout, CodeCountsByCategory) {
  CommonBlock common;
  // Two digits per category, found by position: 12, 03, 04, 05, 00, 06, 07, 00, 00, 00, 02. MEMB
  // is the eleventh pair.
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
