#pragma once
// The member number index MAS.NDX, the name index NAM.NDX and the two member files (MASFL.DAT,
// two 345-byte records per member; MASCON.DAT, one 143-byte record), read through one set of
// field names so that no program depends on which member file is in use.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/record_layout.h"
#include "platform/coding.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kMasNdx = "MAS.NDX";
inline constexpr const char* kNamNdx = "NAM.NDX";
inline constexpr const char* kMasflDat = "MASFL.DAT";
inline constexpr const char* kMasconDat = "MASCON.DAT";
inline constexpr int kMasNdxRecordLength = 9;
inline constexpr int kNamNdxRecordLength = 9;
inline constexpr int kMasflRecordLength = 345;
inline constexpr int kMasconRecordLength = 143;
inline constexpr int kNameKeyLength = 7;

// MAS.NDX: 9-byte records, record k for member number k.
//   1-2 MemberPresent (0 = no such member)  3-4 MemberRecord  5-9 kept unchanged
struct MemberIndexEntry {
  int MemberPresent = 0;
  int MemberRecord = 0;
  std::string Rest = std::string(5, ' ');
  bool Present() const { return MemberPresent != 0; }
  static MemberIndexEntry Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                               // exactly 9 bytes
};

// A MAS.NDX entry's bytes where they stand, for a pass over the whole index.
// REQUIRES: `Bytes` is a whole 9-byte record.
struct MemberIndexView {
  std::string_view Bytes;
  int MemberPresent() const { return DecodeInt16(Bytes.data()); }
  int MemberRecord() const { return DecodeInt16(Bytes.data() + 2); }
  bool Present() const { return MemberPresent() != 0; }
};

// NAM.NDX: 9-byte records in ascending NameKey order (by character code).
//   1-7 NameKey  8-9 MemberNumber
struct NameIndexEntry {
  std::string NameKey = std::string(kNameKeyLength, ' ');
  int MemberNumber = 0;
  static NameIndexEntry Decode(std::string_view record);
  std::string Encode() const;  // exactly 9 bytes
};

// A NAM.NDX entry's bytes where they stand. REQUIRES: `Bytes` is a whole 9-byte record.
struct NameIndexView {
  std::string_view Bytes;
  std::string_view NameKey() const { return Bytes.substr(0, kNameKeyLength); }
  int MemberNumber() const { return DecodeInt16(Bytes.data() + kNameKeyLength); }
};

