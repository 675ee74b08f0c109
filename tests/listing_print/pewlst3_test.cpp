// PEWLST3 on a small installation: the listing in every sequence, labels on two stocks byte for
// byte, the mail-merge file read back as CSV, the page break per person.

#include "listing_print/pewlst3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/common_blocks.h"
#include "common/program_frame.h"
#include "pewsetup/csv_reader.h"
#include "support/listing_fixture.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// Five persons, today 12/22/26.
std::vector<MemberRecord> Persons() {
  // A person's place here is the member number the tests expect: JOHN is 1, MARY 2, ANN 3, BOB 4
  // and EVE 5. Moving an entry changes the expected orders below.
  std::vector<MemberRecord> p = {
      ListingPerson("SMITH", "JOHN", "M", 1), ListingPerson("SMITH", "MARY", "F", 1),
      ListingPerson("BROWN", "ANN", "F"), ListingPerson("ADAMS", "BOB", "M"),
      ListingPerson("CLARK", "EVE", "F")};
  // ANN's nine digits are expected as 62701-1234, the five-digit codes as they stand.
  const char* zip[] = {"62704", "62704", "627011234", "62702", "62703"};
  // An envelope of 0000 counts as none: MARY sorts last by envelope, fails the envelope selection
  // and has an empty envelope field in the mail-merge file.
  const char* envelope[] = {"0030", "0000", "0010", "0020", "0005"};
  // Dates are month, day, year. BOB's empty one is the unknown birthday, which must sort last both
  // by age and by birth date.
  const char* birth[] = {"03151961", "12301963", "01021950", "", "07041980"};
  const char* route[] = {"C002", "C002", "C001", "", "C003"};
  const char* grade[] = {"", "", "", "5 ", "K "};
  // JOHN and MARY share a date, so this sequence also shows that a tie leaves member 1 before
  // member 2.
  const char* married[] = {"06011985", "06011985", "", "09091999", ""};
  // The bound is the number of persons, so the six arrays above must have an entry for each of
  // them. A sixth person needs a sixth value in all of them.
  for (size_t i = 0; i < p.size(); ++i) {
    p[i].Zip = zip[i];
    p[i].EnvelopeNumber = envelope[i];
    p[i].BirthDate = birth[i];
    p[i].CarrierRoute = route[i];
    p[i].SchoolGrade = grade[i];
    p[i].MarriageDate = married[i];
  }
  p[1].RelationCode = "07";  // the couple form: MR & MRS JOHN SMITH
  // Ten digits print with the area code, (217) 555-0134, while ANN's seven digits print as
  // 555-0199.
  p[0].Telephone = "2175550134";
  p[2].Telephone = "5550199";
  p[2].AddressLine1 = "22 ELM ST";
  p[2].AddressLine2 = "APT 4";
  // The comma makes this name a test of the CSV quoting. In the listing it simply precedes the
  // first name: ADAMS, JR, BOB.
  p[3].LastName = "ADAMS, JR";
  // The quotation marks print as they are in listings and labels, but must survive the quoting of
  // the mail-merge file when it is read back.
  p[4].FirstName = "EVE \"EVIE\"";
  // \x82 is the CP437 letter é. The listing keeps the byte, the mail-merge file turns it into
  // UTF-8. The blank after it also ends the hex escape, which would otherwise take in a following
  // hex digit.
  p[4].AddressLine1 = "5 CAF\x82 ROW";
  p[4].SeasonalStreet = "9 PALM BEACH RD";
  p[4].SeasonalCity = "NAPLES";
  p[4].SeasonalState = "FL";
  p[4].SeasonalZip = "34102";
  // The season is month and day and runs over the new year, from November 1 to March 31. December
  // 22 is therefore inside it and June 22, used by the mail-merge test, outside.
  p[4].SeasonalFrom = "1101";
  p[4].SeasonalTo = "0331";
  return p;
}

