#pragma once
// A run of contribution statements as the printer gets it, cut into one job per statement.
//
// A statement starts on a page of its own, with its head: the church's name with the date at
// column 70 on the first line, then, below the church's address, the name line with the envelope
// number at column 73. It ends with a line of 79 "=" as the last line of a page. Its pages are
// what lies between, form feeds included; the form feeds between two statements belong to
// neither.

#include <string>
#include <string_view>
#include <vector>

namespace pews::print {

struct PrintedStatement {
  int Envelope = 0;
  std::string NameLine;  // as printed (CP437), blanks trimmed
  std::string Job;       // the statement's bytes, from its head to the end of its closing rule
};

struct StatementRun {
  std::vector<PrintedStatement> Statements;  // in the order printed
  // The pages that are no whole statement (a statement cut off by "** REPORT ABORTED **", or a
  // job that is no statement run), in order, a form feed between them; empty when there are none.
  std::string Rest;
};

StatementRun SplitStatements(std::string_view job);

}  // namespace pews::print