// A member's record in either member file. Decode keeps every byte it read in `Main` (and
// `Continuation`); Encode writes the named fields over those bytes, so unused bytes survive.
// Fields that only MASFL.DAT has are empty with MASCON.DAT. docs/member-file.md gives the
// layout with the meaning and form of each field.
//
// MASFL.DAT main record R (345 bytes):
//   1-5 MemberNumber  6 Status  7 MaritalStatus  8 MembershipType  9 TerminationType
//   10-13 Title  14-43 LastName  44-55 FirstName  56 MiddleInitial  57-81 AddressLine1
//   82-106 AddressLine2  107-121 City  122-123 State  124-132 Zip  133-142 Telephone
//   143-146 CarrierRoute  147-148 kept  149-150 SchoolGrade  151-154 EnvelopeNumber
//   155-158 kept  159-222 Email  223-300 kept (225-226 read by the statements)
//   301-325 SeasonalStreet  326-340 SeasonalCity  341-344 SeasonalFrom (MMDD)  345 kept
// MASFL.DAT continuation record R + 1 (345 bytes):
//   1-15 kept  16-27 PresentGroups  28-39 PastGroups  40-103 the dates, MMDDYYYY each:
//   BirthDate MembershipDate CDate BaptismDate MarriageDate TerminationDate PastoralDate
//   LastVisitDate  104-111 kept  112-113 Occupation  114-115 GeographicArea  116-117 ShutIn
//   118-129 Talents  130-141 Interests  142-159 kept
//   160-224 HouseholdLinks (1-5 the head's member number)  225-226 RelationCode
//   227-228 codes (kept)  229 Sex  230-303 kept  304-305 SeasonalState  306-314 SeasonalZip
//   315-318 SeasonalTo (MMDD, 0 = none)  319-333 kept  334-343 PreferredName  344-345 kept
// MASCON.DAT record R (143 bytes):
//   1-5 MemberNumber  6-20 Title  21-50 LastName  51-62 FirstName  63 MiddleInitial
//   64-88 AddressLine1  89-113 AddressLine2  114-128 City  129-130 State  131-139 Zip
//   140-143 EnvelopeNumber
struct MemberRecord {
  bool FullMemberFile = false;  // decoded from MASFL.DAT
  std::string MemberNumber;
  std::string Title;
  std::string LastName;
  std::string FirstName;
  std::string MiddleInitial;
  std::string AddressLine1;
  std::string AddressLine2;
  std::string City;
  std::string State;
  std::string Zip;
  std::string EnvelopeNumber;  // four digits, "0000" = no envelope
  // MASFL.DAT only.
  std::string SeasonalStreet;
  std::string SeasonalCity;
  std::string SeasonalFrom;
  std::string HouseholdLinks;
  std::string RelationCode;
  std::string Sex;
  std::string SeasonalState;
  std::string SeasonalZip;
  std::string SeasonalTo;
  std::string PreferredName;
  // MASFL.DAT only: what the listings select by (docs/member-file.md).
  std::string Status;           // A I P O H S C; blank = not given
  std::string MaritalStatus;    // S M D W P U; blank = not given
  std::string MembershipType;   // one digit 1-9; blank = none
  std::string TerminationType;  // one digit 1-9; blank = none
  std::string Telephone;        // 10 digits (area code first) or 7, left-aligned; blank = none
  std::string CarrierRoute;     // 4 characters ("C012"); blank = none
  std::string SchoolGrade;      // 2 characters, left-aligned ("K ", "3 ", "12"); blank = none
  std::string Email;            // 64 characters
  // Dates, MMDDYYYY; blank = none.
  std::string BirthDate;
  std::string MembershipDate;
  std::string CDate;            // the church's own kind of date (SYSFL.DAT records 36-37)
  std::string BaptismDate;
  std::string MarriageDate;
  std::string TerminationDate;
  std::string PastoralDate;
  std::string LastVisitDate;
  // Codes of the code categories, two digits each; blank = none.
  std::string Occupation;
  std::string GeographicArea;
  std::string ShutIn;           // blank = not shut in; "00" = shut in, no type; else the type
  std::string Talents;          // up to kCodesPerList codes, 2 characters each, blank-padded
  std::string Interests;
  std::string PresentGroups;
  std::string PastGroups;
  // The bytes as read (blank for a new record).
  std::string Main;
  std::string Continuation;

  static MemberRecord DecodeMascon(std::string_view record);
  static MemberRecord DecodeMasfl(std::string_view main, std::string_view continuation);
  // A blank record of the given file with every field blank.
  static MemberRecord Blank(bool full_member_file);
  std::string EncodeMascon() const;             // exactly 143 bytes
  std::string EncodeMasflMain() const;          // exactly 345 bytes
  std::string EncodeMasflContinuation() const;  // exactly 345 bytes

  int MemberNumberValue() const;
  int EnvelopeValue() const;
  // The head of household's member number (characters 1-5 of HouseholdLinks), 0 = none.
  static constexpr TextField kHouseholdHeadField{0, 5};  // within HouseholdLinks
  int HouseholdHead() const;
  // RelationCode's value less 14 when it is above 14.
  int Relation() const;
  // RelationCode above 14: PreferredName stands for FirstName in addresses.
  bool UsesPreferredName() const;
  std::string AddressFirstName() const;
  // ShutIn not blank.
  bool IsShutIn() const;
};

