#pragma once
// The installation check, one group of files at a time. A group is a function over the context:
// it reads its files whole, names each problem with its file and record, and leaves in the
// context what the groups after it need to know (the chart's contribution accounts, the members,
// the envelopes' chains). The groups run in the order of kCheckGroups (check_command.cpp).
//
// To check more of a file, add to its group's file. To check a new file, write a group of its own
// (a check_<group>.cpp here), declare it below with what it reads and finds, and put it in
// kCheckGroups after the groups whose findings it reads.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/field_text.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "pewsetup/check_command.h"
#include "pewsetup/dump_command.h"
#include "platform/files.h"

namespace pews::check {

// A file read whole and seen as records.
struct FileBytes {
  std::string Name;
  std::string Bytes;
  int Length = 1;
  int Whole = 0;  // Bytes.size() / Length, the whole records
  int Count() const { return Whole; }
  // Record `r` (from 1). REQUIRES: 1 <= r <= Count().
  std::string_view Record(int r) const {
    return std::string_view(Bytes).substr(static_cast<size_t>(r - 1) * Length, Length);
  }
};

// Blanks, then an optional minus, digits, then blanks: what the writers put in a number field.
// An all-blank field reads 0 and is good too.
inline bool IsNumberText(std::string_view text, bool sign = true);
// IsNumberText, with the number's value (FieldValue) into `value` when it is one.
inline bool ReadNumberText(std::string_view text, int64_t& value, bool sign = true);
inline bool IsDigits(std::string_view text);

// Eight bytes at a time, for the passes over many records: the eight bytes at `p` as one number,
// the first in the lowest byte.
inline uint64_t EightAt(const char* p) {
  static_assert(std::endian::native == std::endian::little);
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
constexpr uint64_t kEach(uint8_t byte) { return 0x0101010101010101u * byte; }
// Not 0 when a byte of `v` is not a digit: a digit's high half is 3 before and after adding 6.
inline uint64_t NotDigits(uint64_t v) {
  return ((v & kEach(0xF0)) ^ kEach(0x30)) | (((v + kEach(0x06)) & kEach(0xF0)) ^ kEach(0x30));
}
// The value of eight digits (NotDigits 0).
inline int64_t EightDigitsValue(uint64_t v) {
  v -= kEach('0');
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFu;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFu;
  return static_cast<int64_t>(v);
}
// The value of the field at `place` of `record` when it is all digits (IsDigits), else -1.
// REQUIRES: 1 <= place.Width <= 8 and `record` at least 8 bytes long.
inline int64_t DigitsValue(std::string_view record, TextField place) {
  const size_t low = 8 - place.Width;  // the bytes below the field, made "0"
  const size_t at = std::min(place.Offset, record.size() - 8);
  // The field in the high bytes.
  const uint64_t v = (EightAt(record.data() + at) >> (8 * (place.Offset - at))) << (8 * low) |
                     (kEach('0') >> (8 * place.Width));
  return NotDigits(v) == 0 ? EightDigitsValue(v) : -1;
}

// Whether the field at `place` of `record` is blanks, digits, blanks: then IsNumberText holds,
// with a sign or without. False says only: look closer. Eight bytes at a time, for a pass over
// many records that finds most of their fields sound. REQUIRES: 1 <= place.Width <= 8 and
// place.Offset + place.Width >= 8 (the eight bytes that end with the field lie in `record`).
inline bool PlainNumber(std::string_view record, TextField place) {
  // The high bit of each byte that is zero, of each byte below 10.
  auto zero_bytes = [](uint64_t v) {
    return ~(((v & kEach(0x7F)) + kEach(0x7F)) | v) & kEach(0x80);
  };
  auto below_ten = [](uint64_t v) {
    return ~(((v & kEach(0x7F)) + kEach(0x80 - 10)) | v) & kEach(0x80);
  };
  uint64_t v = EightAt(record.data() + place.Offset + place.Width - 8);
  v >>= 8 * (8 - place.Width);  // the field in the low bytes, NUL above it
  const uint64_t field = kEach(0x80) >> (8 * (8 - place.Width));
  const uint64_t digits = below_ten(v ^ kEach('0')) & field;
  if ((digits | (zero_bytes(v ^ kEach(' ')) & field)) != field) return false;
  if (digits == 0) return true;
  const uint64_t run = ((digits >> 7) * 0xFF) >> __builtin_ctzll(digits);
  return (run & (run + 1)) == 0;  // one run of digits
}
// A frequency of a pledge: A, Q, M, W, or blank for none.
inline bool IsFrequency(std::string_view f) {
  return f.size() == 1 && (f[0] == 'A' || f[0] == 'Q' || f[0] == 'M' || f[0] == 'W' || f[0] == ' ');
}
// MMDDYY with a month 1 to 12 and a day 1 to 31.
bool IsDate(std::string_view mmddyy);
bool IsMonthDay(std::string_view mmdd);

// The number tests above, here for the passes that make them at every record.
inline bool IsNumberText(std::string_view text, bool sign) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (sign && i < text.size() && text[i] == '-') ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits && digits != 0 && text[digits - 1] == '-') return false;
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size();
}

