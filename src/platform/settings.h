#pragma once
// PEWS.INI: the installation's settings, read by the menus, by pewsetup and by every executable
// (for its drives, printer and clock).

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace pews {

inline constexpr const char* kPewsIni = "PEWS.INI";
inline constexpr size_t kMaxAttendanceKinds = 20;

struct InstallationSettings {
  // [installation]
  std::string DataPath;     // data_path
  std::string SystemPath;   // system_path
  std::string ContribYear;  // contribution_year
  std::string InstallOptions = "00";
  std::string DataFileOption = "1";
  std::string DataFileOverride = "0";
  std::string CodeCounts;
  // attendance: the kinds of attendance events the member records count, their names separated
  // by commas ("Worship, Sunday school"), at most 20; none when empty.
  std::vector<std::string> AttendanceKinds;
  std::string Today;  // MMDDYY or empty
  bool Monochrome = false;
  // report_files: "utf-8" writes the data files of reports in UTF-8 (the PC characters as their
  // Unicode forms); "pc", or no such line, in the PC character set as the printer gets them.
  bool Utf8ReportFiles = false;
  // [printer]
  std::string PrinterTarget = "printer.txt";
  // [drives]
  std::map<char, Drive> Drives;  // 'A', 'B'
  // Whether the text had an [installation] section: a PEWS.INI without one is no installation.
  bool InstallationSection = false;
};

// A settings file larger than this is refused unread.
inline constexpr long kMaxSettingsBytes = 65536;

// Parses INI text: [sections], key = value, ";" or "#" comments (on a line of their own, or after
// a value following a blank, so "|lp -d x;y" keeps its ";"); a value in double quotes is taken as
// it stands. Keys and sections are matched without regard to case; unknown ones are ignored.
// [drives] takes a letter (`a = floppy-a/`) and its capacity (`a_capacity = 1457664`); drive
// directories stay as written. On a malformed line or a value that cannot be used (a year that
// is not four digits, `today` not six digits, `monochrome` not yes/no, `report_files` not utf-8
// or pc, a capacity not a number,
// a drive with a capacity and no directory), `error` gets a message naming the first such line
// ("PEWS.INI line 7: ..."), else is cleared; the other lines are still read.
InstallationSettings ParseSettings(const std::string& text, std::string* error);

// Makes relative drive directories relative to the installation `installation`.
void ResolveDriveDirectories(InstallationSettings& settings,
                             const std::filesystem::path& installation);

// Reads `directory`/PEWS.INI (the name matched without regard to case), with drive directories
// resolved against `directory`. Nothing when it is missing, unreadable, not a plain file, larger
// than kMaxSettingsBytes, malformed or without an [installation] section, with `error` saying why
// and naming the file. A UTF-8 byte order mark at its start is passed over.
std::optional<InstallationSettings> LoadSettings(const std::filesystem::path& directory,
                                                 std::string* error);

// The text of a PEWS.INI holding `settings`, with the comments of a new installation: sections
// [installation], [printer], [drives], each comment from column 30. Values that blanks or comment
// signs would change are written in double quotes, so ParseSettings gives `settings` back.
std::string FormatSettings(const InstallationSettings& settings);

// `text` (a PEWS.INI) with `key` of `section` set to `value`: the line of the key keeps its place
// and its comment (from column 30 when the line is short enough); every other line stays byte for
// byte. A key that is not there is added as the first line of its section, a section that is not
// there at the end. The value is written in double quotes when blanks or comment signs would
// change it. Keys and sections are matched without regard to case.
std::string WithSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value);

// Sets contribution_year of the PEWS.INI that `files` finds (in the installation) to `year`,
// WithSetting, as one write of the unit of work in progress: the file is written as one record of
// its new length, so a cut puts it back with the other files of the unit. Nothing when there is
// no PEWS.INI. Throws RunTimeError on a file error.
void PutContributionYear(FileSystem& files, std::string_view year, Here at = Here::current());

}  // namespace pews
