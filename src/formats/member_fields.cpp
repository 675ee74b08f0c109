/*
 * Checks text written for a named member field and carries the result between a MemberEntry and
 * the member record. One static table of Column rows drives it: TakeMemberField finds the row,
 * refuses a field the installation's member file lacks, and hands the trimmed text to TakeField,
 * which converts it to CP437, checks it by Kind and writes the entry as its last step.
 * StoreMemberFields copies entry fields into a record through the same rows, and MemberFieldText
 * turns a record's field back into text that can be entered again. ReadExistingMembers has to run
 * before RulesFor, which takes the highest member number from its result.
 */
#include "formats/member_fields.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "formats/env_index.h"
#include "formats/field_text.h"
#include "platform/cp437.h"

namespace pews {
namespace {

// What a field holds.
enum class Kind {
  // The kind selects the check in TakeField and, for some kinds, the way MemberFieldText writes
  // the value out. A new kind needs a case in TakeField, or its text is stored unchecked.
  kText, kEnvelope, kAmount, kFrequency, kSex, kRelation, kMember, kMonthDay,
  kStatus, kMarital, kTypeDigit, kTelephone, kShortCode, kEmail, kDate, kCode, kShutIn,
  kCodeList, kAttendance,
};

// Places of the code categories in CodeCounts (two digits each, from 0).
enum Category {
  // The number times two is where the category's count starts in CodeCounts, so these values are
  // positions in a setting and cannot be renumbered: kGroup, 6, reads characters 12 and 13.
  kNoCategory = -1, kOccupation = 0, kGeographicArea = 1, kTalent = 2, kInterest = 3,
  kShutInType = 5, kGroup = 6, kMembershipType = 10,
};

// A row needs either Value or Store, since TakeField calls Store whenever Value is null;
// attendance has neither because its case returns before that point.
struct Column {
  const char* Name;
  Kind Type;
  // For amounts, envelope, household head and attendance the widths only tell whether the file has
  // the field; the size check of those kinds does not use them.
  int MasconWidth;  // 0: not in that file
  int MasflWidth;
  std::string MemberEntry::*Value = nullptr;    // where the checked text goes
  // Null when the value is not copied as text into the record: pledges, frequency and attendance
  // are not in it, and the envelope and household head are formatted separately in
  // StoreMemberFields.
  std::string MemberRecord::*Field = nullptr;   // the record's field it is stored in
  // Receives the entry, the normalised text and the parsed number, in that order; used for fields
  // that the entry holds as numbers.
  std::function<void(MemberEntry&, const std::string&, int64_t)> Store = nullptr;
  Category Codes = kNoCategory;
};

using E = MemberEntry;
using R = MemberRecord;

// A text field of both member files, which may differ in width: a title has 15 characters in one
// and 4 in the other.
Column Text(const char* name, int mascon, int masfl, std::string E::*value, std::string R::*field,
            Kind kind = Kind::kText, Category codes = kNoCategory) {
  return {name, kind, mascon, masfl, value, field, nullptr, codes};
}
// A field of the full member file only: the zero contribution width makes TakeMemberField refuse
// it and StoreMemberFields skip it under the smaller file.
Column Full(const char* name, Kind kind, int width, std::string E::*value, std::string R::*field,
            Category codes = kNoCategory) {
  return {name, kind, 0, width, value, field, nullptr, codes};
}
// The three amounts of a kind share one array in the entry, so the lambda keeps the array's member
// pointer and the index k; "pledge2" writes Pledge[1].
Column Amount(const char* name, std::array<int64_t, 3> E::*field, int k) {
  return {name, Kind::kAmount, 7, 7, nullptr, nullptr,
          [field, k](E& m, const std::string&, int64_t v) { (m.*field)[k] = v; }};
}

// Built once, on first use, and not changed afterwards, so the pointers FindColumn returns stay
// valid. The order of the rows is the order of MemberFieldNames.
const std::vector<Column>& Columns() {
  static const std::vector<Column> columns = {
      Text("title", 15, 4, &E::Title, &R::Title),
      Text("last_name", 30, 30, &E::LastName, &R::LastName),
      Text("first_name", 12, 12, &E::FirstName, &R::FirstName),
      Text("middle_initial", 1, 1, &E::MiddleInitial, &R::MiddleInitial),
      Text("address1", 25, 25, &E::AddressLine1, &R::AddressLine1),
      Text("address2", 25, 25, &E::AddressLine2, &R::AddressLine2),
      Text("city", 15, 15, &E::City, &R::City),
      Text("state", 2, 2, &E::State, &R::State),
      Text("zip", 9, 9, &E::Zip, &R::Zip),
      {"envelope", Kind::kEnvelope, 4, 4, nullptr, nullptr,
       [](E& m, const std::string&, int64_t v) { m.Envelope = static_cast<int>(v); }},
      Amount("pledge1", &E::Pledge, 0),
      Amount("pledge2", &E::Pledge, 1),
      Amount("pledge3", &E::Pledge, 2),
      Amount("next_pledge1", &E::NextYearPledge, 0),
      Amount("next_pledge2", &E::NextYearPledge, 1),
      Amount("next_pledge3", &E::NextYearPledge, 2),
      {"frequency", Kind::kFrequency, 1, 1, &E::Frequency},
      Amount("prepaid1", &E::Prepaid, 0),
      Amount("prepaid2", &E::Prepaid, 1),
      Amount("prepaid3", &E::Prepaid, 2),
      Full("sex", Kind::kSex, 1, &E::Sex, &R::Sex),
      Full("relation", Kind::kRelation, 2, &E::RelationCode, &R::RelationCode),
      {"household_head", Kind::kMember, 0, 5, nullptr, nullptr,
       [](E& m, const std::string&, int64_t v) { m.HouseholdHead = static_cast<int>(v); }},
      Full("preferred_name", Kind::kText, 10, &E::PreferredName, &R::PreferredName),
      Full("seasonal_street", Kind::kText, 25, &E::SeasonalStreet, &R::SeasonalStreet),
      Full("seasonal_city", Kind::kText, 15, &E::SeasonalCity, &R::SeasonalCity),
      Full("seasonal_state", Kind::kText, 2, &E::SeasonalState, &R::SeasonalState),
      Full("seasonal_zip", Kind::kText, 9, &E::SeasonalZip, &R::SeasonalZip),
      Full("seasonal_from", Kind::kMonthDay, 4, &E::SeasonalFrom, &R::SeasonalFrom),
      Full("seasonal_to", Kind::kMonthDay, 4, &E::SeasonalTo, &R::SeasonalTo),
      Full("status", Kind::kStatus, 1, &E::Status, &R::Status),
      Full("marital_status", Kind::kMarital, 1, &E::MaritalStatus, &R::MaritalStatus),
      Full("membership_type", Kind::kTypeDigit, 1, &E::MembershipType, &R::MembershipType,
           kMembershipType),
      Full("termination_type", Kind::kTypeDigit, 1, &E::TerminationType, &R::TerminationType),
      Full("telephone", Kind::kTelephone, 10, &E::Telephone, &R::Telephone),
      Full("email", Kind::kEmail, 64, &E::Email, &R::Email),
      Full("carrier_route", Kind::kShortCode, 4, &E::CarrierRoute, &R::CarrierRoute),
      Full("school_grade", Kind::kShortCode, 2, &E::SchoolGrade, &R::SchoolGrade),
      Full("birth_date", Kind::kDate, 8, &E::BirthDate, &R::BirthDate),
      Full("membership_date", Kind::kDate, 8, &E::MembershipDate, &R::MembershipDate),
      Full("c_date", Kind::kDate, 8, &E::CDate, &R::CDate),
      Full("baptism_date", Kind::kDate, 8, &E::BaptismDate, &R::BaptismDate),
      Full("marriage_date", Kind::kDate, 8, &E::MarriageDate, &R::MarriageDate),
      Full("termination_date", Kind::kDate, 8, &E::TerminationDate, &R::TerminationDate),
      Full("pastoral_date", Kind::kDate, 8, &E::PastoralDate, &R::PastoralDate),
      Full("last_visit_date", Kind::kDate, 8, &E::LastVisitDate, &R::LastVisitDate),
      Full("occupation", Kind::kCode, 2, &E::Occupation, &R::Occupation, kOccupation),
      Full("geographic_area", Kind::kCode, 2, &E::GeographicArea, &R::GeographicArea,
           kGeographicArea),
      Full("shut_in", Kind::kShutIn, 2, &E::ShutIn, &R::ShutIn, kShutInType),
      Full("talents", Kind::kCodeList, 12, &E::Talents, &R::Talents, kTalent),
      Full("interests", Kind::kCodeList, 12, &E::Interests, &R::Interests, kInterest),
      Full("present_groups", Kind::kCodeList, 12, &E::PresentGroups, &R::PresentGroups, kGroup),
      Full("past_groups", Kind::kCodeList, 12, &E::PastGroups, &R::PastGroups, kGroup),
      {"attendance", Kind::kAttendance, 0, 1},
  };
  return columns;
}

// Names must match exactly, case included; null for an unknown one, which callers test before
// using the row.
const Column* FindColumn(std::string_view name) {
  for (const Column& k : Columns()) {
    if (name == k.Name) return &k;
  }
  return nullptr;
}

// Cuts blanks and tabs at both ends only; text of nothing else becomes empty, which most checks in
// TakeField take as "no value".
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// False for empty text, so callers that allow an empty field test for that first. Signs and points
// are refused too, which leaves std::stoi nothing but digits to read.
bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The character goes through unsigned char because std::toupper is undefined for the negative
// values that bytes above 127 have where char is signed.
std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return text;
}

// Whether the commas of the dollars stand only between thousands: "1,040", "12,345,678".
bool CommasBetweenThousands(const std::string& dollars) {
  size_t comma = dollars.find(',');
  if (comma == std::string::npos) return true;
  // One to three digits must stand before the first comma: "1,040" has it at 1, while ",040" and
  // "1040,000" are refused.
  if (comma == 0 || comma > 3) return false;
  for (; comma != std::string::npos; comma = dollars.find(',', comma + 1)) {
    const size_t next = dollars.find(',', comma + 1);
    const size_t end = next == std::string::npos ? dollars.size() : next;
    // A comma and its three digits span four places. In "12,345,678" the commas are at 2 and 6 and
    // the end is 10, so both spans are 4; "1,50" gives 3 and is refused.
    if (end - comma != 4) return false;
  }
  return true;
}

// Dollars as written ("12", "12.5", "$1,250.00") in cents; empty when it is no amount. A comma
// elsewhere than between thousands ("1,50", "1,0,0") is no amount rather than another sum.
std::optional<int64_t> ParseDollars(std::string text) {
  if (!text.empty() && text.front() == '$') text.erase(0, 1);
  size_t point = text.find('.');
  // Commas are judged before they are removed below, since "1,50" without its comma would pass as
  // 150 dollars. One after the decimal point is refused outright.
  if (!CommasBetweenThousands(text.substr(0, point)) ||
      (point != std::string::npos && text.find(',', point) != std::string::npos)) {
    return std::nullopt;
  }
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  // An empty amount is zero, not an error, so a blank pledge column stores 0.
  if (text.empty()) return 0;
  // The point is looked up again because removing the commas has shifted it.
  point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string cents = point == std::string::npos ? "" : text.substr(point + 1);
  // "12." and ".50" pass, but a lone "." does not. The limit of 12 digits keeps both std::stoll
  // and the multiplication by 100 well inside 64 bits.
  if ((!whole.empty() && !AllDigits(whole)) || (!cents.empty() && !AllDigits(cents)) ||
      cents.size() > 2 || (whole.empty() && cents.empty()) || whole.size() > 12) {
    return std::nullopt;
  }
  const int64_t dollars = whole.empty() ? 0 : std::stoll(whole);
  // A single digit after the point means tenths: "12.5" gives 5 * 10 = 50 hundredths and so 1250
  // cents, while "12.05" gives 1205.
  const int64_t hundredths = cents.empty() ? 0 : std::stoll(cents) * (cents.size() == 1 ? 10 : 1);
  return dollars * 100 + hundredths;
}

// A field as written, in quotes, for a message: a long one cut after kQuotedCharacters
// characters with "...", so a runaway field does not flood the screen.
constexpr size_t kQuotedCharacters = 40;
std::string Quoted(std::string_view written) {
  size_t at = 0, characters = 0;
  const std::string w(written);
  // Advances by whole UTF-8 characters, not bytes, so the cut does not fall inside an accented
  // letter.
  while (at < w.size() && characters < kQuotedCharacters) {
    DecodeUtf8(w, &at);
    ++characters;
  }
  return "\"" + w.substr(0, at) + (at < w.size() ? "...\"" : "\"");
}

// The name in capitals, as the office types it in the name search: a-z and the PC set's small
// letters that have capitals.
std::string NameInCapitals(std::string cp437) {
  static constexpr std::pair<unsigned char, unsigned char> kAccented[] = {
      {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
      {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (char& ch : cp437) {
    // Both tests below read this copy of the original byte, so a letter already replaced is not
    // mapped a second time. Bytes without a pair stay as they are.
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 'a' + 'A');
    for (const auto& [small, capital] : kAccented) {
      if (c == small) ch = static_cast<char>(capital);
    }
  }
  return cp437;
}

// A month and day is tested as a date of 2000, a leap year, which leaves room for 0229; whether
// the day exists in the year meant is for the caller to check.
bool IsMonthDay(const std::string& text) {
  return text.size() == 4 && IsMemberDate(text + "2000");
}

// A date as a spreadsheet or the office writes it: MM/DD/YYYY (M/D/YYYY too), YYYY-MM-DD or
// MMDDYYYY; MMDDYYYY, or empty when it is none.
std::optional<std::string> ParseDate(const std::string& text) {
  std::string mmddyyyy;
  // Pads a short month or day with zeros, "7" to "07", but wants all four digits of a year, so
  // that "1/7/27" is refused instead of being read as the year 27.
  auto part = [](const std::string& p, size_t width) -> std::optional<std::string> {
    if (!AllDigits(p) || p.size() > width || (width == 4 && p.size() != 4)) return std::nullopt;
    return std::string(width - p.size(), '0') + p;
  };
  // Eight bare digits are read as month, day, year; the year comes first only in the form with
  // hyphens.
  if (AllDigits(text) && text.size() == 8) {
    mmddyyyy = text;
  } else if (const size_t a = text.find('/'); a != std::string::npos) {
    // Only the first two slashes separate parts; a third would fall into the year, which then
    // fails the digit test.
    const size_t b = text.find('/', a + 1);
    if (b == std::string::npos) return std::nullopt;
    const auto m = part(text.substr(0, a), 2);
    const auto d = part(text.substr(a + 1, b - a - 1), 2);
    const auto y = part(text.substr(b + 1), 4);
    if (!m || !d || !y) return std::nullopt;
    mmddyyyy = *m + *d + *y;
  } else if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const auto y = part(text.substr(0, 4), 4);
    const auto m = part(text.substr(5, 2), 2);
    const auto d = part(text.substr(8, 2), 2);
    if (!m || !d || !y) return std::nullopt;
    mmddyyyy = *m + *d + *y;
  } else {
    return std::nullopt;
  }
  // Each form ends in the same eight digits, so one calendar check serves them all: "1/7/2027" and
  // "2027-01-07" both arrive here as 01072027.
  if (!IsMemberDate(mmddyyyy)) return std::nullopt;
  return mmddyyyy;
}

// The count of codes of `category` in `code_counts`; -1 when the counts are not given.
int CodeCount(const std::string& code_counts, Category category) {
  // The caller takes -1 as "no upper limit", which is different from a count of 0.
  if (code_counts.empty() || category == kNoCategory) return -1;
  const size_t at = static_cast<size_t>(category) * 2;
  // Counts that end before this category mean it has no codes, and with 0 CheckCode refuses
  // whatever is given. With "151208", kTalent reads "08" at 4, while kInterest would need
  // characters 6 and 7 and gets 0.
  if (at + 2 > code_counts.size()) return 0;
  return static_cast<int>(FieldValue(code_counts.substr(at, 2)));
}

// A code 1..99 (or up to the category's count); the message when it is none.
std::optional<std::string> CheckCode(const std::string& text, int count, int* code) {
  // The length is tested before std::stoi runs, so a long run of digits cannot make it throw. "0"
  // and "00" are refused, as codes start at 1.
  if (!AllDigits(text) || text.size() > 2 || std::stoi(text) == 0) {
    return Quoted(text) + " is no code (01 to 99)";
  }
  *code = std::stoi(text);
  // A negative count skips this limit, leaving 01 to 99.
  if (count >= 0 && *code > count) {
    return "code " + text + " is above the " + std::to_string(count) +
           " codes of the category (code_counts in PEWS.INI)";
  }
  return std::nullopt;
}

// Blanks, commas and semicolons between the words of `text`.
std::vector<std::string> Words(const std::string& text, const char* separators = " ,;") {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = text.find_first_not_of(separators, at)) != std::string::npos) {
    const size_t end = text.find_first_of(separators, at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    // After the last word this is npos, from which the search in the loop condition finds nothing,
    // so the loop ends. Runs of separators yield no empty words.
    at = end;
  }
  return words;
}

// "1:0104 0111; 2:01/07/2027": the days of each kind; the message when it cannot be taken.
std::optional<std::string> ParseAttendance(const std::string& text, const FieldRules& rules,
                                           std::vector<Attendance>& attended) {
  attended.clear();
  for (const std::string& group : Words(text, ";")) {
    const size_t colon = group.find(':');
    // Without a colon this takes the whole group, which is harmless because the next test refuses
    // it before the kind is used.
    const std::string kind = Trimmed(group.substr(0, colon));
    if (colon == std::string::npos || !AllDigits(kind) || kind.size() > 2) {
      return Quoted(group) + " is no attendance (the kind's number, \":\", then the days)";
    }
    const int k = std::stoi(kind);
    if (rules.AttendanceKinds == 0) {
      return "PEWS.INI names no kinds of attendance (attendance = ...)";
    }
    if (k < 1 || k > rules.AttendanceKinds) {
      return "attendance kind " + kind + " is not one of the " +
             std::to_string(rules.AttendanceKinds) + " that PEWS.INI names";
    }
    for (const std::string& day : Words(group.substr(colon + 1))) {
      // Each day becomes an entry of its own, even when several belong to one kind. The member
      // number stays 0 until the attendance is written.
      Attendance a{0, k, rules.ContribYear, {}};
      // Four digits count as a day only if the contribution year is known and has that day.
      // Otherwise the text goes on to ParseDate, which takes no four-digit form, so 0229 in a
      // common year ends in the refusal below.
      if (day.size() == 4 && IsMonthDay(day) && rules.ContribYear > 0 &&
          IsMemberDate(day + ZeroPadded(rules.ContribYear, 4))) {
        a.MonthDays.push_back(day);
      } else if (const std::optional<std::string> date = ParseDate(day)) {
        // ParseDate returns MMDDYYYY: "2:01/07/2027" arrives as 01072027 and is split into the
        // year 2027 and the day "0107" for kind 2.
        a.Year = static_cast<int>(FieldValue(date->substr(4)));
        a.MonthDays.push_back(date->substr(0, 4));
      } else {
        return Quoted(day) + " is no day (MMDD of the contribution year, or MM/DD/YYYY)";
      }
      attended.push_back(std::move(a));
    }
  }
  return std::nullopt;
}

// Takes the field `written` (UTF-8, blanks trimmed) of column `k` into `entry`.
std::optional<std::string> TakeField(const Column& k, const std::string& written,
                                     const FieldRules& rules, MemberEntry& entry) {
  // Messages quote the field as written; the PC bytes are what is stored.
  const std::string text = Utf8TextToCp437(written);
  // The same name may allow different lengths in the two files, so a title that fits one
  // installation can be refused in another.
  const int width = rules.FullMemberFile ? k.MasflWidth : k.MasconWidth;
  // Must come before the checks by kind: they work on the converted bytes, which cannot stand for
  // a character the PC set lacks.
  if (const std::string outside = OutsidePcSet(written); !outside.empty()) return outside;
  int64_t value = 0;
  // Kinds that normalise their text replace this; the others store the text as converted. The
  // number beside it matters only to rows that have a Store.
  std::string stored = text;
  const int count = CodeCount(rules.CodeCounts, k.Codes);
  switch (k.Type) {
    case Kind::kText:
      // A ZIP+4 written as spreadsheets and envelopes show it: 62702-1234 is 627021234.
      if ((std::string_view(k.Name) == "zip" || std::string_view(k.Name) == "seasonal_zip") &&
          text.size() == 10 && text[5] == '-' && AllDigits(text.substr(0, 5)) &&
          AllDigits(text.substr(6))) {
        stored = text.substr(0, 5) + text.substr(6);
        // Skips the length test, which would look at the ten characters typed and refuse them,
        // though the nine digits kept fit the field.
        break;
      }
      // The name search is typed in capitals and its key is made from the stored name.
      if (!rules.KeepCase &&
          (std::string_view(k.Name) == "last_name" || std::string_view(k.Name) == "first_name")) {
        stored = NameInCapitals(stored);
      }
      // The length is counted in PC bytes, so an accented letter counts as one although it takes
      // two bytes in UTF-8. Putting a name in capitals does not change its length.
      if (static_cast<int>(text.size()) > width) {
        return Quoted(written) + " is longer than the " + std::to_string(width) +
               (width == 1 ? " character" : " characters") + " of the field";
      }
      break;
    case Kind::kEnvelope:
      if (!text.empty() && !AllDigits(text)) return Quoted(written) + " is not an envelope number";
      // More than five characters are not parsed but set to 100000, so that a long number cannot
      // overflow std::stoll and still fails the range test that follows.
      value = text.empty() ? 0 : (text.size() > 5 ? 100000 : std::stoll(text));
      if (value > 9999) return "envelope " + text + " is out of range (1 to 9999, or 0 for none)";
      break;
    case Kind::kAmount: {
      const std::optional<int64_t> cents = ParseDollars(text);
      if (!cents) return Quoted(written) + " is not an amount of dollars (such as 1250 or 1250.50)";
      try {
        // Called only for the exception it throws when the amount does not fit the stored pledge
        // form; the text it returns is not needed here.
        PledgeText(*cents);
      } catch (const FieldOverflow&) {
        return written + " is too large for the pledge field";
      }
      value = *cents;
      break;
    }
    case Kind::kFrequency:
      stored = Capitals(stored);
      // The size test is needed because find looks for a substring: "QM" occurs in the list and
      // would pass without it.
      if (!stored.empty() &&
          (stored.size() != 1 || std::string("AQMW").find(stored) == std::string::npos)) {
        return Quoted(written) + " is no frequency (A, Q, M or W)";
      }
      break;
    case Kind::kSex:
      stored = Capitals(stored);
      if (!stored.empty() && stored != "M" && stored != "F") {
        return Quoted(written) + " is neither M nor F";
      }
      break;
    case Kind::kRelation:
      // One digit is accepted and kept as typed; StoreMemberFields pads it to two and puts "01"
      // for an empty one.
      if (!text.empty() && (!AllDigits(text) || text.size() > 2)) {
        return Quoted(written) + " is no relation code (two digits)";
      }
      break;
    case Kind::kMember:
      // The digit and length tests come first so that std::stoi cannot fail. 0 passes and, like an
      // empty field, means no household head.
      if (!text.empty() &&
          (!AllDigits(text) || text.size() > 5 || std::stoi(text) > rules.HighestMember)) {
        // The wording follows the rows being taken. With FirstNew 101 and HighestMember 120 it
        // says that members 1 to 100 are there and the rows are 101 to 120; with FirstNew above
        // HighestMember no rows are mentioned.
        return Quoted(written) +
               (rules.FirstNew == 1
                    ? " is no member number of this file (the rows are members 1 to " +
                          std::to_string(rules.HighestMember) + ")"
                    : rules.FirstNew > rules.HighestMember
                          ? " is no member number (members 1 to " +
                                std::to_string(rules.HighestMember) + ")"
                          : " is no member number (members 1 to " +
                                std::to_string(rules.FirstNew - 1) + " are there, the rows are " +
                                std::to_string(rules.FirstNew) + " to " +
                                std::to_string(rules.HighestMember) + ")");
      }
      value = text.empty() ? 0 : std::stoi(text);
      break;
    case Kind::kMonthDay:
      // "0000" is how the record holds no day, so it is accepted besides an empty field.
      if (!text.empty() && !IsMonthDay(text) && text != "0000") {
        return Quoted(written) + " is no month and day (MMDD)";
      }
      break;
    case Kind::kStatus:
    case Kind::kMarital: {
      stored = Capitals(stored);
      const bool status = k.Type == Kind::kStatus;
      const std::string letters = status ? "AIPOHSC" : "SMDWPU";
      if (!stored.empty() && (stored.size() != 1 || letters.find(stored) == std::string::npos)) {
        return Quoted(written) + (status ? " is no status (A, I, P, O, H, S or C)"
                                         : " is no marital status (S, M, D, W, P or U)");
      }
      break;
    }
    case Kind::kTypeDigit:
      if (!text.empty() && (text.size() != 1 || !AllDigits(text) || text == "0")) {
        return Quoted(written) + " is no type (one digit, 1 to 9)";
      }
      // Only membership_type has a category in the table; for termination_type the count is -1 and
      // this limit does not apply.
      if (!text.empty() && count >= 0 && std::stoi(text) > count) {
        return "type " + text + " is above the " + std::to_string(count) +
               " membership types (code_counts in PEWS.INI)";
      }
      break;
    case Kind::kTelephone: {
      std::string digits;
      for (const char c : text) {
        // Only these marks are dropped. Letters and other signs stay in and make the digit test
        // below refuse the number.
        if (std::string(" ()-./").find(c) == std::string::npos) digits += c;
      }
      // Eleven digits starting with 1 are taken as ten with the long-distance prefix, which the
      // ten-character field has no room for.
      if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
      if (!digits.empty() && (!AllDigits(digits) || (digits.size() != 7 && digits.size() != 10))) {
        return Quoted(written) + " is no telephone number (ten digits with the area code, or seven)";
      }
      stored = digits;
      break;
    }
    case Kind::kShortCode:
      stored = Capitals(stored);
      if (static_cast<int>(stored.size()) > width ||
          stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string::npos) {
        return Quoted(written) + " is not " + std::to_string(width) +
               " letters or digits at most";
      }
      break;
    case Kind::kEmail: {
      // Checks the form only: one "@", not at either end, and no blanks inside. The letters keep
      // their case.
      const size_t at = text.find('@');
      if (!text.empty() && (at == std::string::npos || at == 0 || at + 1 == text.size() ||
                            text.find('@', at + 1) != std::string::npos ||
                            text.find(' ') != std::string::npos)) {
        return Quoted(written) + " is no e-mail address (name@example.org)";
      }
      if (static_cast<int>(text.size()) > width) {
        return Quoted(written) + " is longer than the " + std::to_string(width) +
               " characters of the field";
      }
      break;
    }
    case Kind::kDate:
      if (!text.empty()) {
        const std::optional<std::string> date = ParseDate(text);
        if (!date) return Quoted(written) + " is no date (MM/DD/YYYY or YYYY-MM-DD)";
        stored = *date;
      }
      break;
    case Kind::kCode:
      if (!text.empty()) {
        int code = 0;
        if (auto refused = CheckCode(text, count, &code)) return refused;
        stored = ZeroPadded(code, 2);
      }
      break;
    case Kind::kShutIn: {
      // Three outcomes share the field: empty for not shut in, "00" for shut in without a type,
      // and 01 upwards for a type. MemberFieldText shows "00" as "yes", which is read back here as
      // "00".
      const std::string yes = Capitals(stored);
      if (yes.empty() || yes == "N" || yes == "NO") {
        stored.clear();
      } else if (yes == "Y" || yes == "YES" || yes == "0" || yes == "00") {
        stored = "00";
      } else {
        int code = 0;
        // The message from CheckCode is replaced, since it would not mention that a plain yes is
        // allowed as well.
        if (auto refused = CheckCode(text, count, &code)) {
          return Quoted(written) + " is no shut-in type (yes, or the type's code)";
        }
        stored = ZeroPadded(code, 2);
      }
      break;
    }
    case Kind::kCodeList: {
      std::vector<int> codes;
      for (const std::string& word : Words(text)) {
        int code = 0;
        if (auto refused = CheckCode(word, count, &code)) return refused;
        // A repeated code is dropped before the list is measured, so "3, 03, 12" counts as two
        // codes, 3 and 12.
        if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
      }
      if (static_cast<int>(codes.size()) > kCodesPerList) {
        return "more than " + std::to_string(kCodesPerList) + " codes";
      }
      stored = codes.empty() ? "" : CodeList(codes);
      break;
    }
    case Kind::kAttendance: {
      std::vector<Attendance> attended;
      if (auto refused = ParseAttendance(text, rules, attended)) return refused;
      // Assigned only after the whole text has parsed, so a bad day leaves the entry's earlier
      // attendance in place. The return is needed because this row has no Store to call below.
      entry.Attended = std::move(attended);
      return std::nullopt;
    }
  }
  // Refusals have returned by now, so a refused field leaves the entry as it was.
  if (k.Value != nullptr) {
    entry.*k.Value = stored;
  } else {
    k.Store(entry, stored, value);
  }
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& MemberFieldNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Column& k : Columns()) n.push_back(k.Name);
    return n;
  }();
  return names;
}