// The fields of the member files, in record order (offsets from 0). On disk: keep.
// clang-format off
// MASCON.DAT.
inline constexpr RecordField<MemberRecord> kMasconFields[] = {
    {"MemberNumber", 0, 5, &MemberRecord::MemberNumber},
    {"Title", 5, 15, &MemberRecord::Title},
    {"LastName", 20, 30, &MemberRecord::LastName},
    {"FirstName", 50, 12, &MemberRecord::FirstName},
    {"MiddleInitial", 62, 1, &MemberRecord::MiddleInitial},
    {"AddressLine1", 63, 25, &MemberRecord::AddressLine1},
    {"AddressLine2", 88, 25, &MemberRecord::AddressLine2},
    {"City", 113, 15, &MemberRecord::City},
    {"State", 128, 2, &MemberRecord::State},
    {"Zip", 130, 9, &MemberRecord::Zip},
    {"EnvelopeNumber", 139, 4, &MemberRecord::EnvelopeNumber},
};
// MASFL.DAT, the member's first record.
inline constexpr RecordField<MemberRecord> kMasflMainFields[] = {
    {"MemberNumber", 0, 5, &MemberRecord::MemberNumber},
    {"Status", 5, 1, &MemberRecord::Status},
    {"MaritalStatus", 6, 1, &MemberRecord::MaritalStatus},
    {"MembershipType", 7, 1, &MemberRecord::MembershipType},
    {"TerminationType", 8, 1, &MemberRecord::TerminationType},
    {"Title", 9, 4, &MemberRecord::Title},
    {"LastName", 13, 30, &MemberRecord::LastName},
    {"FirstName", 43, 12, &MemberRecord::FirstName},
    {"MiddleInitial", 55, 1, &MemberRecord::MiddleInitial},
    {"AddressLine1", 56, 25, &MemberRecord::AddressLine1},
    {"AddressLine2", 81, 25, &MemberRecord::AddressLine2},
    {"City", 106, 15, &MemberRecord::City},
    {"State", 121, 2, &MemberRecord::State},
    {"Zip", 123, 9, &MemberRecord::Zip},
    {"Telephone", 132, 10, &MemberRecord::Telephone},
    {"CarrierRoute", 142, 4, &MemberRecord::CarrierRoute},
    {"SchoolGrade", 148, 2, &MemberRecord::SchoolGrade},
    {"EnvelopeNumber", 150, 4, &MemberRecord::EnvelopeNumber},
    {"Email", 158, 64, &MemberRecord::Email},
    {"SeasonalStreet", 300, 25, &MemberRecord::SeasonalStreet},
    {"SeasonalCity", 325, 15, &MemberRecord::SeasonalCity},
    {"SeasonalFrom", 340, 4, &MemberRecord::SeasonalFrom},
};
// MASFL.DAT, the member's second record.
inline constexpr RecordField<MemberRecord> kMasflContinuationFields[] = {
    {"PresentGroups", 15, 12, &MemberRecord::PresentGroups},
    {"PastGroups", 27, 12, &MemberRecord::PastGroups},
    {"BirthDate", 39, 8, &MemberRecord::BirthDate},
    {"MembershipDate", 47, 8, &MemberRecord::MembershipDate},
    {"CDate", 55, 8, &MemberRecord::CDate},
    {"BaptismDate", 63, 8, &MemberRecord::BaptismDate},
    {"MarriageDate", 71, 8, &MemberRecord::MarriageDate},
    {"TerminationDate", 79, 8, &MemberRecord::TerminationDate},
    {"PastoralDate", 87, 8, &MemberRecord::PastoralDate},
    {"LastVisitDate", 95, 8, &MemberRecord::LastVisitDate},
    {"Occupation", 111, 2, &MemberRecord::Occupation},
    {"GeographicArea", 113, 2, &MemberRecord::GeographicArea},
    {"ShutIn", 115, 2, &MemberRecord::ShutIn},
    {"Talents", 117, 12, &MemberRecord::Talents},
    {"Interests", 129, 12, &MemberRecord::Interests},
    {"HouseholdLinks", 159, 65, &MemberRecord::HouseholdLinks},
    {"RelationCode", 224, 2, &MemberRecord::RelationCode},
    {"Sex", 228, 1, &MemberRecord::Sex},
    {"SeasonalState", 303, 2, &MemberRecord::SeasonalState},
    {"SeasonalZip", 305, 9, &MemberRecord::SeasonalZip},
    {"SeasonalTo", 314, 4, &MemberRecord::SeasonalTo},
    {"PreferredName", 333, 10, &MemberRecord::PreferredName},
};
// clang-format on

// The number of codes a code list (Talents, Interests, PresentGroups, PastGroups) holds.
inline constexpr int kCodesPerList = 6;
inline constexpr int kDateLength = 8;  // MMDDYYYY
// The codes of a code list or a one-code field, in the order they stand; blank places and
// places that are not two digits left out.
std::vector<int> CodeValues(std::string_view codes);
// A code list of `codes` (each 1..99), two digits each, blank-padded to kCodesPerList places.
// REQUIRES: at most kCodesPerList codes.
std::string CodeList(const std::vector<int>& codes);
// Whether `text` is a date MMDDYYYY of the calendar (February 29 only in a leap year).
bool IsMemberDate(std::string_view text);
// A date MMDDYYYY as MM/DD/YYYY; blank when it is no date.
std::string SlashedMemberDate(std::string_view date);
// The telephone as shown: "(217) 555-0134" for ten digits, "555-0134" for seven, else as it
// stands with trailing blanks cut.
std::string PrintedTelephone(std::string_view telephone);

