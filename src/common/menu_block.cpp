/*
 * Builds the block of dates, settings, counts and colours that a menu passes on to a program.
 * FillMenuBlock assembles it in one pass, and later steps read fields that earlier ones set: the
 * years come from the date, and the record counts need the system path with its separator in
 * place. The other functions work out single pieces from their arguments or, for the two index
 * counts, from a file's size. Nothing is kept between calls.
 */
#include "common/menu_block.h"

#include <cstdlib>

#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr int kCodeCountsLength = 22;  // eleven code tables, two digits each

// Exactly four digits, so std::atoi later gets a plain number from 0 to 9999; an empty or signed
// text fails.
bool IsFourDigits(const std::string& text) {
  if (text.size() != 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The four-digit year of an MMDDYY date, in this century.
std::string YearOfDate(const std::string& mmddyy) {
  if (mmddyy.size() < 6) return "";
  return "20" + mmddyy.substr(4, 2);
}

// The colours of one scheme by role 1..7.
struct SchemeColours {
  int Scheme;
  int16_t Text, Background, Highlight, Error, Input, Rule, Box;
};

// clang-format off
constexpr SchemeColours kColourSchemes[] = {
    // scheme          text bg  high err input rule box
    {kSchemeMenu,      15,  1,  14,  12, 15,   11,  3},
    {kSchemeReport,    7,   0,  15,  12, 14,   3,   0},
    {kSchemeWindow,    0,   7,  4,   4,  1,    0,   7},
    {kSchemeEntry,     7,   1,  14,  12, 15,   11,  1},
};
// Its Scheme value plays no part: RolesOf drops that field, and this one set of roles fills all
// eleven rows.
constexpr SchemeColours kMonochromeColours = {0, 7, 0, 15, 15, 15, 7, 0};
// clang-format on

std::array<int16_t, 8> RolesOf(const SchemeColours& c) {
  return {0, c.Text, c.Background, c.Highlight, c.Error, c.Input, c.Rule, c.Box};
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::string DaysPerMonthOf(int year) {
  std::string days = "312831303130313130313031";
  // Index 3 is the second digit of February's pair, so "28" becomes "29".
  if (IsLeapYear(year)) days[3] = '9';
  return days;
}

std::array<std::array<int16_t, 8>, 11> DefaultColourTable(bool monochrome) {
  std::array<std::array<int16_t, 8>, 11> table{};
  const std::array<int16_t, 8> menu =
      monochrome ? RolesOf(kMonochromeColours) : RolesOf(kColourSchemes[0]);
  for (auto& scheme : table) scheme = menu;
  if (!monochrome) {
    // Scheme is used directly as the row index, so it must stay below 11.
    for (const SchemeColours& c : kColourSchemes) table[c.Scheme] = RolesOf(c);
  }
  return table;
}

int CountNameIndex(FileSystem& files, const std::string& system_path) {
  return static_cast<int>(files.FileSize(system_path + kNamNdx).value_or(0) / kNamNdxRecordLength);
}

int CountEnvelopeIndex(FileSystem& files, const std::string& system_path) {
  return static_cast<int>(files.FileSize(system_path + kEnvNdx).value_or(0) / kEnvNdxRecordLength);
}

std::string PathPrefix(const std::string& path) {
  if (path.empty()) return path;
  const char last = path.back();
  if (last == '/' || last == '\\' || last == ':') return path;
  return path + "/";
}

CommonBlock FillMenuBlock(FileSystem& files, const Clock& clock,
                          const InstallationSettings& settings) {
  CommonBlock block;
  block.EnterKeyCode = kEnterKeyCode;
  block.EscapeKeyCode = kEscapeKeyCode;
  block.BackspaceKeyCode = kBackspaceKeyCode;
  block.HelpKeyCode = kHelpKeyCode;

  block.TodayDate = clock.TodayMmddyy();
  // A setting that is not four digits gives way to the year of today: "031524" yields "2024". A
  // date shorter than six characters yields an empty year, which leaves `year` at 0 and
  // RetrieveYear unset.
  block.ContribYear =
      IsFourDigits(settings.ContribYear) ? settings.ContribYear : YearOfDate(block.TodayDate);
  const int year = IsFourDigits(block.ContribYear) ? std::atoi(block.ContribYear.c_str()) : 0;
  if (year > 0) block.RetrieveYear = std::to_string(year - 1);
  // Year 0 would count as a leap year, since 0 % 400 is 0; year 1 stands in for an unknown year
  // and gives February 28 days.
  block.DaysPerMonth = DaysPerMonthOf(year > 0 ? year : 1);

  block.CodeCounts = settings.CodeCounts;
  // Pads on the right only; a longer setting is kept whole.
  if (block.CodeCounts.size() < kCodeCountsLength) block.CodeCounts.resize(kCodeCountsLength, '0');
  // Names start at slot 1, so three kinds fill slots 1 to 3 and the count ends at 3. Kinds beyond
  // the last slot are dropped and not counted.
  for (size_t kind = 0; kind < settings.AttendanceKinds.size() && kind + 1 < block.AttendanceNames.size();
       ++kind) {
    block.AttendanceNames[kind + 1] = settings.AttendanceKinds[kind];
    block.AttendanceCount = static_cast<float>(kind + 1);
  }
  block.InstallOptions = settings.InstallOptions;
  block.DataPath = PathPrefix(settings.DataPath);
  // Must be set before the counts below, which join the file name straight onto it.
  block.SystemPath = PathPrefix(settings.SystemPath);
  block.DataFileOption = settings.DataFileOption;
  block.DataFileOverride = static_cast<float>(TextValue(settings.DataFileOverride));

  // A sort of the envelope indexes that a cut stopped is brought to its end before anything
  // counts or reads them.
  FinishEnvelopeSort(files, FileSetOf(block));
  block.NameIndexCount = static_cast<float>(CountNameIndex(files, block.SystemPath));
  block.EnvelopeIndexCount = static_cast<float>(CountEnvelopeIndex(files, block.SystemPath));

  block.VideoSegment =
      static_cast<int16_t>(settings.Monochrome ? kVideoSegmentMono : kVideoSegmentColour);
  block.ColourTable = DefaultColourTable(settings.Monochrome);
  block.MenuChoice = 0;
  return block;
}

}  // namespace pews
