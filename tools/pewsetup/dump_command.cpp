// pewsetup dump: the records of one data file decoded as text, field by field.

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/attendance.h"
#include "formats/check_index.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/dump_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/coding.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// Cuts the name after its last slash, backslash or colon and uppercases the rest, so
// "data\masfl.dat" becomes "MASFL.DAT" and can match the names KindOf compares. A name ending in a
// separator leaves an empty string. The lambda takes an unsigned char because std::toupper is
// undefined for negative values, which a plain char above 127 can give.
std::string Upper(std::string_view name) {
  const size_t cut = name.find_last_of("/\\:");
  std::string base(cut == std::string_view::npos ? name : name.substr(cut + 1));
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return base;
}

using RecordDumper = std::function<std::string(int record, std::string_view bytes)>;

// " Name=\"bytes\"" for each field of a record's table, in the table's order.
template <typename Record, size_t N>
void WriteFields(std::ostream& o, const Record& r, const RecordField<Record> (&fields)[N]) {
  // The table holds pointers to members, so r.*f.Member picks the field out of this record. Each
  // field starts with a blank, the first one too; Fields strips that one again.
  for (const RecordField<Record>& f : fields) o << " " << f.Name << "=" << QuotedField(r.*f.Member);
}

// " Name=\"a\",\"b\",..." for a run of equal fields.
template <typename Record, size_t Count>
void WriteSlots(std::ostream& o, const Record& r, const RecordSlots<Record, Count>& slots) {
  o << " " << slots.Name << "=";
  for (size_t i = 0; i < Count; ++i) o << (i ? "," : "") << QuotedField((r.*slots.Member)[i]);
}

// What WriteFields and WriteSlots wrote, without the blank before the first field.
std::string Fields(const std::ostringstream& o) { return o.str().substr(1); }

// FullMemberFile decides which tables describe the record: the main and continuation fields
// together for a MASFL pair, the MASCON fields otherwise. KindOf chooses the matching decoder.
std::string DumpMember(const MemberRecord& m) {
  std::ostringstream o;
  if (m.FullMemberFile) {
    WriteFields(o, m, kMasflMainFields);
    WriteFields(o, m, kMasflContinuationFields);
  } else {
    WriteFields(o, m, kMasconFields);
  }
  // Fields drops the first character unchecked, and substr(1) throws on an empty string, so at
  // least one field must have been written before this call.
  return Fields(o);
}

// A free entry gets a mark after its number, but its other fields are still printed, so leftovers
// in it stay visible. Pledges and prepaid amounts are numbered from 1 in the output, from 0 in the
// arrays.
std::string DumpEnvelope(std::string_view bytes) {
  const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(bytes);
  std::ostringstream o;
  o << "EnvelopeNumber=" << e.EnvelopeNumber << (e.EnvelopeNumber == kFreeEnvelope ? " (free)" : "")
    << " MemberNumber=" << e.MemberNumber << " FirstContribution=" << e.FirstContribution;
  for (int k = 0; k < kPledgeCategories; ++k)
    o << " Pledge" << k + 1 << "=" << QuotedField(e.Pledge[k]);
  o << " Frequency=" << QuotedField(e.Frequency);
  for (int k = 0; k < kPledgeCategories; ++k)
    o << " Prepaid" << k + 1 << "=" << QuotedField(e.Prepaid[k]);
  return o.str();
}

std::string DumpAccount(int record, std::string_view bytes) {
  std::ostringstream o;
  // Record 1 has its own layout and must go through the header decoder. Its line is built without
  // a leading blank, so it is returned as it is and not through Fields.
  if (record == 1) {
    const AccountsHeader h = AccountsHeader::Decode(bytes);
    o << "header LastRecord=" << QuotedField(h.LastRecord)
      << " FirstByName=" << QuotedField(h.FirstByName);
    return o.str();
  }
  const AccountRecord a = AccountRecord::Decode(bytes);
  WriteFields(o, a, kAccountFields);
  WriteSlots(o, a, kMonthAmountSlots);
  WriteSlots(o, a, kBudgetAmountSlots);
  return Fields(o);
}

