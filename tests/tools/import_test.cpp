// pewsetup import-members: members from a CSV file into the member file in use and the indexes,
// all or nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include "formats/field_text.h"
#include "pewsetup/check_command.h"
#include "pewsetup/csv_reader.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/import_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/member_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "support/test_machine.h"

namespace pews {
namespace {

// The two bytes of a 16-bit number, low byte first, as the index files hold them: 300 gives 0x2C,
// 0x01.
std::string Int16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

TEST(Csv, QuotedFieldsHoldCommasQuotesAndLineEnds) {
  // Starts at -1 so that the 0 expected below must have been written by ParseCsv.
  int unclosed = -1;
  const std::vector<CsvRow> rows =
      ParseCsv("a,b\r\n\"1, 2\",\"say \"\"hi\"\"\"\n\n\"two\nlines\",x\nlast,", &unclosed);
  EXPECT_EQ(unclosed, 0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].Fields, (std::vector<std::string>{"1, 2", "say \"hi\""}));
  // Line is where the row starts in the file, with the skipped empty line counted, so that
  // messages point to the right place.
  EXPECT_EQ(rows[2].Line, 4);
  EXPECT_EQ(rows[2].Fields, (std::vector<std::string>{"two\nlines", "x"}));
  EXPECT_EQ(rows[3].Line, 6);
  // A comma at the very end, even without a line end after it, still opens an empty field.
  EXPECT_EQ(rows[3].Fields, (std::vector<std::string>{"last", ""}));
  ParseCsv("a\n\"open", &unclosed);
  // The quote left open is reported by the line it was opened on.
  EXPECT_EQ(unclosed, 2);
}

// Each test gets a new fixture and so its own empty directory. The order of use is Init, then Run
// with CSV text, then Record to look at the bytes written.
class Import : public testing::Test {
 protected:
  void Init(bool full) {
    InitOptions o;
    o.Today = "122226";
    o.FullMemberFile = full;
    std::string error;
    ASSERT_TRUE(InitInstallation(dir_.path(), o, &error)) << error;
  }
  // Writes the text over any earlier members.csv, runs the import and returns its status. The
  // streams are emptied first, so out_ and err_ hold only the latest Run.
  int Run(const std::string& csv, std::vector<std::string> more = {}) {
    dir_.WriteFile("members.csv", csv);
    std::vector<std::string> args = {(dir_.path() / "members.csv").string()};
    args.insert(args.end(), more.begin(), more.end());
    out_.str("");
    err_.str("");
    return RunImportMembersCommand(dir_.path(), args, out_, err_);
  }
  // Cuts record r, counted from 1, out of a file of fixed-length records: r = 3 with length 143
  // starts at byte 286. substr throws if the file ends before that.
  std::string Record(const std::string& name, int length, int r) {
    return dir_.ReadFile(name).substr(static_cast<size_t>(r - 1) * length, length);
  }
  TempDir dir_;
  std::ostringstream out_, err_;
};

// As spreadsheets save it: headings in any case with blanks for underscores, a ZIP+4 with its
// hyphen, and a file separated by semicolons.
TEST_F(Import, TakesTheFileAsASpreadsheetSavesIt) {
  Init(false);
  for (const char* csv :
       {"Last Name,First_Name, ZIP ,Envelope\nSmith,John,62702-1234,12\n",
        "last name;first name;zip;envelope\nSmith;John;62702-1234;12\n"}) {
    SCOPED_TRACE(csv);
    // The second pass finds the member of the first, so it needs --replace; the first pass shows
    // that the option does no harm on an empty installation.
    ASSERT_EQ(Run(csv, {"--replace"}), 0) << err_.str();
    const std::string record = Record("data/MASCON.DAT", 143, 1);
    EXPECT_EQ(record.substr(20, 5), "SMITH");
    EXPECT_EQ(record.substr(50, 4), "JOHN");
    // The hyphen is dropped, so the nine digits fill the field exactly and the envelope follows
    // directly, padded with zeros to four digits.
    EXPECT_EQ(record.substr(130, 9), "627021234");
    EXPECT_EQ(record.substr(139, 4), "0012");
  }
}

TEST_F(Import, BuildsTheMemberFileAndSortedIndexes) {
  Init(false);
  // The rows are out of order by name and by envelope, so sorted indexes cannot come about by
  // chance. They also mix amounts with and without a dollar sign, thousands comma and decimals.
  ASSERT_EQ(Run("last_name,first_name,title,address1,city,state,zip,envelope,pledge1,pledge2,"
                "frequency,prepaid1,next_pledge1\n"
                "SMITH,JOHN,MR,\"12 ELM ST, APT 2\",SPRINGFIELD,IL,62701,42,520,,w,,600.50\n"
                "ADAMS,ANN,MRS,1 OAK DR,SPRINGFIELD,IL,627011234,7,\"$1,040.00\",100.5,M,260,\n"
                "\n"
                "SMITH,JANE,MS,12 ELM ST,SPRINGFIELD,IL,62701,0,,,,,\n"
                "BAKER,AL,,9 PINE CT,LAKEWOOD,IL,62704,19,,,,,\n"),
            0)
      << err_.str();
  // JANE has envelope 0, which means none, so four members make only three envelopes.
  EXPECT_NE(out_.str().find("Imported 4 members, 3 envelopes"), std::string::npos) << out_.str();

  // Member k in MAS.NDX record k, present, at MASCON.DAT record k.
  EXPECT_EQ(dir_.ReadFile("system/MAS.NDX").size(), 4u * 9);
  // Each record is 9 bytes: the mark for present, the record number in MASCON.DAT, and five
  // characters of text.
  EXPECT_EQ(Record("system/MAS.NDX", 9, 2), Int16(1) + Int16(2) + "    0");
  const std::string adams = Record("data/MASCON.DAT", 143, 2);
  EXPECT_EQ(adams.substr(0, 5), "00002");
  EXPECT_EQ(adams.substr(5, 15), "MRS            ");
  EXPECT_EQ(adams.substr(20, 8), "ADAMS   ");
  EXPECT_EQ(adams.substr(50, 4), "ANN ");
  // ZIP and envelope lie side by side: 627011234, then 0007.
  EXPECT_EQ(adams.substr(130, 13), "6270112340007");
  EXPECT_EQ(Record("data/MASCON.DAT", 143, 1).substr(63, 25), "12 ELM ST, APT 2         ");
  // No envelope is stored as zeros in the member's record and gets no entry in ENV.NDX.
  EXPECT_EQ(Record("data/MASCON.DAT", 143, 3).substr(139, 4), "0000");

  // NAM.NDX in key order: ADAMAN, BAKEA, SMITJH (JOHN), SMITJN (JANE).
  const std::string names = dir_.ReadFile("system/NAM.NDX");
  ASSERT_EQ(names.size(), 4u * 9);
  // Each entry is a 7-character key and a 2-byte member number. In these keys four letters of the
  // last name are followed by the first and third letters of the first name; AL has no third,
  // which leaves a blank. JOHN (H) therefore comes before JANE (N).
  EXPECT_EQ(names, "ADAMAN " + Int16(2) + "BAKEA  " + Int16(4) + "SMITJH " + Int16(1) + "SMITJN " +
                       Int16(3));

  // ENV.NDX in envelope order 7, 19, 42, ENVNY.NDX beside it with next year's pledges.
  EXPECT_EQ(dir_.ReadFile("system/ENV.NDX").size(), 3u * 49);
  // Amounts are kept in cents as 7 characters of text: $1,040.00 becomes 104000 and 100.5 becomes
  // 10050. The entry is 6 bytes of numbers, three amounts, the frequency and three more amounts,
  // 49 in all; the prepaid 260 opens the second group.
  EXPECT_EQ(Record("system/ENV.NDX", 49, 1), Int16(7) + Int16(2) + Int16(0) + " 104000" +
                                                 " 10050 " + " 0     " + "M" + " 26000 " +
                                                 " 0     " + " 0     ");
  EXPECT_EQ(Record("system/ENV.NDX", 49, 2).substr(0, 4), Int16(19) + Int16(4));
  // The small w of the CSV is stored as a capital.
  EXPECT_EQ(Record("system/ENV.NDX", 49, 3).substr(0, 28),
            Int16(42) + Int16(1) + Int16(0) + " 52000 " + " 0     " + " 0     " + "W");
  // The amount from next_pledge1 stands where ENV.NDX has pledge1, so the two files share one
  // layout.
  EXPECT_EQ(Record("system/ENVNY.NDX", 49, 3).substr(0, 13),
            Int16(42) + Int16(1) + Int16(0) + " 60050 ");

  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(dir_.path(), &error);
  ASSERT_TRUE(installation.has_value()) << error;
  std::string problems;
  // All problems are gathered into one string, so a failure prints the whole list and not just the
  // first.
  for (const CheckProblem& p : CheckInstallation(*installation->Files, installation->Settings)) {
    problems += p.Text() + "\n";
  }
  EXPECT_EQ(problems, "");
}

TEST_F(Import, FullMemberFileTakesHouseholdsSeasonsAndPreferredNames) {
  Init(true);
  ASSERT_EQ(Run("last_name,first_name,sex,relation,household_head,preferred_name,seasonal_street,"
                "seasonal_city,seasonal_state,seasonal_zip,seasonal_from,seasonal_to,envelope\n"
                "OLSON,CARL,M,01,1,,9 BEACH RD,NAPLES,FL,34102,1101,0331,5\n"
                "OLSON,MARGARET,F,16,1,PEG,,,,,,,\n"),
            0)
      << err_.str();
  // Member 2 at the record pair 3-4.
  EXPECT_EQ(Record("system/MAS.NDX", 9, 2).substr(0, 4), Int16(1) + Int16(3));
  // Each member takes two records of 345 bytes, member k at 2k - 1 and 2k. The odd one is called
  // main here, the even one cont.
  const std::string main1 = Record("data/MASFL.DAT", 345, 1);
  EXPECT_EQ(main1.substr(300, 25), "9 BEACH RD               ");
  EXPECT_EQ(main1.substr(340, 4), "1101");
  EXPECT_EQ(main1.substr(150, 4), "0005");
  const std::string cont1 = Record("data/MASFL.DAT", 345, 2);
  EXPECT_EQ(cont1.substr(228, 1), "M");
  // State, ZIP padded to nine and the last day of the season. The seasonal street and the first
  // day are in the main record instead, so one address is spread over both.
  EXPECT_EQ(cont1.substr(303, 15), "FL34102    0331");
  const std::string cont2 = Record("data/MASFL.DAT", 345, 4);
  // household_head is a member number, stored in five digits; both rows name member 1, the first
  // row of the file.
  EXPECT_EQ(cont2.substr(159, 5), "00001");
  EXPECT_EQ(cont2.substr(224, 2), "16");
  EXPECT_EQ(cont2.substr(333, 10), "PEG       ");
}

TEST_F(Import, FullMemberFileTakesWhatTheListingsSelectBy) {
  Init(true);
  // Written before the import, because the refusals at the end of this test depend on these
  // settings: only two kinds of attendance exist, and codes have upper limits.
  dir_.WriteFile("PEWS.INI", dir_.ReadFile("PEWS.INI") +
                                 "[installation]\nattendance = Worship, Sunday school\n"
                                 "code_counts = 0908070600050400000003\n");
  ASSERT_EQ(Run("last_name,first_name,status,marital_status,membership_type,telephone,email,"
                "carrier_route,school_grade,birth_date,membership_date,shut_in,occupation,"
                "talents,present_groups,attendance\n"
                "OLSON,CARL,a,M,2,(217) 555-0134,carl@example.org,c012,,3/15/1961,2001-09-01,"
                "yes,04,\"1, 3 5\",2,\"1:0104 0111; 2:01/07/2026\"\n"
                "OLSON,KARI,C,S,,555-0199,,C012,k,06/30/2015,,3,,,,\n"),
            0)
      << err_.str();
  const std::string main1 = Record("data/MASFL.DAT", 345, 1);
  // Status, marital status and membership type, one character each. The blank after them is the
  // place of the termination type, filled in further down.
  EXPECT_EQ(main1.substr(5, 4), "AM2 ");
  // Only the digits of the telephone number are stored, ten places wide, and the carrier route
  // becomes capitals.
  EXPECT_EQ(main1.substr(132, 18), "2175550134C012    ");
  EXPECT_EQ(main1.substr(158, 16), "carl@example.org");
  const std::string cont1 = Record("data/MASFL.DAT", 345, 2);
  EXPECT_EQ(cont1.substr(15, 12), "02          ");
  // Two dates side by side as month, day, year. 3/15/1961 and 2001-09-01 are written differently
  // in the CSV but end up in the same form.
  EXPECT_EQ(cont1.substr(39, 16), "0315196109012001");
  // Occupation 04, two blanks, then 00 for a shut_in of "yes", then room for six talents of two
  // digits each. The commas and blanks between the talents may be mixed.
  EXPECT_EQ(cont1.substr(111, 18), "04  00010305      ");
  const std::string main2 = Record("data/MASFL.DAT", 345, 3);
  // A number without area code starts at the left of the field and leaves three blanks.
  EXPECT_EQ(main2.substr(132, 18), "5550199   C012  K ");
  EXPECT_EQ(Record("data/MASFL.DAT", 345, 4).substr(115, 2), "03");
  // Kind 1 on January 4 and 11 of the open year (2026), kind 2 on January 7.
  EXPECT_EQ(dir_.ReadFile("data/ATTEND.DAT").size(), 128u);
  // The record starts with the member in five digits, the kind in two and the year in four; the
  // days follow from byte 11 as bits.
  EXPECT_EQ(Record("data/ATTEND.DAT", 64, 1).substr(0, 11), "00001012026");
  EXPECT_EQ(Record("data/ATTEND.DAT", 64, 1)[11], '\x08');  // day 4: bit 3
  EXPECT_EQ(Record("data/ATTEND.DAT", 64, 2).substr(0, 11), "00001022026");

  // member --set: a person gone, and a day of attendance added to those there.
  ASSERT_EQ(RunMemberCommand(dir_.path(),
                             {"1", "--set", "status=H", "termination_date=2026-12-27",
                              "termination_type=2", "attendance=1:0118"},
                             out_, err_),
            0)
      << err_.str();
  // Status and termination type change, while the M and the 2 between them stay as imported.
  EXPECT_EQ(Record("data/MASFL.DAT", 345, 1).substr(5, 4), "HM22");
  EXPECT_EQ(Record("data/MASFL.DAT", 345, 2).substr(79, 8), "12272026");
  // The new day goes into the record already there for this member, kind and year, so the file
  // does not grow.
  EXPECT_EQ(dir_.ReadFile("data/ATTEND.DAT").size(), 128u);
  // Day d is bit (d - 1) mod 8 of byte (d - 1) / 8. Day 4 gives 0x08 in the first byte, day 11
  // gives 0x04 in the second and day 18 gives 0x02 in the third.
  EXPECT_EQ(Record("data/ATTEND.DAT", 64, 1).substr(11, 3), std::string("\x08\x04\x02", 3));
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(dir_.path(), &error);
  ASSERT_TRUE(installation) << error;
  std::string problems;
  for (const CheckProblem& p : CheckInstallation(*installation->Files, installation->Settings)) {
    problems += p.Text() + "\n";
  }
  EXPECT_EQ(problems, "");

  // Refused by row and column, with the words the screen and --set use as well.
  struct Case {
    const char* Row;
    const char* Message;
  };
  // The commas place each faulty value under its heading, so four of them before the 7 put it in
  // column 5. A comma added or lost here changes the column that the message names.
  const Case cases[] = {
      {"X,Y,Q,,,,,,,,,,,,,", "column 3 (status): \"Q\" is no status (A, I, P, O, H, S or C)"},
      {"X,Y,,,7,,,,,,,,,,,", "column 5 (membership_type): type 7 is above the 3 membership types"},
      {"X,Y,,,,555-01,,,,,,,,,,", "column 6 (telephone): \"555-01\" is no telephone number"},
      {"X,Y,,,,,carl.example.org,,,,,,,,,", "column 7 (email): \"carl.example.org\" is no e-mail"},
      {"X,Y,,,,,,,,02/30/1961,,,,,,", "column 10 (birth_date): \"02/30/1961\" is no date"},
      {"X,Y,,,,,,,,,,,10,,,", "column 13 (occupation): code 10 is above the 9 codes"},
      {"X,Y,,,,,,,,,,,,1 2 3 4 5 6 7,,", "column 14 (talents): more than 6 codes"},
      {"X,Y,,,,,,,,,,,,,,3:0104", "column 16 (attendance): attendance kind 3 is not one of the 2"},
  };
  // The two members imported above are still there, hence --replace: the refusal must come from
  // the row itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Row);
    EXPECT_EQ(Run("last_name,first_name,status,marital_status,membership_type,telephone,email,"
                  "carrier_route,school_grade,birth_date,membership_date,shut_in,occupation,"
                  "talents,present_groups,attendance\n" +
                      std::string(c.Row) + "\n",
                  {"--replace"}),
              1);
    EXPECT_NE(err_.str().find(c.Message), std::string::npos) << err_.str();
  }
}

