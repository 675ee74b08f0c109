#include "pewsprint/print_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pews::print {
namespace {

// A page as text, one string a line: each character in its column (of its own pitch), "."
// where nothing is printed; and beside each line how each character is printed: " " plain,
// "b" bold, "u" underlined, "B" both, "n" narrow.
struct Drawing {
  std::vector<std::string> Text;
  std::vector<std::string> Marks;
};
Drawing Drawn(const PrintedPage& page) {
  Drawing d{std::vector<std::string>(page.Lines), std::vector<std::string>(page.Lines)};
  for (const PrintedCharacter& c : page.Characters) {
    const size_t column = static_cast<size_t>(c.Position / c.Width());
    std::string& text = d.Text[c.Line];
    std::string& marks = d.Marks[c.Line];
    if (text.size() <= column) {
      text.resize(column + 1, '.');
      marks.resize(column + 1, ' ');
    }
    text[column] = static_cast<char>(c.Code);
    marks[column] = c.Narrow      ? 'n'
                    : c.Bold && c.Underline ? 'B'
                    : c.Bold      ? 'b'
                    : c.Underline ? 'u'
                                  : ' ';
  }
  for (std::string& marks : d.Marks) {
    while (!marks.empty() && marks.back() == ' ') marks.pop_back();
  }
  return d;
}

TEST(PrintJob, PagesAtFormFeedsAndPagesWithNothingOnThemLeftOut) {
  struct Case {
    const char* Job;
    size_t Pages;
  };
  const Case cases[] = {
      {"", 0},
      {"\f", 0},
      {"   \r\n\r\n\f", 0},                // blanks and line ends put nothing on paper
      {"A\r\n", 1},
      {"A\r\n\f", 1},                     // the report's last form feed ejects its page
      {"A\r\n\fB\r\n\f", 2},
      {"A\r\n\fB", 2},
      {"\fA\r\n\f\f\fB\r\n\f\r\n", 2},    // form feeds at the top of a page make no page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Job)));
    EXPECT_EQ(ReadPrintJob(c.Job).size(), c.Pages);
  }
}

TEST(PrintJob, CharactersAtTheirLinesAndColumns) {
  struct Case {
    std::string Job;
    std::vector<std::string> Text;
    std::vector<std::string> Marks;  // empty: every line plain
  };
  std::vector<std::string> nine_blank(11);
  nine_blank.front() = "A";
  nine_blank.back() = "B";
  const Case cases[] = {
      {"AB\r\n  C\r\n", {"AB", "..C"}, {}},
      // A statement of eight line feeds and its line end: nine blank lines.
      {"A\r\n" + std::string(8, '\n') + "\r\nB", nine_blank, {}},
      {"A\nB", {"A", "B"}, {}},                   // a bare LF starts the line again too
      {"A\tB\tC", {"A.......B.......C"}, {}},    // tab stops every eight columns
      {"ABC\rX", {"XBC"}, {}},                     // a carriage return alone prints over
      {"A\x01\x7F\xC4", {"A\x7F\xC4"}, {}},          // control codes are not printed
      {std::string(81, 'x'), {std::string(80, 'x'), "x"}, {}},  // wrapped at the right edge
      {"\x1B(s3BBOLD\x1B(s0B no", {"BOLD.no"}, {"bbbb"}},
      {"\x1B&dDab\x1B&d@ c", {"ab.c"}, {"uu"}},
      {"\x1B&dDa b\x1B&d@", {"a b"}, {"uuu"}},     // underlined blanks carry the rule
      {"X\bX Y\b_ _\bZ \x1B(s1B_\bQ", {"X.Y.Z.Q"}, {"b u u B"}},  // over-striking
      {"AB\rAB", {"AB"}, {"bb"}},
      {"\x1B(s16.66h0Bab", {"ab"}, {"nn"}},
      {"\x0F" "ab", {"ab"}, {"nn"}},
      {"\x1B&k2Sab", {"ab"}, {"nn"}},
      {"\x1B*p0x0YA\x1B" "9B", {"AB"}, {}},       // sequences it does not know are passed over
      {"\x1B(s3W\x01\x02\x03" "A", {"A"}, {}},    // ... with the data they carry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Job));
    const std::vector<PrintedPage> pages = ReadPrintJob(c.Job);
    ASSERT_EQ(pages.size(), 1u);
    const Drawing drawn = Drawn(pages[0]);
    EXPECT_EQ(drawn.Text, c.Text);
    std::vector<std::string> marks = c.Marks;
    marks.resize(c.Text.size());
    EXPECT_EQ(drawn.Marks, marks);
  }
}

TEST(PrintJob, PitchSwitchesBackAndForthOnOneLine) {
  // Narrow a and b, DC2, then c one normal column after them (b ends at 40 units: c at 40).
  const std::vector<PrintedPage> pages = ReadPrintJob("\x0F" "ab\x12" "c");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].Characters.size(), 3u);
  EXPECT_TRUE(pages[0].Characters[1].Narrow);
  EXPECT_EQ(pages[0].Characters[1].Position, kNarrowWidth);
  EXPECT_FALSE(pages[0].Characters[2].Narrow);
  EXPECT_EQ(pages[0].Characters[2].Position, 2 * kNarrowWidth);

  // The printer's reset after a narrow, bold line: normal pitch, not bold.
  const PrintedPage reset = ReadPrintJob("\x1B(s16.66h3Bab\x1B" "Ec").at(0);
  EXPECT_TRUE(reset.Characters.front().Narrow && reset.Characters.front().Bold);
  EXPECT_FALSE(reset.Characters.back().Narrow || reset.Characters.back().Bold);
}

TEST(PrintJob, NarrowPitchFitsOneHundredThirtyTwoColumns) {
  const std::string job = "\x1B(s16.66h0B" + std::string(132, 'n') + "\r\n\x1B" "E" +
                          std::string(80, 'w') + "\r\n";
  const std::vector<PrintedPage> pages = ReadPrintJob(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Lines, 2);
  const PrintedCharacter& last_narrow = pages[0].Characters[131];
  const PrintedCharacter& last_wide = pages[0].Characters.back();
  EXPECT_EQ(last_narrow.Line, 0);
  EXPECT_EQ(last_narrow.Position + last_narrow.Width(), kLineUnits);
  EXPECT_EQ(last_wide.Line, 1);
  EXPECT_EQ(last_wide.Position + last_wide.Width(), kLineUnits);
}

}  // namespace
}  // namespace pews::print