std::string DumpVendor(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    o << "header VendorCount=" << QuotedField(VendorHeader::Decode(bytes).VendorCount);
    return o.str();
  }
  WriteFields(o, VendorRecord::Decode(bytes), kVendorFields);
  return Fields(o);
}

// Prints the header's block number both as stored text and as the number Value() gives. In a
// block, each slot ends with a blank, which separates it from the next slot and from NextBlock, so
// no leading blank needs stripping here.
std::string DumpMemcon(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const MemconHeader h = MemconHeader::Decode(bytes);
    o << "header BlockNumber=" << QuotedField(h.BlockNumber) << " (" << h.Value() << ")";
    return o.str();
  }
  const MemconBlock b = MemconBlock::Decode(bytes);
  for (int i = 0; i < kSlotsPerBlock; ++i) {
    const ContributionSlot& s = b.Slots[i];
    o << "slot" << i + 1 << "=";
    // A slot not in use is reduced to the word "empty"; whatever its bytes hold is not shown. A
    // used slot reads number/"account"/"amount"/"date", with "(cancelled)" directly after the
    // amount.
    if (!s.InUse()) {
      o << "empty ";
      continue;
    }
    o << s.TransactionNumber << "/" << QuotedField(s.AccountCode) << "/" << QuotedField(s.Amount)
      << (s.Cancelled() ? "(cancelled)" : "") << "/" << QuotedField(s.Date) << " ";
  }
  o << "NextBlock=" << QuotedField(b.NextBlock);
  return o.str();
}

std::string DumpJournal(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const JournalHeader h = JournalHeader::Decode(bytes);
    o << "header LastJournalRecord=" << h.LastJournalRecord
      << " LastTransaction=" << h.LastTransaction;
    return o.str();
  }
  WriteFields(o, JournalRecord::Decode(bytes), kJournalFields);
  return Fields(o);
}

// The header is a single text field, read straight from the bytes. In the records, text fields are
// quoted so that padding blanks can be seen, while numbers are written bare.
std::string DumpDepslip(int record, std::string_view bytes) {
  if (record == 1) return "header LastRecord=" + QuotedField(kDepslipLastRecordField.In(bytes));
  const DepslipRecord d = DepslipRecord::Decode(bytes);
  std::ostringstream o;
  o << "CheckNumber=" << QuotedField(d.CheckNumber) << " Amount=" << DoubleToText(d.Amount)
    << " EnvelopeNumber=" << d.EnvelopeNumber << " TransactionKey=" << d.TransactionKey;
  return o.str();
}

std::string DumpGivsum(int record, std::string_view bytes) {
  if (record == 1) return "header LastRecord=" + QuotedField(kGivsumLastRecordField.In(bytes));
  const GivsumRecord g = GivsumRecord::Decode(bytes);
  return "AccountCode=" + QuotedField(g.AccountCode) + " Amount=" + DoubleToText(g.Amount);
}

// The header carries three pledge codes and each later record three pledge amounts, but four
// giving amounts, so the two loops have different bounds.
std::string DumpHistory(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const GivingHistoryHeader h = GivingHistoryHeader::Decode(bytes);
    o << "header MemberCount=" << h.MemberCount << " PledgeCodes=" << QuotedField(h.PledgeCodes[0])
      << "," << QuotedField(h.PledgeCodes[1]) << "," << QuotedField(h.PledgeCodes[2]);
    return o.str();
  }
  const GivingHistoryRecord g = GivingHistoryRecord::Decode(bytes);
  o << "MemberNumber=" << g.MemberNumber << " Pledge=";
  for (int k = 0; k < 3; ++k) o << (k ? "," : "") << SingleToText(g.Pledge[k]);
  o << " Giving=";
  for (int k = 0; k < 4; ++k) o << (k ? "," : "") << SingleToText(g.Giving[k]);
  o << " Frequency=" << QuotedField(g.Frequency);
  return o.str();
}