TEST_F(Import, NamesEachBadRowByLineAndColumnAndWritesNothing) {
  // Says is the start of the message after the file name; the message may go on beyond it.
  struct Case {
    const char* Fault;
    std::string Csv;
    std::string Says;  // the text of the first error
  };
  const std::string head = "last_name,first_name,envelope,pledge1,frequency\n";
  const Case cases[] = {
      {"a row that ends early", head + "SMITH,JOHN,4,100,W\nJONES,MARY\n",
       "line 3, column 3 (envelope): missing"},
      {"an envelope out of range", head + "SMITH,JOHN,10000,,\n",
       "line 2, column 3 (envelope): envelope 10000 is out of range"},
      {"an envelope that is no number", head + "SMITH,JOHN,4A,,\n",
       "line 2, column 3 (envelope): \"4A\" is not an envelope number"},
      {"an envelope given twice", head + "SMITH,JOHN,4,,\n\nJONES,MARY,4,,\n",
       "line 4, column 3 (envelope): envelope 4 is given twice (first on line 2)"},
      {"an amount that is not a number", head + "SMITH,JOHN,4,12.5x,\n",
       "line 2, column 4 (pledge1): \"12.5x\" is not an amount"},
      {"an amount too large for its field", head + "SMITH,JOHN,4,123456789,\n",
       "line 2, column 4 (pledge1): 123456789 is too large"},
      {"a frequency that is none", head + "SMITH,JOHN,4,100,X\n",
       "line 2, column 5 (frequency): \"X\" is no frequency"},
      {"a name longer than its field", head + "SMITH,JOHNATHANIELSON,4,,\n",
       "line 2, column 2 (first_name): \"JOHNATHANIELSON\" is longer than the 12 characters"},
      {"a column that does not exist", "last_name,envelop\nSMITH,4\n",
       "line 1, column 2 (envelop): no such column \"envelop\"; the columns are: title, "
       "last_name, first_name, middle_initial, address1, address2, city, state, zip, envelope, "},
      {"a column of the full member file only", "last_name,sex\nSMITH,M\n",
       "line 1, column 2 (sex): kept only in the full member file"},
      {"no last name column", "first_name\nJOHN\n", "line 1: no column last_name"},
      {"an empty last name", head + ",JOHN,4,,\n", "line 2, column 1 (last_name): empty"},
      {"a character the PC set lacks", head + "SMITH\u20AC,JOHN,4,,\n",
       "line 2, column 1 (last_name): \"\u20AC\" is not in the PC character set"},
      {"bytes that are no UTF-8", head + "SMITH\xFF,JOHN,4,,\n",
       "line 2, column 1 (last_name): holds bytes that are not UTF-8 text"},
      // The message shows the name as written, not as the PC bytes it would be stored in.
      {"an accented name longer than its field",
       head +
           "SMITH,\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9,4,"
           ",\n",
       "line 2, column 2 (first_name): "
       "\"\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\" is "
       "longer than the 12"},
  };
  // One installation serves all the cases, which works only because a refused import leaves it
  // empty. A case that did write would also make the later ones fail.
  Init(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Fault);
    EXPECT_EQ(Run(c.Csv), 1);
    const std::string errors = err_.str();
    EXPECT_NE(errors.find("members.csv: " + c.Says), std::string::npos) << errors;
    // The closing words must tell the user that not even the good rows went in.
    EXPECT_NE(errors.find("nothing written"), std::string::npos) << errors;
    for (const char* name : {"system/MAS.NDX", "system/NAM.NDX", "system/ENV.NDX",
                             "system/ENVNY.NDX", "data/MASCON.DAT"}) {
      EXPECT_EQ(dir_.ReadFile(name), "") << name;
    }
  }
  // Nothing left behind under another name either.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    // Looks for the name a file carries while it is being written. The whole path is searched,
    // including that of the temporary directory.
    EXPECT_EQ(entry.path().string().find(".NEW"), std::string::npos) << entry.path();
  }
}

