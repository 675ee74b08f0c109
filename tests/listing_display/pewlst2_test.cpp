// PEWLST2 on a small installation: the church directory household by household, the summary
// count on the display.

#include "listing_display/pewlst2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/common_blocks.h"
#include "common/program_frame.h"
#include "support/listing_fixture.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Two households and a person alone: the SMITHs (JOHN the head, MARY, and PETER JONES, a
// stepson), the BROWNs at another address, ADAMS alone.
std::vector<MemberRecord> Persons() {
  // The households are mixed and out of name order, so the directory has to gather and sort them.
  // The indexes below follow this order: 0 JOHN, 1 ANN, 4 BOB, 5 TOM. Persons of one household
  // share the last argument.
  std::vector<MemberRecord> p = {
      ListingPerson("SMITH", "JOHN", "M", 1), ListingPerson("BROWN", "ANN", "F", 2),
      ListingPerson("SMITH", "MARY", "F", 1), ListingPerson("JONES", "PETER", "M", 1),
      ListingPerson("ADAMS", "BOB", "M"),     ListingPerson("BROWN", "TOM", "M", 2)};
  p[0].Telephone = "2175550134";
  p[1].AddressLine1 = "22 ELM ST";
  // TOM's record is not given this line, so the APT 4 in the directory comes from ANN, the first
  // of the household.
  p[1].AddressLine2 = "APT 4";
  p[5].AddressLine1 = "22 ELM ST";
  p[5].Telephone = "5550199";  // the head has none: the first telephone of the household
  p[4].Zip = "627021234";
  return p;
}

TEST(Pewlst2, ChurchDirectoryKeepsHouseholdsTogetherInNameOrder) {
  TestMachine tm("", "PEWLST2");
  CommonBlock common = EntryBlock();
  WriteListingMembers(tm.files(), common, Persons());
  common.DirectoryFlag = 1;
  common.SelectionCode[1] = 1;
  common.OutputTarget = 4;
  common.OutputFile = "DIRECTORY.TXT";
  common.PrintLevel = 3;
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPewlst2), "PEWS");
  // The whole file is compared, line ends and closing form feed included. A household stands under
  // the surname of its first person; those who share it add a first name, while PETER JONES keeps
  // his full name.
  EXPECT_EQ(tm.temp().ReadFile("DIRECTORY.TXT"),
            "                                       \r\n"
            " 12/22/26                      CHURCH DIRECTORY                        Page 1\r\n"
            "-------------------------------------------------------------------------------\r\n"
            " ADAMS, BOB\r\n"
            "    1 CHURCH ST\r\n"
            "    SPRINGFIELD IL  62702-1234\r\n"
            "\r\n"
            " BROWN, ANN, TOM                                             555-0199\r\n"
            "    22 ELM ST\r\n"
            "    APT 4\r\n"
            "    SPRINGFIELD IL  62701\r\n"
            "\r\n"
            " SMITH, JOHN, MARY, PETER JONES                              (217) 555-0134\r\n"
            "    1 CHURCH ST\r\n"
            "    SPRINGFIELD IL  62701\r\n"
            "\r\n"
            "     3 HOUSEHOLDS,     6 PERSONS\r\n"
            "\r\n"
            "                             -- END OF REPORT --\r\n"
            "\x0c");
}

TEST(Pewlst2, SummaryCountOnTheDisplay) {
  // The snapshot is taken while the end of the report waits for [ENTER].
  TestMachine tm("{SNAP}{ENTER}", "PEWLST2");
  CommonBlock common = EntryBlock();
  WriteListingMembers(tm.files(), common, Persons());
  // 3.2 is option 3 joined with "and not". Of the four men JOHN and BOB drop out as heads, which
  // leaves PETER with the SMITHs and TOM with the BROWNs.
  SetChain(common, {{8, "M", "are male"}, {3.2f, "H", "are head of household"}});
  common.OutputTarget = 2;
  common.SequenceCode = 4;
  EXPECT_EQ(RunProgram(tm.machine(), common, RunPewlst2), "PEWS");
  const std::string screen = tm.snapshots();
  const std::vector<std::string> rows = {
      " 12/22/26                        SUMMARY COUNT                         Page 1",
      "    List all persons which...",
      "      are male",
      "      and are not head of household",
      // PETER and TOM: two persons in two households, of six.
      "        2 PERSONS SELECTED",
      "        2 HOUSEHOLDS",
      "        6 PERSONS ON FILE",
      "                  -- END OF REPORT... [ENTER] to continue --",
  };
  size_t at = 0;
  for (const std::string& row : rows) {
    // Searching on from the last match checks the order of the rows and lets other lines stand
    // between them; the newline ties each match to the start of a line.
    at = screen.find("\n" + row + " ", at);
    EXPECT_NE(at, std::string::npos) << row << "\n" << screen;
    // From npos the later rows would fail too and bury the first miss.
    if (at == std::string::npos) break;
  }
}

}  // namespace
}  // namespace pews
