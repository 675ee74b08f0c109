// The name line of the household rules and the mailing block with the seasonal address.

#include <gtest/gtest.h>

#include <string>

#include "common/mailing_block.h"

namespace pews {
namespace {

MemberRecord Person(const std::string& title, const std::string& first, const std::string& last,
                    const std::string& sex, const std::string& relation) {
  MemberRecord r = MemberRecord::Blank(true);
  r.Title = title;
  r.FirstName = first;
  r.LastName = last;
  r.Sex = sex;
  r.RelationCode = relation;
  r.PreferredName = "JACK";
  return r;
}

// JOHN SMITH (title MR) or MARY SMITH (title MRS) with the relation code; the linked person is
// member 7, PAT JONES with title DR.
TEST(MailingBlock, HouseholdNameRulesOverTheRelationCodes) {
  LinkedPerson linked{7, Person("DR", "PAT", "JONES", "F", "01")};
  const LinkedPerson no_link{0, std::nullopt};
  const LinkedPerson not_found{7, std::nullopt};
  struct Case {
    const char* Sex;
    const char* Relation;
    const LinkedPerson* Link;
    bool Bypass;
    const char* NameLine;
  };
  // clang-format off
  const Case cases[] = {
      {"M", "01", &linked, false, "MR JOHN SMITH"},
      {"M", "02", &linked, false, "MR SMITH"},
      {"M", "00", &linked, false, "MR JOHN SMITH"},
      {"M", "03", &linked, false, "MR JOHN SMITH"},
      {"M", "04", &linked, false, "MR JOHN SMITH & FAMILY"},
      {"M", "18", &linked, false, "MR JACK SMITH & FAMILY"},  // 18 is 4 with the preferred name
      {"M", "16", &linked, false, "MR SMITH"},
      {"M", "05", &linked, false, "MR PAT JONES"},
      {"M", "06", &linked, false, "MR PAT JONES & FAMILY"},
      {"M", "07", &linked, false, "MR & DR JOHN SMITH"},
      {"F", "07", &linked, false, "DR & MRS PAT SMITH"},
      {"M", "08", &linked, false, "MR & DR JOHN SMITH & FAMILY"},
      {"M", "09", &linked, false, "MR JOHN & PAT SMITH"},
      {"F", "09", &linked, false, "MRS PAT & MARY SMITH"},
      {"M", "10", &linked, false, "MR JOHN & DR PAT SMITH"},
      {"F", "10", &linked, false, "DR PAT & MRS MARY SMITH"},
      {"M", "11", &linked, false, "JOHN & PAT SMITH"},
      {"F", "11", &linked, false, "PAT & MARY SMITH"},
      {"M", "12", &linked, false, "PAT & JOHN SMITH"},
      {"F", "12", &linked, false, "MARY & PAT SMITH"},
      {"M", "13", &linked, false, "PAT JONES & JOHN SMITH"},
      {"F", "13", &linked, false, "MARY SMITH & PAT JONES"},
      {"M", "14", &linked, false, "MR JOHN SMITH & DR PAT JONES"},
      {"F", "14", &linked, false, "DR PAT JONES & MRS MARY SMITH"},
      // Without a linked person: the couple form takes MRS or MR, every other code the plain form.
      {"M", "07", &no_link, false, "MR & MRS JOHN SMITH"},
      {"F", "08", &no_link, false, "MR & MRS MARY SMITH & FAMILY"},
      {"M", "10", &no_link, false, "MR JOHN SMITH"},
      {"M", "05", &no_link, false, "MR JOHN SMITH"},
      // A link to a member that is not there: the plain form.
      {"M", "07", &not_found, false, "MR JOHN SMITH"},
      {"M", "13", &not_found, false, "MR JOHN SMITH"},
      // Bypassed: the plain form, except codes 2 and 5.
      {"M", "07", &linked, true, "MR JOHN SMITH"},
      {"M", "04", &linked, true, "MR JOHN SMITH"},
      {"M", "02", &linked, true, "MR SMITH"},
      {"M", "05", &linked, true, "MR PAT JONES"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Sex) + c.Relation + (c.Bypass ? " bypass" : ""));
    const bool man = std::string(c.Sex) == "M";
    const MemberRecord member =
        Person(man ? "MR" : "MRS", man ? "JOHN" : "MARY", "SMITH", c.Sex, c.Relation);
    EXPECT_EQ(HouseholdNameLine(member, *c.Link, c.Bypass), c.NameLine);
  }
  // A blank title leaves no blank in front.
  EXPECT_EQ(HouseholdNameLine(Person("", "JOHN", "SMITH", "M", "01"), no_link, false),
            "JOHN SMITH");
}

// "01" at offset 224 of the main record read last (the linked person's when there is one, else
// the member's) leaves the titles out; anything else there leaves them.
TEST(MailingBlock, TheTitleRuleOfTheRecordReadLast) {
  auto marked = [](MemberRecord r, const char* mark) {
    r.Main.replace(224, 2, mark);
    return r;
  };
  const MemberRecord john = Person("MR", "JOHN", "SMITH", "M", "07");
  const MemberRecord pat = Person("DR", "PAT", "JONES", "F", "01");
  const LinkedPerson no_link{0, std::nullopt};
  EXPECT_EQ(HouseholdNameLine(marked(john, "01"), no_link, false), "& MRS JOHN SMITH");
  EXPECT_EQ(HouseholdNameLine(marked(john, "02"), no_link, false), "MR & MRS JOHN SMITH");
  EXPECT_EQ(HouseholdNameLine(john, LinkedPerson{7, marked(pat, "01")}, false), "& JOHN SMITH");
  EXPECT_EQ(HouseholdNameLine(marked(john, "01"), LinkedPerson{7, pat}, false),
            "MR & DR JOHN SMITH");
}

TEST(MailingBlock, SeasonalAddressAcrossTheYearEnd) {
  MemberRecord member = Person("MR", "JOHN", "SMITH", "M", "01");
  member.AddressLine1 = "1 CHURCH ST";
  member.AddressLine2 = "APT 4";
  member.City = "SPRINGFIELD";
  member.State = "IL";
  member.Zip = "627011234";
  member.SeasonalStreet = "9 BEACH ROAD BY THE SEA PARK";
  member.SeasonalCity = "NAPLES";
  member.SeasonalState = "FL";
  member.SeasonalZip = "34102";
  member.SeasonalFrom = "1101";
  member.SeasonalTo = "0331";
  const LinkedPerson none{0, std::nullopt};

  const MailingBlock winter = ComposeMailingBlock(member, none, false, "011527");
  EXPECT_EQ(winter.StreetLine1, "*9 BEACH ROAD BY THE SEA ");  // cut to the street's 25
  EXPECT_EQ(winter.StreetLine2, std::string(25, ' '));
  EXPECT_EQ(winter.CityLine, "NAPLES FL  34102");
  EXPECT_EQ(winter.NameLine, "MR JOHN SMITH");

  const MailingBlock summer = ComposeMailingBlock(member, none, false, "061527");
  EXPECT_EQ(summer.StreetLine1, "1 CHURCH ST");
  EXPECT_EQ(summer.StreetLine2, "APT 4");
  EXPECT_EQ(summer.CityLine, "SPRINGFIELD IL  62701-1234");

  member.SeasonalTo = "0000";  // no seasonal address
  EXPECT_EQ(ComposeMailingBlock(member, none, false, "011527").StreetLine1, "1 CHURCH ST");

  // The contribution-only member file: title, first name, initial, last name as stored.
  MemberRecord plain = MemberRecord::Blank(false);
  plain.Title = "MR";
  plain.FirstName = "JOHN";
  plain.MiddleInitial = "Q";
  plain.LastName = "SMITH";
  plain.City = "SPRINGFIELD    ";
  plain.State = "IL";
  plain.Zip = "62701    ";
  const MailingBlock mascon = ComposeMailingBlock(plain, none, false, "011527");
  EXPECT_EQ(mascon.NameLine, "MR JOHN Q SMITH");
  EXPECT_EQ(mascon.CityLine, "SPRINGFIELD, IL 62701");
}

}  // namespace
}  // namespace pews
