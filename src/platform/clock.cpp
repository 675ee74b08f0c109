/*
 * Supplies the date and time from the computer's local time, except that a six-digit day given to
 * MakeClock replaces the date while the time of day keeps running.
 */
#include "platform/clock.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <utility>

namespace pews {

namespace {

bool IsSixDigits(const std::string& text) {
  if (text.size() != 6) return false;
  for (char c : text) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char may
    // hold.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The computer's clock; `fixed_day` (six digits) stands for the date when given.
class SystemClock : public Clock {
 public:
  explicit SystemClock(std::string fixed_day) : fixed_day_(std::move(fixed_day)) {}

  std::string TodayMmddyy() const override {
    if (!fixed_day_.empty()) return fixed_day_;
    const std::tm local = LocalNow();
    char text[40];
    // tm_mon counts from 0 and tm_year from 1900, so month 2, day 5 and year 124 give "030524".
    std::snprintf(text, sizeof text, "%02d%02d%02d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year % 100);
    return text;
  }

  std::string TimeOfDay() const override {
    const std::tm local = LocalNow();
    char text[40];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
  }

 private:
  std::string fixed_day_;  // empty: the computer's date
};

}  // namespace

std::unique_ptr<Clock> MakeClock(const std::string& today_mmddyy) {
  // Text that is not six digits becomes an empty string, which SystemClock takes as no fixed day.
  return std::make_unique<SystemClock>(IsSixDigits(today_mmddyy) ? today_mmddyy : std::string());
}

}  // namespace pews
