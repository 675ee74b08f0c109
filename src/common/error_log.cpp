/*
 * Turns a run-time error into a log line and a short screen note. LogRunTimeError appends the line
 * that ErrorLogLine builds, and ErrorLogNote points the user to the same log. Both catch a
 * RunTimeError from the file calls, so reporting one error does not raise another.
 */
#include "common/error_log.h"

#include <filesystem>

#include "common/screen_kit.h"

namespace pews {

std::string ErrorLogLine(std::string_view today_mmddyy, std::string_view time_of_day,
                         std::string_view program, const RunTimeError& error) {
  std::string line;
  if (today_mmddyy.size() == 6) {
    line = SlashedDate(today_mmddyy);
  } else {
    line = std::string(today_mmddyy);
  }
  line += " " + std::string(time_of_day);
  if (!program.empty()) line += " " + std::string(program);
  line += IsDeviceError(error.Number) ? " printer fault" : " run-time error";
  line += " ERROR " + std::to_string(error.Number) + " IN LINE " +
          std::to_string(error.Line.line());
  if (!error.Subject.empty()) line += ": " + error.Subject;
  if (!error.Reason.empty()) line += ": " + error.Reason;
  return line + "\n";
}

void LogRunTimeError(Machine& m, const RunTimeError& error) {
  try {
    const std::string line =
        ErrorLogLine(m.Clock.TodayMmddyy(), m.Clock.TimeOfDay(), m.Program, error);
    auto log = m.Files.OpenOutput(kErrorLog, true);
    log->Write(line);
    log->Close();
  } catch (const RunTimeError&) {
  }
}

std::string ErrorLogNote(Machine& m, const RunTimeError& error, size_t width) {
  // The bare file name stands in when the full path cannot be resolved.
  std::string place = kErrorLog;
  try {
    place = m.Files.Resolve(kErrorLog).string();
  } catch (const RunTimeError&) {
  }
  std::string note = error.Reason.empty() ? "" : error.Reason + " -- ";
  note += "SEE " + place;
  if (note.size() > width) {
    // The place of the log counts most: the reason gives way first.
    const std::string see = "SEE " + place;
    // With width 79 and a `see` of 34 characters, the reason keeps 41 and the separator takes 4.
    // Without room for a reason, the end of `see` is kept, where the file name stands.
    note = see.size() + 4 >= width ? see.substr(see.size() > width ? see.size() - width : 0)
                                   : error.Reason.substr(0, width - see.size() - 4) + " -- " + see;
  }
  return note;
}

}  // namespace pews
