/*
 * Turns a member record into the name, street and city lines used to write to that member. A
 * caller first gets a LinkedPerson from LinkedPersonOf and passes it with the same member to
 * ComposeMailingBlock, which settles the address and leaves the name to HouseholdNameLine. There
 * the relation code picks the form and the linked record supplies the second person. No state is
 * kept between calls.
 */
#include "common/mailing_block.h"

#include "common/screen_kit.h"
#include "formats/field_text.h"

namespace pews {
namespace {

constexpr size_t kStreetWidth = 25;

// "MR " for a title MR, "" for a blank title.
std::string TitleText(const MemberRecord& person) {
  if (IsBlank(person.Title)) return "";
  return TrimField(person.Title) + " ";
}

// The optional title rule: the two characters at offset 224 of the main record read last (the
// linked person's when one was read, else the member's), in bytes the system does not otherwise
// use, reading "01" leave the titles out of the name line.
bool TitlesLeftOut(const MemberRecord& member, const LinkedPerson& linked) {
  const std::string& read_last = linked.Member ? linked.Member->Main : member.Main;
  constexpr size_t kTitleRuleOffset = 224;
  return read_last.size() >= kTitleRuleOffset + 2 &&
         read_last.compare(kTitleRuleOffset, 2, "01") == 0;
}

}  // namespace

LinkedPerson LinkedPersonOf(const MemberRecord& member,
                            const std::function<std::optional<MemberRecord>(int)>& find) {
  LinkedPerson linked;
  if (!member.FullMemberFile) return linked;
  linked.MemberNumber = member.HouseholdHead();
  // The number stays set when the record is not looked up or not found, so HouseholdNameLine can
  // tell "no link" (0) from "linked, but record absent".
  if (linked.MemberNumber > 0 && member.Relation() >= 5) linked.Member = find(linked.MemberNumber);
  return linked;
}

LinkedPerson LinkedPersonOf(const MemberFiles& members, const MemberRecord& member) {
  return LinkedPersonOf(member, [&](int number) { return FindMember(members, number); });
}

std::string HouseholdNameLine(const MemberRecord& member, const LinkedPerson& linked,
                              bool bypass_address) {
  const int r = member.Relation();
  const bool titles = !TitlesLeftOut(member, linked);
  const std::string t = titles ? TitleText(member) : "";
  const std::string f = TrimField(member.AddressFirstName());
  const std::string l = TrimField(member.LastName);
  const bool man = member.Sex == "M";
  const std::string plain = t + f + " " + l;
  const std::string family = " & FAMILY";

  // Codes 2 and 5 keep their own forms even when bypassed: 2 is title and last name, 5 the linked
  // person's first and last name when that record was read.
  if (bypass_address && r != 2 && r != 5) return plain;
  if (r == 1) return plain;
  if (r == 2) return t + l;
  if (r <= 4) return r == 4 ? plain + family : plain;

  // The couple form, with the partner's title and first name.
  auto couple = [&](const std::string& t2, const std::string& f2) {
    // The titles carry their own trailing blank. A man with "MR ", partner "MRS ", JOHN SMITH
    // gives "MR & MRS JOHN SMITH"; for a woman the partner's title and first name are used, so
    // both records give the same line.
    std::string line =
        member.Sex == "F" ? t2 + "& " + t + f2 + " " + l : t + "& " + t2 + f + " " + l;
    return r == 8 ? line + family : line;
  };
  if (linked.MemberNumber == 0) {
    // With no partner to read, the partner's title follows from the member's sex and the member's
    // own first name serves the couple.
    if (r == 7 || r == 8) return couple(man ? "MRS " : "MR ", f);
    return plain;
  }
  if (!linked.Member) return plain;

  const MemberRecord& other = *linked.Member;
  const std::string t2 = titles ? TitleText(other) : "";
  const std::string f2 = TrimField(other.FirstName);
  const std::string l2 = TrimField(other.LastName);
  switch (r) {
    case 5:
      return t + f2 + " " + l2;
    case 6:
      return t + f2 + " " + l2 + family;
    case 7:
    case 8:
      return couple(t2, f2);
    case 10:
      return man ? t + f + " " + "& " + t2 + f2 + " " + l : t2 + f2 + " " + "& " + t + f + " " + l;
    case 9:
    case 11: {
      const std::string p = r == 9 ? t : "";
      return man ? p + f + " " + "& " + f2 + " " + l : p + f2 + " & " + f + " " + l;
    }
    case 13:
      return man ? f2 + " " + l2 + " & " + f + " " + l : f + " " + l + " & " + f2 + " " + l2;
    case 14:
      return member.Sex == "F" ? t2 + f2 + " " + l2 + " & " + t + f + " " + l
                               : t + f + " " + l + " & " + t2 + f2 + " " + l2;
    default:  // 12 and every other code above 10
      return man ? f2 + " & " + f + " " + l : f + " & " + f2 + " " + l;
  }
}

MailingBlock ComposeMailingBlock(const MemberRecord& member, const LinkedPerson& linked,
                                 bool bypass_address, std::string_view today) {
  MailingBlock block;
  // On this path linked, bypass_address and today are not looked at.
  if (!member.FullMemberFile) {
    block.NameLine = TrimField(member.Title) + " " + TrimField(member.FirstName) + " " +
                     TrimField(member.MiddleInitial) + " " + member.LastName;
    block.StreetLine1 = member.AddressLine1;
    block.StreetLine2 = member.AddressLine2;
    block.CityLine = TrimField(member.City) + ", " + member.State + " " + PrintedZip(member.Zip);
    return block;
  }
  // The seasonal address is laid over a copy; the name fields stay as they were, so the name line
  // can be made from the copy too.
  MemberRecord m = member;
  if (InSeason(member, today)) {
    m.AddressLine1 = Fit("*" + member.SeasonalStreet, kStreetWidth);
    // Blanked so that the second line of the ordinary address does not print under the seasonal
    // street.
    m.AddressLine2 = std::string(kStreetWidth, ' ');
    m.City = member.SeasonalCity;
    m.State = member.SeasonalState;
    m.Zip = member.SeasonalZip;
  }
  block.CityLine = TrimField(m.City) + " " + m.State + "  " + PrintedZip(m.Zip);
  block.StreetLine1 = m.AddressLine1;
  block.StreetLine2 = m.AddressLine2;
  block.NameLine = HouseholdNameLine(m, linked, bypass_address);
  return block;
}

}  // namespace pews
