/*
 * Covers reading the six-byte records of SYSFL.DAT and the forty-byte records of church.dat, where
 * the name is stored with its bytes shifted. Each test writes the raw file into the machine's
 * temporary directory and reads it back through the functions under test. Absent, short or
 * half-written data must give blanks or empty texts rather than an error, and reading must not
 * create a file.
 */
#include "common/system_files.h"

#include <gtest/gtest.h>

#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {
namespace {

TEST(SystemFiles, ReadsSysflRecordsFromTheSystemPath) {
  TestMachine tm;
  CommonBlock common = EntryBlock();
  common.SystemPath = "sys/";
  // Records 1-3 as the installation writes them; record 3 half written (NUL bytes).
  tm.temp().WriteFile("sys/SYSFL.DAT",
                      std::string("200801") + "YN    " + std::string("Y\0\0\0\0\0", 6) + "ABCD");
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 1), "200801");
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 2), "YN    ");
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 3), "Y     ");
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 4), "ABCD  ");  // the short last record
  // Record 33 would start at byte 192, far past the 22 bytes of the file; it reads as six blanks,
  // just like an empty record.
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 33), "      ");
  // Both ends of the range count: 2 to 5 gives four records, the last of them beyond the end of
  // the file.
  const std::vector<std::string> some = ReadSysflRecords(tm.machine(), common, 2, 5);
  EXPECT_EQ(some, (std::vector<std::string>{"YN    ", "Y     ", "ABCD  ", "      "}));
  EXPECT_EQ(tm.temp().ReadFile("sys/SYSFL.DAT").size(), 22u);  // reading wrote nothing
}

TEST(SystemFiles, PledgeAccountCodesLeaveOutEmptyRecords) {
  TestMachine tm;
  // Record n starts at byte (n - 1) * 6, so nineteen records are 114 bytes and the offset 17 * 6
  // below is record 18.
  std::string sysfl(19 * 6, ' ');
  // 17 blank, 18 "200805", 19 "200800": categories 1 and 2 are codes 05 and 00.
  sysfl.replace(17 * 6, 6, "200805");
  sysfl.replace(18 * 6, 6, "200800");
  tm.temp().WriteFile("SYSFL.DAT", sysfl);
  // The code is the last two digits. "200800" therefore gives a genuine code 0, while the blank
  // record 17 adds nothing to the list.
  EXPECT_EQ(ReadPledgeAccountCodes(tm.machine(), EntryBlock()), (std::vector<int>{5, 0}));
  sysfl.replace(16 * 6, 6, "200812");
  // A record of six zeros counts as empty, unlike "200800" above, so record 19 drops out and the
  // codes of 17 and 18 remain, in record order.
  sysfl.replace(18 * 6, 6, "000000");
  tm.temp().WriteFile("SYSFL.DAT", sysfl);
  EXPECT_EQ(ReadPledgeAccountCodes(tm.machine(), EntryBlock()), (std::vector<int>{12, 5}));
}

TEST(SystemFiles, MissingSysflGivesBlanksAndIsNotCreated) {
  TestMachine tm;
  CommonBlock common = EntryBlock();
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 17), "      ");
  EXPECT_FALSE(std::filesystem::exists(tm.dir() / "SYSFL.DAT"));
  // A system directory that does not exist is treated like a missing file.
  common.SystemPath = "nowhere/";
  EXPECT_EQ(ReadSysflRecord(tm.machine(), common, 1), "      ");
}

TEST(SystemFiles, SysflIsFoundWithoutRegardToCase) {
  TestMachine tm;
  tm.temp().WriteFile("sysfl.dat", "123456");
  EXPECT_EQ(ReadSysflRecord(tm.machine(), EntryBlock(), 1), "123456");
}

// "GRACE CHURCH" lowered by 3, padded with blanks lowered by 3 (29).
const std::string kGraceRecord = "DO>@B\x1D@ERO@E" + std::string(28, '\x1D');

