/*
 * Sends a CommonBlock through its text form and back: EncodeCommonBlock writes one name=value line
 * for each field or array element, and DecodeCommonBlock reads such lines into a block. The first
 * test uses the awkward values of FullBlock, the second pins the exact spelling of the lines. The
 * last two edit the text of a default block by searching for lines such as EnterKeyCode=0, so they
 * depend on that spelling and on the defaults. A text that is refused must leave the caller's
 * block as it was.
 */
#include "common/common_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

namespace pews {
namespace {

// A block in which every field holds something other than its default, the texts every byte.
CommonBlock FullBlock() {
  // Includes NUL, CR, LF and %, which would cut, split or garble a line if they were written
  // unescaped.
  std::string all_bytes;
  for (int c = 0; c < 256; ++c) all_bytes += static_cast<char>(c);
  int n = 0;
  // The running number makes the elements differ, so two read back in swapped places would not
  // compare equal.
  auto text = [&](std::string stem) { return stem + std::to_string(++n); };
  CommonBlock b;
  b.TodayDate = "122226";
  b.ContribYear = "2026";
  b.CodeCounts = "0102030405060708091011";
  b.InstallOptions = "10";
  b.DataPath = "C:\\DATA\\";
  b.ReturnProgram = "CONTRIB";
  b.MonthNames = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
  b.YearPart = "26";
  b.MonthPart = "12";
  b.DayPart = "22";
  b.NumberText = " 12.5";
  b.DaysPerMonth = "312831303130313130313031";
  for (auto& t : b.WorkText) t = text("work %\\ ");
  // Has to follow the loop, which would overwrite it.
  b.WorkText[3] = all_bytes;
  b.MemberField9 = "123456789";
  b.MemberEnvelope = "0042";
  b.MemberInitial = "Q";
  b.MemberLastName = "M\xDCLLER  \x81";  // CP437 letters above 127
  b.MemberFirstName = "  lead=blank";
  for (auto& t : b.MoreWorkText) t = text("more");
  b.HelpCategory = "OCCU";
  b.OutputFile = "MERGE.TXT";
  for (auto& t : b.SelectionText) t = text("sel=");
  for (auto& t : b.SelectionValue) t = text("\r\n");
  for (auto& t : b.AttendanceNames) t = text("att");
  b.SystemPath = "sys/";
  b.RetrieveYear = "2025";
  b.DataFileOption = "1";
  b.VideoSegment = std::numeric_limits<int16_t>::min();
  b.EnterKeyCode = 13;
  b.EscapeKeyCode = 27;
  b.BackspaceKeyCode = 8;
  b.HelpKeyCode = 59;
  b.ListingOption = 0.1f;
  // 2^24 - 1 takes all 24 significant bits of a float; printed with six digits it would come back
  // as 16777200.
  b.NameIndexCount = 16777215.0f;
  b.EnvelopeIndexCount = 1234;
  b.WorkNumber = -0.0f;
  b.MenuChoice = 7;
  b.DataFileOverride = std::numeric_limits<float>::denorm_min();
  b.OutputTarget = std::numeric_limits<float>::max();
  b.SequenceCode = -std::numeric_limits<float>::min();
  b.RangeFrom = 1.0f / 3.0f;
  b.RangeTo = 1e-30f;
  b.PrintLevel = -2.5f;
  b.SortRequest = {1, 2.75f, -3};
  b.MemberRecordNumber = 999;
  b.AddressConfiguration = 2;
  b.LabelsAcross = 3;
  b.LabelGap = 4;
  b.LabelColumn2 = 5;
  b.LabelColumn3 = 6;
  for (int s = 0; s < 11; ++s) {
    // No two cells share a value, so swapped indices show: (2,5) holds -95 and (5,2) holds 202.
    for (int r = 0; r < 8; ++r) b.ColourTable[s][r] = static_cast<int16_t>(s * 100 + r - 300);
  }
  for (size_t i = 0; i < 10; ++i) {
    b.SelectionCode[i] = static_cast<float>(i) + 0.5f;
    b.SelectionNumber[i] = -static_cast<float>(i) * 1000.25f;
  }
  b.SelectionLast = 9;
  b.StatusLimit = 10;
  b.HelpResume = 11;
  b.HelpCriterion = 12;
  b.AttendanceCount = 13;
  // Together with VideoSegment at the minimum this covers both ends of the signed 16-bit range.
  b.DirectoryFlag = std::numeric_limits<int16_t>::max();
  b.EnvelopeUsed = -1;
  b.AgeUsed = 1;
  b.SchoolGradeUsed = 2;
  b.BirthDateUsed = 3;
  b.MembershipDateUsed = 4;
  b.CDateUsed = 5;
  b.BaptismDateUsed = 6;
  b.MarriageDateUsed = 7;
  b.TerminationDateUsed = 8;
  return b;
}

TEST(CommonBlock, RoundTripsEveryFieldAndByte) {
  const CommonBlock original = FullBlock();
  const std::string text = EncodeCommonBlock(original);
  // Starts from the defaults, so a field the decoder skipped would fail the comparison below.
  CommonBlock decoded;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(text, decoded, &error)) << error;
  EXPECT_EQ(decoded, original);
  EXPECT_EQ(decoded.WorkText[3].size(), 256u);
  // Bit for bit, which == cannot tell for a negative zero.
  EXPECT_TRUE(std::signbit(decoded.WorkNumber));
  EXPECT_EQ(std::bit_cast<uint32_t>(decoded.RangeFrom), std::bit_cast<uint32_t>(1.0f / 3.0f));
  // The smallest denormal float has the bit pattern 1; rounding it to zero on the way would give
  // 0.
  EXPECT_EQ(std::bit_cast<uint32_t>(decoded.DataFileOverride), 1u);
}

TEST(CommonBlock, TextIsOneEscapedLinePerField) {
  CommonBlock b;
  // The percent sign becomes %25, so "1%2" turns into "1%252"; backslash, E9 and the line feed
  // become %5C, %E9 and %0A. The equals sign stays as it is, so a reader must split the line at
  // the first one.
  b.TodayDate = "1%2\\3\xE9\n=";
  b.EnterKeyCode = 13;
  b.ListingOption = 0.5f;
  b.ColourTable[5][4] = 12;
  b.VideoSegment = -18432;  // B800 as a signed 16-bit number
  const std::string text = EncodeCommonBlock(b);
  // Only printable ASCII and line ends, so the file survives any editor and transfer.
  for (char c : text) {
    // Where char is signed, bytes above 127 are negative and fail the lower bound; where it is
    // unsigned they fail the upper one.
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c <= 0x7E)) << static_cast<int>(c);
  }
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "TodayDate=1%252%5C3%E9%0A=\n");
  // The leading line feed ties each match to the start of a line: without it, WorkText(0)= would
  // also be found inside MoreWorkText(0)=.
  for (const char* line :
       {"\nContribYear=\n", "\nEnterKeyCode=13\n", "\nListingOption=0.5\n",
        "\nColourTable(5,4)=12\n", "\nColourTable(0,0)=0\n", "\nColourTable(10,7)=0\n",
        "\nWorkText(0)=\n", "\nWorkText(13)=\n", "\nAttendanceNames(20)=\n", "\nSortRequest(2)=0\n",
        "\nVideoSegment=-18432\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  // Searched without a line feed in front, so an element 14 of MoreWorkText would be caught too.
  EXPECT_EQ(text.find("WorkText(14)"), std::string::npos);
  EXPECT_TRUE(text.ends_with("\nTerminationDateUsed=0\n"));
  // Field order is the block's order.
  EXPECT_LT(text.find("\nDataPath="), text.find("\nSystemPath="));
  EXPECT_LT(text.find("\nVideoSegment="), text.find("\nEnterKeyCode="));
  EXPECT_LT(text.find("\nMemberRecordNumber="), text.find("\nColourTable(0,0)="));
}

TEST(CommonBlock, ReadsHandWrittenLinesInAnyOrderAndCrLf) {
  std::string text = EncodeCommonBlock(CommonBlock{});
  // Move the EnterKeyCode line to the front, with a new value, and end every line in CR LF.
  const size_t at = text.find("EnterKeyCode=0\n");
  text.erase(at, std::string("EnterKeyCode=0\n").size());
  // The escapes use both cases of the hex digit, %5C and %5c, and both must read as a backslash.
  text = "EnterKeyCode=13\nDataPath=A:%5Cdata%5c\n" + text;
  // The empty DataPath line has to go, since a field given twice is refused.
  text.erase(text.find("DataPath=\n"), std::string("DataPath=\n").size());
  std::string crlf;
  // The decoder must drop the CR, or "13" would reach it as a number with a stray character behind
  // it.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  CommonBlock b;
  std::string error;
  ASSERT_TRUE(DecodeCommonBlock(crlf, b, &error)) << error;
  EXPECT_EQ(b.EnterKeyCode, 13);
  EXPECT_EQ(b.DataPath, "A:\\data\\");
}

TEST(CommonBlock, DamagedBlockIsAClearErrorAndLeavesTheBlock) {
  const std::string good = EncodeCommonBlock(CommonBlock{});
  // Changes the first match only. If the searched text is absent, find returns npos and
  // std::string::replace throws, so a changed default cannot quietly turn a case into a test of
  // undamaged text.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Line numbers count from 1: TodayDate is line 1, EnterKeyCode's line is found below.
  const size_t enter_at = good.find("EnterKeyCode=");
  const int enter_line =
      1 + static_cast<int>(std::count(good.begin(), good.begin() + enter_at, '\n'));
  // Message is a part of the expected error, not the whole of it.
  struct Case {
    std::string Name;
    std::string Text;
    std::string Message;
  };
  // VideoSegment=47104 is B800 read as unsigned, beyond the signed limit of 32767. Two cases also
  // fix which fault is reported first: a line without an equals sign comes before the missing
  // field it causes, and a missing field comes before an unknown name, as the garbage shows. The
  // garbage needs its length of 6 because it begins with NUL.
  const Case cases[] = {
      {"empty", "", "no line for TodayDate"},
      {"missing line", replace("MenuChoice=0\n", ""), "no line for MenuChoice"},
      {"unknown line", replace("MenuChoice=0\n", "MenuChoice=0\nColour=3\n"), "unknown field"},
      {"bad single", replace("EnterKeyCode=0", "EnterKeyCode=1x"),
       "line " + std::to_string(enter_line) + ": bad value for EnterKeyCode"},
      {"blank single", replace("EnterKeyCode=0", "EnterKeyCode="), "bad value for EnterKeyCode"},
      {"integer too big", replace("VideoSegment=-18432", "VideoSegment=47104"),
       "bad value for VideoSegment"},
      {"integer with fraction", replace("AgeUsed=0", "AgeUsed=1.5"), "bad value for AgeUsed"},
      {"bad escape", replace("TodayDate=", "TodayDate=12%G0"), "line 1: bad value for TodayDate"},
      {"cut escape", replace("TodayDate=", "TodayDate=12%4"), "line 1: bad value for TodayDate"},
      {"no equals sign", replace("TodayDate=\n", "TodayDate\n"), "line 1: no \"=\""},
      {"twice", replace("MenuChoice=0\n", "MenuChoice=0\nMenuChoice=1\n"), "twice"},
      {"array past its end", replace("SortRequest(2)=0\n", "SortRequest(2)=0\nSortRequest(3)=0\n"),
       "unknown field \"SortRequest(3)\""},
      {"binary garbage", std::string("\x00\xFF\x01=\x02\n", 6), "no line for TodayDate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CommonBlock b;
    // Both values differ from those in the texts, so a decoder that stored fields while still
    // reading would be caught when a later line fails.
    b.ContribYear = "1999";
    b.EnterKeyCode = 13;
    std::string error;
    EXPECT_FALSE(DecodeCommonBlock(c.Text, b, &error));
    EXPECT_NE(error.find(c.Message), std::string::npos) << error;
    // The message has to stay on one line, even for the garbage input.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(b.ContribYear, "1999");
    EXPECT_EQ(b.EnterKeyCode, 13);
  }
}

}  // namespace
}  // namespace pews
