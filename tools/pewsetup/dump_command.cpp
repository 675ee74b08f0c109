// pewsetup dump: the records of one data file decoded as text, field by field.

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <sstream>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/setup_commands.h"
#include "platform/coding.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// A field between quotes, CP437 shown as Unicode, control bytes as \xNN.
std::string Q(std::string_view text) {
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

std::string Upper(std::string_view name) {
  const size_t cut = name.find_last_of("/\\:");
  std::string base(cut == std::string_view::npos ? name : name.substr(cut + 1));
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return base;
}

using RecordDumper = std::function<std::string(int record, std::string_view bytes)>;

std::string DumpMember(const MemberRecord& m) {
  std::ostringstream o;
  o << "MemberNumber=" << Q(m.MemberNumber) << " Title=" << Q(m.Title)
    << " LastName=" << Q(m.LastName) << " FirstName=" << Q(m.FirstName)
    << " MiddleInitial=" << Q(m.MiddleInitial) << " AddressLine1=" << Q(m.AddressLine1)
    << " AddressLine2=" << Q(m.AddressLine2) << " City=" << Q(m.City) << " State=" << Q(m.State)
    << " Zip=" << Q(m.Zip) << " EnvelopeNumber=" << Q(m.EnvelopeNumber);
  if (m.FullMemberFile) {
    o << " SeasonalStreet=" << Q(m.SeasonalStreet) << " SeasonalCity=" << Q(m.SeasonalCity)
      << " SeasonalState=" << Q(m.SeasonalState) << " SeasonalZip=" << Q(m.SeasonalZip)
      << " SeasonalFrom=" << Q(m.SeasonalFrom) << " SeasonalTo=" << Q(m.SeasonalTo)
      << " HouseholdHead=" << m.HouseholdHead() << " RelationCode=" << Q(m.RelationCode)
      << " Sex=" << Q(m.Sex) << " PreferredName=" << Q(m.PreferredName);
  }
  return o.str();
}

std::string DumpEnvelope(std::string_view bytes) {
  const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(bytes);
  std::ostringstream o;
  o << "EnvelopeNumber=" << e.EnvelopeNumber << (e.EnvelopeNumber == kFreeEnvelope ? " (free)" : "")
    << " MemberNumber=" << e.MemberNumber << " FirstContribution=" << e.FirstContribution;
  for (int k = 0; k < kPledgeCategories; ++k) o << " Pledge" << k + 1 << "=" << Q(e.Pledge[k]);
  o << " Frequency=" << Q(e.Frequency);
  for (int k = 0; k < kPledgeCategories; ++k) o << " Prepaid" << k + 1 << "=" << Q(e.Prepaid[k]);
  return o.str();
}

std::string DumpAccount(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const AccountsHeader h = AccountsHeader::Decode(bytes);
    o << "header LastRecord=" << Q(h.LastRecord) << " FirstByName=" << Q(h.FirstByName);
    return o.str();
  }
  const AccountRecord a = AccountRecord::Decode(bytes);
  o << "AccountNumber=" << Q(a.AccountNumber) << " AccountName=" << Q(a.AccountName)
    << " NextByNumber=" << Q(a.NextByNumber) << " NextByName=" << Q(a.NextByName)
    << " BeginningBalance=" << Q(a.BeginningBalance) << " CurrentBalance=" << Q(a.CurrentBalance)
    << " MonthAmounts=";
  for (int m = 0; m < kAmountSlots; ++m) o << (m ? "," : "") << Q(a.MonthAmounts[m]);
  o << " BudgetAmounts=";
  for (int m = 0; m < kAmountSlots; ++m) o << (m ? "," : "") << Q(a.BudgetAmounts[m]);
  o << " Reserved=" << Q(a.Reserved1) << "," << Q(a.Reserved2) << "," << Q(a.Reserved3) << ","
    << Q(a.Reserved4) << " BudgetType=" << Q(a.BudgetType) << " FundNumber=" << Q(a.FundNumber);
  return o.str();
}

std::string DumpVendor(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    o << "header VendorCount=" << Q(VendorHeader::Decode(bytes).VendorCount);
    return o.str();
  }
  const VendorRecord v = VendorRecord::Decode(bytes);
  o << "VendorAccountName=" << Q(v.VendorAccountName) << " PayableTo=" << Q(v.PayableTo)
    << " VendorAddress=" << Q(v.VendorAddress) << " VendorCity=" << Q(v.VendorCity)
    << " VendorState=" << Q(v.VendorState) << " VendorZip=" << Q(v.VendorZip)
    << " VendorPhone=" << Q(v.VendorPhone) << " StandardPayment=" << Q(v.StandardPayment)
    << " VendorNumber=" << Q(v.VendorNumber) << " VendorAccount=" << Q(v.VendorAccount)
    << " ExpiresDate=" << Q(v.ExpiresDate) << " EstablishedDate=" << Q(v.EstablishedDate);
  return o.str();
}