// One installation with the five persons written to it, and the block handed to PEWLST3. A test
// changes Common between construction and Run, and may call Run again on the same files.
struct Pewlst3 {
  TestMachine Tm{"", "PEWLST3"};
  CommonBlock Common = EntryBlock();
  Pewlst3() {
    WriteListingMembers(Tm.files(), Common, Persons());
    Common.OutputFile = "REPORT.TXT";
  }
  // Target 3 is read back from the printer, while the other targets used here (1.4, 1.5, 5 and 6)
  // are read from REPORT.TXT, the name set in the constructor. Each run must also end by handing
  // on to PEWS.
  std::string Run(float output) {
    Common.OutputTarget = output;
    EXPECT_EQ(RunProgram(Tm.machine(), Common, RunPewlst3), "PEWS");
    return output == 3 ? Tm.printer().Text : Tm.temp().ReadFile("REPORT.TXT");
  }
};

// The member numbers of a level-1 listing, in the order of its lines.
std::vector<int> Order(const std::string& listing) {
  std::vector<int> numbers;
  // Two blanks and a capital must follow the number. That keeps out an address line such as "1
  // CHURCH ST" and the total "4 PERSONS LISTED", which have a single blank there.
  const std::regex line("\r\n +([0-9]+)  [A-Z]");
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line);
       it != std::sregex_iterator(); ++it) {
    // Group 1 is the number without its leading blanks.
    numbers.push_back(std::stoi((*it)[1]));
  }
  return numbers;
}