// Members are made as they are written: one that does not fit, after others were written, still
// leaves the files in use as they were and no file under another name.
TEST_F(Import, AMemberThatDoesNotFitReplacesNothing) {
  Init(false);
  // Gives the files real contents first, so that unchanged can be told from empty.
  ASSERT_EQ(Run("last_name,first_name,envelope\nSMITH,JOHN,4\n"), 0) << err_.str();
  const std::vector<std::string> names = {"system/MAS.NDX", "system/NAM.NDX", "system/ENV.NDX",
                                          "system/ENVNY.NDX", "data/MASCON.DAT"};
  std::vector<std::string> before;
  for (const std::string& name : names) before.push_back(dir_.ReadFile(name));
  std::string error;
  std::optional<SetupInstallation> church = OpenSetupInstallation(dir_.path(), &error);
  ASSERT_TRUE(church) << error;
  // Built by hand and not from a CSV, since ParseMembersCsv would refuse the amount before
  // anything was written. Only the last of the three is at fault, so the error comes after two
  // members have been handled.
  std::vector<SetupMember> members(3);
  for (SetupMember& m : members) m.LastName = "JONES";
  members[2].Envelope = 7;
  members[2].Frequency = "W";
  members[2].Pledge[0] = 100'000'000'000;  // no 7-character pledge field holds it
  // The error reaches the caller as an exception, and the checks below show the state it leaves
  // behind.
  EXPECT_THROW(WriteMemberFiles(*church->Files, church->Set, members), FieldOverflow);
  for (size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(dir_.ReadFile(names[i]), before[i]) << names[i];
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    EXPECT_EQ(entry.path().string().find(".NEW"), std::string::npos) << entry.path();
  }
}

