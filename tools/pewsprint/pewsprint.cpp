/*
 * Runs the printer from command line to exit status. PewsprintMain reads the options and the whole
 * job and calls PrintJob, which prints the job as one PDF or splits it into statements and prints
 * each one, then the rest. MemberNames looks up the names for the statement files, and PrintOne
 * draws and writes a PDF or falls back to the job's text. Failures are gathered in the
 * PrintResult, so one bad statement does not stop the others.
 */
#include "pewsprint/pewsprint.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>

#include "formats/env_index.h"
#include "formats/member_files.h"
#include "pewsetup/setup_installation.h"
#include "pewsprint/print_files.h"
#include "pewsprint/print_job.h"
#include "pewsprint/statement_split.h"
#include "platform/run_time_error.h"

namespace pews::print {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUsage =
    "usage: pewsprint [--dir DIR] [--paper letter|a4] [--split-statements]\n";

// The members of the installation the statements were printed in, by envelope. Reads only, and
// only files that are there.
class MemberNames {
 public:
  // Leaves env_ndx_ null when the installation, a file or an open fails; Of then finds no names
  // and printing goes on without them.
  explicit MemberNames(const fs::path& installation) {
    std::string ignored;
    installation_ = OpenSetupInstallation(installation, &ignored);
    if (!installation_) return;
    const FileSet& set = installation_->Set;
    FileSystem& files = *installation_->Files;
    for (const std::string& name :
         {set.System(kEnvNdx), set.System(kMasNdx), set.System(kNamNdx),
          set.Data(set.FullMemberFile ? kMasflDat : kMasconDat)}) {
      // Checked before anything is opened, because OpenRandom can create a missing file, as
      // FileReplacement::Open relies on.
      if (!files.Exists(name)) return;
    }
    try {
      members_ = MemberFiles::Open(files, set);
      env_ndx_ = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
      // Whole records only: the division drops a partial record at the end.
      count_ = static_cast<int>(env_ndx_->Length() / kEnvNdxRecordLength);
    } catch (const RunTimeError&) {
      env_ndx_.reset();
    }
  }

  // "BAKER ANNE": the last and first name of the one member who has `envelope`; nothing when
  // there is none, or two.
  std::optional<std::string> Of(int envelope) {
    // The index is searched by a number of four digits, so envelope 12 becomes "0012" and anything
    // outside 1 to 9999 is turned away first.
    if (!env_ndx_ || envelope < 1 || envelope > 9999) return std::nullopt;
    char number[8];
    std::snprintf(number, sizeof number, "%04d", envelope);
    try {
      const EnvelopeSearch found = FindEnvelope(*env_ndx_, *members_, count_, number);
      if (!found.Found()) return std::nullopt;
      return found.Member.LastName + " " + found.Member.FirstName;
    } catch (const RunTimeError&) {
      return std::nullopt;
    }
  }

 private:
  // Declared first so that it is destroyed last, after the files opened through its file system.
  std::optional<SetupInstallation> installation_;
  std::optional<MemberFiles> members_;
  std::unique_ptr<RandomFile> env_ndx_;
  int count_ = 0;
};

// One PDF of `job` as DIR/stem.pdf; on failure the job's text as DIR/stem.txt beside it.
void PrintOne(std::string_view job, const std::string& stem, const PrintOptions& options,
              PrintResult& result) {
  const std::vector<PrintedPage> pages = ReadPrintJob(job);
  if (pages.empty()) return;  // nothing on paper
  std::string reason;
  try {
    const std::string pdf = RenderPdf(pages, options.Paper, stem);
    result.Files.push_back(WriteNewFile(options.Directory, stem, ".pdf", pdf));
    return;
  } catch (const RenderError& e) {
    reason = std::string("cannot draw the PDF: ") + e.what();
  } catch (const OutputError& e) {
    reason = e.what();
  }
  // The text counts both as a file and as a failure, so the exit status is 1 even though the job
  // was saved.
  try {
    const fs::path text = WriteNewFile(options.Directory, stem, ".txt", job);
    result.Files.push_back(text);
    result.Failures.push_back(stem + ".pdf not made (" + reason + "); the job is in " +
                              text.string());
  } catch (const OutputError& e) {
    result.Failures.push_back(stem + ".pdf not made (" + reason + "), nor its text (" +
                              e.what() + ")");
  }
}

}  // namespace

PrintResult PrintJob(std::string_view job, const PrintOptions& options, std::time_t when,
                     const fs::path& installation) {
  PrintResult result;
  std::error_code ec;
  // The error code keeps this from throwing; it is not reported here.
  fs::create_directories(options.Directory, ec);
  if (!options.SplitStatements) {
    PrintOne(job, JobStem(when), options, result);
    SyncFolder(options.Directory);
    return result;
  }
  const StatementRun run = SplitStatements(job);
  // Opened once and used for every statement of the run.
  MemberNames names(installation);
  for (const PrintedStatement& statement : run.Statements) {
    // Without a single matching member the name line printed on the statement goes into the file
    // name.
    const std::optional<std::string> name = names.Of(statement.Envelope);
    PrintOne(statement.Job, StatementStem(statement.Envelope, name ? *name : statement.NameLine),
             options, result);
  }
  // What belongs to no statement is printed under the time of the job; when it holds no pages
  // PrintOne writes nothing.
  PrintOne(run.Rest, JobStem(when), options, result);
  SyncFolder(options.Directory);
  return result;
}

int PewsprintMain(const std::vector<std::string>& args, std::istream& in, std::ostream& err) {
  PrintOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--split-statements") {
      // Options are read in order and a repeated one replaces the earlier value. A --dir or
      // --paper as the last word has no value and ends in the branch for wrong options.
      options.SplitStatements = true;
    } else if ((arg == "--dir" || arg == "--paper") && i + 1 < args.size()) {
      // Takes the next word whatever it is, and moves `i` past it so that it is not read as an
      // option.
      const std::string& value = args[++i];
      if (arg == "--dir") {
        options.Directory = value;
      } else if (const std::optional<PaperSize> paper = PaperByName(value)) {
        options.Paper = *paper;
      } else {
        err << "pewsprint: no paper \"" << value << "\" (letter or a4)\n" << kUsage;
        return 2;
      }
    } else {
      err << "pewsprint: " << (arg.starts_with("--") ? "a wrong option: " : "what is ") << arg
          << "\n"
          << kUsage;
      return 2;
    }
  }
  // Read only after the command line has proved good, so status 2 comes back with the input
  // untouched.
  const std::string job{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::error_code ec;
  const fs::path installation = fs::current_path(ec);
  const PrintResult result = PrintJob(job, options, std::time(nullptr), installation);
  // Every PdfWriter is gone by now, so no font is still in use.
  ReleaseFonts();
  for (const std::string& failure : result.Failures) err << "pewsprint: " << failure << "\n";
  return result.Failures.empty() ? 0 : 1;
}

}  // namespace pews::print
