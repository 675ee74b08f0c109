#pragma once
// The name and address lines by which a member is written to: the household name rules over
// the relation codes, the seasonal address in its season and the two forms of the city line.
// The statements and the mailing labels print them alike.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formats/member_files.h"

namespace pews {

// The name and address lines printed at the head of a statement or on a label.
struct MailingBlock {
  std::string NameLine;
  std::string StreetLine1;
  std::string StreetLine2;  // printed only when not blank
  std::string CityLine;
};

// The member of a household link, as the name rules see it.
struct LinkedPerson {
  int MemberNumber = 0;                // characters 1-5 of HouseholdLinks; 0 = no link
  std::optional<MemberRecord> Member;  // the main record, when that member is present
};

// The member's household head, looked up by `find` (member number -> the record, when present)
// only where the member's relation code names one (5 and above); no link with MASCON.DAT.
LinkedPerson LinkedPersonOf(const MemberRecord& member,
                            const std::function<std::optional<MemberRecord>(int)>& find);
// The same, read from the member files. Throws RunTimeError on a file error.
LinkedPerson LinkedPersonOf(const MemberFiles& members, const MemberRecord& member);

// The household name rules of the full member file: the name line of `member` (with the
// linked person where its relation code asks for one), or the plain form when the address
// configuration is bypassed.
std::string HouseholdNameLine(const MemberRecord& member, const LinkedPerson& linked,
                              bool bypass_address);
// The mailing block of `member` on `today` (MMDDYY). MASFL.DAT: the seasonal address in its
// season (the street line then begins with "*"), the city line "CITY ST  ZIP", the name by the
// household rules. MASCON.DAT: "TITLE FIRST I LAST" and "CITY, ST ZIP".
MailingBlock ComposeMailingBlock(const MemberRecord& member, const LinkedPerson& linked,
                                 bool bypass_address, std::string_view today);

}  // namespace pews
