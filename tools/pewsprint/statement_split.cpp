/*
 * Cuts a print stream at its form feeds and sorts the pages into whole statements and a rest.
 * SplitStatements asks HeadOf whether a page opens a statement and EndsStatement whether it closes
 * the open one, holding pages back until the closing rule decides where they go. The helpers work
 * on views into the job's bytes, so these must outlive the split; the results hold copies.
 */
#include "pewsprint/statement_split.h"

#include <cctype>
#include <optional>

namespace pews::print {
namespace {

// Columns count from 1, as on paper, so indexing subtracts 1.
constexpr size_t kDateColumn = 70;      // the date on the church's line
constexpr size_t kEnvelopeColumn = 73;  // the envelope number on the name line
constexpr size_t kNameColumn = 7;
constexpr size_t kHeadLines = 25;       // the name line stands within these
const std::string kClosingRule(79, '=');

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}
bool Blank(std::string_view s) { return Trim(s).empty(); }

std::vector<std::string_view> LinesOf(std::string_view page) {
  std::vector<std::string_view> lines;
  for (;;) {
    const size_t end = page.find('\n');
    lines.push_back(TrimRight(page.substr(0, end)));
    if (end == std::string_view::npos) break;
    page.remove_prefix(end + 1);
  }
  return lines;
}

bool IsDate(std::string_view s) {  // MM/DD/YY
  if (s.size() != 8 || s[2] != '/' || s[5] != '/') return false;
  for (size_t i : {0, 1, 3, 4, 6, 7}) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// The envelope number printed at column 73 of `line` (" 12 "), or nothing.
std::optional<int> EnvelopeOn(std::string_view line) {
  // Column 73 itself must be blank with something after it, so text running through that column is
  // not taken for a number.
  if (line.size() <= kEnvelopeColumn || line[kEnvelopeColumn - 1] != ' ') return std::nullopt;
  const std::string_view digits = Trim(line.substr(kEnvelopeColumn - 1));
  // At most five digits: value cannot pass 99999, so it fits an int.
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  int value = 0;
  for (const char c : digits) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The envelope and name line of a page that is the head of a statement.
std::optional<PrintedStatement> HeadOf(std::string_view page) {
  const std::vector<std::string_view> lines = LinesOf(page);
  if (lines.empty() || lines[0].size() < kDateColumn + 7 ||
      !IsDate(lines[0].substr(kDateColumn - 1, 8))) {
    return std::nullopt;
  }
  // Starts below the date line; the i > 1 test further down likewise keeps that line from being
  // taken as the name.
  for (size_t i = 1; i < lines.size() && i < kHeadLines; ++i) {
    const std::optional<int> envelope = EnvelopeOn(lines[i]);
    if (!envelope) continue;
    std::string_view name = lines[i].substr(0, kEnvelopeColumn - 1);
    // A name too long for its line pushes the number onto the next one.
    if (Blank(name) && i > 1) name = lines[i - 1];
    PrintedStatement head;
    head.Envelope = *envelope;
    head.NameLine = std::string(Trim(name.size() >= kNameColumn ? name.substr(kNameColumn - 1)
                                                                : name));
    return head;
  }
  return std::nullopt;
}

bool EndsStatement(std::string_view page) {
  const std::vector<std::string_view> lines = LinesOf(page);
  // Searched from the bottom, so blank lines after the rule do not matter.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (!Blank(*line)) return *line == kClosingRule;
  }
  return false;
}

}  // namespace

StatementRun SplitStatements(std::string_view job) {
  std::vector<std::string_view> pages;
  for (;;) {
    const size_t end = job.find('\f');
    pages.push_back(job.substr(0, end));
    if (end == std::string_view::npos) break;
    job.remove_prefix(end + 1);
  }
  StatementRun run;
  auto keep_as_rest = [&](std::string_view page) {
    // Drops blank pages, such as the empty piece after a final form feed, which would otherwise
    // add stray form feeds to Rest.
    if (page.find_first_not_of(" \r\n") == std::string_view::npos) return;
    if (!run.Rest.empty()) run.Rest += '\f';
    run.Rest.append(page);
  };
  std::optional<PrintedStatement> open;  // a statement whose closing rule has not come yet
  std::vector<std::string_view> open_pages;
  for (const std::string_view page : pages) {
    // A head while a statement is open means that one never got its rule. With pages head A, text,
    // head B with rule, the first two go to Rest and B to Statements.
    if (std::optional<PrintedStatement> head = HeadOf(page)) {
      for (const std::string_view cut : open_pages) keep_as_rest(cut);
      open = std::move(head);
      open_pages.clear();
    }
    if (!open) {
      keep_as_rest(page);
      continue;
    }
    open_pages.push_back(page);
    if (EndsStatement(page)) {
      for (size_t i = 0; i < open_pages.size(); ++i) {
        if (i > 0) open->Job += '\f';
        open->Job.append(open_pages[i]);
      }
      run.Statements.push_back(std::move(*open));
      // Moving from an optional leaves it engaged; without the reset, later pages would be
      // gathered as part of the finished statement.
      open.reset();
      open_pages.clear();
    }
  }
  // The job ended before the rule came.
  for (const std::string_view cut : open_pages) keep_as_rest(cut);
  return run;
}

}  // namespace pews::print