bool InMemberFile(std::string_view name, bool full_member_file) {
  const Column* k = FindColumn(name);
  // An unknown name is tested first and gives false; a width of zero is the table's mark for a
  // field the file does not have.
  return k != nullptr && (full_member_file ? k->MasflWidth : k->MasconWidth) > 0;
}

// Goes by the beginning of the name without consulting the table, so it does not prove that the
// column exists. The envelope number itself is not included, because the record holds it.
bool PledgeField(std::string_view name) {
  return name.starts_with("pledge") || name.starts_with("prepaid") ||
         name.starts_with("next_pledge") || name == "frequency";
}

std::optional<std::string> TakeMemberField(MemberEntry& entry, std::string_view name,
                                           std::string_view written, const FieldRules& rules) {
  const Column* k = FindColumn(name);
  if (k == nullptr) return "no such column";
  // A known column that the file in use lacks is refused rather than ignored, so the value is not
  // silently lost.
  if ((rules.FullMemberFile ? k->MasflWidth : k->MasconWidth) == 0) {
    return "kept only in the full member file; this installation uses the contribution member "
           "file";
  }
  return TakeField(*k, Trimmed(written), rules, entry);
}

std::string MemberFieldText(const MemberRecord& record, std::string_view name) {
  const Column* k = FindColumn(name);
  if (k == nullptr) return "";
  // The envelope and household head have no Field in the table, so they must be handled before the
  // null test below, which would return them as empty. A zero is shown as no value.
  if (k->Type == Kind::kEnvelope) {
    const int envelope = record.EnvelopeValue();
    return envelope == 0 ? "" : std::to_string(envelope);
  }
  if (k->Type == Kind::kMember) {
    const int head = record.HouseholdHead();
    return head == 0 ? "" : std::to_string(head);
  }
  if (k->Field == nullptr) return "";
  std::string text = record.*k->Field;
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  switch (k->Type) {
    case Kind::kDate:
      // Only a valid date gets slashes; other content is returned as it stands.
      if (IsMemberDate(text)) text = SlashedMemberDate(text);
      break;
    case Kind::kCodeList: {
      std::string codes;
      for (const int code : CodeValues(text)) codes += (codes.empty() ? "" : " ") + ZeroPadded(code, 2);
      text = codes;
      break;
    }
    case Kind::kMonthDay:
      // An empty day is stored as "0000", which is shown as blank.
      if (FieldValue(text) == 0) text.clear();
      break;
    case Kind::kTelephone:
      text = PrintedTelephone(text);
      break;
    case Kind::kShutIn:
      if (text == "00") text = "yes";
      break;
    default:
      break;
  }
  // Converted last, because the cases above work on the record's PC bytes.
  return Cp437TextToUtf8(text);
}

