#pragma once
// PEWS.LOG: every run-time error and printer fault of the installation, one line each, appended
// in the installation's folder, so that what the screen can only number is kept with its cause.

#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/run_time_error.h"

namespace pews {

// On disk: keep. In the installation's folder (the working directory of every program).
inline constexpr const char* kErrorLog = "PEWS.LOG";

// One line of the log: "MM/DD/YY HH:MM:SS PROGRAM KIND ERROR n IN LINE n: SUBJECT: REASON",
// where KIND is "printer fault" or "run-time error"; the program, subject and reason left out
// when not known.
std::string ErrorLogLine(std::string_view today_mmddyy, std::string_view time_of_day,
                         std::string_view program, const RunTimeError& error);

// Appends the line of `error` to PEWS.LOG through m.files (created when missing). A log that
// cannot be written is passed over: the error on the screen stays the one that counts.
void LogRunTimeError(Machine& m, const RunTimeError& error);

// For the message row: the operating system's words on the error when it gave any, and where
// the log is ("... -- SEE /home/office/church/PEWS.LOG"), at most `width` characters.
std::string ErrorLogNote(Machine& m, const RunTimeError& error, size_t width = 79);

}  // namespace pews