TEST(ParseMembersCsv, AmountsTakeCommasOnlyBetweenThousands) {
  // A comma anywhere else (a decimal comma, a slip) must not silently make another sum.
  struct Case {
    const char* Written;
    int64_t Cents;  // -1: refused
  };
  // One decimal digit counts as tens of cents, so 520.5 is 52050, and .5 needs no zero before it.
  // "1,50" is refused instead of being taken for 150 dollars.
  const Case cases[] = {
      {"1,040.00", 104000}, {"$1,040", 104000}, {"12,345", 1234500}, {"520.5", 52050},
      {".5", 50},           {"1,0,0", -1},      {"1,50", -1},        {",100", -1},
      {"100,", -1},         {"1,0000", -1},     {"1.000,00", -1},    {"1,040.0,0", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Written);
    std::vector<ImportError> errors;
    // The amount is put in quotes so that its comma does not split it into two fields.
    const std::vector<SetupMember> members = ParseMembersCsv(
        std::string("last_name,pledge1\nSMITH,\"") + c.Written + "\"\n", false, errors);
    if (c.Cents < 0) {
      // ASSERT and not EXPECT, because the next line reads errors[0].
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].Text(), std::string("line 2, column 2 (pledge1): \"") + c.Written +
                                      "\" is not an amount of dollars (such as 1250 or 1250.50)");
    } else {
      ASSERT_EQ(members.size(), 1u);
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(members[0].Pledge[0], c.Cents);
    }
  }
}

