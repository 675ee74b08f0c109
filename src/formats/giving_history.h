#pragma once
// The yearly history files "giv" + year + ".dat" (33-byte records) in the data directory: one per
// closed contribution year, with each member's pledges and giving of that year.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_text.h"
#include "formats/file_set.h"
#include "platform/coding.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr int kGivingHistoryRecordLength = 33;

// DataPath + "giv" + the four-digit year + ".dat".
std::string GivingHistoryName(const FileSet& set, std::string_view year);

// Record 1: 33 bytes.
//   1-6 MemberCount (text number)  7-12 PledgeCodes(1..3), two digits each  13-33 kept
inline constexpr TextField kGivingHistoryMemberCountField{0, 6};
struct GivingHistoryHeader {
  int MemberCount = 0;
  std::array<std::string, 3> PledgeCodes{"  ", "  ", "  "};
  std::string Rest = std::string(21, ' ');
  static GivingHistoryHeader Decode(std::string_view record);
  std::string Encode() const;  // exactly 33 bytes; throws FieldOverflow past 6 characters
};

// Records 2 and up, one per member: 33 bytes.
//   1-2 Unused (integer, kept)  3-4 MemberNumber (integer)  5-16 Pledge(1..3): MBF singles, cents
//   17-32 Giving(1..4): MBF singles, cents (pledge categories 1-3, then all other accounts)
//   33 Frequency
struct GivingHistoryRecord {
  int Unused = 0;
  int MemberNumber = 0;
  std::array<float, 3> Pledge{};
  std::array<float, 4> Giving{};
  std::string Frequency = " ";
  std::string AmountBytes = std::string(28, '\0');  // as read; kept while the values are
  static GivingHistoryRecord Decode(std::string_view record);
  std::string Encode() const;  // exactly 33 bytes
};

// A member record's bytes where they stand, its amounts left undecoded: for a pass over a whole
// file. REQUIRES: `Bytes` is a whole 33-byte record.
struct GivingHistoryView {
  std::string_view Bytes;
  int MemberNumber() const { return DecodeInt16(Bytes.data() + 2); }
  std::string_view Frequency() const { return Bytes.substr(32, 1); }
};

struct GivingHistory {
  GivingHistoryHeader Header;
  std::vector<GivingHistoryRecord> Members;
};
// Reads the header and the member records 2..MemberCount + 1, never beyond the end of the file.
// Throws RunTimeError on a file error.
GivingHistory ReadGivingHistory(RandomFile& file);
// Writes the header and the records 2 and up.
void WriteGivingHistory(RandomFile& file, const GivingHistory& history);

// The year that ENV.NDX and MEMCON.DAT hold, summed as its history file keeps it: the codes of
// the pledge categories (`pledge_codes`, category k = element k - 1, at most three; the rest
// "00"), then one record per envelope entry that is not free, in member number order (entries of
// one member in index order): the member number, the pledges and frequency of the entry as they
// stand, and the giving of its chain to each pledge category's code and to all other codes, in
// cents. A chain's entries end at its first empty slot; cancelled entries add nothing. Works on
// the bytes of ENV.NDX and MEMCON.DAT as read whole (a part-record at the end of ENV.NDX is not an
// entry; one at the end of MEMCON.DAT reads as padded with NUL). Throws RunTimeError 63 on a
// damaged chain.
GivingHistory SumGivingHistory(std::string_view env_ndx, std::string_view memcon,
                               const std::vector<int>& pledge_codes);
// The same, each file read once. Throws RunTimeError on a file error too.
GivingHistory SumGivingHistory(RandomFile& env_ndx, RandomFile& memcon,
                               const std::vector<int>& pledge_codes);

}  // namespace pews
