#pragma once
// pewsprint, the PDF printer: a printer target (`target = |pewsprint --dir printouts/` in
// PEWS.INI) that gets each print job on its standard input and leaves it as a PDF in its folder.
//
//   pewsprint [--dir DIR] [--paper letter|a4] [--split-statements]
//
// The job becomes DIR/2026-03-16-101503.pdf (the date and time it came; "-2", "-3", ... after it
// when that name is taken). With --split-statements a run of contribution statements becomes one
// PDF a statement, DIR/0012-BAKER-ANNE.pdf (the envelope, then the member's last and first name
// from the installation in the working directory, else the name line printed on the statement);
// pages that are no whole statement go to a PDF named by the date and time. DIR (default: the
// working directory) is made when it is missing.
//
// A PDF is written whole or not at all. When one cannot be made, the text of its job is left
// beside it under the same name with ".txt" (the bytes as the printer got them) and the status is
// 1, so that the program that printed shows a printer fault; 2 for a wrong command line.

#include <ctime>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "pewsprint/pdf_render.h"

namespace pews::print {

struct PrintOptions {
  std::filesystem::path Directory = ".";
  PaperSize Paper = PaperSize::kLetter;
  bool SplitStatements = false;
};

// What became of one job: the files written (PDFs, and the texts of jobs that could not be
// made), and the failures, one line each.
struct PrintResult {
  std::vector<std::filesystem::path> Files;
  std::vector<std::string> Failures;
};

// Prints `job`, received at `when`, as `options` say. `installation` is where the member files
// are looked for (the working directory of the program that printed).
PrintResult PrintJob(std::string_view job, const PrintOptions& options, std::time_t when,
                     const std::filesystem::path& installation);

// The program over its command line (the words after its name): the job read from `in` whole,
// the failures on `err`.
int PewsprintMain(const std::vector<std::string>& args, std::istream& in, std::ostream& err);

}  // namespace pews::print
