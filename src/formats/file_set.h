#pragma once
// Where the shared data files are and which of the optional files an installation uses, as plain
// values taken from the COMMON block (DataPath, SystemPath, InstallOptions).

#include <string>
#include <string_view>
#include <utility>

namespace pews {

struct FileSet {
  std::string DataPath;          // DataPath: prefix of the member, contribution and spool files
  std::string SystemPath;        // SystemPath: prefix of MAS.NDX, NAM.NDX, ENV.NDX, ENVNY.NDX
  bool FullMemberFile = false;  // first character of InstallOptions "1": MASFL.DAT
  bool LedgerJournal = false;    // last character of InstallOptions "1": TRANSDAT.DAT

  static FileSet From(std::string data_path, std::string system_path,
                      std::string_view install_options) {
    FileSet set{std::move(data_path), std::move(system_path), false, false};
    set.FullMemberFile = !install_options.empty() && install_options.front() == '1';
    set.LedgerJournal = !install_options.empty() && install_options.back() == '1';
    return set;
  }
  std::string Data(std::string_view name) const { return DataPath + std::string(name); }
  std::string System(std::string_view name) const { return SystemPath + std::string(name); }
};

}  // namespace pews
