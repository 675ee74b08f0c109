/*
 * Checks the member files at three levels: index and member records as byte strings, the date and
 * name key rules, and searches and writes over whole file sets. The record tests decode bytes laid
 * out by hand and encode them again, so a field that moved or a kept byte that was lost shows as a
 * difference. The search tests fill a MemberFixture, write it into MemoryFiles, open the set and
 * look members up through the name index. Options "00" give the contribution member record of 143
 * bytes and "10" the full one of two 345-byte halves; the last two tests run over both.
 */
#include "formats/member_files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/run_time_error.h"
#include "support/member_fixture.h"
#include "support/memory_files.h"

namespace pews {
namespace {

// resize cuts as well as fills, so text longer than the width silently loses its end.
std::string Pad(std::string text, size_t width, char with = ' ') {
  text.resize(width, with);
  return text;
}

// The length 9 is given because the second byte is a NUL, which would otherwise end the string.
// The literal is split because \x01 followed directly by AB would be read as one longer hex
// escape.
TEST(MemberIndex, RecordsHaveTheirBytes) {
  // MAS.NDX: present 1, record 0x0105, the rest kept as it was.
  const std::string mas(
      "\x01\x00\x05\x01"
      "AB C7",
      9);
  // Numbers are two bytes with the low byte first: 05 01 is 5 + 1 * 256 = 261. The five bytes
  // after them belong to no field checked here, yet Encode must give them back.
  const MemberIndexEntry entry = MemberIndexEntry::Decode(mas);
  EXPECT_EQ(entry.MemberPresent, 1);
  EXPECT_EQ(entry.MemberRecord, 261);
  EXPECT_EQ(entry.Encode(), mas);

  // Seven bytes of key, then the member number low byte first: 2A 00 is 42.
  const std::string nam("SMITJH \x2A\x00", 9);
  const NameIndexEntry name = NameIndexEntry::Decode(nam);
  EXPECT_EQ(name.NameKey, "SMITJH ");
  EXPECT_EQ(name.MemberNumber, 42);
  // A key of six characters is blank-filled to seven on the way out, and 300 = 1 * 256 + 44
  // becomes 2C 01.
  EXPECT_EQ((NameIndexEntry{"X   AN", 300}).Encode(), std::string("X   AN \x2C\x01", 9));
}

// The pieces add up to 143 bytes, with the zip as nine bare digits from byte 130 and the envelope
// number in the last four, from byte 139.
TEST(MemberRecordTest, MasconFieldsSitWhereTheFileHasThem) {
  const std::string bytes = "00012" + Pad("REV. AND MRS.", 15) + Pad("JOHNSON", 30) +
                            Pad("MARGARET", 12) + "Q" + Pad("12 ELM ST", 25) + Pad("APT 4", 25) +
                            Pad("PEORIA", 15) + "IL" + "616040123" + "0042";
  ASSERT_EQ(bytes.size(), 143u);
  MemberRecord m = MemberRecord::DecodeMascon(bytes);
  EXPECT_EQ(m.MemberNumberValue(), 12);
  // Text fields keep their blank fill when decoded, so a comparison has to use the full field
  // width.
  EXPECT_EQ(m.Title, Pad("REV. AND MRS.", 15));
  EXPECT_EQ(m.LastName, Pad("JOHNSON", 30));
  EXPECT_EQ(m.FirstName, Pad("MARGARET", 12));
  EXPECT_EQ(m.MiddleInitial, "Q");
  EXPECT_EQ(m.AddressLine2, Pad("APT 4", 25));
  EXPECT_EQ(m.City, Pad("PEORIA", 15));
  EXPECT_EQ(m.State, "IL");
  EXPECT_EQ(m.Zip, "616040123");
  EXPECT_EQ(m.EnvelopeValue(), 42);
  // The contribution record has no seasonal end date, so the field is empty text, and InSeason has
  // to answer false for it.
  EXPECT_EQ(m.SeasonalTo, "");
  EXPECT_FALSE(InSeason(m, "011526"));
  EXPECT_EQ(m.EncodeMascon(), bytes);
  // Setting one field may change its own four bytes, 139 to 142, and nothing else in the record.
  m.EnvelopeNumber = "0108";
  std::string changed = bytes;
  changed.replace(139, 4, "0108");
  EXPECT_EQ(m.EncodeMascon(), changed);
}

TEST(MemberRecordTest, MasflKeepsEveryUnusedByte) {
  // Unused bytes hold characters that no field would write, so a writer that blanks them shows.
  std::string main(345, '#');
  main.replace(0, 5, "00003");
  main.replace(9, 4, "MRS ");
  main.replace(13, 30, Pad("OLSEN", 30));
  main.replace(43, 12, Pad("INGRID", 12));
  main.replace(150, 4, "0215");
  // The seasonal address is split over the two halves: street, city and start date stand from byte
  // 300 of the first, state, zip and end date from byte 303 of the second. AddressOn needs both to
  // give it whole.
  main.replace(300, 25, Pad("4 DUNE WAY", 25));
  main.replace(325, 15, Pad("SARASOTA", 15));
  main.replace(340, 4, "1101");
  // The filler differs from that of the first half, so bytes carried over from the wrong half
  // would show too.
  std::string continuation(345, '%');
  continuation.replace(159, 65, Pad("00001", 65));
  continuation.replace(224, 2, "16");
  continuation.replace(228, 1, "F");
  continuation.replace(303, 2, "FL");
  continuation.replace(305, 9, "342360000");
  continuation.replace(314, 4, "0331");
  continuation.replace(333, 10, Pad("INGE", 10));

  MemberRecord m = MemberRecord::DecodeMasfl(main, continuation);
  EXPECT_EQ(m.Title, "MRS ");
  EXPECT_EQ(m.EnvelopeValue(), 215);
  EXPECT_EQ(m.HouseholdHead(), 1);
  EXPECT_EQ(m.Relation(), 2);  // 16 is relation 2 with the preferred name
  EXPECT_TRUE(m.UsesPreferredName());
  // With the preferred name in use this is the ten-byte INGE from byte 333 of the second half, not
  // the twelve-byte INGRID of FirstName.
  EXPECT_EQ(m.AddressFirstName(), Pad("INGE", 10));
  EXPECT_EQ(m.Sex, "F");
  EXPECT_EQ(m.EncodeMasflMain(), main);
  EXPECT_EQ(m.EncodeMasflContinuation(), continuation);

  // Today is given as MMDDYY. December 15 lies in a season that runs from November 1 over the year
  // end to March 31.
  const MailingAddress winter = AddressOn(m, "121526");
  EXPECT_TRUE(winter.Seasonal);
  EXPECT_EQ(winter.Street1, Pad("4 DUNE WAY", 25));
  EXPECT_EQ(winter.State, "FL");
  // An extension of 0000 is left off in print, while 0123 follows a hyphen.
  EXPECT_EQ(PrintedZip(winter.Zip), "34236");
  EXPECT_EQ(PrintedZip("616040123"), "61604-0123");
}

TEST(MemberRecordTest, MasflSelectionFieldsSitAtTheirBytes) {
  // A record made by hand byte for byte: every selection field at its place, the bytes kept
  // around them holding characters no field writes.
  std::string main(345, '#');
  main.replace(0, 5, "00007");
  main.replace(5, 4, "AM24");  // status, marital status, membership type, termination type
  main.replace(132, 10, "2175550134");
  main.replace(142, 4, "C012");
  main.replace(148, 2, "K ");
  main.replace(158, 64, Pad("ann.olsen@example.org", 64));
  std::string continuation(345, '%');
  // A code list packs two digits a code from the left and leaves the rest blank: 0307 is codes 3
  // and 7. Twelve bytes have room for six codes.
  continuation.replace(15, 12, Pad("0307", 12));
  continuation.replace(27, 12, Pad("11", 12));
  // Eight dates of eight bytes, MMDDYYYY, in the order birth, membership, CDate, baptism,
  // marriage, termination, pastoral, last visit. Termination is the sixth, so it starts at 39 + 5
  // * 8 = 79, where the blank record below is checked.
  continuation.replace(39, 64,
                       "03151961"
                       "09012001"
                       "05201975"
                       "04021961"
                       "06141986"
                       "        "
                       "11302026"
                       "12062026");
  // Occupation takes bytes 111-112 and geographic area 113-114; the two blanks at 115 are the
  // shut-in field.
  continuation.replace(111, 6, "0412  ");
  continuation.replace(117, 12, "010205      ");
  continuation.replace(129, 12, Pad("08", 12));

  MemberRecord m = MemberRecord::DecodeMasfl(main, continuation);
  EXPECT_EQ(m.Status, "A");
  EXPECT_EQ(m.MaritalStatus, "M");
  EXPECT_EQ(m.MembershipType, "2");
  EXPECT_EQ(m.TerminationType, "4");
  EXPECT_EQ(PrintedTelephone(m.Telephone), "(217) 555-0134");
  EXPECT_EQ(m.CarrierRoute, "C012");
  EXPECT_EQ(m.SchoolGrade, "K ");
  EXPECT_EQ(m.Email, Pad("ann.olsen@example.org", 64));
  EXPECT_EQ(CodeValues(m.PresentGroups), (std::vector<int>{3, 7}));
  EXPECT_EQ(CodeValues(m.PastGroups), (std::vector<int>{11}));
  EXPECT_EQ(m.BirthDate, "03151961");
  EXPECT_EQ(m.MembershipDate, "09012001");
  EXPECT_EQ(m.CDate, "05201975");
  EXPECT_EQ(m.BaptismDate, "04021961");
  EXPECT_EQ(m.MarriageDate, "06141986");
  EXPECT_EQ(m.TerminationDate, "        ");
  EXPECT_EQ(m.PastoralDate, "11302026");
  EXPECT_EQ(m.LastVisitDate, "12062026");
  EXPECT_EQ(m.Occupation, "04");
  EXPECT_EQ(m.GeographicArea, "12");
  // Blank means not shut in. The record written below holds 00 there and counts as shut in, so the
  // answer cannot rest on a number above zero.
  EXPECT_FALSE(m.IsShutIn());
  EXPECT_EQ(CodeValues(m.Talents), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(CodeValues(m.Interests), (std::vector<int>{8}));
  EXPECT_EQ(m.EncodeMasflMain(), main);
  EXPECT_EQ(m.EncodeMasflContinuation(), continuation);

  // Written from a blank record, the same fields land on the same bytes.
  MemberRecord written = MemberRecord::Blank(true);
  written.ShutIn = "00";
  written.Talents = CodeList({1, 2, 5});
  // Seven digits stand at the left of the ten-byte field with three blanks after them, and print
  // without an area code.
  written.Telephone = "5550134";
  written.TerminationDate = "01312027";
  const std::string c = written.EncodeMasflContinuation();
  // Two adjoining fields are checked at once: 00 for shut-in at 115, then the talents at 117
  // blank-filled to twelve bytes.
  EXPECT_EQ(c.substr(115, 14), "00010205      ");
  EXPECT_EQ(c.substr(79, 8), "01312027");
  EXPECT_EQ(written.EncodeMasflMain().substr(132, 10), "5550134   ");
  EXPECT_TRUE(MemberRecord::DecodeMasfl(written.EncodeMasflMain(), c).IsShutIn());
  EXPECT_EQ(PrintedTelephone(written.Telephone), "555-0134");

  // The contribution-only file holds none of them.
  const MemberRecord mascon = MemberRecord::Blank(false);
  // Fields this record lacks are empty strings rather than blanks of full width, and CodeValues
  // has to read such a string as no codes.
  EXPECT_EQ(mascon.Status, "");
  EXPECT_EQ(mascon.BirthDate, "");
  EXPECT_TRUE(CodeValues(mascon.Talents).empty());
}

// A date is eight digits, MMDDYYYY, naming a real day. February 29 passes in 2024 and 2000 but
// fails in 2027 and 2100, so the century rule counts. Month 13, day 00, April 31, year 0000, seven
// digits and blanks are refused, while 1899 shows that years before 1900 are taken.
TEST(MemberRecordTest, MemberDates) {
  struct Case {
    const char* Text;
    bool Date;
  };
  const Case cases[] = {
      {"02292024", true}, {"02292100", false}, {"02292000", true},  {"02292027", false},
      {"12311899", true}, {"13012020", false}, {"00152020", false}, {"04312020", false},
      {"0415202", false}, {"041520  ", false}, {"        ", false}, {"04150000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(IsMemberDate(c.Text), c.Date);
  }
}

// A start later than the end makes the season wrap over the year end: 1101 to 0331 holds on
// December 15 and February 10 but not on June 1. Both end days belong to the season. An end of
// 0000 or blanks means no season, even on a day after the start.
TEST(MemberRecordTest, SeasonalDates) {
  struct Case {
    const char* From;
    const char* To;
    const char* Today;
    bool InSeason;
  };
  const Case cases[] = {
      {"1101", "0331", "121526", true},  {"1101", "0331", "021026", true},
      {"1101", "0331", "060126", false}, {"1101", "0331", "110126", true},
      {"1101", "0331", "033126", true},  {"1101", "0331", "040126", false},
      {"0601", "0831", "060126", true},  {"0601", "0831", "083126", true},
      {"0601", "0831", "090126", false}, {"0601", "0831", "053126", false},
      {"0601", "0000", "070126", false}, {"0601", "    ", "070126", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.From) + "-" + c.To + " on " + c.Today);
    MemberRecord m = MemberRecord::Blank(true);
    m.SeasonalFrom = c.From;
    m.SeasonalTo = c.To;
    EXPECT_EQ(InSeason(m, c.Today), c.InSeason);
    // AddressOn must turn seasonal on the very days InSeason names, even with no seasonal street
    // set as here.
    EXPECT_EQ(AddressOn(m, c.Today).Seasonal, c.InSeason);
  }
}

// The search key is the last name cut or blank-filled to four characters, then the first and third
// characters of the first name, with blanks dropped. JOHN gives JH, AL gives A for want of a
// third, " JANE" gives A because its first character is blank, and "JO E" gives J. NameKey is the
// same text filled to the seven bytes the index stores; the search key stays short so that it can
// match the start of a stored key.
TEST(NameKeys, AreBuiltFromTheFirstLettersOfTheNames) {
  struct Case {
    const char* Last;
    const char* First;
    const char* SearchKey;
  };
  const Case cases[] = {
      {"X", "ANN", "X   AN"}, {"X", "", "X   "},         {"SMITHSON", "JOHN", "SMITJH"},
      {"LEE", "AL", "LEE A"}, {"DOE", " JANE", "DOE A"}, {"DOE", "JO E", "DOE J"},
      {"O", "A", "O   A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Last) + "," + c.First);
    EXPECT_EQ(NameSearchKey(c.Last, c.First), c.SearchKey);
    EXPECT_EQ(NameKey(c.Last, c.First), Pad(c.SearchKey, 7));
  }
}

class NameSearch : public ::testing::Test {
 protected:
  // Last names are cut from 30 characters to 12 to keep the expected lists short.
  std::vector<std::string> LastNamesOf(const std::vector<NameMatch>& matches) {
    std::vector<std::string> names;
    for (const NameMatch& m : matches) names.push_back(m.Member.LastName.substr(0, 12));
    return names;
  }
  // Writes the fixture before opening the files, so members added up to this call are on file. The
  // index count is passed along because it bounds the search.
  std::vector<std::string> Search(MemberFixture& fixture, const char* last, const char* first) {
    fixture.Write();
    MemberFiles members = MemberFiles::Open(files_, fixture.set());
    return LastNamesOf(
        FindMembersByName(members, fixture.NameIndexCount(), NameSearchKey(last, first)));
  }
  MemoryFiles files_;
  FileSet mascon_ = FileSet::From("", "", "00");
};

// The four equal keys come back in the order the members were added, without the neighbours BROWN
// and YOUNG. A search that stopped at the first hit it met would lose some of them.
TEST_F(NameSearch, ListsEveryMemberOfASharedKeyInIndexOrder) {
  MemberFixture f(files_, mascon_);
  for (const char* last : {"ADAMS", "BROWN", "SMITHERS", "SMITH", "SMITT", "SMITHSON", "YOUNG"}) {
    f.Add({last, "JOHN"});
  }
  // SMITJH is shared by three members; SMITT gives SMITJH as well.
  const std::vector<std::string> expected = {Pad("SMITHERS", 12), Pad("SMITH", 12),
                                             Pad("SMITT", 12), Pad("SMITHSON", 12)};
  EXPECT_EQ(Search(f, "SMITH", "JOHN"), expected);
}

TEST_F(NameSearch, FindsMatchesAtEitherEndAndInTheMiddle) {
  struct Case {
    const char* Last;
    const char* First;
    std::vector<std::string> Found;
  };
  // The misses cover gaps inside the index (ABC after AARON, NOBODY after NASH) and a key beyond
  // its end (ZZZZ).
  const Case cases[] = {
      {"AARON", "", {Pad("AARON", 12)}},
      {"ZUCKER", "", {Pad("ZUCKER", 12), Pad("ZUCKERMAN", 12)}},
      {"MILL", "", {Pad("MILLS", 12), Pad("MILLER", 12)}},  // MILLAN before MILLBB
      {"MILL", "ANN", {Pad("MILLS", 12)}},
      {"MIL", "", {}},  // "MIL " is not the start of "MILL"
      {"NOBODY", "", {}},
      {"ABC", "", {}},
      {"ZZZZ", "", {}},
  };
  MemberFixture f(files_, mascon_);
  for (const char* last :
       {"AARON", "BAKER", "CARTER", "MILLER", "MILLS", "NASH", "ZUCKER", "ZUCKERMAN"}) {
    // ANN gives MILLS the key MILLAN and BOB gives MILLER MILLBB. MILLS therefore comes first
    // although MILLER was added first: results follow the keys, not the member numbers.
    f.Add({last, std::string(last) == "MILLS" ? "ANN" : "BOB"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Last);
    EXPECT_EQ(Search(f, c.Last, c.First), c.Found);
  }
}

TEST_F(NameSearch, SkipsMembersNotPresentAndHandlesTinyIndexes) {
  MemberFixture one(files_, mascon_);
  one.Add({"KING", "MARY"});
  EXPECT_EQ(Search(one, "KING", "MARY"), std::vector<std::string>{Pad("KING", 12)});
  EXPECT_EQ(Search(one, "QUEEN", ""), std::vector<std::string>{});

  MemoryFiles other;
  MemberFixture deleted(other, mascon_);
  // MARY and MARK both give KINGMR, so the key cannot tell the two apart; only the mark that
  // member 1 is not present keeps it out.
  deleted.Add({"KING", "MARY", 0, false});
  deleted.Add({"KING", "MARK"});
  deleted.Write();
  MemberFiles members = MemberFiles::Open(other, mascon_);
  const std::vector<NameMatch> matches = FindMembersByName(members, 2, "KING");
  ASSERT_EQ(matches.size(), 1u);
  EXPECT_EQ(matches[0].MemberNumber, 2);
  EXPECT_TRUE(FindMembersByName(members, 0, "KING").empty());
  // A member not present and member number 0 give the same answer, no value, so callers must test
  // for one before using the record.
  EXPECT_FALSE(FindMember(members, 1).has_value());
  EXPECT_FALSE(FindMember(members, 0).has_value());
  EXPECT_EQ(FindMember(members, 2)->FirstName, Pad("MARK", 12));
}

// The keys are out of order on purpose, and none starts with MMMM. The point is that the search
// still comes to an end and reports nothing.
TEST_F(NameSearch, EndsOverAnIndexOutOfOrder) {
  MemberFiles members = MemberFiles::Open(files_, mascon_);
  const char* keys[] = {"ZED    ", "ABLE   ", "YORK   ", "BAKER  ", "XAVI   ", "COLE   "};
  int record = 0;
  for (const char* key : keys) members.NamNdx->Put(++record, NameIndexEntry{key, 1}.Encode());
  EXPECT_TRUE(FindMembersByName(members, record, "MMMM").empty());
}

TEST(MemberFilesTest, EnvelopeIsWrittenIntoTheMemberRecordAlone) {
  MemoryFiles files;
  for (const char* options : {"00", "10"}) {
    SCOPED_TRACE(options);
    const FileSet set = FileSet::From("", "", options);
    MemberFixture f(files, set);
    f.Add({"ONE", "A", 5});
    f.Add({"TWO", "B", 6});
    f.Write();
    MemberFiles members = MemberFiles::Open(files, set);
    // The record number is looked up in MAS.NDX because a member takes two records in the full
    // file, so it differs from the member number there.
    const int record = ReadMemberEntry(*members.MasNdx, 2)->MemberRecord;
    const MemberRecord before = ReadMemberRecord(members, record);
    // A number too long for the four-byte field keeps its last four digits: 12345 is stored as
    // 2345.
    WriteMemberEnvelope(members, record, 12345);
    MemberRecord after = ReadMemberRecord(members, record);
    EXPECT_EQ(after.EnvelopeNumber, "2345");
    after.EnvelopeNumber = before.EnvelopeNumber;
    // The envelope number sits at bytes 150-153 of the full record and 139-142 of the contribution
    // record; the bytes on either side must be as they were.
    EXPECT_EQ(after.Main, before.Main.substr(0, set.FullMemberFile ? 150 : 139) + "2345" +
                              before.Main.substr(set.FullMemberFile ? 154 : 143));
    WriteMemberEnvelope(members, record, 0);
    EXPECT_EQ(ReadMemberRecord(members, record).EnvelopeNumber, "0000");
  }
}

// Members read through the files' images are the members read through the files, to past the end
// of the member file; a record number below 1 is error 63 either way.
TEST(MemberFilesTest, ImagesReadTheSameMembers) {
  MemoryFiles files;
  for (const char* options : {"00", "10"}) {
    SCOPED_TRACE(options);
    const FileSet set = FileSet::From("", "", options);
    MemberFixture f(files, set);
    f.Add({"ONE", "A", 5});
    f.Add({"TWO", "B", 6});
    f.Add({"THREE", "C", 7});
    f.Write();
    const MemberFiles members = MemberFiles::Open(files, set);
    const MemberFiles images = members.Images(false);
    // Images(false) leaves the name index null, so these images serve reading by record number but
    // not a search by name.
    EXPECT_EQ(images.NamNdx, nullptr);
    // Whole encoded records are compared, both halves for the full file, so differences outside
    // the named fields count too.
    auto bytes = [&set](const MemberRecord& r) {
      return set.FullMemberFile ? r.EncodeMasflMain() + r.EncodeMasflContinuation()
                                : r.EncodeMascon();
    };
    // A full member takes two records, so the loop visits 1, 3, 5, 7 and 9 there and 1 to 5
    // otherwise. With three members on file, the last two reads lie past the end.
    const int step = set.FullMemberFile ? 2 : 1;
    for (int record = 1; record <= 5 * step; record += step) {
      SCOPED_TRACE(record);
      EXPECT_EQ(bytes(ReadMemberRecord(images, record)), bytes(ReadMemberRecord(members, record)));
    }
    for (const MemberFiles* m : {&members, &images}) {
      try {
        ReadMemberRecord(*m, 0);
        // Reached only when nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "record 0 was read";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Number, 63);
      }
    }
  }
}

}  // namespace
}  // namespace pews
