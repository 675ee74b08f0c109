#pragma once
// The COMMON block as the menus hand it to a program: filled from the installation's PEWS.INI
// settings, the clock and the sizes of the index files. The menus and `pewsetup run` fill it
// the same way.

#include <array>
#include <cstdint>
#include <string>

#include "common/common_block.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace pews {

// Key codes the menus hand on. On screen: keep.
inline constexpr int kEnterKeyCode = 13;
inline constexpr int kEscapeKeyCode = 27;
inline constexpr int kBackspaceKeyCode = 8;
inline constexpr int kHelpKeyCode = 63;  // "?": the help key of the listing selection

// Whether `year` has a February 29 (every fourth year, not the centuries except every fourth).
bool IsLeapYear(int year);

// DaysPerMonth of `year`: twelve two-digit day counts, "31" "28" (or "29") "31" ... "31".
std::string DaysPerMonthOf(int year);

// The colour table handed on: colour numbers for schemes 1 (menus), 2 (report display),
// 3 (option windows) and 5 (entry screens), roles 1-7; the other schemes take the menu colours,
// role 0 stays 0. On a monochrome adapter only black, grey and white.
std::array<std::array<int16_t, 8>, 11> DefaultColourTable(bool monochrome);

// Entries of NAM.NDX at `system_path`: its whole 9-byte records, counted from its size (nothing
// of it is read); 0 when the file is missing.
int CountNameIndex(FileSystem& files, const std::string& system_path);

// Entries of ENV.NDX at `system_path`: its whole 49-byte records, free entries (envelope 10000,
// which stand last) included, since the archive copies that many member and index records;
// counted from its size (nothing of it is read); 0 when the file is missing.
int CountEnvelopeIndex(FileSystem& files, const std::string& system_path);

// A directory prefix as the programs put it before a file name: empty, or ending in "/" (or
// "\" or ":" as written).
std::string PathPrefix(const std::string& path);

// The block a menu hands on: key codes 13, 27, 8 and 63; TodayDate from `clock` (which honours
// the `today` setting); ContribYear (the year of today when the setting is empty), RetrieveYear
// the year before it; CodeCounts padded with "0" to 22 digits; AttendanceCount and
// AttendanceNames(1..) from the attendance kinds; InstallOptions, DataPath,
// SystemPath, DataFileOption and DataFileOverride from `settings`; NameIndexCount and
// EnvelopeIndexCount from the index files; DaysPerMonth of the contribution year; VideoSegment
// B000 when monochrome, else B800; the default colour table; MenuChoice 0. Every other field is
// empty or 0. Reads only the two index files, after bringing a sort of the envelope indexes that
// was cut off to its end (FinishEnvelopeSort), which may put ENV.NDX and ENVNY.NDX in place.
// Throws RunTimeError when a file cannot be read.
CommonBlock FillMenuBlock(FileSystem& files, const Clock& clock,
                          const InstallationSettings& settings);

}  // namespace pews
