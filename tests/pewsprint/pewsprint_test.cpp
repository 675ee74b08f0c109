// The PDF printer through its executable: jobs of the programs made into PDFs and read back with
// poppler's pdftotext (the words and their places on the page) and pdfinfo; the statements of a run split one PDF an envelope; a job that
// cannot be written, or is cut off, leaves no damaged PDF.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "formats/member_files.h"
#include "common/screen_kit.h"
#include "pewsetup/setup_installation.h"
#include "platform/cp437.h"
#include "support/executables.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

using Page = std::vector<std::string>;

// The standard output of the shell `command`.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool HavePoppler() {
  return std::system("pdftotext -v >/dev/null 2>&1") == 0 &&
         std::system("pdfinfo -v >/dev/null 2>&1") == 0;
}

// pdftotext and pdfinfo (poppler-utils, installed by scripts/deps.sh) read the PDFs back.
#define PEWS_NEED_POPPLER()                                                 \
  do {                                                                      \
    if (!HavePoppler()) {                                                   \
      if (::pews::UnderCi()) FAIL() << "pdftotext/pdfinfo missing under CI"; \
      GTEST_SKIP() << "no pdftotext/pdfinfo";                               \
    }                                                                       \
  } while (false)

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  return s;
}

// Pages of UTF-8 text (pages at form feeds), each its lines that hold something, trailing blanks
// cut; pages without any left out.
std::vector<Page> PagesOfText(const std::string& text) {
  std::vector<Page> pages(1);
  std::string line;
  auto end_line = [&] {
    line = TrimRight(line);
    if (!line.empty()) pages.back().push_back(line);
    line.clear();
  };
  for (const char c : text) {
    if (c == '\n') {
      end_line();
    } else if (c == '\f') {
      end_line();
      pages.emplace_back();
    } else {
      line += c;
    }
  }
  end_line();
  std::erase_if(pages, [](const Page& p) { return p.empty(); });
  return pages;
}

// A job's pages as they should read back: its CP437 text as Unicode.
std::vector<Page> PagesOfJob(const std::string& job) { return PagesOfText(Cp437ReportToUtf8(job)); }

std::string Unescaped(std::string text) {
  for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                  {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"},
                                  {"&amp;", "&"}}) {
    for (size_t at; (at = text.find(entity)) != std::string::npos;) text.replace(at, entity.size(), c);
  }
  return text;
}