std::string DumpMemcon(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const MemconHeader h = MemconHeader::Decode(bytes);
    o << "header BlockNumber=" << Q(h.BlockNumber) << " (" << h.Value() << ")";
    return o.str();
  }
  const MemconBlock b = MemconBlock::Decode(bytes);
  for (int i = 0; i < kSlotsPerBlock; ++i) {
    const ContributionSlot& s = b.Slots[i];
    o << "slot" << i + 1 << "=";
    if (!s.InUse()) {
      o << "empty ";
      continue;
    }
    o << s.TransactionNumber << "/" << Q(s.AccountCode) << "/" << Q(s.Amount)
      << (s.Cancelled() ? "(cancelled)" : "") << "/" << Q(s.Date) << " ";
  }
  o << "NextBlock=" << Q(b.NextBlock);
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
  const JournalRecord j = JournalRecord::Decode(bytes);
  o << "PostingDate=" << Q(j.PostingDate) << " ContributionDate=" << Q(j.ContributionDate)
    << " Reference=" << Q(j.Reference) << " Amount=" << Q(j.Amount)
    << " DebitAccount=" << Q(j.DebitAccount) << " CreditAccount=" << Q(j.CreditAccount)
    << " CheckNumber=" << Q(j.CheckNumber) << " Description=" << Q(j.Description)
    << " TransactionNumber=" << Q(j.TransactionNumber) << " Kind=" << Q(j.Kind);
  return o.str();
}

std::string DumpDepslip(int record, std::string_view bytes) {
  if (record == 1) return "header LastRecord=" + Q(bytes.substr(0, 5));
  const DepslipRecord d = DepslipRecord::Decode(bytes);
  std::ostringstream o;
  o << "CheckNumber=" << Q(d.CheckNumber) << " Amount=" << DoubleToText(d.Amount)
    << " EnvelopeNumber=" << d.EnvelopeNumber << " TransactionKey=" << d.TransactionKey;
  return o.str();
}

std::string DumpGivsum(int record, std::string_view bytes) {
  if (record == 1) return "header LastRecord=" + Q(bytes.substr(2, 8));
  const GivsumRecord g = GivsumRecord::Decode(bytes);
  return "AccountCode=" + Q(g.AccountCode) + " Amount=" + DoubleToText(g.Amount);
}

std::string DumpHistory(int record, std::string_view bytes) {
  std::ostringstream o;
  if (record == 1) {
    const GivingHistoryHeader h = GivingHistoryHeader::Decode(bytes);
    o << "header MemberCount=" << h.MemberCount << " PledgeCodes=" << Q(h.PledgeCodes[0]) << ","
      << Q(h.PledgeCodes[1]) << "," << Q(h.PledgeCodes[2]);
    return o.str();
  }
  const GivingHistoryRecord g = GivingHistoryRecord::Decode(bytes);
  o << "MemberNumber=" << g.MemberNumber << " Pledge=";
  for (int k = 0; k < 3; ++k) o << (k ? "," : "") << SingleToText(g.Pledge[k]);
  o << " Giving=";
  for (int k = 0; k < 4; ++k) o << (k ? "," : "") << SingleToText(g.Giving[k]);
  o << " Frequency=" << Q(g.Frequency);
  return o.str();
}

std::string DumpChurch(int record, std::string_view bytes) {
  if (record != 1) return "address=" + Q(bytes);
  std::string name(bytes);
  for (char& c : name) c = static_cast<char>(static_cast<unsigned char>(c) + kChurchNameShift);
  return "name=" + Q(name);
}

struct Kind {
  int Length;
  RecordDumper Dump;
};

std::optional<Kind> KindOf(const std::string& base) {
  const auto member = [](bool full) {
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
                         " MemberRecord=" + std::to_string(e.MemberRecord) + " rest=" + Q(e.Rest);
                }};
  }
  if (base == kNamNdx) {
    return Kind{kNamNdxRecordLength, [](int, std::string_view b) {
                  const NameIndexEntry e = NameIndexEntry::Decode(b);
                  return "NameKey=" + Q(e.NameKey) +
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
                  return "fields=" + Q(b.substr(0, 6)) + "," + Q(b.substr(6, 5)) + "," +
                         Q(b.substr(11, 6)) + "," + Q(b.substr(17, 5)) + " last=" + Q(b.substr(22));
                }};
  }
  if (base == kSysflDat) {
    return Kind{kSysflRecordLength, [](int, std::string_view b) { return "setting=" + Q(b); }};
  }
  if (base == "CHURCH.DAT") return Kind{kChurchRecordLength, DumpChurch};
  if (base.size() == 11 && base.starts_with("GIV") && base.ends_with(".DAT")) {
    return Kind{kGivingHistoryRecordLength, DumpHistory};
  }
  return std::nullopt;
}

}  // namespace

bool DumpFile(FileSystem& files, const FileSet& set, std::string_view name, std::ostream& out,
              std::string* error) {
  const std::string base = Upper(name);
  const std::optional<Kind> kind = KindOf(base);
  if (!kind) {
    *error = std::string(name) + ": not a data file of this system";
    return false;
  }
  std::string found;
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
    *error = found + ": cannot be read (error " + std::to_string(e.number) + ")";
    return false;
  }
  const size_t length = static_cast<size_t>(kind->Length);
  out << found << ": " << bytes.size() << " bytes\n";
  int record = 1;
  for (size_t at = 0; at + length <= bytes.size(); at += length) {
    const bool pairs = base == kMasflDat;
    out << "record " << record;
    if (pairs) out << "-" << record + 1;
    out << ": " << kind->Dump(record, std::string_view(bytes).substr(at, length)) << "\n";
    record += pairs ? 2 : 1;
  }
  if (bytes.size() % length != 0) {
    out << "(" << bytes.size() % length << " bytes after the last whole record)\n";
  }
  return true;
}

int RunDumpCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: pewsetup dump FILE\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation || !DumpFile(*installation->Files, installation->Set, args[0], out, &error)) {
    err << "pewsetup dump: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