void StoreMemberFields(const MemberEntry& s, MemberRecord& r, const std::vector<std::string>* names) {
  // A null list means that every field is given; an empty list means that none is.
  auto given = [names](const char* name) {
    return names == nullptr ||
           std::find(names->begin(), names->end(), std::string_view(name)) != names->end();
  };
  for (const Column& k : Columns()) {
    if (k.Field == nullptr || k.Value == nullptr || !given(k.Name)) continue;
    if (!r.FullMemberFile && k.MasconWidth == 0) continue;
    // Empty values are copied too, so storing with a null list clears the record's fields that the
    // entry leaves blank.
    r.*k.Field = s.*k.Value;
  }
  // The entry holds a number where the record wants four digits: 12 becomes "0012" and no envelope
  // "0000".
  if (given("envelope")) r.EnvelopeNumber = ZeroPadded(s.Envelope, 4);
  if (!r.FullMemberFile) return;
  // Must follow the loop, which has just copied the code as typed: "4" becomes "04" here.
  if (given("relation")) {
    r.RelationCode = s.RelationCode.empty() ? "01" : ZeroPadded(FieldValue(s.RelationCode), 2);
  }
  if (names == nullptr) {
    r.HouseholdLinks = ZeroPadded(s.HouseholdHead, 5);
  } else if (given("household_head")) {
    // The links field holds more than the head. Fit brings it to 65 characters, so substr(5) is
    // valid even on a short field, and the 60 after the head are kept: head 42 changes only the
    // first five, to "00042".
    r.HouseholdLinks = ZeroPadded(s.HouseholdHead, 5) + Fit(r.HouseholdLinks, 65).substr(5);
  }
  // Also after the loop, which may have copied an empty day; the record marks none with "0000".
  if (given("seasonal_from")) r.SeasonalFrom = s.SeasonalFrom.empty() ? "0000" : s.SeasonalFrom;
  if (given("seasonal_to")) r.SeasonalTo = s.SeasonalTo.empty() ? "0000" : s.SeasonalTo;
}