TEST(ParseMembersCsv, ALastNameRefusedForItsFaultIsNotAlsoCalledEmpty) {
  // One name is a character longer than the field of 30; the other has a euro sign, which the PC
  // character set lacks.
  for (const std::string& name : {std::string(31, 'A'), std::string("SMITH\u20AC")}) {
    SCOPED_TRACE(name);
    std::vector<ImportError> errors;
    EXPECT_TRUE(ParseMembersCsv("last_name\n" + name + "\n", false, errors).empty());
    // Exactly one error: a name that was refused and so not kept must not be reported a second
    // time as missing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Text().find("empty"), std::string::npos) << errors[0].Text();
  }
}

TEST_F(Import, CountsOneMemberAndOneCharacterInTheSingular) {
  Init(false);
  EXPECT_EQ(Run("last_name,middle_initial\nSMITH,AB\n"), 1);
  EXPECT_NE(err_.str().find("\"AB\" is longer than the 1 character of the field"),
            std::string::npos)
      << err_.str();
  // Needs no --replace, since the refused run before it stored no member.
  ASSERT_EQ(Run("last_name,envelope\nSMITH,4\n"), 0) << err_.str();
  // The whole output is compared, so any extra line fails as well.
  EXPECT_EQ(out_.str(), "Imported 1 member, 1 envelope, into data/MASCON.DAT\n");
}

