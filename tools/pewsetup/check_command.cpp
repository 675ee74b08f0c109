// pewsetup check: every invariant of every data file of an installation, each broken one named
// with its file and record, one group of files at a time (check_context.h). Files are read
// whole, once; nothing is written.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/system_files.h"
#include "pewsetup/check_command.h"
#include "pewsetup/check_context.h"
#include "pewsetup/setup_installation.h"
#include "platform/journal.h"

namespace pews {
namespace {

// The groups in the order they run: each reads what the groups before it found, and the
// problems come out file after file in this order.
constexpr check::CheckGroup kCheckGroups[] = {
    check::CheckChartFiles,    check::CheckSettingsFiles,     check::CheckMemberFiles,
    check::CheckEnvelopeFiles, check::CheckContributionFiles, check::CheckSpoolFiles,
    check::CheckHistoryFiles,  check::CheckCheckIndex,
};

}  // namespace

std::string CheckProblem::Text() const {
  return File + (Record > 0 ? " record " + std::to_string(Record) : "") + ": " +
         (Warning ? "warning: " : "") + Message;
}

std::vector<CheckProblem> CheckInstallation(FileSystem& files,
                                            const InstallationSettings& settings) {
  check::CheckContext context(files, InstallationFileSet(settings));
  context.CodeCounts = settings.CodeCounts;
  context.AttendanceKinds = static_cast<int>(settings.AttendanceKinds.size());
  if (settings.ContribYear.size() == 4) context.OpenYear = settings.ContribYear.substr(2);
  for (const check::CheckGroup group : kCheckGroups) group(context);
  return context.TakeProblems();
}

int RunCheckCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << "usage: pewsetup check\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup check: " << error << "\n";
    return 1;
  }
  // A journal left by a cut is named first: the files are half way through a unit of work until
  // the next start of a program puts them back.
  std::vector<CheckProblem> problems;
  for (const std::string& line : DescribeJournal(directory / kJournalFile)) {
    const size_t colon = line.find(": ");
    problems.push_back(
        {kJournalFile, 0, line.substr(colon + 2) + "; the next start of a program puts it back"});
  }
  for (CheckProblem& p : CheckInstallation(*installation->Files, installation->Settings)) {
    problems.push_back(std::move(p));
  }
  size_t errors = 0;
  for (const CheckProblem& p : problems) {
    out << p.Text() << "\n";
    if (!p.Warning) ++errors;
  }
  if (errors == 0) {
    const size_t warnings = problems.size();
    out << "All files of " << directory.string() << " are sound";
    if (warnings > 0) out << " (" << warnings << (warnings == 1 ? " warning" : " warnings") << ")";
    out << "\n";
    return 0;
  }
  out << errors << (errors == 1 ? " problem" : " problems") << " found\n";
  return 1;
}

}  // namespace pews
