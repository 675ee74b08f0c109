// The selection chain evaluated on a small membership: each kind of criterion, the joins read
// from left to right, the record range and the status limit.

#include "common/member_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/common_blocks.h"
#include "formats/attendance.h"
#include "support/listing_fixture.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Six persons in two households and two alone, today 12/22/26.
//   1 SMITH JOHN   M married, head of 1-3, occupation 03, active, born 03/15/1961, route C012
//   2 SMITH MARY   F married, partner (relation 02), occupation 07, inactive, born 1963
//   3 SMITH PETER  M single, child of 1, grade 3, potential, born 06/01/2017
//   4 BROWN ANN    F widowed, alone, occupation 04, shut-in 02, active, membership 05/10/1990
//   5 ADAMS BOB    M single, alone, no occupation, other, last visit 11/01/26
//   6 CLARK EVE    F divorced, alone, occupation 05, blank status, talents 02 09
std::vector<MemberRecord> Persons() {
  std::vector<MemberRecord> p = {
      ListingPerson("SMITH", "JOHN", "M", 1), ListingPerson("SMITH", "MARY", "F", 1),
      ListingPerson("SMITH", "PETER", "M", 1), ListingPerson("BROWN", "ANN", "F"),
      ListingPerson("ADAMS", "BOB", "M"),      ListingPerson("CLARK", "EVE", "F")};
  const char* marital[] = {"M", "M", "S", "W", "S", "D"};
  const char* status[] = {"A", "I", "P", "A", "O", " "};
  const char* occupation[] = {"03", "07", "  ", "04", "  ", "05"};
  for (size_t i = 0; i < p.size(); ++i) {
    p[i].MaritalStatus = marital[i];
    p[i].Status = status[i];
    p[i].Occupation = occupation[i];
  }
  p[1].RelationCode = "02";
  p[2].RelationCode = "03";
  p[0].BirthDate = "03151961";
  p[1].BirthDate = "12301963";
  p[2].BirthDate = "06012017";
  p[2].SchoolGrade = "3";
  p[3].ShutIn = "02";
  p[3].MembershipDate = "05101990";
  p[3].MembershipType = "2";
  p[4].LastVisitDate = "11012026";
  p[5].Talents = "0209";
  p[0].EnvelopeNumber = "0012";
  p[3].EnvelopeNumber = "0007";
  return p;
}

struct Fixture {
  TestMachine Tm;
  CommonBlock Common = EntryBlock();
  Membership All;
  explicit Fixture(bool full = true) {
    WriteListingMembers(Tm.files(), Common, Persons(), full);
    const FileSet set = FileSet::From("", "", Common.InstallOptions);
    if (full) {
      auto attend = Tm.files().OpenRandom(kAttendDat, kAttendRecordLength);
      MarkAttendance(*attend, {{5, 1, 2026, {"0301", "0308"}}, {6, 2, 2026, {"0705"}},
                               {4, 1, 2025, {"0301"}}});
    }
    All = ReadMembership(Tm.files(), set, static_cast<int>(Common.EnvelopeIndexCount));
  }
  std::vector<int> Picked(const std::vector<ChainCriterion>& chain) {
    SetChain(Common, chain);
    Common.AttendanceCount = 2;
    std::vector<int> numbers;
    for (const ListedMember* m : SelectMembers(SelectionOf(Common), All)) {
      numbers.push_back(m->Number);
    }
    return numbers;
  }
};

TEST(MemberSelection, ThreeCriteriaWithOrNotSelectExactlyTheRightMembers) {
  Fixture f;
  // Males, or married persons, or not in occupations 03 to 05: from left to right,
  // ((male or married) or not occupation 03-05) = 1, 2, 3, 5 and everybody outside 03-05.
  EXPECT_EQ(f.Picked({{8, "M", "are male"},
                      {7.1f, "M", "are married"},
                      {12.3f, "0305", "have occupation of 03 thru 05"}}),
            (std::vector<int>{1, 2, 3, 5}));
  // Left to right, not grouped: (female and married) or not widowed = all but ANN.
  EXPECT_EQ(f.Picked({{9, "F", "are female"}, {7, "M", "are married"}, {7.3f, "W", "are widowed"}}),
            (std::vector<int>{1, 2, 3, 5, 6}));
  // (male and not single) or occupation 04-05.
  EXPECT_EQ(f.Picked({{8, "M", ""}, {7.2f, "S", ""}, {12.1f, "0405", ""}}),
            (std::vector<int>{1, 4, 6}));
}

