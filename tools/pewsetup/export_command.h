#pragma once
// pewsetup export: the members, the contributions, the chart of accounts and the pledges of an
// installation as CSV for spreadsheets (RFC 4180, UTF-8, a heading row, dates as YYYY-MM-DD,
// amounts as dollars with two decimals). The columns are listed in README.md ("Exporting for
// spreadsheets"); the members' are the columns that import-members takes, so that an export read
// in again gives the same member files.

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "pewsetup/setup_installation.h"

namespace pews {

enum class ExportKind { kMembers, kContributions, kAccounts, kPledges };

// Why an export cannot be made (a year whose files are not kept), in words for the office.
struct ExportRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The CSV text of `kind` for `installation`. `year` (four digits) chooses a closed year whose
// files closed-years/YYYY/ keeps (empty, or the open year: the installation's own files); the
// members are always the installation's. Reads only. Throws ExportRefusal, or RunTimeError on a
// file error.
std::string ExportCsv(const SetupInstallation& installation, ExportKind kind,
                      const std::string& year = "");

// export members|contributions|accounts|pledges [--year YYYY] [-o FILE]: the CSV on `out`, or
// written whole to FILE (relative to the working directory) in place of what was there.
int RunExportCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

}  // namespace pews
