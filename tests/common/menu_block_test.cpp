/*
 * Checks how the common block for the menu gets its values: month lengths from a year, entry
 * counts from the sizes of the index files, colours from the monochrome setting, and the rest from
 * parsed settings and a clock. Some tests call the single functions directly, others run
 * FillMenuBlock and compare the finished block. Every test that touches files makes its own
 * TestMachine, and the index files have to be written before the count or fill that reads them.
 */
#include "common/menu_block.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_machine.h"

namespace pews {
namespace {

// A 49-byte ENV.NDX record with `envelope` in bytes 1-2 (low byte first), the rest blank.
std::string EnvRecord(int envelope) {
  std::string record(49, ' ');
  // 10000, which marks a free entry in these tests, becomes the bytes 16 and 39, since 39 * 256 +
  // 16 = 10000.
  record[0] = static_cast<char>(envelope & 0xFF);
  record[1] = static_cast<char>((envelope >> 8) & 0xFF);
  return record;
}

TEST(MenuBlock, DaysPerMonthHasFebruary29InLeapYearsOnly) {
  struct Case {
    int Year;
    const char* Days;
  };
  // Two digits per month, so February is the third and fourth digit. 1900 and 2100 divide by 100
  // but not by 400 and keep 28 days; 2000 divides by 400 and has 29.
  const Case cases[] = {
      {2024, "312931303130313130313031"}, {2026, "312831303130313130313031"},
      {2000, "312931303130313130313031"}, {1900, "312831303130313130313031"},
      {2100, "312831303130313130313031"}, {1996, "312931303130313130313031"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Year);
    EXPECT_EQ(DaysPerMonthOf(c.Year), c.Days);
  }
}

TEST(MenuBlock, IndexCountsComeFromTheFileSizes) {
  TestMachine tm;
  // Three whole NAM.NDX records and a torn fourth.
  tm.temp().WriteFile("system/NAM.NDX", std::string(9 * 3 + 5, 'A'));
  // The file has 32 bytes, and 32 / 9 rounded down gives 3.
  EXPECT_EQ(CountNameIndex(tm.files(), "system/"), 3);

  struct Case {
    const char* Name;
    std::vector<int> Envelopes;
    int Expected;
  };
  // Each expected count equals the number of whole records written, so a free entry neither ends
  // the count nor is left out of it, wherever it stands.
  const Case cases[] = {
      {"all in use", {3, 7, 12}, 3},
      {"free entries at the end count too", {3, 7, 10000, 10000}, 4},
      {"a free entry before one in use", {3, 10000, 12}, 3},
      {"only free entries", {10000, 10000}, 2},
      {"empty file", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string bytes;
    for (int envelope : c.Envelopes) bytes += EnvRecord(envelope);
    bytes += "torn";  // a partial record is no entry
    // Replaces the file of the case before, so each count sees only its own records. The empty
    // case still holds the 4 torn bytes, and 4 / 49 gives 0.
    tm.temp().WriteFile("system/ENV.NDX", bytes);
    EXPECT_EQ(CountEnvelopeIndex(tm.files(), "system/"), c.Expected);
  }
}

TEST(MenuBlock, MissingIndexFilesCountZeroAndAreNotMade) {
  TestMachine tm;
  EXPECT_EQ(CountNameIndex(tm.files(), ""), 0);
  EXPECT_EQ(CountEnvelopeIndex(tm.files(), ""), 0);
  // A count must not open the index in a way that creates it, or a mere look would leave an empty
  // file behind.
  EXPECT_FALSE(std::filesystem::exists(tm.dir() / "NAM.NDX"));
  EXPECT_FALSE(std::filesystem::exists(tm.dir() / "ENV.NDX"));
}

TEST(MenuBlock, FillsTheBlockFromTheSettings) {
  TestMachine tm;
  std::string error;
  const InstallationSettings settings = ParseSettings(
      "[installation]\n"
      "data_path = data\n"
      "system_path = system/\n"
      "contribution_year = 2024\n"
      "install_options = 11\n"
      "data_file_option = 0\n"
      "data_file_override = 1\n"
      "code_counts = 0312\n"
      "attendance = Worship, Sunday school\n"
      "today = 022924\n"
      "monochrome = no\n",
      &error);
  // Stops here if the text did not parse, because the checks below would then compare values that
  // were never read.
  ASSERT_EQ(error, "");
  tm.temp().WriteFile("system/NAM.NDX", std::string(9 * 4, 'A'));
  tm.temp().WriteFile("system/ENV.NDX", EnvRecord(1) + EnvRecord(2) + EnvRecord(10000));
  const std::unique_ptr<Clock> clock = MakeClock(settings.Today);

  const CommonBlock block = FillMenuBlock(tm.files(), *clock, settings);
  EXPECT_EQ(block.EnterKeyCode, 13);
  EXPECT_EQ(block.EscapeKeyCode, 27);
  EXPECT_EQ(block.BackspaceKeyCode, 8);
  EXPECT_EQ(block.HelpKeyCode, '?');
  EXPECT_EQ(block.TodayDate, "022924");
  EXPECT_EQ(block.ContribYear, "2024");
  // The retrieve year is the contribution year less one.
  EXPECT_EQ(block.RetrieveYear, "2023");
  EXPECT_EQ(block.DaysPerMonth, "312931303130313130313031");
  EXPECT_EQ(block.AttendanceCount, 2);
  // Names are numbered from 1, and the blank after the comma in the setting is dropped.
  EXPECT_EQ(block.AttendanceNames[1], "Worship");
  EXPECT_EQ(block.AttendanceNames[2], "Sunday school");
  EXPECT_EQ(block.DataPath, "data/");  // a prefix always ends in a separator
  EXPECT_EQ(block.SystemPath, "system/");
  EXPECT_EQ(block.InstallOptions, "11");
  EXPECT_TRUE(block.UsesFullMemberFile());
  EXPECT_TRUE(block.UsesLedgerJournal());
  EXPECT_EQ(block.DataFileOption, "0");
  EXPECT_EQ(block.DataFileOverride, 1);
  // A short setting is filled up with zeros on the right.
  EXPECT_EQ(block.CodeCounts, "0312000000000000000000");
  EXPECT_EQ(block.NameIndexCount, 4);
  EXPECT_EQ(block.EnvelopeIndexCount, 3);  // the free entry is an entry
  // 0xB800 is 47104, too large for a signed 16-bit field, so it is held as -18432 and the expected
  // value needs the same cast.
  EXPECT_EQ(block.VideoSegment, static_cast<int16_t>(0xB800));
  EXPECT_EQ(block.MenuChoice, 0);
  EXPECT_EQ(block.ReturnProgram, "");
}

TEST(MenuBlock, ASortOfTheEnvelopeIndexesCutOffAfterItsCopiesIsPutInPlaceFirst) {
  TestMachine tm;
  InstallationSettings settings;
  settings.SystemPath = "system";
  // This year's sorted copy already in place, next year's complete beside it, marked ready.
  tm.temp().WriteFile("system/ENV.NDX", EnvRecord(7) + EnvRecord(12) + EnvRecord(10000));
  // Deliberately out of order, so that the comparison below can tell the old index from the ready
  // copy.
  tm.temp().WriteFile("system/ENVNY.NDX", EnvRecord(12) + EnvRecord(7) + EnvRecord(10000));
  tm.temp().WriteFile("system/ENVNY.RDY", EnvRecord(7) + EnvRecord(12) + EnvRecord(10000));
  const std::unique_ptr<Clock> clock = MakeClock("");
  const CommonBlock block = FillMenuBlock(tm.files(), *clock, settings);
  EXPECT_EQ(block.EnvelopeIndexCount, 3);
  EXPECT_EQ(tm.temp().ReadFile("system/ENVNY.NDX"),
            EnvRecord(7) + EnvRecord(12) + EnvRecord(10000));
  // The ready mark has to go once its copy is in place, otherwise the next start would find it
  // again.
  EXPECT_FALSE(tm.files().Exists("system/ENVNY.RDY"));
}

TEST(MenuBlock, EmptyYearIsTheYearOfToday) {
  TestMachine tm;
  InstallationSettings settings;
  settings.Today = "031527";
  const std::unique_ptr<Clock> clock = MakeClock(settings.Today);
  const CommonBlock block = FillMenuBlock(tm.files(), *clock, settings);
  // With no contribution year set, the 27 of today's date gives 2027, and the retrieve year and
  // February's 28 days follow from it.
  EXPECT_EQ(block.ContribYear, "2027");
  EXPECT_EQ(block.RetrieveYear, "2026");
  EXPECT_EQ(block.DaysPerMonth, "312831303130313130313031");
  EXPECT_EQ(block.NameIndexCount, 0);
}

TEST(MenuBlock, ColourTableIsReadableInColourAndGreyOnMonochrome) {
  const auto colour = DefaultColourTable(false);
  const auto mono = DefaultColourTable(true);
  // Schemes and roles are both counted from 1 here.
  for (int scheme = 1; scheme <= 10; ++scheme) {
    SCOPED_TRACE(scheme);
    const int background = colour[scheme][kRoleBackground];
    for (int role : {kRoleText, kRoleHighlight, kRoleError, kRoleInput, kRoleRule}) {
      EXPECT_NE(colour[scheme][role], background) << "role " << role;
      EXPECT_NE(mono[scheme][role], mono[scheme][kRoleBackground]) << "mono role " << role;
    }
    EXPECT_LT(background, 8);  // a background has no bright half
    for (int role = 1; role <= 7; ++role) {
      const int c = mono[scheme][role];
      // In the PC text palette these are black, light grey and bright white.
      EXPECT_TRUE(c == 0 || c == 7 || c == 15) << "mono role " << role << " is " << c;
    }
  }
  // The menu box is not among the roles compared with the background above, so its contrast with
  // the text is checked separately.
  EXPECT_NE(colour[kSchemeMenu][kRoleText], colour[kSchemeMenu][kRoleMenuBox]);

  TestMachine tm;
  InstallationSettings settings;
  settings.Monochrome = true;
  const std::unique_ptr<Clock> clock = MakeClock("010126");
  const CommonBlock block = FillMenuBlock(tm.files(), *clock, settings);
  EXPECT_EQ(block.VideoSegment, static_cast<int16_t>(0xB000));
  EXPECT_TRUE(block.Monochrome());
  EXPECT_EQ(block.ColourTable, mono);
}

}  // namespace
}  // namespace pews
