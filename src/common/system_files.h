#pragma once
// The two system files every program reads at start: SYSFL.DAT (6-byte settings records) and
// church.dat (40-byte records: the church's name, shifted, then two address lines).

#include <array>
#include <string>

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
inline constexpr int kSysflStatementPledgeRows = 21;
inline constexpr int kSysflChartAbbreviate = 29;
inline constexpr int kSysflReportOption = 30;
inline constexpr int kSysflEntryOptions = 31;  // PEWCON's option letters
inline constexpr int kSysflChartLevels = 33;
inline constexpr int kSysflDateName1 = 36;     // 36, 37

// Reads SystemPath + SYSFL.DAT records first..last (inclusive) and closes the file. A missing
// file or a record past its end gives blanks (never NUL bytes or garbage). Throws RunTimeError on
// a file error.
std::string ReadSysflRecord(Machine& m, const CommonBlock& common, int record);

// The church name: record 1 of `name` (DataPath + "church.dat", or "CHURCH.DAT" for PEWCON), each
// byte raised by kChurchNameShift, then TrimField. A missing or short file gives "".
std::string ReadChurchName(Machine& m, const std::string& name);
// The two address lines (records 2 and 3), trimmed; empty when missing.
std::array<std::string, 2> ReadChurchAddress(Machine& m, const std::string& name);
// The 40-byte record 1 that holds `name` (padded with blanks, each byte lowered by the shift):
// what the installation tool writes.
std::string EncodeChurchName(const std::string& name);

}  // namespace pews