// The record number is ignored because every record is decoded alike, the first included. The day
// count comes before the colon, the single days after it.
std::string DumpAttendance(int, std::string_view bytes) {
  const AttendanceRecord a = AttendanceRecord::Decode(bytes);
  std::ostringstream o;
  o << "MemberNumber=" << QuotedField(a.MemberNumber) << " EventKind=" << QuotedField(a.EventKind)
    << " Year=" << QuotedField(a.Year) << " Days=" << a.DaysAttended() << ":";
  for (const std::string& day : a.MonthDays()) o << " " << day;
  o << " rest=" << QuotedField(a.Rest);
  return o.str();
}

// Record 1 holds the name with its bytes shifted; adding kChurchNameShift to each one restores it.
// The sum is formed from the unsigned value and cut back to a char, so it wraps modulo 256. The
// other records are shown unshifted.
std::string DumpChurch(int record, std::string_view bytes) {
  if (record != 1) return "address=" + QuotedField(bytes);
  std::string name(bytes);
  for (char& c : name) c = static_cast<char>(static_cast<unsigned char>(c) + kChurchNameShift);
  return "name=" + QuotedField(name);
}

// Length is the number of bytes handed to one Dump call, which for MASFL covers two file records.
// It must be above zero, since DumpFile steps and divides by it.
struct Kind {
  int Length;
  RecordDumper Dump;
};

// Maps a bare uppercase file name, as Upper returns it, to its record length and decoder; nullopt
// means the name is unknown. The content of the file plays no part. A new file type needs an entry
// here.
std::optional<Kind> KindOf(const std::string& base) {
  const auto member = [](bool full) {
    // The inner lambda copies `full`, since it is stored in the Kind and outlives this call. For
    // MASFL the bytes are two records side by side: the first half is the main record, the second
    // its continuation.
    return [full](int, std::string_view b) {
      return DumpMember(full ? MemberRecord::DecodeMasfl(b.substr(0, kMasflRecordLength),
                                                         b.substr(kMasflRecordLength))
                             : MemberRecord::DecodeMascon(b));
    };
  };
  if (base == kMasNdx) {
    return Kind{kMasNdxRecordLength, [](int, std::string_view b) {
                  const MemberIndexEntry e = MemberIndexEntry::Decode(b);
                  return "MemberPresent=" + std::to_string(e.MemberPresent) +
                         " MemberRecord=" + std::to_string(e.MemberRecord) +
                         " rest=" + QuotedField(e.Rest);
                }};
  }
  if (base == kNamNdx) {
    return Kind{kNamNdxRecordLength, [](int, std::string_view b) {
                  const NameIndexEntry e = NameIndexEntry::Decode(b);
                  return "NameKey=" + QuotedField(e.NameKey) +
                         " MemberNumber=" + std::to_string(e.MemberNumber);
                }};
  }
  if (base == kMasflDat) return Kind{2 * kMasflRecordLength, member(true)};
  if (base == kMasconDat) return Kind{kMasconRecordLength, member(false)};
  if (base == kEnvNdx || base == kEnvnyNdx) {
    return Kind{kEnvNdxRecordLength, [](int, std::string_view b) { return DumpEnvelope(b); }};
  }
  if (base == kMemconDat) return Kind{kMemconRecordLength, DumpMemcon};
  if (base == kTransconDat || base == kTransdatDat) return Kind{kJournalRecordLength, DumpJournal};
  if (base == kDepslipSpl) return Kind{kDepslipRecordLength, DumpDepslip};
  if (base == kGivsumSpl) return Kind{kGivsumRecordLength, DumpGivsum};
  if (base == kAccountsDat) return Kind{kAccountsRecordLength, DumpAccount};
  if (base == kVendorDat) return Kind{kVendorRecordLength, DumpVendor};
  if (base == kCheckNdx) {
    return Kind{kCheckNdxRecordLength, [](int, std::string_view b) {
                  std::string text = "fields=";
                  for (const TextField& f : kCheckNdxFields) {
                    // "fields=" is 7 characters long, so a longer text means a field has already
                    // been added and a comma is due. Even an empty field adds its two quotes,
                    // making it 9.
                    text += (text.size() > 7 ? "," : "") + QuotedField(f.In(b));
                  }
                  return text + " last=" + QuotedField(kCheckNdxLastByte.In(b));
                }};
  }
  if (base == kSysflDat) {
    return Kind{kSysflRecordLength,
                [](int, std::string_view b) { return "setting=" + QuotedField(b); }};
  }
  if (base == kAttendDat) return Kind{kAttendRecordLength, DumpAttendance};
  if (base == "CHURCH.DAT") return Kind{kChurchRecordLength, DumpChurch};
  // Matches GIV, four characters and .DAT, 3 + 4 + 4 = 11, as in GIV1995.DAT. The middle four are
  // not checked to be digits.
  if (base.size() == 11 && base.starts_with("GIV") && base.ends_with(".DAT")) {
    return Kind{kGivingHistoryRecordLength, DumpHistory};
  }
  return std::nullopt;
}

}  // namespace

