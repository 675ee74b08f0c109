// Finding the giver: envelope numbers not found or given twice, and the name search.

#include <gtest/gtest.h>

#include "contrib_entry/pewcon_fixture.h"

namespace pews::pewcon {
namespace {

class PewconLookupTest : public PewconTest {};

TEST_F(PewconLookupTest, UnknownEnvelopeShowsTheMessageAndWaitsForANewFirstKey) {
  WriteMembers();
  Run("99{ENTER}");
  EXPECT_EQ(tm.Row(21),
            std::string(15, ' ') + "MEMBER NOT FOUND OR NO ENVELOPE NUMBER ESTABLISHED");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: ____");
  // The next key erases the message and starts a new envelope number.
  Run("99{ENTER}1");
  EXPECT_EQ(tm.Row(21), "");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: 1___");
}

TEST_F(PewconLookupTest, DuplicateEnvelopeShowsBothMembers) {
  WriteMembers({Giver("BAKER", "TOM", 40), Giver("COOPER", "SUE", 40)});
  Run("40{ENTER}");
  EXPECT_EQ(tm.Row(21).substr(14), "Duplicate envelope number assigned for envelope # 40");
  // Member number, the trimmed last and first names.
  EXPECT_EQ(tm.Row(23), "00001 BAKER TOM");
  EXPECT_EQ(tm.Row(24), "00002 COOPER SUE");
  EXPECT_EQ(File("MEMCON.DAT"), "");
  // The next first key blanks both rows and the message.
  Run("40{ENTER}1");
  for (int row : {21, 23, 24}) EXPECT_EQ(tm.Row(row), "") << row;
}

TEST_F(PewconLookupTest, ExactNameIsTakenAtOnce) {
  WriteMembers();
  // SMITH JOHN typed in full: the key "SMITJH" and both names equal.
  Run("SMITH{ENTER}JOHN{ENTER}" + Amount("5") + "122026{ENTER}01" + Amount("5") + "Y{ESC}I");
  EXPECT_EQ(Record("MEMCON.DAT", 2, 131).substr(0, 15),
            "0000101"
            "00000500");
  EXPECT_EQ(Record("ENV.NDX", 2, 49).substr(4, 2), std::string("\x02\x00", 2));  // envelope 12
}

TEST_F(PewconLookupTest, PartialNameIsOfferedWithCorrectPerson) {
  WriteMembers();
  // "SMIT" with no first name: the key "SMIT" begins both SMITHSON ANN ("SMITAN", first in the
  // index) and SMITH JOHN ("SMITJH"); neither is an exact match.
  Run("SMIT{ENTER}{ENTER}");
  EXPECT_EQ(tm.Row(20), "Correct person? [Y/N]: _");
  EXPECT_EQ(tm.Row(23), "00003 SMITHSON" + std::string(22, ' ') + "ANN" + std::string(10, ' ') +
                            "  ENV #:0030");
  // "N" offers the next one, "Y" takes SMITH, envelope 12.
  Run("SMIT{ENTER}{ENTER}NY");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: 0012");
  EXPECT_EQ(tm.Row(11).substr(22, 8), "SMITH___");
  EXPECT_EQ(tm.Row(20), "");
  EXPECT_EQ(tm.Row(23), "");
}

TEST_F(PewconLookupTest, NoNameSearchWhenTheOptionLetterForbidsIt) {
  WriteSysfl("YN");
  WriteMembers();
  Run("S");
  EXPECT_EQ(tm.Row(11), "");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: ____");
}

TEST_F(PewconLookupTest, MinusIsRefusedBeforeTheFirstTransaction) {
  WriteMembers();
  Run("-");
  EXPECT_EQ(tm.Row(10), std::string(9, ' ') + "Envelope number: ____");
}

}  // namespace
}  // namespace pews::pewcon