size_t CodePoints(const std::string& utf8) {
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// A PDF's pages as the words pdftotext finds on them, each put back at the column its place on
// the paper gives (a quarter inch of margin, then 80 columns, or 132 for a word of narrow
// characters, across the rest), one line for each row of words.
std::vector<Page> PagesOfPdf(const fs::path& pdf) {
  const std::string html = Output("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  static const std::regex kItem(
      R"re(<page width="([0-9.]+)"|<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  constexpr double kMargin = 18;
  struct Word {
    double Top, Left, Right;
    std::string Text;
  };
  std::vector<std::vector<Word>> words;
  std::vector<double> widths;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), kItem);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[1].matched) {
      words.emplace_back();
      widths.push_back(std::stod(m[1].str()) - 2 * kMargin);
    } else if (!words.empty()) {
      words.back().push_back({std::stod(m[3].str()), std::stod(m[2].str()),
                              std::stod(m[4].str()), Unescaped(m[5].str())});
    }
  }
  std::vector<Page> pages;
  for (size_t p = 0; p < words.size(); ++p) {
    std::vector<Word>& on_page = words[p];
    std::sort(on_page.begin(), on_page.end(), [](const Word& a, const Word& b) {
      return std::abs(a.Top - b.Top) > 2 ? a.Top < b.Top : a.Left < b.Left;
    });
    const double normal = widths[p] / 80;
    const double narrow = widths[p] / 132;
    Page page;
    double row_top = -100;
    for (const Word& word : on_page) {
      if (std::abs(word.Top - row_top) > 2) {
        page.emplace_back();
        row_top = word.Top;
      }
      const double per_character =
          (word.Right - word.Left) / static_cast<double>(CodePoints(word.Text));
      const double column_width =
          std::abs(per_character - narrow) < std::abs(per_character - normal) ? narrow : normal;
      const auto column = static_cast<size_t>(std::lround((word.Left - kMargin) / column_width));
      std::string& line = page.back();
      const size_t at = CodePoints(line);
      if (at < column) line.append(column - at, ' ');
      line += word.Text;
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

// pdfinfo's line `key:`, its value.
std::string PdfInfo(const fs::path& pdf, const std::string& key) {
  const std::string info = Output("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  const std::regex line("(^|\n)" + key + ":\\s*([^\n]*)");
  std::smatch match;
  return std::regex_search(info, match, line) ? match[2].str() : "";
}

std::vector<fs::path> FilesIn(const fs::path& directory) {
  std::vector<fs::path> files;
  if (!fs::is_directory(directory)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Runs pewsprint in `directory` with `job` on its standard input.
ProcessRun Pewsprint(const fs::path& directory, const std::vector<std::string>& args,
                     const std::string& job) {
  std::ofstream(directory / "job.prn", std::ios::binary) << job;
  const int status = RunProcess(BinDirectory() / "pewsprint", args, directory, "job.prn",
                                "print-out.txt", "print-err.txt");
  return {status, ReadWholeFile(directory / "print-out.txt"),
          ReadWholeFile(directory / "print-err.txt")};
}

// A sample church of 30 members with its printer a file, the print jobs of a session of keys.
struct PrintingChurch {
  PrintingChurch() { MakeSampleChurch(Dir.path(), 30); }
  // The bytes the printer got from a session of `keys` at PEWS.
  std::string Printed(const std::string& keys) {
    fs::remove(Dir.path() / "printer.txt");
    const ProcessRun run = RunWithKeys(Dir.path(), "PEWS", {}, keys);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return ReadWholeFile(Dir.path() / "printer.txt");
  }
  void SetPrinter(const std::string& target) {
    std::string ini = ReadWholeFile(Dir.path() / "PEWS.INI");
    ini = std::regex_replace(ini, std::regex("\ntarget = [^\n]*"), "\ntarget = \"" + target + "\"");
    std::ofstream(Dir.path() / "PEWS.INI", std::ios::binary) << ini;
  }
  TempDir Dir;
};

// The deposit slip of the last Sunday (PEWCON, [ESC], Print, no restart) and every statement
// with a message.
const std::string kDepositSlipKeys = "1{ESC}PN{ESC}";
const std::string kStatementKeys =
    "3{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}GOD BLESS{ENTER}{ENTER}{ESC}";

TEST(Pewsprint, DepositSlipAndStatementsReadBackLineForLinePageForPage) {
  PEWS_NEED_PROGRAMS("PEWS", "PEWCON", "GIVSTMT", "pewsprint");
  PEWS_NEED_POPPLER();
  PrintingChurch church;
  for (const std::string& keys : {kDepositSlipKeys, kStatementKeys}) {
    SCOPED_TRACE(keys);
    const std::string job = church.Printed(keys);
    ASSERT_FALSE(job.empty());
    const fs::path out = church.Dir.path() / "printouts";
    fs::remove_all(out);
    const ProcessRun run = Pewsprint(church.Dir.path(), {"--dir", "printouts"}, job);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::vector<fs::path> pdfs = FilesIn(out);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(std::regex_match(pdfs[0].filename().string(),
                                 std::regex(R"(\d{4}-\d\d-\d\d-\d{6}(-\d+)?\.pdf)")))
        << pdfs[0];
    const std::vector<Page> expected = PagesOfJob(job);
    // One page a form feed: every report page ends with one.
    EXPECT_EQ(static_cast<size_t>(std::count(job.begin(), job.end(), '\f')), expected.size());
    EXPECT_EQ(PdfInfo(pdfs[0], "Pages"), std::to_string(expected.size()));
    EXPECT_EQ(PdfInfo(pdfs[0], "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(PagesOfPdf(pdfs[0]), expected);
  }
}

TEST(Pewsprint, BoxCharactersNarrowPitchEmphasisAndA4) {
  PEWS_NEED_PROGRAMS("pewsprint");
  PEWS_NEED_POPPLER();
  TempDir dir;
  const std::string job =
      "\xC9\xCD\xCD\xCD\xCB\xCD\xCD\xBB \xDA\xC4\xC2\xC4\xBF \xB0\xB1\xB2\xDB\r\n"
      "\xBA M\x9A \xBA ab\xBA \xB3" "a\xB3" "b\xB3\r\n"
      "\xC8\xCD\xCD\xCD\xCA\xCD\xCD\xBC \xC0\xC4\xC1\xC4\xD9\r\n"
      "\x1B(s3BTOTAL\x1B(s0B \x1B&dDdue\x1B&d@ X\bX\r\n\f"
      "\x1B(s16.66h0B" + std::string(132, '7') + "\r\n\x1B" "E" + std::string(80, '8') + "\r\n\f";
  const ProcessRun run = Pewsprint(dir.path(), {"--dir", "out", "--paper", "A4"}, job);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<fs::path> pdfs = FilesIn(dir.path() / "out");
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PdfInfo(pdfs[0], "Pages"), "2");
  EXPECT_EQ(PdfInfo(pdfs[0], "Page size"), "595.28 x 841.89 pts (A4)");
  const std::vector<Page> pages = PagesOfPdf(pdfs[0]);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (Page{"╔═══╦══╗ ┌─┬─┐ ░▒▓█", "║ MÜ ║ ab║ │a│b│", "╚═══╩══╝ └─┴─┘",
                            "TOTAL due X"}));
  // 132 narrow columns on one line, and 80 normal ones in the same width.
  EXPECT_EQ(pages[1], (Page{std::string(132, '7'), std::string(80, '8')}));
}

TEST(Pewsprint, StatementsOnePdfAnEnvelopeOfTheRangeThroughThePrinterCommand) {
  PEWS_NEED_PROGRAMS("PEWS", "GIVSTMT", "pewsprint");
  PEWS_NEED_POPPLER();
  PrintingChurch church;
  // Envelopes 3 to 10, every answer else at its default.
  const std::string keys = "3{ENTER}00030010{ENTER}{ENTER}{ENTER}{ENTER}{ENTER}{ESC}";
  const std::string job = church.Printed(keys);
  church.SetPrinter("|pewsprint --split-statements --dir printouts/");
  church.Printed(keys);

  // The statements of the range: an envelope of ENV.NDX from 3 to 10 each, named by its
  // member's last and first name.
  std::vector<std::string> expected_names;
  {
    std::string error;
    std::optional<SetupInstallation> church_files = OpenSetupInstallation(church.Dir.path(), &error);
    ASSERT_TRUE(church_files) << error;
    const MemberFiles members = MemberFiles::Open(*church_files->Files, church_files->Set);
    auto env_ndx = church_files->Files->OpenRandom(church_files->Set.System(kEnvNdx),
                                                   kEnvNdxRecordLength);
    std::map<int, std::string> by_envelope;
    for (int record = 1; record <= env_ndx->RecordCount(); ++record) {
      const EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(env_ndx->Get(record));
      if (entry.EnvelopeNumber < 3 || entry.EnvelopeNumber > 10) continue;
      const std::optional<MemberRecord> member = FindMember(members, entry.MemberNumber);
      ASSERT_TRUE(member);
      char number[8];
      std::snprintf(number, sizeof number, "%04d", entry.EnvelopeNumber);
      by_envelope[entry.EnvelopeNumber] = std::string(number) + "-" + TrimField(member->LastName) +
                                          "-" + TrimField(member->FirstName) + ".pdf";
    }
    for (const auto& [envelope, name] : by_envelope) expected_names.push_back(name);
  }
  ASSERT_GE(expected_names.size(), 5u);
  const std::vector<fs::path> pdfs = FilesIn(church.Dir.path() / "printouts");
  std::vector<std::string> names;
  for (const fs::path& pdf : pdfs) names.push_back(pdf.filename().string());
  EXPECT_EQ(names, expected_names);

  // Read one after the other, the files are the statements exactly as the printer got them,
  // page for page; each begins with its own envelope's head.
  std::vector<Page> all;
  for (const fs::path& pdf : pdfs) {
    const std::vector<Page> pages = PagesOfPdf(pdf);
    ASSERT_FALSE(pages.empty()) << pdf;
    const std::string envelope = std::to_string(std::stoi(pdf.filename().string().substr(0, 4)));
    const std::regex name_line("^      \\S.* " + envelope + "$");
    EXPECT_TRUE(std::any_of(pages[0].begin(), pages[0].end(), [&](const std::string& line) {
      return std::regex_search(line, name_line);
    })) << pdf;
    all.insert(all.end(), pages.begin(), pages.end());
  }
  EXPECT_EQ(all, PagesOfJob(job));
}

// Runs pewsprint on `job` with files limited to `file_limit` bytes, as on a full disk.
int PewsprintWithFileLimit(const fs::path& directory, const std::string& job, rlim_t file_limit) {
  std::ofstream(directory / "job.prn", std::ios::binary) << job;
  const std::string program = (BinDirectory() / "pewsprint").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open((directory / "job.prn").c_str(), O_RDONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(null, 2);
    const rlimit limit{file_limit, file_limit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::execl(program.c_str(), "pewsprint", "--dir", "out", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Pewsprint, APdfThatCannotBeWrittenLeavesTheJobsTextAndNoPdf) {
  PEWS_NEED_PROGRAMS("pewsprint");
  TempDir dir;
  fs::create_directory(dir.path() / "out");
  // The text fits under the limit; the PDF, with its font, does not.
  const std::string job = "OFFERING\r\n\xC9\xCD\xBB 12.00\r\n\f";
  EXPECT_EQ(PewsprintWithFileLimit(dir.path(), job, 4096), 1);
  const std::vector<fs::path> files = FilesIn(dir.path() / "out");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".txt");
  EXPECT_EQ(ReadWholeFile(files[0]), job);
}

TEST(Pewsprint, AJobCutOffLeavesNoDamagedPdf) {
  PEWS_NEED_PROGRAMS("pewsprint");
  PEWS_NEED_POPPLER();
  TempDir dir;
  std::string job;
  for (int page = 1; page <= 40; ++page) {
    for (int line = 1; line <= 50; ++line) job += "PAGE " + std::to_string(page) + " LINE\r\n";
    job += "\f";
  }
  // The printer killed while the job still comes: nothing in the folder at all.
  int to_printer[2];
  ASSERT_EQ(::pipe(to_printer), 0);
  const std::string program = (BinDirectory() / "pewsprint").string();
  const std::string out = (dir.path() / "out").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_printer[0], 0);
    ::close(to_printer[1]);
    ::execl(program.c_str(), "pewsprint", "--dir", out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(to_printer[0]);
  ASSERT_EQ(::write(to_printer[1], job.data(), job.size() / 2), static_cast<ssize_t>(job.size() / 2));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(to_printer[1]);
  EXPECT_TRUE(FilesIn(dir.path() / "out").empty());

  // The program that printed cut off half-way: what came is a whole PDF of its pages.
  const ProcessRun run = Pewsprint(dir.path(), {"--dir", "out"}, job.substr(0, job.size() / 2));
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::vector<fs::path> pdfs = FilesIn(dir.path() / "out");
  ASSERT_EQ(pdfs.size(), 1u);
  const std::vector<Page> came = PagesOfJob(job.substr(0, job.size() / 2));
  EXPECT_EQ(PdfInfo(pdfs[0], "Pages"), std::to_string(came.size()));
  EXPECT_EQ(PagesOfPdf(pdfs[0]), came);
}

TEST(Pewsprint, AWrongCommandLineIsStatusTwoAndPrintsNothing) {
  PEWS_NEED_PROGRAMS("pewsprint");
  TempDir dir;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--paper", "b5"}, {"--colour"}, {"printouts"}, {"--dir"}}) {
    const ProcessRun run = Pewsprint(dir.path(), args, "A\r\n\f");
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("usage: pewsprint"), std::string::npos) << run.Err;
  }
  EXPECT_EQ(FilesIn(dir.path()).size(), 3u);  // the job and the two outputs of the last run
}

}  // namespace
}  // namespace pews