// Makes a field's raw bytes readable on one line. Control bytes and 127 become \x with two hex
// digits: 26 gives 26 >> 4 = 1 and 26 & 15 = 10, so \x1A. Quotes and backslashes are escaped to
// keep the closing quote unambiguous, and other bytes go from code page 437 to UTF-8, so the
// output can be longer than the field.
std::string QuotedField(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += Cp437ToUtf8(u);
    }
  }
  return out + "\"";
}

// Writes to `out` only once the file has been recognised, found and read, so these failures leave
// it untouched. `error` is assigned without a null check and must point to a string.
bool DumpFile(FileSystem& files, const FileSet& set, std::string_view name, std::ostream& out,
              std::string* error) {
  const std::string base = Upper(name);
  const std::optional<Kind> kind = KindOf(base);
  if (!kind) {
    *error = std::string(name) + ": not a data file of this system";
    return false;
  }
  std::string found;
  // The name is tried as given first, then in the data and the system place of the set; the first
  // that exists wins. The spelling passed on is the caller's, not the uppercased one.
  for (const std::string& candidate : {std::string(name), set.Data(name), set.System(name)}) {
    if (files.Exists(candidate)) {
      found = candidate;
      break;
    }
  }
  if (found.empty()) {
    *error = std::string(name) + ": no such file in the installation";
    return false;
  }
  std::string bytes;
  try {
    bytes = files.ReadAll(found);
  } catch (const RunTimeError& e) {
    *error = found + ": cannot be read (error " + std::to_string(e.Number) + ")";
    return false;
  }
  const size_t length = static_cast<size_t>(kind->Length);
  out << found << ": " << bytes.size() << " bytes\n";
  int record = 1;
  // Takes whole records only: with a length of 100, a file of 250 bytes gives records at 0 and 100
  // and leaves 50 bytes over. An empty file gives just the size line.
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    const bool pairs = base == kMasflDat;
    out << "record " << record;
    if (pairs) out << "-" << record + 1;
    out << ": " << kind->Dump(record, std::string_view(bytes).substr(at, length)) << "\n";
    // Numbers count file records from 1, so a MASFL step covers two of them and prints "record
    // 1-2", then "record 3-4". The other files advance by one, and their decoders rely on 1
    // meaning the first record.
    record += pairs ? 2 : 1;
  }
  // For MASFL the length is that of a pair, so a last main record without its continuation is
  // counted here and not decoded.
  if (bytes.size() % length != 0) {
    out << "(" << bytes.size() % length << " bytes after the last whole record)\n";
  }
  return true;
}

// Returns 2 for a wrong number of arguments, 1 when opening or dumping fails and 0 on success.
// Messages go to `err`, keeping `out` for the dump itself.
int RunDumpCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: pewsetup dump FILE\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  // The order matters: DumpFile runs only if the installation was opened, because || stops at the
  // first true operand. Whichever step fails has put its reason in `error`.
  if (!installation || !DumpFile(*installation->Files, installation->Set, args[0], out, &error)) {
    err << "pewsetup dump: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
