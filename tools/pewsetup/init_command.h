#pragma once
// A new installation: PEWS.INI, the folders and every data file empty and valid.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace pews {

struct InitOptions {
  std::string Church = "OUR CHURCH";
  std::string Year;   // four digits; empty = the year of `Today`
  std::string Today;  // MMDDYY; empty = the computer's date
  bool FullMemberFile = false;
  bool Ledger = false;
  bool Force = false;  // overwrite an installation that is there
  std::string Group;   // an office group to share the files with; empty: the owner's alone
};

// Makes a new, empty, valid installation in `directory` (created when missing): PEWS.INI, the
// data and system directories, the diskette folders, SYSFL.DAT with every settings record,
// church.dat (in the data directory and, for the contribution entry, in the installation
// itself), ACCOUNTS.DAT with its section heads, heading accounts and contribution accounts,
// VENDOR.DAT and CHECK.NDX, MEMCON.DAT's and the journal's headers, and empty member and envelope
// files. Refuses (false, `error` says why, nothing written) when PEWS.INI is there and not
// `Force`; with `Force` every data file of the installation is made anew.
bool InitInstallation(const std::filesystem::path& directory, const InitOptions& options,
                      std::string* error);

// The contribution accounts a new installation gets (codes 1 to 5) and the pledge accounts of
// SYSFL.DAT records 17 to 19 (codes 1 to 3).
inline constexpr int kInitialContributionAccounts = 5;

int RunInitCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);

}  // namespace pews