TEST(Pewlst3, EachSequenceListsInItsOrder) {
  struct Case {
    float Code;
    const char* Title;
    std::vector<int> Order;
  };
  // The lists hold member numbers. By zip code, for example, 62701-1234, 62702, 62703 and the two
  // 62704 give 3, 4, 5, 1, 2. By birth date the year is passed over: 01/02, 03/15, 07/04, 12/30,
  // then BOB without a date.
  const Case cases[] = {
      {1, "BY ZIP CODE", {3, 4, 5, 1, 2}},
      {2, "BY NAME", {4, 3, 5, 1, 2}},
      {3, "BY RECORD NUMBER", {1, 2, 3, 4, 5}},
      {6, "BY ENVELOPE NUMBER", {5, 3, 4, 1, 2}},          // MARY has none: last
      {5.11f, "BY AGE", {5, 2, 1, 3, 4}},                  // youngest first; BOB unknown
      {5.21f, "BY YEAR IN SCHOOL", {5, 4, 3, 1, 2}},       // K before 5; the others after
      {5.31f, "BY BIRTH DATE", {3, 1, 5, 2, 4}},           // through the year
      {5.71f, "BY MARRIAGE DATE", {1, 2, 4, 3, 5}},        // as they happened
      {5.91f, "BY CARRIER ROUTE", {3, 1, 2, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Title);
    // A new installation and block for each case, so that no setting or report of the case before
    // can carry over.
    Pewlst3 p;
    p.Common.SequenceCode = c.Code;
    const std::string listing = p.Run(6);
    EXPECT_NE(listing.find(std::string("MEMBERSHIP LISTING ") + c.Title), std::string::npos)
        << listing;
    EXPECT_EQ(Order(listing), c.Order) << listing;
  }
}

TEST(Pewlst3, ListingByZipCodeOnThePrinterByteForByte) {
  Pewlst3 p;
  p.Common.SequenceCode = 1;
  // Level 2 adds the address lines under each person. EVE is listed at her home address here,
  // although the date is in her season; labels and the mail-merge file use the seasonal one.
  p.Common.PrintLevel = 2;
  // The selection leaves out MARY, whose envelope is 0000, so four of the five persons are listed
  // and the closing count reads 4.
  p.Common.SelectionLast = 2;
  p.Common.SelectionCode[2] = 11;  // with envelope number
  p.Common.SelectionText[2] = "have envelope number";
  EXPECT_EQ(p.Run(3),
            "                                       \r\n"  // the blank church name, centred
            " 12/22/26               MEMBERSHIP LISTING BY ZIP CODE                 Page 1\r\n"
            "-------------------------------------------------------------------------------\r\n"
            " Record Name                                 Telephone         Zip code\r\n"
            "-------------------------------------------------------------------------------\r\n"
            "     3  BROWN, ANN                           555-0199          62701-1234\r\n"
            "        22 ELM ST\r\n"
            "        APT 4\r\n"
            "        SPRINGFIELD IL  62701-1234\r\n"
            "\r\n"
            "     4  ADAMS, JR, BOB                                         62702\r\n"
            "        1 CHURCH ST\r\n"
            "        SPRINGFIELD IL  62702\r\n"
            "\r\n"
            "     5  CLARK, EVE \"EVIE\"                                      62703\r\n"
            "        5 CAF\x82 ROW\r\n"
            "        SPRINGFIELD IL  62703\r\n"
            "\r\n"
            "     1  SMITH, JOHN                          (217) 555-0134    62704\r\n"
            "        1 CHURCH ST\r\n"
            "        SPRINGFIELD IL  62704\r\n"
            "\r\n"
            "\r\n"
            "     4 PERSONS LISTED\r\n"
            "\r\n"
            "                             -- END OF REPORT --\r\n"
            "\x0c");
}

TEST(Pewlst3, PageBreaksForEachPersonAndForEachSchoolGrade) {
  {
    Pewlst3 p;
    // The block ends before the second half of the test, which needs a block of its own without
    // this level and range.
    p.Common.PrintLevel = 3;
    p.Common.RangeFrom = 1.1f;
    const std::string printed = p.Run(3);
    // A page for each of the five: four form feeds between them and the one after the end.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 5) << printed;
    // Ties the form feeds to the persons actually found in the listing, so a page without a
    // person, or two persons on a page, fails. The cast matches the signed type std::count
    // returns.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'),
              static_cast<std::ptrdiff_t>(Order(printed).size()));
    // JOHN, born 03/15/1961, has had his birthday by 12/22/2026 and is 65. Dates he lacks leave
    // their place blank after the label.
    EXPECT_NE(printed.find("\r\n        Born:         03/15/1961 (65)        Member since:\r\n"
                           "        Marriage:     06/01/1985             Termination:\r\n"),
              std::string::npos)
        << printed;
  }
  Pewlst3 p;
  p.Common.SequenceCode = 5.21f;
  p.Common.SchoolGradeUsed = 2;
  const std::string printed = p.Run(3);
  // The three searches are chained, each starting where the one before ended, so they check the
  // order K, 5, NONE too. If one finds nothing, its npos makes the later ones find nothing as
  // well.
  const size_t k = printed.find(" YEAR IN SCHOOL: K\r\n\r\n     5  CLARK");
  const size_t five = printed.find("\f", k);
  const size_t none = printed.find(" YEAR IN SCHOOL: NONE\r\n", five);
  EXPECT_NE(k, std::string::npos) << printed;
  EXPECT_NE(printed.find(" YEAR IN SCHOOL: 5\r\n\r\n     4  ADAMS", five), std::string::npos);
  EXPECT_NE(none, std::string::npos);
  // Three headings make three pages: two form feeds between them and one after the end.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 3);
}

TEST(Pewlst3, LabelsThreeAcrossOnASmallStock) {
  Pewlst3 p;
  p.Common.SequenceCode = 2;
  p.Common.LabelsAcross = 3;
  p.Common.LabelGap = 2;
  // Columns count from 1, so column 28 means 27 characters before the second label: the 16 of "MR
  // BOB ADAMS, JR" and 11 blanks.
  p.Common.LabelColumn2 = 28;
  p.Common.LabelColumn3 = 56;
  // Four lines and the gap of two; EVE's seasonal address in its season, MARY by the couple form.
  EXPECT_EQ(p.Run(1.5f),
            "MR BOB ADAMS, JR           MRS ANN BROWN               MRS EVE \"EVIE\" CLARK\r\n"
            "1 CHURCH ST                22 ELM ST                   *9 PALM BEACH RD\r\n"
            "SPRINGFIELD IL  62702      APT 4                       NAPLES FL  34102\r\n"
            "                           SPRINGFIELD IL  62701-1234\r\n"
            "\r\n"
            "\r\n"
            "MR JOHN SMITH              MR & MRS JOHN SMITH\r\n"
            "1 CHURCH ST                1 CHURCH ST\r\n"
            "SPRINGFIELD IL  62704      SPRINGFIELD IL  62704\r\n"
            "\r\n"
            "\r\n"
            "\r\n");
}

