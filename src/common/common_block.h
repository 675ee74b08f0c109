#pragma once
// The COMMON block: the settings handed from program to program, every field in its order, also
// those that only one program uses (each program passes on what it does not use). COMMON.BLK is
// its text form: one `Name=value` line per field, arrays as `Name(i)=` and `Name(i,j)=`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/file_set.h"

namespace pews {

inline constexpr const char* kCommonBlk = "COMMON.BLK";

// Colour schemes and roles of ColourTable(scheme, role).
inline constexpr int kSchemeMenu = 1;
inline constexpr int kSchemeReport = 2;
inline constexpr int kSchemeWindow = 3;
inline constexpr int kSchemeEntry = 5;
inline constexpr int kRoleText = 1;
inline constexpr int kRoleBackground = 2;
inline constexpr int kRoleHighlight = 3;
inline constexpr int kRoleError = 4;
inline constexpr int kRoleInput = 5;
inline constexpr int kRoleRule = 6;
inline constexpr int kRoleMenuBox = 7;

inline constexpr int kVideoSegmentMono = 0xB000;
inline constexpr int kVideoSegmentColour = 0xB800;

// Singles are kept as float (the block's 4-byte numbers), integers as int16_t. Arrays indexed
// from 1 in the programs are sized one larger and leave element 0 unused.
struct CommonBlock {
  std::string TodayDate;       // 1  MMDDYY
  std::string ContribYear;     // 2  four digits
  std::string CodeCounts;      // 3  22 characters, two digits per code table
  std::string InstallOptions;  // 4  first "1": MASFL.DAT; last "1": TRANSDAT.DAT
  std::string DataPath;        // 5  prefix of the data files
  std::string ReturnProgram;   // 6
  std::string MonthNames;      // 7  "JANFEB...DEC"
  std::string YearPart;        // 8  the three date parts, set by PEWLST
  std::string MonthPart;
  std::string DayPart;
  std::string NumberText;       // 9
  std::string DaysPerMonth;     // 10 24 characters, "31" "28" ... (filled by the menu)
  std::array<std::string, 14> WorkText;  // 10 the other work texts of single programs
  std::string MemberField9;     // 11 member-record field buffers: 9 characters
  std::string MemberEnvelope;   //    4 characters
  std::string MemberInitial;    //    1 character
  std::string MemberLastName;   //    30 characters
  std::string MemberFirstName;  //    12 characters
  std::array<std::string, 4> MoreWorkText;      // 12 work texts of GIVSTMT and PEWLST
  std::string HelpCategory;                     //    "OCCU", "GEOG", ... for PEWHLP
  std::string OutputFile;                       //    PEWLST's mail-merge / data file name
  std::array<std::string, 10> SelectionText;    //    (1..9)
  std::array<std::string, 10> SelectionValue;   //    (1..9)
  std::array<std::string, 21> AttendanceNames;  //    (1..20), set by the menu
  std::string SystemPath;       // 13 prefix of the system files and indexes
  std::string RetrieveYear;     // 14 four digits
  std::string DataFileOption;   // 15 "1": report files with the data path
  int16_t VideoSegment = static_cast<int16_t>(kVideoSegmentColour);  // 16
  float EnterKeyCode = 0;       // 17 13; 0 = not started by a menu
  float EscapeKeyCode = 0;      // 18 27
  float BackspaceKeyCode = 0;   // 19 8
  float HelpKeyCode = 0;        // 20
  float ListingOption = 0;      // 21 PEWLST only
  float NameIndexCount = 0;     // 22 entries of NAM.NDX
  float EnvelopeIndexCount = 0; // 23 entries of ENV.NDX
  float WorkNumber = 0;         // 24 PEWCHT's scratch flag
  float MenuChoice = 0;         // 25
  float DataFileOverride = 0;   // 26
  float OutputTarget = 0;       // 27 listing options of PEWLST
  float SequenceCode = 0;
  float RangeFrom = 0;
  float RangeTo = 0;
  float PrintLevel = 0;
  std::array<float, 3> SortRequest{};  // 28 requests to SORT
  float MemberRecordNumber = 0;        // 29
  float AddressConfiguration = 0;      // 30 1 use, 2 bypass (PEWLST, GIVSTMT)
  float LabelsAcross = 0;
  float LabelGap = 0;
  float LabelColumn2 = 0;
  float LabelColumn3 = 0;
  std::array<std::array<int16_t, 8>, 11> ColourTable{};  // 31 (scheme 0..10, role 0..7)
  std::array<float, 10> SelectionCode{};    // 32 listing criteria of PEWLST (1..9)
  std::array<float, 10> SelectionNumber{};  //    (1..9)
  float SelectionLast = 0;
  float StatusLimit = 0;
  float HelpResume = 0;
  float HelpCriterion = 0;
  float AttendanceCount = 0;
  int16_t DirectoryFlag = 0;
  int16_t EnvelopeUsed = 0;
  int16_t AgeUsed = 0;
  int16_t SchoolGradeUsed = 0;
  int16_t BirthDateUsed = 0;
  int16_t MembershipDateUsed = 0;
  int16_t CDateUsed = 0;
  int16_t BaptismDateUsed = 0;
  int16_t MarriageDateUsed = 0;
  int16_t TerminationDateUsed = 0;

  // ColourTable(scheme, role).
  int Colour(int scheme, int role) const { return ColourTable[scheme][role]; }
  // The first and last characters of InstallOptions.
  bool UsesFullMemberFile() const { return !InstallOptions.empty() && InstallOptions.front() == '1'; }
  bool UsesLedgerJournal() const { return !InstallOptions.empty() && InstallOptions.back() == '1'; }
  bool Monochrome() const { return VideoSegment == static_cast<int16_t>(kVideoSegmentMono); }

  bool operator==(const CommonBlock&) const = default;
};

// The installation's files as the block names them: DataPath, SystemPath and InstallOptions.
FileSet FileSetOf(const CommonBlock& block);

// The text of COMMON.BLK: every field, in the block's order. Bytes that are not printable ASCII,
// "\" and "%" are written as "%XX", so any byte round-trips; singles are written so that they
// read back to the same bits.
std::string EncodeCommonBlock(const CommonBlock& block);

// Reads COMMON.BLK text. A line that is missing, unknown or unreadable makes it fail with
// `error` naming the line; the block is then left as it was given.
bool DecodeCommonBlock(std::string_view text, CommonBlock& block, std::string* error);

}  // namespace pews