inline bool ReadNumberText(std::string_view text, int64_t& value, bool sign) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  const bool negative = sign && i < text.size() && text[i] == '-';
  if (negative) ++i;
  const size_t digits = i;
  int64_t v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (i - digits < 18) v = v * 10 + (text[i] - '0');
  }
  if (i == digits && negative) return false;
  const size_t count = i - digits;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;
  // Past 18 digits as FieldValue caps it.
  value = count > 18 ? FieldValue(text) : (negative ? -v : v);
  return true;
}

inline bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Found by the chart group.
struct ChartFindings {
  // The number chain runs whole from record 2, so the other files' accounts can be looked for in
  // it; a chart that breaks off is named once, not again at every account it hides.
  bool Walked = false;
  std::string Accounts;  // ACCOUNTS.DAT's bytes, when walked
  std::array<bool, 100> ContributionCodes{};   // codes 1..99 whose account 200800 + code is live
  std::array<int, 100> ContributionRecords{};  // the ACCOUNTS.DAT record of each, 0 for none
  bool ContributionAccount(int code) const {
    return code >= 1 && code <= 99 && ContributionCodes[static_cast<size_t>(code)];
  }
};

// Found by the member group: the member file in use, read whole, and where each member's record
// stands in it.
struct MemberFindings {
  FileBytes File;
  bool Full = false;         // MASFL.DAT: two records per member
  std::vector<int> Records;  // by member number: its record, 0 when absent or not sound
  std::vector<int> Envelopes;  // by member number: the value of its EnvelopeNumber
  std::vector<NameSearchKeyText> Keys;  // by member number: the search key of its name
  // The member numbers MAS.NDX holds; -1 when it or the member file could not be read.
  int Count() const { return static_cast<int>(Records.size()) - 1; }
  // Whether member `k` (1..Count()) has a record of its own.
  bool Has(int k) const { return Records[static_cast<size_t>(k)] != 0; }
  // Fields of member `k`'s (first) record as they stand. REQUIRES: Has(k).
  std::string_view EnvelopeNumber(int k) const {
    return (Full ? kMasflEnvelope : kMasconEnvelope)
        .In(File.Record(Records[static_cast<size_t>(k)]));
  }

 private:
  static constexpr TextField kMasconEnvelope =
      PlaceOf(kMasconFields, &MemberRecord::EnvelopeNumber);
  static constexpr TextField kMasflEnvelope =
      PlaceOf(kMasflMainFields, &MemberRecord::EnvelopeNumber);
};

// Found by the envelope group: the contribution chains to walk, in ENV.NDX order.
struct EnvelopeChain {
  int EnvRecord = 0;
  int Envelope = 0;
  int First = 0;
};
struct EnvelopeFindings {
  std::vector<EnvelopeChain> Chains;
};

