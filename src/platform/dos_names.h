#pragma once
// DOS file names over POSIX folders: letters matched without regard to case, the wildcards "*"
// and "?", and the one way from a DOS name (drive letter, "\" or "/" between folders) to a path.

#include <filesystem>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/drives.h"

namespace pews::dos {

using Here = std::source_location;

// A letter as DOS compares it: a-z folded to A-Z, every other byte as it is.
char FoldCase(char ch);
// Whether two names are the same without regard to case.
bool SameName(std::string_view a, std::string_view b);
bool HasWildcards(std::string_view name);
// DOS wildcards without regard to case: "*" any run of characters, "?" any one; "*.*" is every
// file, with or without an extension.
bool MatchesPattern(std::string_view pattern, std::string_view name);

// The entry of `directory` named `name` without regard to case: the exact name when it exists,
// else the first match in name order, else nothing.
std::optional<std::string> MatchEntry(const std::filesystem::path& directory,
                                      const std::string& name);

// A resolved DOS name: the path and, for a name on a drive, that drive.
struct Place {
  std::filesystem::path Path;
  std::filesystem::path Directory;  // the folder the last part lives in
  std::string Last;                 // the last part as matched (or as written)
  std::shared_ptr<DriveState> Drive;
};

// The drive a name starts with ("A:..."), or null for a name without a drive letter. Error 68
// for a letter that no drive has, 64 for a colon after something else than a letter.
std::shared_ptr<DriveState> DriveOf(std::string_view name, const DriveMap& drives,
                                    const Here& at);

// The one way from a DOS name to a path. "A:" and the other configured letters are their
// drives' folders (71 when the folder is missing, 68 for a letter no drive has); "\" and "/"
// both separate folders; each part matches an existing entry without regard to case, and a
// part with no match is taken as written. A name on a drive stays inside the drive's folder
// (64); a name without a drive counts from `working_directory`, or, starting with a separator,
// is a path of the host. Error 64 for an empty name or one with a NUL byte.
Place Locate(std::string_view name, const std::filesystem::path& working_directory,
             const DriveMap& drives, const Here& at);

}  // namespace pews::dos
