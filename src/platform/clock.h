#pragma once
// The clock: today's date as the menus hand it on (MMDDYY), and the time of day.

#include <memory>
#include <string>

namespace pews {

class Clock {
 public:
  virtual ~Clock() = default;
  // DATE$ turned into six digits MMDDYY.
  virtual std::string TodayMmddyy() const = 0;
  // TIME$: "HH:MM:SS".
  virtual std::string TimeOfDay() const = 0;
};

// The computer's clock, or a fixed day when `today_mmddyy` is six digits (the `today` setting).
std::unique_ptr<Clock> MakeClock(const std::string& today_mmddyy);

}  // namespace pews
