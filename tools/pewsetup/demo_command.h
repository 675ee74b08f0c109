#pragma once
// The sample church: members, pledges, accounts and a year of contributions.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "pewsetup/setup_installation.h"

namespace pews {

inline constexpr int kDemoMembers = 60;

// Fills the installation with a sample church of `member_count` members: members and envelopes,
// pledges, more accounts and payees, the pledge accounts in SYSFL.DAT records 17 to 19, and a
// contribution year's Sundays up to today (the clock of the `today` setting, the day included)
// with contributions filed, posted and counted as the contribution entry does it. The same count
// and the same today give the same church. False, `error` saying why, when the installation already
// has members or contributions, or a value does not fit.
bool MakeDemoChurch(SetupInstallation& installation, int member_count, std::string* error);

int RunDemoCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);

}  // namespace pews
