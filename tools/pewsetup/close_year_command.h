#pragma once
// The turn of the contribution year: the open year closed into its history file and kept in
// closed-years/YYYY/, the next year opened.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/settings.h"

namespace pews {

// The folder of the installation where each closing keeps the files it changes, one folder a
// year (closed-years/2026/).
inline constexpr const char* kClosedYearsFolder = "closed-years";

struct YearClosing {
  std::string ClosedYear;  // four digits
  std::string OpenedYear;
  int Members = 0;   // member records of the closed year's history file
  std::string Kept;  // the folder of the copies, closed-years/YYYY
};

// Closes the open contribution year of the installation in `directory` (its `settings`) and opens
// the next, through `files`, which keep the journal of units of work. Refused, nothing written
// and `refusal` saying why, while DEPSLIP.SPL or GIVSUM.SPL hold entries waiting to be printed,
// while PEWS.JNL is there, when CheckInstallation finds damage (warnings pass), or when the year
// was closed before (its history file holds records). Else a copy of every file it changes
// (PEWS.INI, ENV.NDX, ENVNY.NDX, MEMCON.DAT, the journal, ACCOUNTS.DAT, the year's history file
// when there is one) is made safe in closed-years/YYYY/ under the data and system folders as the
// installation has them, and then, as one unit of work: "giv" + year + ".dat" is written
// (SumGivingHistory), next year's pledges become this year's (ENVNY.NDX into ENV.NDX, ENVNY.NDX's
// pledges 0), MEMCON.DAT is cut to its header and every chain pointer is 0, the yearly figures of
// ACCOUNTS.DAT and the journal are cleared (the contribution journal's counters to 0 and its whole
// chart; with the ledger journal only the contribution accounts' month amounts, the journal and its
// counters kept), and contribution_year in PEWS.INI is the next year.
std::optional<YearClosing> CloseContributionYear(FileSystem& files,
                                                 const std::filesystem::path& directory,
                                                 const InstallationSettings& settings,
                                                 std::string* refusal);
// What was done, in one line for the office.
std::string CloseYearReport(const YearClosing& closing);

int RunCloseYearCommand(const std::filesystem::path& directory,
                        const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace pews