// The mailing address lines of a member.
struct MailingAddress {
  bool Seasonal = false;
  std::string Street1;
  std::string Street2;
  std::string City;
  std::string State;
  std::string Zip;
};
// Whether the seasonal address applies on `today` (MMDDYY, characters 1-4 compared as MMDD):
// SeasonalTo above 0 and today within SeasonalFrom..SeasonalTo, both ends included, the season
// running over the turn of the year when SeasonalFrom > SeasonalTo.
bool InSeason(const MemberRecord& member, std::string_view today);
MailingAddress AddressOn(const MemberRecord& member, std::string_view today);
// The ZIP code as printed: the first five characters, then "-" and the last four when their
// value is not zero.
std::string PrintedZip(std::string_view zip);

// The three member files of an installation, open.
struct MemberFiles {
  std::unique_ptr<RandomFile> MasNdx;
  std::unique_ptr<RandomFile> NamNdx;
  std::unique_ptr<RandomFile> MemberFile;  // MASFL.DAT or MASCON.DAT
  bool FullMemberFile = false;
  // Opens SystemPath + MAS.NDX and NAM.NDX and DataPath + the member file in use. Throws
  // RunTimeError for a bad name or a missing drive or directory.
  static MemberFiles Open(FileSystem& files, const FileSet& set);
  // The same files as they stand, each read once into memory (FileImage), for a run that reads
  // the members of most envelopes and writes none. A file not opened stays so. Throws
  // RunTimeError on a file error. Without `name_index` NAM.NDX is left out of the images (for a
  // run that never looks a member up by name).
  MemberFiles Images(bool name_index = true) const;
};

// Reads MAS.NDX record `member_number`. Empty when the number is below 1 or the member is not
// present (MemberPresent 0). Throws RunTimeError on a file error.
std::optional<MemberIndexEntry> ReadMemberEntry(RandomFile& mas_ndx, int member_number);
// Reads the member at `member_record` of the member file in use (R and R + 1 with MASFL.DAT).
// Throws RunTimeError 63 for a record number below 1.
MemberRecord ReadMemberRecord(const MemberFiles& files, int member_record);
// Writes the record back at `member_record` (both records with MASFL.DAT).
void WriteMemberRecord(const MemberFiles& files, int member_record, const MemberRecord& member);
// Finds member `member_number`: its MAS.NDX entry, then its record. Empty when not present.
std::optional<MemberRecord> FindMember(const MemberFiles& files, int member_number);
// Replaces the EnvelopeNumber of the member at `member_record` by `envelope` as four digits (the
// last four of the zero-padded number; 0 gives "0000") and writes the record back; no other byte
// changes.
void WriteMemberEnvelope(const MemberFiles& files, int member_record, int envelope);

// The search key of a name: the first four characters of the last name padded with blanks to
// four, then the first character of the first name unless blank, then its third character unless
// blank ("X   AN" for X, ANN; "X   " with no first name).
std::string NameSearchKey(std::string_view last_name, std::string_view first_name);
// The same key in a buffer of its own, for a pass over every member that makes no string.
struct NameSearchKeyText {
  char Text[6] = {};
  size_t Size = 0;
  std::string_view View() const { return {Text, Size}; }
};
NameSearchKeyText SearchKeyOf(std::string_view last_name, std::string_view first_name);
// The key stored in NAM.NDX for a name: the search key padded with blanks to seven characters.
std::string NameKey(std::string_view last_name, std::string_view first_name);

struct NameMatch {
  int IndexRecord = 0;   // NAM.NDX entry number
  int MemberNumber = 0;  // MAS.NDX record
  MemberIndexEntry Entry;
  MemberRecord Member;
};
// The members whose NAM.NDX key begins with `search_key`, in index order: binary search over
// entries 1..name_index_count for an entry that begins with the key, step back to the first such
// entry, then a forward scan while entries begin with it. Entries whose member is not present are
// skipped. Reads only; throws RunTimeError on a file error.
std::vector<NameMatch> FindMembersByName(const MemberFiles& files, int name_index_count,
                                         std::string_view search_key);

}  // namespace pews
