/*
 * Checks that MakeClock returns a clock fixed to a six-digit MMDDYY setting and falls back to the
 * computer's date for other settings. The fallback is compared with ComputersDate, read on both
 * sides of the call.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>

namespace pews {
namespace {

bool LooksLikeADate(const std::string& mmddyy) {
  if (mmddyy.size() != 6) return false;
  // Digits are checked first because std::stoi throws on text without a number; the cast keeps
  // negative char values away from isdigit.
  for (char c : mmddyy) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  const int month = std::stoi(mmddyy.substr(0, 2));
  const int day = std::stoi(mmddyy.substr(2, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The computer's local date as MMDDYY.
std::string ComputersDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m%d%y", &local);
  return text;
}

TEST(Clock, SixDigitsFixTheDay) {
  EXPECT_EQ(MakeClock("122226")->TodayMmddyy(), "122226");
  EXPECT_EQ(MakeClock("010100")->TodayMmddyy(), "010100");
}

TEST(Clock, AnythingElseIsTheComputersDate) {
  // The settings fail in different ways: empty, five digits, seven digits, slashes, and the right
  // length without digits.
  for (const char* setting : {"", "12226", "1222266", "12/22/26", "ABCDEF"}) {
    SCOPED_TRACE(setting);
    const std::string before = ComputersDate();
    const std::string today = MakeClock(setting)->TodayMmddyy();
    const std::string after = ComputersDate();  // the day may turn during the call
    EXPECT_TRUE(LooksLikeADate(today)) << today;
    EXPECT_TRUE(today == before || today == after) << today << " " << before;
  }
}

TEST(Clock, TimeOfDayIsHoursMinutesSeconds) {
  const std::string time = MakeClock("122226")->TimeOfDay();
  // Stops here on a wrong length, since the indexing and substr below need all eight characters.
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(time[2], ':');
  EXPECT_EQ(time[5], ':');
  EXPECT_LE(std::stoi(time.substr(0, 2)), 23);
  EXPECT_LE(std::stoi(time.substr(3, 2)), 59);
}

}  // namespace
}  // namespace pews
