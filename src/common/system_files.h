#pragma once
// The two system files every program reads at start: SYSFL.DAT (6-byte settings records) and
// church.dat (40-byte records: the church's name, shifted, then two address lines).

#include <array>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "platform/machine.h"

namespace pews {

inline constexpr const char* kSysflDat = "SYSFL.DAT";  // On disk: keep.
inline constexpr int kSysflRecordLength = 6;
inline constexpr const char* kChurchDat = "church.dat";
inline constexpr const char* kChurchDatBare = "CHURCH.DAT";  // as PEWCON opens it
inline constexpr int kChurchRecordLength = 40;
// Added to each byte of church.dat record 1 to give the name; the file holds each character
// lowered by it. On disk: keep.
inline constexpr int kChurchNameShift = 3;

// SYSFL.DAT records the programs read (the programs' own numbering).
inline constexpr int kSysflFiscalMonth = 9;
inline constexpr int kSysflPledgeAccount1 = 17;  // 17, 18, 19
inline constexpr int kSysflStatementPledgeRows = 20;  // GIVSTMT: "Y" hides the pledge rows
inline constexpr int kSysflChartSubAccounts = 28;     // PEWCHT: "Y" contribution sub-accounts
inline constexpr int kSysflPrinterOption = 29;        // GIVLOG2: third character "Y" escape codes
inline constexpr int kSysflEntryOptions = 31;         // PEWCON's option letters
inline constexpr int kSysflChartAndStatement = 32;    // PEWCHT abbreviation; GIVSTMT switches
inline constexpr int kSysflDateName1 = 36;  // 36, 37

// Reads record `record` (from 1) of SystemPath + SYSFL.DAT and closes the file: always 6 bytes.
// A missing file (which is not created) or a record past its end gives 6 blanks; NUL bytes in a
// record read as blanks. Throws RunTimeError on a file error.
std::string ReadSysflRecord(Machine& m, const CommonBlock& common, int record);
// Records first..last (inclusive) in one opening, element 0 being record `first`; as above.
std::vector<std::string> ReadSysflRecords(Machine& m, const CommonBlock& common, int first,
                                          int last);

// The name of the church's own kind of date (the C-date): SYSFL.DAT records 36 and 37 joined,
// the first letter a capital, trailing blanks cut; empty when none is set.
std::string ReadCDateName(Machine& m, const CommonBlock& common);

// The codes of the pledge categories: of SYSFL.DAT records 17, 18 and 19 in turn, each record
// whose value is above 0 adds the value of its last two characters (account 2008 + code), so
// category k (1..3) is element k - 1 and a category beyond the size does not exist.
std::vector<int> ReadPledgeAccountCodes(Machine& m, const CommonBlock& common);
// The same codes from the three records 17, 18 and 19 as read.
std::vector<int> PledgeAccountCodes(const std::vector<std::string>& records);

// The church name: record 1 of `name` (DataPath + "church.dat", or "CHURCH.DAT" for PEWCON), each
// byte raised by kChurchNameShift, then TrimField. A missing file (not created) or one too short
// to hold the whole record gives "". Throws RunTimeError on a file error.
std::string ReadChurchName(Machine& m, const std::string& name);
std::string ReadChurchName(FileSystem& files, const std::string& name);
// The two address lines (records 2 and 3), NUL bytes read as blanks, trimmed; a line that is not
// wholly in the file is empty.
std::array<std::string, 2> ReadChurchAddress(Machine& m, const std::string& name);
std::array<std::string, 2> ReadChurchAddress(FileSystem& files, const std::string& name);
// The 40-byte record 1 that holds `name` (padded with blanks, each byte lowered by the shift):
// what the installation tool writes.
std::string EncodeChurchName(const std::string& name);

}  // namespace pews