TEST(Pewlst3, LabelsThreeAcrossOnALargeStockWithTheTelephone) {
  Pewlst3 p;
  p.Common.SequenceCode = 2;
  // The .1 adds the telephone line. Persons without a number get a blank there, so that the names
  // of a row stay level.
  p.Common.LabelsAcross = 3.1f;
  // ANN's telephone makes her label five lines, one more than the four, and it runs into the gap.
  // The row still takes 4 + 5 = 9 lines, so the next row starts in its place.
  p.Common.LabelGap = 5;
  p.Common.LabelColumn2 = 37;
  p.Common.LabelColumn3 = 73;
  p.Common.AddressConfiguration = 2;  // by-passed: the couple form is not used
  // The telephone above the name; nine lines a label; the second one from column 37.
  EXPECT_EQ(p.Run(1.5f),
            "                                    555-0199\r\n"
            "MR BOB ADAMS, JR                    MRS ANN BROWN                       "
            "MRS EVE \"EVIE\" CLARK\r\n"
            "1 CHURCH ST                         22 ELM ST                           "
            "*9 PALM BEACH RD\r\n"
            "SPRINGFIELD IL  62702               APT 4                               "
            "NAPLES FL  34102\r\n"
            "                                    SPRINGFIELD IL  62701-1234\r\n"
            "\r\n\r\n\r\n\r\n"
            "(217) 555-0134\r\n"
            "MR JOHN SMITH                       MRS MARY SMITH\r\n"
            "1 CHURCH ST                         1 CHURCH ST\r\n"
            "SPRINGFIELD IL  62704               SPRINGFIELD IL  62704\r\n"
            "\r\n\r\n\r\n\r\n\r\n");
}

TEST(Pewlst3, EveryStockOfTheLabelTableThreeAcross) {
  struct Stock {
    int gap, column2, column3;
  };
  // PEWLST's label stocks: 15/16 inch (gap 2) and 1-7/16 inch (gap 5) in four widths.
  const Stock stocks[] = {{2, 28, 56}, {2, 32, 63}, {2, 37, 73}, {2, 42, 83},
                          {5, 28, 56}, {5, 32, 63}, {5, 37, 73}, {5, 42, 83}};
  for (const Stock& stock : stocks) {
    SCOPED_TRACE(std::to_string(stock.gap) + " " + std::to_string(stock.column2));
    // Neither the sequence nor the labels across are set here: the names expected below count on
    // the block from EntryBlock giving name order and three across.
    Pewlst3 p;
    p.Common.LabelGap = static_cast<float>(stock.gap);
    p.Common.LabelColumn2 = static_cast<float>(stock.column2);
    p.Common.LabelColumn3 = static_cast<float>(stock.column3);
    const std::string labels = p.Run(1.5f);
    std::vector<std::string> lines;
    // Cuts at each CR LF and keeps empty lines, since the blank lines of the gap are part of the
    // count. Anything after the last CR LF would be dropped.
    for (size_t at = 0, end; (end = labels.find("\r\n", at)) != std::string::npos; at = end + 2) {
      lines.push_back(labels.substr(at, end - at));
    }
    // Two rows of 4 + gap lines; the names of a row at columns 1, 2 and 3 of the stock.
    ASSERT_EQ(lines.size(), static_cast<size_t>(2 * (4 + stock.gap))) << labels;
    // The count asserted above makes this index and the one for the second row valid. With gap 2
    // there are 12 lines and the second row begins at index 6; with gap 5 there are 18 and it
    // begins at 9.
    const std::string& names = lines[0];
    EXPECT_EQ(names.find("MR BOB ADAMS, JR"), 0u);
    // The stock's columns count from 1 and find counts from 0, hence the 1 taken off.
    EXPECT_EQ(names.find("MRS ANN BROWN"), static_cast<size_t>(stock.column2 - 1));
    EXPECT_EQ(names.find("MRS EVE"), static_cast<size_t>(stock.column3 - 1));
    EXPECT_EQ(lines[static_cast<size_t>(4 + stock.gap)].find("MR JOHN SMITH"), 0u);
  }
}