// Found by the contribution group: each transaction number on the chains, with the envelope
// whose chain holds it and what its slots still hold (cancelled slots count 0).
// Plain, so that the table of them starts as zero bytes.
struct FiledTransaction {
  int64_t Live;      // cents
  int32_t Record;    // the MEMCON.DAT block of its first slot
  int16_t Envelope;  // 1..9999; 0 while no chain holds it
  bool Cancelled;    // every slot of it cancelled by a correction
};
// The transactions by number: a slot's five characters read -9999 to 99999, so a table with a
// place for each number, not a tree with a node for each transaction.
class TransactionTable {
 public:
  static constexpr int kLowest = -9999;
  static constexpr int kHighest = 99999;
  // The transaction `t` (kLowest..kHighest) with `envelope` (1..9999) for a new one; `added`
  // says whether it was new.
  FiledTransaction& Look(int t, int envelope, bool& added) {
    if (table_.empty()) table_.resize(static_cast<size_t>(kHighest - kLowest + 1));  // zeros
    FiledTransaction& filed =
        table_[static_cast<size_t>(std::clamp(t, kLowest, kHighest) - kLowest)];
    added = filed.Envelope == 0;
    if (added) filed.Envelope = static_cast<int16_t>(envelope);
    return filed;
  }
  // The transaction `t`, or null when no chain holds it.
  const FiledTransaction* Find(int t) const;
  // `visit(t, filed)` for each transaction found, in ascending order of number.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t i = 0; i < table_.size(); ++i) {
      if (table_[i].Envelope != 0) visit(static_cast<int>(i) + kLowest, table_[i]);
    }
  }

 private:
  std::vector<FiledTransaction> table_;
};
struct ContributionFindings {
  TransactionTable Transactions;
};

class CheckContext {
 public:
  CheckContext(FileSystem& files, FileSet set) : Files(files), Set(std::move(set)) {}

  FileSystem& Files;
  const FileSet Set;
  // The open contribution year's last two digits (contribution_year); empty when it is not set.
  std::string OpenYear;
  ChartFindings Chart;
  MemberFindings Members;
  EnvelopeFindings Envelopes;
  ContributionFindings Contributions;
  // From PEWS.INI: the code counts (two digits per category) and the kinds of attendance named.
  std::string CodeCounts;
  int AttendanceKinds = 0;

  void Problem(const std::string& file, int record, std::string message);
  void Warning(const std::string& file, int record, std::string message);
  // The file read whole; a missing file is a problem when `required`. A length that is not whole
  // records is a problem; the whole records are still checked.
  std::optional<FileBytes> Load(const std::string& name, int length, bool required);
  // A problem when `field` of record `record` is not a number (IsNumberText).
  void Numeric(const FileBytes& f, int record, std::string_view field, const char* what,
               bool sign = true);
  // Every problem found, a warning for the data files open to every user among them.
  std::vector<CheckProblem> TakeProblems();

 private:
  std::vector<CheckProblem> problems_;
  std::vector<std::pair<std::string, std::string>> open_to_others_;  // name and mode
};

using CheckGroup = void (*)(CheckContext&);

// check_chart.cpp: ACCOUNTS.DAT (header, section heads, both chains, the fields of each account)
// and VENDOR.DAT (each payee once, and in the chart). Finds Chart.
void CheckChartFiles(CheckContext& c);
// check_chart.cpp: CHECK.NDX, whole records.
void CheckCheckIndex(CheckContext& c);
// check_settings.cpp: SYSFL.DAT (fiscal month, pledge accounts in the chart) and church.dat in
// the data folder and the installation. Reads Chart.
void CheckSettingsFiles(CheckContext& c);
// check_members.cpp: MAS.NDX with the member file in use (with the full member file, the fields
// the listings select by too), NAM.NDX and ATTEND.DAT. Finds Members.
void CheckMemberFiles(CheckContext& c);
// check_envelopes.cpp: ENV.NDX (order, members, fields) and ENVNY.NDX beside it. Reads Members;
// finds Envelopes.
void CheckEnvelopeFiles(CheckContext& c);
// check_contributions.cpp: MEMCON.DAT (every chain and block) and the journal (its counters and,
// with the ledger, its contribution records); the contribution accounts' month slots and
// balances, and the ledger journal's lines and reversals, against the chains; each transaction
// on one chain; the counters against the numbers used. Reads Chart and Envelopes; finds
// Contributions.
void CheckContributionFiles(CheckContext& c);
// check_spools.cpp: DEPSLIP.SPL and GIVSUM.SPL when they are there; each saved contribution
// against the chains (Contributions).
void CheckSpoolFiles(CheckContext& c);
// check_histories.cpp: the yearly history files GIV*.DAT.
void CheckHistoryFiles(CheckContext& c);

}  // namespace pews::check
