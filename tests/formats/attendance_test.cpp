/*
 * Checks how attendance is packed into 64-byte records and how marks are merged into the file. The
 * first case builds a record by hand, decodes it, queries it and encodes it back to the same
 * bytes, tail included. The second marks through an open random file and reads back through the
 * file set.
 */
#include "formats/attendance.h"

#include <gtest/gtest.h>

#include "support/memory_files.h"

namespace pews {
namespace {

TEST(Attendance, RecordHasItsBytes) {
  // Member 12 at kind 3 in 2027 on January 1 (day 1), January 10 (day 10), February 29 (day 60)
  // and December 31 (day 366).
  std::string bytes = "00012" "03" "2027" + std::string(46, '\0') + "kept!!!";
  bytes[11] = 0x01;                     // day 1: byte 0, bit 0
  bytes[12] = 0x02;                     // day 10: byte 1, bit 1
  bytes[11 + 7] = 0x08;                 // day 60: byte 7, bit 3
  bytes[11 + 45] = 0x20;                // day 366: byte 45, bit 5
  ASSERT_EQ(bytes.size(), 64u);
  const AttendanceRecord a = AttendanceRecord::Decode(bytes);
  EXPECT_EQ(a.MemberValue(), 12);
  EXPECT_EQ(a.KindValue(), 3);
  EXPECT_EQ(a.YearValue(), 2027);
  EXPECT_EQ(a.MonthDays(), (std::vector<std::string>{"0101", "0110", "0229", "1231"}));
  EXPECT_TRUE(a.Attended(2, 29));
  EXPECT_FALSE(a.Attended(2, 28));
  EXPECT_FALSE(a.Attended(2, 30));
  EXPECT_EQ(a.DaysAttended(), 4);
  EXPECT_EQ(a.Encode(), bytes);
  // DaySlot is given no year and counts February 29 regardless: 31 + 29 + 1 = 61. Month 13 has no
  // slot and gives 0.
  EXPECT_EQ(DaySlot(3, 1), 61);
  EXPECT_EQ(DaySlot(13, 1), 0);
}

TEST(Attendance, MarkingAddsToItsRecordOrAppendsOne) {
  MemoryFiles files;
  const FileSet set = FileSet::From("data/", "", "10");
  EXPECT_TRUE(ReadAttendance(files, set).empty());  // no file: nobody attended
  auto attend = files.OpenRandom("data/ATTEND.DAT", kAttendRecordLength);
  MarkAttendance(*attend, {{5, 1, 2027, {"0103", "0110"}}, {5, 2, 2027, {"0106"}}});
  // Member, kind and year together pick the record. Member 5's kind 1 of 2027 gains 0117 while the
  // repeated 0103 stays single; the other two have no record yet and are appended in the order
  // given.
  MarkAttendance(*attend, {{5, 1, 2027, {"0117", "0103"}}, {7, 1, 2027, {"0103"}},
                           {5, 1, 2026, {"1227"}}});
  const std::vector<AttendanceRecord> records = ReadAttendance(files, set);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].MonthDays(), (std::vector<std::string>{"0103", "0110", "0117"}));
  EXPECT_EQ(records[1].KindValue(), 2);
  EXPECT_EQ(records[2].MemberValue(), 7);
  EXPECT_EQ(records[3].YearValue(), 2026);
  EXPECT_EQ(records[3].MonthDays(), (std::vector<std::string>{"1227"}));
}

}  // namespace
}  // namespace pews
