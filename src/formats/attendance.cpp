/*
 * Turns 64-byte attendance records into day marks and back, and merges new marks into the file.
 * DaySlot gives a month and day its place from 1 to 366, and the marks lie one lower, both in the
 * Days array and in the packed bits. ReadAttendance decodes the whole file in one read, while
 * MarkAttendance first indexes the records by member, kind and year, then gathers changes in
 * memory and writes them last.
 */
#include "formats/attendance.h"

#include <map>
#include <tuple>

#include "formats/field_text.h"

namespace pews {
namespace {

constexpr int kDaysOffset = 11;
// Rounded up to whole bytes: 46 bytes hold 368 bits, so the last two bits belong to no day; Decode
// ignores them and Encode writes them as 0.
constexpr int kDaysBytes = (kAttendanceDays + 7) / 8;  // 46
constexpr int kRestOffset = kDaysOffset + kDaysBytes;  // 57
// Days of the months in the leap-year calendar.
constexpr int kMonthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Gives 0 for a text that is not four characters long or not a calendar day, which MarkAttendance
// skips.
int SlotOf(std::string_view mmdd) {
  if (mmdd.size() != 4) return 0;
  return DaySlot(static_cast<int>(FieldValue(mmdd.substr(0, 2))),
                 static_cast<int>(FieldValue(mmdd.substr(2, 2))));
}

}  // namespace

int DaySlot(int month, int day) {
  // The month is tested before it indexes kMonthDays, so the order of these tests matters.
  if (month < 1 || month > 12 || day < 1 || day > kMonthDays[month - 1]) return 0;
  int slot = day;
  // Adds the full months before this one: March 1 gives 1 + 31 + 29 = 61.
  for (int m = 1; m < month; ++m) slot += kMonthDays[m - 1];
  return slot;
}

AttendanceRecord AttendanceRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kAttendRecordLength);
  AttendanceRecord a;
  a.MemberNumber = r.substr(0, 5);
  a.EventKind = r.substr(5, 2);
  a.Year = r.substr(7, 4);
  for (int d = 0; d < kAttendanceDays; ++d) {
    // March 1, slot 61, has d = 60: byte 11 + 7 = 18 of the record, bit 4.
    const auto byte = static_cast<unsigned char>(r[static_cast<size_t>(kDaysOffset + d / 8)]);
    a.Days[static_cast<size_t>(d)] = ((byte >> (d % 8)) & 1) != 0;
  }
  a.Rest = r.substr(kRestOffset);
  return a;
}

std::string AttendanceRecord::Encode() const {
  std::string r = Fit(MemberNumber, 5) + Fit(EventKind, 2) + Fit(Year, 4);
  std::string days(kDaysBytes, '\0');
  for (int d = 0; d < kAttendanceDays; ++d) {
    if (Days[static_cast<size_t>(d)]) days[static_cast<size_t>(d / 8)] |= static_cast<char>(1 << (d % 8));
  }
  return r + days + Fit(Rest, kAttendRecordLength - kRestOffset);
}

int AttendanceRecord::MemberValue() const { return static_cast<int>(FieldValue(MemberNumber)); }
int AttendanceRecord::KindValue() const { return static_cast<int>(FieldValue(EventKind)); }
int AttendanceRecord::YearValue() const { return static_cast<int>(FieldValue(Year)); }

bool AttendanceRecord::Attended(int month, int day) const {
  const int slot = DaySlot(month, day);
  return slot > 0 && Days[static_cast<size_t>(slot - 1)];
}

std::vector<std::string> AttendanceRecord::MonthDays() const {
  std::vector<std::string> days;
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= kMonthDays[month - 1]; ++day) {
      if (Attended(month, day)) days.push_back(ZeroPadded(month, 2) + ZeroPadded(day, 2));
    }
  }
  return days;
}

int AttendanceRecord::DaysAttended() const {
  int count = 0;
  for (const bool d : Days) count += d ? 1 : 0;
  return count;
}

std::vector<AttendanceRecord> ReadAttendance(FileSystem& files, const FileSet& set) {
  std::vector<AttendanceRecord> records;
  const std::string name = set.Data(kAttendDat);
  // Tested first because opening a missing file would create it.
  if (!files.Exists(name)) return records;
  auto attend = files.OpenRandom(name, kAttendRecordLength);
  const int count = attend->RecordCount();
  if (count == 0) return records;
  const std::string bytes = attend->GetRecords(1, count);
  for (int r = 0; r < count; ++r) {
    records.push_back(AttendanceRecord::Decode(
        std::string_view(bytes).substr(static_cast<size_t>(r) * kAttendRecordLength,
                                       kAttendRecordLength)));
  }
  return records;
}

void MarkAttendance(RandomFile& attend, const std::vector<Attendance>& attendance) {
  using Key = std::tuple<int, int, int>;  // member, kind, year
  std::map<Key, int> place;               // -> record
  std::map<int, AttendanceRecord> changed;
  const int count = attend.RecordCount();
  for (int r = 1; r <= count; ++r) {
    const AttendanceRecord a = AttendanceRecord::Decode(attend.Get(r));
    // emplace keeps the first record found for a key, so a later duplicate is never marked.
    place.emplace(Key{a.MemberValue(), a.KindValue(), a.YearValue()}, r);
  }
  int next = count;
  for (const Attendance& a : attendance) {
    const Key key{a.MemberNumber, a.EventKind, a.Year};
    // The number next + 1 is taken only when the key is new; otherwise the record already known
    // stands.
    auto [at, fresh] = place.emplace(key, next + 1);
    if (fresh) {
      ++next;
      AttendanceRecord record;
      record.MemberNumber = ZeroPadded(a.MemberNumber, 5);
      record.EventKind = ZeroPadded(a.EventKind, 2);
      record.Year = ZeroPadded(a.Year, 4);
      changed.emplace(at->second, record);
    } else if (changed.count(at->second) == 0) {
      // Read once per record, so further entries for the same key add to the same copy.
      changed.emplace(at->second, AttendanceRecord::Decode(attend.Get(at->second)));
    }
    AttendanceRecord& record = changed.at(at->second);
    for (const std::string& mmdd : a.MonthDays) {
      const int slot = SlotOf(mmdd);
      if (slot > 0) record.Days[static_cast<size_t>(slot - 1)] = true;
    }
  }
  // The map runs in ascending record order, so new records are appended without gaps.
  for (const auto& [record, a] : changed) attend.Put(record, a.Encode());
}

}  // namespace pews
