#pragma once
// The member command: one member's columns changed in place.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace pews {

int RunMemberCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);

}  // namespace pews