TEST(SystemFiles, ChurchNameIsShiftedAndPadded) {
  EXPECT_EQ(EncodeChurchName("GRACE CHURCH"), kGraceRecord);
  // A name longer than the field is cut to 40 bytes; 'A' (65) lowered by 3 is '>' (62).
  EXPECT_EQ(EncodeChurchName(std::string(45, 'A')), std::string(40, '>'));
  // Bytes that wrap below 0 come back.
  const std::string low = EncodeChurchName(std::string("\x01\x02", 2));
  // 1 - 3 wraps to 254. The cast is needed because a plain char may be signed and would then
  // compare as -2.
  EXPECT_EQ(static_cast<uint8_t>(low[0]), 254);
}

TEST(SystemFiles, ReadsChurchNameAndAddress) {
  TestMachine tm;
  auto pad = [](std::string text) {
    text.resize(40, ' ');
    return text;
  };
  // Only the name is shifted; the two address lines are stored as plain text, each padded to 40
  // bytes.
  tm.temp().WriteFile("CHURCH.DAT",
                      kGraceRecord + pad("12 MAIN STREET") + pad("SPRINGFIELD,  IL 62701"));
  // Opened by either name, as the programs do.
  EXPECT_EQ(ReadChurchName(tm.machine(), "church.dat"), "GRACE CHURCH");
  EXPECT_EQ(ReadChurchName(tm.machine(), kChurchDatBare), "GRACE CHURCH");
  const auto address = ReadChurchAddress(tm.machine(), "church.dat");
  EXPECT_EQ(address[0], "12 MAIN STREET");
  EXPECT_EQ(address[1], "SPRINGFIELD,");  // cut at the double blank, as every field
}

TEST(SystemFiles, ChurchNameTrimRules) {
  struct Case {
    std::string Stored, Name;
  };
  const Case cases[] = {
      {"FIRST  BAPTIST", "FIRST"},
      {std::string(39, 'X') + " ", std::string(39, 'X')},
      {std::string(40, 'Y'), std::string(40, 'Y')},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Stored);
    TestMachine tm;
    // Encoding pads the name to a full record first, so the empty name is stored as 40 shifted
    // blanks and must still come back empty.
    tm.temp().WriteFile("church.dat", EncodeChurchName(c.Stored));
    EXPECT_EQ(ReadChurchName(tm.machine(), "church.dat"), c.Name);
  }
}

TEST(SystemFiles, MissingOrShortChurchFileGivesEmptyTexts) {
  TestMachine tm;
  EXPECT_EQ(ReadChurchName(tm.machine(), "church.dat"), "");
  EXPECT_EQ(ReadChurchAddress(tm.machine(), "church.dat"), (std::array<std::string, 2>{}));
  EXPECT_FALSE(tm.files().Exists("church.dat"));

  tm.temp().WriteFile("church.dat", kGraceRecord.substr(0, 20));  // a record cut short
  // All twelve letters of the name lie within these 20 bytes, yet a name record that is not whole
  // gives no name at all.
  EXPECT_EQ(ReadChurchName(tm.machine(), "church.dat"), "");

  // Name and first address line whole, the second cut short, NUL bytes in the first.
  tm.temp().WriteFile("church.dat", kGraceRecord + std::string("PO BOX 7\0\0\0", 11) +
                                        std::string(29, '\0') + "HALF A LINE");
  EXPECT_EQ(ReadChurchName(tm.machine(), "church.dat"), "GRACE CHURCH");
  const auto address = ReadChurchAddress(tm.machine(), "church.dat");
  // The text's 8 bytes and 3 + 29 NULs fill the 40-byte record. The NULs read as blanks and are
  // trimmed away, whereas the 11 bytes of the second line are no whole record and give an empty
  // text.
  EXPECT_EQ(address[0], "PO BOX 7");
  EXPECT_EQ(address[1], "");
}

}  // namespace
}  // namespace pews
