#pragma once
// ATTEND.DAT, the attendance of the full member file's members: one 64-byte record for each
// member, kind of event and year, with a mark for each day of that year on which the member
// attended an event of that kind. The kinds are numbered as PEWS.INI's `attendance` names them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kAttendDat = "ATTEND.DAT";
inline constexpr int kAttendRecordLength = 64;
inline constexpr int kAttendanceKinds = 20;
// Days of the year in the leap-year calendar: 1 January 1, 60 February 29, 366 December 31,
// whatever the year, so that a month and day has one place.
inline constexpr int kAttendanceDays = 366;

// ATTEND.DAT record (records in the order they were added; one for each member, kind and year):
//   1-5 MemberNumber (five digits)  6-7 EventKind (01-20)  8-11 Year (YYYY)
//   12-57 Days: 366 marks, day d (DaySlot) in byte (d - 1) / 8, bit (d - 1) % 8 (bit 0 the
//   lowest)  58-64 kept
struct AttendanceRecord {
  std::string MemberNumber = "00000";
  std::string EventKind = "00";
  std::string Year = "0000";
  std::array<bool, kAttendanceDays> Days{};  // Days[d - 1]: attended on day d
  std::string Rest = std::string(7, ' ');

  static AttendanceRecord Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                               // exactly 64 bytes
  int MemberValue() const;
  int KindValue() const;
  int YearValue() const;
  // Whether the member attended on `month`/`day` (false for a day the calendar lacks).
  bool Attended(int month, int day) const;
  // The days marked, as MMDD texts in calendar order.
  std::vector<std::string> MonthDays() const;
  int DaysAttended() const;
};

// The place of `month`/`day` in the leap-year calendar (1..366); 0 when the calendar has no such
// day (February 30, month 13).
int DaySlot(int month, int day);

// One member's attendance at one kind of event in one year, as the writers take it.
struct Attendance {
  int MemberNumber = 0;
  int EventKind = 0;  // 1..kAttendanceKinds
  int Year = 0;
  std::vector<std::string> MonthDays;  // MMDD each
};

// Every record of ATTEND.DAT (in the data folder); none when the file is not there.
// Throws RunTimeError on a file error.
std::vector<AttendanceRecord> ReadAttendance(FileSystem& files, const FileSet& set);

// Marks each of `attendance`'s days in the record of its member, kind and year (the record
// written back in its place), or in a new record after the last. Days marked before stay
// marked. REQUIRES: member, kind and year in range, MMDD days of the calendar. Throws
// RunTimeError on a file error.
void MarkAttendance(RandomFile& attend, const std::vector<Attendance>& attendance);

}  // namespace pews