TEST(MemberSelection, EachCriterionOnItsField) {
  struct Case {
    ChainCriterion Criterion;
    std::vector<int> Picked;
  };
  const Case cases[] = {
      {{2, "", "have family"}, {1, 2, 3}},
      {{3, "H", "are head of household"}, {1, 4, 5, 6}},
      {{4, "", "are parents"}, {1, 2}},
      {{5, "C", "are children of head of household"}, {3}},
      {{6, "A", "are active"}, {1, 4}},
      {{6, "P", "are potential"}, {3}},
      {{7, "D", "are divorced"}, {6}},
      {{9, "F", "are female"}, {2, 4, 6}},
      {{10, "00", "are shut-in"}, {4}},
      {{10, "0103", "have shut-in types of: 01 thru 03"}, {4}},
      {{10, "0304", ""}, {}},
      {{11, "", "have envelope number"}, {1, 4}},
      {{12, "0112", "have occupation of 01 thru 12"}, {1, 2, 4, 6}},
      {{14, "0909", "have talent of 09 thru 09"}, {6}},
      {{18, "0064", "are from 0 to 64 years of age"}, {2, 3}},
      {{18, "6565", ""}, {1}},  // 65 since 03/15/26
      {{19, "K 4 ", "are in school grade K to 4"}, {3}},
      {{20, "B0101??0331??", "birth dates in the first quarter of any year"}, {1}},
      {{20, "B120163123163", "born in December 1963"}, {2}},
      {{20, "B1101??0131??", "over the year end"}, {2}},
      {{20, "R010190123190\r", "membership in 1990, any type"}, {4}},
      {{20, "R010190123190" "2", "membership in 1990, type 2"}, {4}},
      {{20, "R010190123190" "3", "membership in 1990, type 3"}, {}},
      {{22, " 100126113026", "received visit in November 2026"}, {5}},
      {{23, "1030126031026", "attended kind 1 in March"}, {5}},
      {{23, "3010126123126", "attended any kind"}, {5, 6}},
      {{23, "2010126063026", "kind 2 before July"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Criterion.Text + " " + c.Criterion.Value);
    Fixture f;
    EXPECT_EQ(f.Picked({c.Criterion}), c.Picked);
  }
}

TEST(MemberSelection, RangeAndStatusLimitAreLimitsOfTheWholeChain) {
  Fixture f;
  f.Common.RangeFrom = 2.1f;  // the tenth is the page break per person, not a member number
  f.Common.RangeTo = 5;
  EXPECT_EQ(f.Picked({}), (std::vector<int>{2, 3, 4, 5}));
  f.Common.StatusLimit = 9;
  // Active or inactive only, also when the first criterion is joined with "or".
  EXPECT_EQ(f.Picked({{8.1f, "M", "are male"}}), (std::vector<int>{2, 4}));
  EXPECT_EQ(f.Picked({{8, "M", "are male"}}), (std::vector<int>{}));
}

TEST(MemberSelection, TheContributionMemberFileSaysWhatItCannotAnswer) {
  Fixture f(false);
  // Sex, status and households are not kept: those criteria hold for nobody; the envelope does.
  EXPECT_EQ(f.Picked({{8, "M", "are male"}}), (std::vector<int>{}));
  EXPECT_EQ(f.Picked({{11, "", "have envelope number"}}), (std::vector<int>{1, 4}));
  f.Common.StatusLimit = 9;
  SetChain(f.Common, {{8, "M", "are male"}, {11.1f, "", "have envelope number"}});
  EXPECT_EQ(CriteriaWithoutData(SelectionOf(f.Common), false),
            (std::vector<std::string>{"NO STATUS LIMIT - NO STATUS IN MASCON.DAT",
                                      "ARE MALE - NO SEX IN MASCON.DAT"}));
  EXPECT_TRUE(CriteriaWithoutData(SelectionOf(f.Common), true).empty());
}

}  // namespace
}  // namespace pews
