/*
 * Turns a DOS name into a host path by reading the folders themselves. Locate picks a starting
 * folder from the drive or the working directory, reduces the rest to a list of parts, then walks
 * down it, letting MatchEntry swap each part for the spelling found on disk. Nothing is kept
 * between calls, so a result holds only as long as the folders stay as they were.
 */
#include "platform/dos_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "platform/os_error.h"

namespace pews::dos {

namespace fs = std::filesystem;

char FoldCase(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// Only the latest "*" is remembered: on a mismatch it takes one more character and the match
// resumes after it. "A*C" against "ABCC": the star first takes nothing, then "B", then "BC", and
// the last "C" fits.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  // Matched by the loop, this pattern would need a dot in the name and refuse "README".
  if (pattern == "*.*") return true;
  size_t p = 0, n = 0, star = std::string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::optional<std::string> MatchEntry(const fs::path& directory, const std::string& name) {
  struct stat info;
  // lstat also finds a link whose target is gone, and an exact hit saves the scan.
  if (::lstat((directory / name).c_str(), &info) == 0) return name;
  std::error_code error;
  std::optional<std::string> found;
  // With the error code, a missing or unreadable folder ends the loop instead of throwing.
  for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    // The smallest name wins, whatever order the folder lists: for "data.txt", "DATA.TXT" is taken
    // before "Data.txt".
    if (SameName(entry, name) && (!found || entry < *found)) found = entry;
  }
  return found;
}

std::shared_ptr<DriveState> DriveOf(std::string_view name, const DriveMap& drives,
                                    const Here& at) {
  if (name.size() < 2 || name[1] != ':') return nullptr;
  const char letter = FoldCase(name[0]);
  if (letter < 'A' || letter > 'Z') Fail(kErrBadFileName, at);
  const auto found = drives.find(letter);
  if (found == drives.end()) Fail(kErrDeviceUnavailable, at);
  return found->second;
}

Place Locate(std::string_view name, const fs::path& working_directory, const DriveMap& drives,
             const Here& at) {
  if (name.empty() || name.find('\0') != std::string_view::npos) Fail(kErrBadFileName, at);
  Place place;
  fs::path base = working_directory;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    place.Drive = DriveOf(name, drives, at);
    place.Drive->CheckPresent(at);
    base = place.Drive->Directory;
    rest = name.substr(2);
  }
  if (rest.find(':') != std::string_view::npos) Fail(kErrBadFileName, at);

  std::vector<std::string> parts;
  size_t from = 0;
  const bool rooted = !rest.empty() && (rest[0] == '/' || rest[0] == '\\');
  // An end equal to the size still runs once, giving an empty part that is skipped, so "DATA\"
  // leaves just "DATA".
  while (from <= rest.size()) {
    const size_t end = std::min(rest.find_first_of("/\\", from), rest.size());
    const std::string_view part = rest.substr(from, end - from);
    if (part == "..") {
      if (parts.empty()) {
        // Above the drive's folder there is nothing; above the installation lie the host's
        // own folders, which a name without a drive may reach.
        if (place.Drive) Fail(kErrBadFileName, at);
        parts.emplace_back(part);
      } else if (parts.back() == "..") {
        parts.emplace_back(part);
      } else {
        // Cancelled in the text, so "X\..\Y" is "Y" even where no X exists.
        parts.pop_back();
      }
    } else if (!part.empty() && part != ".") {
      parts.emplace_back(part);
    }
    from = end + 1;
  }
  // Names such as "A:" or "X\.." end up here.
  if (parts.empty()) Fail(kErrBadFileName, at);
  // A rooted name without a drive is a path of the host ("/srv/church/data/").
  fs::path directory = (rooted && !place.Drive) ? fs::path("/") : base;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == "..") {
      directory /= "..";
      continue;
    }
    const auto entry = MatchEntry(directory, parts[i]);
    directory /= entry ? *entry : parts[i];
  }
  place.Directory = directory;
  const std::string& last = parts.back();
  if (last == "..") Fail(kErrBadFileName, at);
  // A pattern is kept as written for the caller to match; wildcards in earlier parts count as
  // plain characters.
  if (HasWildcards(last)) {
    place.Last = last;
  } else {
    const auto entry = MatchEntry(directory, last);
    place.Last = entry ? *entry : last;
  }
  place.Path = directory / place.Last;
  return place;
}

}  // namespace pews::dos
