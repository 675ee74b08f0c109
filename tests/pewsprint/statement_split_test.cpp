#include "pewsprint/statement_split.h"

#include <gtest/gtest.h>

#include <string>

#include "pewsprint/print_files.h"

namespace pews::print {
namespace {

// `text` from column `column` of a line of blanks.
std::string At(int column, const std::string& text, std::string line = "") {
  if (line.size() < static_cast<size_t>(column - 1)) line.resize(column - 1, ' ');
  return line + text;
}

// A statement as the statements program prints it: the head (church line with the date at 70,
// the address, eight line feeds, the name line with the envelope at 73), then `pages` pages of
// body lines, the last ending with the closing rule.
std::string Statement(int envelope, const std::string& name, int pages = 1) {
  std::string s = At(70, "12/22/26", At(34, "FIRST CHURCH")) + "\r\n" + At(30, "1 CHURCH ST") + "\r\n" + At(30, "RIVERTON") +
      "\r\n" + std::string(8, '\n') + "\r\n";
  s += At(73, " " + std::to_string(envelope) + " ", At(7, name)) + "\r\n";
  s += At(7, "1 ELM ST") + "\r\n" + At(7, "RIVERTON, IL 62702") + "\r\n";
  s += std::string(5, '\n') + "\r\n" + std::string(79, '=') + "\r\n";
  for (int page = 1; page <= pages; ++page) {
    if (page > 1) s += "\f";
    s += At(22, "CONTRIBUTION STATEMENT (YEAR-TO-DATE)") + "\r\n";
    s += At(10, "01/04/26") + At(23, "GENERAL FUND") + "\r\n";
  }
  return s + "\r\n" + std::string(79, '=') + "\r\n";
}

TEST(StatementSplit, EachStatementWithItsPagesEnvelopeAndName) {
  const std::string first = Statement(12, "MRS ANNE BAKER");
  const std::string second = Statement(7, "MR & MRS JOHN SMITH", 3);
  const std::string third = Statement(9999, "O'BRIEN KATE");
  const StatementRun run = SplitStatements(first + "\f" + second + "\f" + third + "\f");
  ASSERT_EQ(run.Statements.size(), 3u);
  EXPECT_EQ(run.Statements[0].Envelope, 12);
  EXPECT_EQ(run.Statements[0].NameLine, "MRS ANNE BAKER");
  EXPECT_EQ(run.Statements[0].Job, first);
  EXPECT_EQ(run.Statements[1].Envelope, 7);
  EXPECT_EQ(run.Statements[1].NameLine, "MR & MRS JOHN SMITH");
  EXPECT_EQ(run.Statements[1].Job, second);  // its three pages, the form feeds between them
  EXPECT_EQ(run.Statements[2].Envelope, 9999);
  EXPECT_EQ(run.Statements[2].Job, third);
  EXPECT_EQ(run.Rest, "");
}

TEST(StatementSplit, AStatementCutOffByTheAbortIsNoStatement) {
  const std::string whole = Statement(12, "MRS ANNE BAKER");
  std::string cut = Statement(13, "MR JOHN SMITH", 2);
  cut = cut.substr(0, cut.find("\f") + 40);
  const std::string aborted = "\r\n" + At(30, "** REPORT ABORTED **") + "\r\n";
  const StatementRun run = SplitStatements(whole + "\f" + cut + aborted + "\f");
  ASSERT_EQ(run.Statements.size(), 1u);
  EXPECT_EQ(run.Statements[0].Envelope, 12);
  // Nothing lost: the cut statement and the mark are the rest of the job, page by page.
  EXPECT_EQ(run.Rest, cut + aborted);
}

TEST(StatementSplit, AJobOfAnotherReportIsAllRest) {
  const std::string slip = "  FIRST CHURCH\r\n  BANK DEPOSIT SLIP        12/22/26\r\n\f";
  const StatementRun run = SplitStatements(slip);
  EXPECT_TRUE(run.Statements.empty());
  EXPECT_EQ(run.Rest, slip.substr(0, slip.size() - 1));
}

TEST(StatementSplit, FileNamesOfEnvelopeAndName) {
  struct Case {
    int Envelope;
    std::string Words;
    std::string Stem;
  };
  const Case cases[] = {
      {12, "BAKER                         ANNE        ", "0012-BAKER-ANNE"},
      {7, "MR & MRS JOHN SMITH", "0007-MR-MRS-JOHN-SMITH"},
      {9999, "O'BRIEN KATE", "9999-O-BRIEN-KATE"},
      {45, "M\x9ALLER J\x94RG", "0045-M\xC3\x9CLLER-J\xC3\xB6RG"},  // as UTF-8
      {3, "../../etc/passwd", "0003-etc-passwd"},                      // no folders
      {3, "  --  ", "0003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Words);
    EXPECT_EQ(StatementStem(c.Envelope, c.Words), c.Stem);
  }
}

}  // namespace
}  // namespace pews::print