std::string SameMemberKey(std::string_view last_name, std::string_view first_name,
                          std::string_view address1) {
  // The bars keep the parts apart, so that letters moving from one name to the next do not give
  // the same key.
  return Capitals(Trimmed(last_name)) + "|" + Capitals(Trimmed(first_name)) + "|" +
         Capitals(Trimmed(address1));
}

ExistingMembers ReadExistingMembers(FileSystem& files, const FileSet& set) {
  ExistingMembers existing;
  const MemberFiles members = MemberFiles::Open(files, set);
  existing.Highest = members.MasNdx->RecordCount();
  // Records are numbered from 1, and the record number is the member number. Numbers for which
  // FindMember finds no member are skipped but still count towards Highest.
  for (int k = 1; k <= existing.Highest; ++k) {
    const std::optional<MemberRecord> m = FindMember(members, k);
    if (!m) continue;
    // emplace does not overwrite, so when two members share a key the lower number is kept.
    existing.Members.emplace(SameMemberKey(m->LastName, m->FirstName, m->AddressLine1), k);
  }
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  for (int r = 1; r <= env->RecordCount(); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    // Free entries are left out, or their marker would look like an envelope in use. A repeated
    // envelope number keeps its first entry.
    if (e.EnvelopeNumber != kFreeEnvelope) existing.Envelopes.emplace(e.EnvelopeNumber, e.MemberNumber);
  }
  return existing;
}

FieldRules RulesFor(const FileSet& set, const ExistingMembers& existing,
                    std::string_view code_counts, std::string_view contrib_year,
                    int attendance_kinds) {
  FieldRules rules;
  rules.FullMemberFile = set.FullMemberFile;
  rules.HighestMember = existing.Highest;
  // One above the highest member, so as returned the rules cover no new rows. HighestMember has to
  // be raised by the number of rows before a household head may name one of them.
  rules.FirstNew = existing.Highest + 1;
  rules.CodeCounts = std::string(code_counts);
  rules.ContribYear = static_cast<int>(FieldValue(contrib_year));
  rules.AttendanceKinds = attendance_kinds;
  return rules;
}

}  // namespace pews