TEST(Pewlst3, MailMergeFileReadsBackAsCsv) {
  Pewlst3 p;
  p.Common.SequenceCode = 3;
  const std::string file = p.Run(5);
  int unclosed = 0;
  const std::vector<CsvRow> rows = ParseCsv(file, &unclosed);
  EXPECT_EQ(unclosed, 0);
  // The heading and five persons. It has to stop the test on failure, because the loop below reads
  // rows up to index 5.
  ASSERT_EQ(rows.size(), 6u) << file;
  EXPECT_EQ(file.substr(0, file.find("\r\n")),
            "member,name_line,title,first_name,middle_initial,last_name,street1,street2,city,"
            "state,zip,seasonal,telephone,email,envelope");
  const std::vector<std::vector<std::string>> expected = {
      {"1", "MR JOHN SMITH", "MR", "JOHN", "", "SMITH", "1 CHURCH ST", "", "SPRINGFIELD", "IL",
       "62704", "", "(217) 555-0134", "", "0030"},
      {"2", "MR & MRS JOHN SMITH", "MRS", "MARY", "", "SMITH", "1 CHURCH ST", "", "SPRINGFIELD",
       "IL", "62704", "", "", "", ""},
      {"3", "MRS ANN BROWN", "MRS", "ANN", "", "BROWN", "22 ELM ST", "APT 4", "SPRINGFIELD", "IL",
       "62701-1234", "", "555-0199", "", "0010"},
      {"4", "MR BOB ADAMS, JR", "MR", "BOB", "", "ADAMS, JR", "1 CHURCH ST", "", "SPRINGFIELD",
       "IL", "62702", "", "", "", "0020"},
      // The seasonal address in its season, without the statements' "*"; CP437 as UTF-8.
      {"5", "MRS EVE \"EVIE\" CLARK", "MRS", "EVE \"EVIE\"", "", "CLARK", "9 PALM BEACH RD", "",
       "NAPLES", "FL", "34102", "Y", "", "", "0005"},
  };
  // Row 0 is the heading, so person i is in row i + 1.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i + 1].Fields, expected[i]);
  // Looks at the raw text, which the parsed rows cannot show: a field with a comma is quoted,
  // while plain ones such as MR and BOB are not.
  EXPECT_NE(file.find("\"MR BOB ADAMS, JR\",MR,BOB,,\"ADAMS, JR\""), std::string::npos);
  // Labels to a mail-merge file: the same file, the name lines by-passed when asked.
  p.Common.AddressConfiguration = 2;
  const std::string labels = p.Run(1.4f);
  EXPECT_EQ(labels.substr(0, labels.find("\r\n")), file.substr(0, file.find("\r\n")));
  // Without the by-pass this line would begin 2,MR & MRS JOHN SMITH, as in the first file.
  EXPECT_NE(labels.find("\r\n2,MRS MARY SMITH,MRS,MARY,"), std::string::npos) << labels;
  // The home address of a member out of season keeps its UTF-8 letter.
  p.Tm.SetToday("062226");
  // The date stands both in the machine's clock and in the block, so both are moved to June 22 and
  // agree.
  p.Common.TodayDate = "062226";
  // C3 A9 is the UTF-8 form of the é stored as the CP437 byte 82.
  EXPECT_NE(p.Run(5).find("5 CAF\xC3\xA9 ROW"), std::string::npos);
}

}  // namespace
}  // namespace pews