TEST(ParseMembersCsv, NamesAreStoredInCapitalsUnlessTheirCaseIsKept) {
  // Small accented letters in UTF-8, which must be both converted to the PC set and, by default,
  // turned into capitals.
  const std::string csv = "last_name,first_name,title,city\nM\u00fcller,jos\u00e9,Rev.,Paris\n";
  struct Case {
    bool KeepCase;
    std::string Last, First;
  };
  const Case cases[] = {
      {false, "M\x9aLLER", "JOS\x90"},  // CP437: 154 U umlaut, 144 E acute
      {true, "M\x81ller", "jos\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.KeepCase);
    std::vector<ImportError> errors;
    // The last argument is left out in the other tests of ParseMembersCsv here, which then get its
    // default.
    const std::vector<SetupMember> members = ParseMembersCsv(csv, false, errors, c.KeepCase);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0].LastName, c.Last);
    EXPECT_EQ(members[0].FirstName, c.First);
    EXPECT_EQ(members[0].Title, "Rev.");  // only the names the search is typed for
    EXPECT_EQ(members[0].City, "Paris");
  }
}

TEST(ParseMembersCsv, ALongFieldIsCutInItsMessage) {
  std::vector<ImportError> errors;
  EXPECT_TRUE(
      ParseMembersCsv("last_name\n" + std::string(5000, 'A') + "\n", false, errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  // 40 characters and three dots stand for the 5000, so that one bad field cannot flood the
  // screen.
  EXPECT_EQ(errors[0].Text(), "line 2, column 1 (last_name): \"" + std::string(40, 'A') +
                                  "...\" is longer than the 30 characters of the field");
}

TEST_F(Import, ACsvThatIsADirectoryIsNamedAsSuch) {
  Init(false);
  std::filesystem::create_directory(dir_.path() / "members");
  // Called directly, since Run would write a members.csv and pass that instead.
  EXPECT_EQ(RunImportMembersCommand(dir_.path(), {(dir_.path() / "members").string()}, out_, err_),
            1);
  EXPECT_EQ(err_.str(), "pewsetup import-members: " + (dir_.path() / "members").string() +
                            " is a directory, not a CSV file\n");
}

TEST(ParseMembersCsv, RefusesMoreMembersThanTheIndexesCanNumber) {
  // With the full member file member k takes records 2k - 1 and 2k: 16384 members fill the
  // 2-byte record numbers of MAS.NDX.
  std::string csv = "last_name\n";
  for (int i = 0; i < 16385; ++i) csv += "SMITH\n";
  std::vector<ImportError> errors;
  // One row over the limit refuses the whole file; the first 16384 are not handed back.
  EXPECT_TRUE(ParseMembersCsv(csv, true, errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Text(), "line 16386: more than 16384 members: the indexes hold no more");
  // Cuts off the last "SMITH\n", six characters, which leaves exactly the number allowed.
  csv.resize(csv.size() - 6);
  EXPECT_EQ(ParseMembersCsv(csv, true, errors).size(), 16384u);
  // The same vector still held the error of the first call, so this also shows that
  // ParseMembersCsv empties it.
  EXPECT_TRUE(errors.empty());
}

TEST_F(Import, NeverReplacesMembersThatHaveContributions) {
  Init(false);
  ASSERT_EQ(Run("last_name,envelope\nSMITH,1\n"), 0) << err_.str();
  // Members without contributions may be replaced, but only when asked for: the same CSV is
  // refused here and taken two lines below.
  EXPECT_EQ(Run("last_name,envelope\nJONES,1\n"), 1);
  EXPECT_NE(err_.str().find("--replace"), std::string::npos) << err_.str();
  EXPECT_EQ(Run("last_name,envelope\nJONES,1\n", {"--replace"}), 0) << err_.str();
  EXPECT_EQ(Record("data/MASCON.DAT", 143, 1).substr(20, 5), "JONES");

  // A separate installation, as the demo church brings the contributions that the fixture's
  // directory lacks.
  TempDir church;
  InitOptions o;
  o.Today = "122226";
  std::string error;
  ASSERT_TRUE(InitInstallation(church.path(), o, &error)) << error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(church.path(), &error);
  ASSERT_TRUE(MakeDemoChurch(*installation, 10, &error)) << error;
  // Kept from before the attempt, to show that the refusal left the envelope index untouched.
  const std::string env = church.ReadFile("system/ENV.NDX");
  church.WriteFile("members.csv", "last_name,envelope\nJONES,1\n");
  std::ostringstream out, err;
  // Here --replace is given and still refused, because the envelopes lead to contributions that
  // would then belong to other members.
  EXPECT_EQ(RunImportMembersCommand(
                church.path(), {(church.path() / "members.csv").string(), "--replace"}, out, err),
            1);
  EXPECT_NE(err.str().find("already holds contributions"), std::string::npos) << err.str();
  EXPECT_EQ(church.ReadFile("system/ENV.NDX"), env);
}

}  // namespace
}  // namespace pews
