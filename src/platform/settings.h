#pragma once
// PEWS.INI: the installation's settings, read by the menus, by pewsetup and by every executable
// (for its drives, printer and clock).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"

namespace pews {

inline constexpr const char* kPewsIni = "PEWS.INI";

struct InstallationSettings {
  // [installation]
  std::string DataPath;          // data_path
  std::string SystemPath;        // system_path
  std::string ContribYear;       // contribution_year
  std::string InstallOptions = "00";
  std::string DataFileOption = "1";
  std::string DataFileOverride = "0";
  std::string CodeCounts;
  std::string Today;             // MMDDYY or empty
  bool Monochrome = false;
  // [printer]
  std::string PrinterTarget = "printer.txt";
  // [drives]
  std::map<char, Drive> Drives;  // 'A', 'B'
};

// Parses INI text: [sections], key = value, ";" or "#" comments (also after a value). Unknown keys
// are ignored. On a malformed line, `error` gets a message naming the line.
InstallationSettings ParseSettings(const std::string& text, std::string* error);

// Reads `directory`/PEWS.INI; nothing when it is missing or unreadable, with `error` saying why.
std::optional<InstallationSettings> LoadSettings(const std::filesystem::path& directory,
                                                 std::string* error);

// The text of a PEWS.INI holding `settings`, with the comments of a new installation.
std::string FormatSettings(const InstallationSettings& settings);

}  // namespace pews
