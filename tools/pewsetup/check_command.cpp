// pewsetup check: every invariant of every data file of an installation, each broken one named
// with its file and record. Files are read whole, once; nothing is written.

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/setup_commands.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// A file read whole and seen as records.
struct FileBytes {
  std::string Name;
  std::string Bytes;
  int Length = 1;
  int Count() const { return static_cast<int>(Bytes.size() / static_cast<size_t>(Length)); }
  // Record `r` (from 1). REQUIRES: 1 <= r <= Count().
  std::string_view Record(int r) const {
    return std::string_view(Bytes).substr(static_cast<size_t>(r - 1) * Length, Length);
  }
};

// Blanks, then an optional minus, digits, then blanks: what the writers put in a number field.
// An all-blank field reads 0 and is good too.
bool IsNumberText(std::string_view text, bool sign = true) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (sign && i < text.size() && text[i] == '-') ++i;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits && digits != 0 && text[digits - 1] == '-') return false;
  while (i < text.size() && text[i] == ' ') ++i;
  return i == text.size();
}
bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
bool IsDate(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || !IsDigits(mmddyy)) return false;
  const int month = (mmddyy[0] - '0') * 10 + (mmddyy[1] - '0');
  const int day = (mmddyy[2] - '0') * 10 + (mmddyy[3] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
bool IsMonthDay(std::string_view mmdd) { return IsDate(std::string(mmdd) + "00"); }
class Checker {
 public:
  Checker(FileSystem& files, const InstallationSettings& settings)
      : files_(files), set_(InstallationFileSet(settings)) {}

  std::vector<CheckProblem> Run() {
    CheckAccounts();
    CheckVendors();
    CheckSettings();
    CheckChurch(set_.Data(kChurchDat));
    if (set_.Data(kChurchDat) != kChurchDat) CheckChurch(kChurchDat);
    CheckMembers();
    CheckNames();
    CheckEnvelopes();
    CheckNextYear();
    CheckContributions();
    CheckJournal();
    CheckSpools();
    CheckHistories();
    CheckWholeRecords(set_.Data(kCheckNdx), kCheckNdxRecordLength, false);
    return std::move(problems_);
  }

 private:
  void Problem(const std::string& file, int record, std::string message) {
    problems_.push_back({file, record, std::move(message)});
  }

  // The file read whole; a missing file is a problem when `required`. A length that is not whole
  // records is a problem; the whole records are still checked.
  std::optional<FileBytes> Load(const std::string& name, int length, bool required) {
    if (!files_.Exists(name)) {
      if (required) Problem(name, 0, "missing");
      return std::nullopt;
    }
    FileBytes f{name, "", length};
    try {
      f.Bytes = files_.ReadAll(name);
    } catch (const RunTimeError& e) {
      Problem(name, 0, "cannot be read (error " + std::to_string(e.number) + ")");
      return std::nullopt;
    }
    if (f.Bytes.size() % static_cast<size_t>(length) != 0) {
      Problem(name, 0,
              std::to_string(f.Bytes.size()) + " bytes: not whole records of " +
                  std::to_string(length) + " (" + std::to_string(f.Bytes.size() % length) +
                  " bytes over)");
    }
    return f;
  }
  void CheckWholeRecords(const std::string& name, int length, bool required) {
    Load(name, length, required);
  }
  void Numeric(const FileBytes& f, int record, std::string_view field, const char* what,
               bool sign = true) {
    if (!IsNumberText(field, sign)) {
      Problem(f.Name, record, std::string(what) + " " + QuotedField(field) + " is not a number");
    }
  }

  // ---- ACCOUNTS.DAT ----
  void CheckAccounts() {
    std::optional<FileBytes> f = Load(set_.Data(kAccountsDat), kAccountsRecordLength, true);
    if (!f) return;
    const int count = f->Count();
    if (count < kPayeeHead) {
      Problem(f->Name, 0,
              "holds " + std::to_string(count) +
                  " records; the header and the four section heads need 5");
      return;
    }
    const std::string_view raw_header = f->Record(1);
    const AccountsHeader header = AccountsHeader::Decode(raw_header);
    Numeric(*f, 1, raw_header.substr(0, 6), "LastRecord");
    Numeric(*f, 1, raw_header.substr(11, 5), "FirstByName");
    const int last = header.LastRecordValue();
    if (last != count) {
      Problem(f->Name, 1,
              "header says the last record is " + std::to_string(last) + ", the file holds " +
                  std::to_string(count));
    }
    static constexpr const char* kHeads[] = {"100000", "200000", "400000", "800000"};
    for (int i = 0; i < 4; ++i) {
      const AccountRecord a = AccountRecord::Decode(f->Record(kFirstSectionHead + i));
      if (a.AccountNumber != kHeads[i]) {
        Problem(f->Name, kFirstSectionHead + i,
                "holds account " + QuotedField(a.AccountNumber) + " where section head " +
                    kHeads[i] + " belongs");
      }
    }

    // The number chain: from record 2, ascending, through the other section heads.
    std::set<int> by_number;
    std::string previous;
    int at = kFirstSectionHead;
    int from = 0;
    bool walked = true;  // the chain ends at a link of 0, not at a broken one
    while (at != 0) {
      if (at < kFirstSectionHead || at > count) {
        Problem(f->Name, from,
                "NextByNumber " + std::to_string(at) + " lies outside records 2 to " +
                    std::to_string(count));
        walked = false;
        break;
      }
      if (!by_number.insert(at).second) {
        Problem(f->Name, from, "number chain comes back to record " + std::to_string(at));
        walked = false;
        break;
      }
      const std::string_view raw = f->Record(at);
      const AccountRecord a = AccountRecord::Decode(raw);
      Numeric(*f, at, raw.substr(26, 5), "NextByNumber", false);
      if (!IsNumberText(raw.substr(26, 5), false)) walked = false;
      if (!IsDigits(a.AccountNumber) || a.AccountNumber.size() != 6) {
        Problem(f->Name, at,
                "account number " + QuotedField(a.AccountNumber) + " is not six digits");
      } else if (!previous.empty() && a.AccountNumber <= previous) {
        Problem(f->Name, at,
                "account " + a.AccountNumber + " follows " + previous +
                    " on the number chain (not ascending)");
      } else if (at > kFirstSectionHead && at <= kPayeeHead &&
                 SectionHeadFor(a.AccountNumber) != at) {
        Problem(f->Name, at, "section head out of its place on the number chain");
      }
      if (IsDigits(a.AccountNumber)) {
        previous = a.AccountNumber;
        live_[a.AccountNumber] = at;
        const int64_t value = FieldValue(a.AccountNumber);
        if (value > kContributionAccountBase && value < kContributionAccountBase + 100) {
          contribution_codes_[static_cast<size_t>(value - kContributionAccountBase)] = true;
        }
      }
      CheckAccountFields(*f, at, raw, a);
      from = at;
      at = a.NextByNumberValue();
    }
    for (int head = kIncomeHead; head <= kPayeeHead; ++head) {
      if (by_number.count(head) == 0) {
        Problem(f->Name, head, "section head is not on the number chain");
        walked = false;
      }
    }
    // A chart whose number chain breaks off cannot be asked for the accounts of the other
    // files: the break is named here, not again at every account it hides.
    chart_walked_ = walked;

    // The name chain: from FirstByName, names not descending.
    std::set<int> by_name;
    std::string previous_name;
    at = header.FirstByNameValue();
    from = 1;
    while (at != 0) {
      if (at < kFirstSectionHead || at > count) {
        Problem(f->Name, from,
                std::string(from == 1 ? "FirstByName " : "NextByName ") + std::to_string(at) +
                    " lies outside records 2 to " + std::to_string(count));
        break;
      }
      if (!by_name.insert(at).second) {
        Problem(f->Name, from, "name chain comes back to record " + std::to_string(at));
        break;
      }
      const std::string_view raw = f->Record(at);
      const AccountRecord a = AccountRecord::Decode(raw);
      Numeric(*f, at, raw.substr(31, 5), "NextByName", false);
      if (!previous_name.empty() && a.AccountName < previous_name) {
        Problem(f->Name, at,
                "name " + QuotedField(a.AccountName) + " follows " + QuotedField(previous_name) +
                    " on the name chain (not in name order)");
      }
      previous_name = a.AccountName;
      from = at;
      at = a.NextByNameValue();
    }
    if (header.FirstByNameValue() == 0) Problem(f->Name, 1, "FirstByName is 0: no name chain");
    for (int r : by_number) {
      if (by_name.count(r) == 0) {
        Problem(f->Name, r, "on the number chain but not on the name chain");
      }
    }
    for (int r : by_name) {
      if (by_number.count(r) == 0) {
        Problem(f->Name, r, "on the name chain but not on the number chain");
      }
    }
    accounts_ = std::move(*f);
  }

  void CheckAccountFields(const FileBytes& f, int record, std::string_view raw,
                          const AccountRecord& a) {
    if (a.AccountName.empty() || a.AccountName[0] == ' ' || a.AccountName[0] == '\0') {
      Problem(f.Name, record,
              "account name " + QuotedField(a.AccountName) + " is empty or begins blank");
    } else if (a.AccountName.find_last_not_of(' ') < 2) {
      Problem(f.Name, record,
              "account name " + QuotedField(a.AccountName) + " is shorter than 3 characters");
    }
    Numeric(f, record, raw.substr(36, 8), "BeginningBalance");
    Numeric(f, record, raw.substr(44, 8), "CurrentBalance");
    for (int m = 0; m < kAmountSlots; ++m) {
      Numeric(f, record, raw.substr(52 + 8 * m, 8), "MonthAmounts slot");
      Numeric(f, record, raw.substr(158 + 8 * m, 8), "BudgetAmounts slot");
    }
    if (a.BudgetType != "A" && a.BudgetType != "M") {
      Problem(f.Name, record, "BudgetType " + QuotedField(a.BudgetType) + " is neither A nor M");
    }
    if (!IsDigits(a.FundNumber) || a.FundNumber.size() != 2) {
      Problem(f.Name, record, "FundNumber " + QuotedField(a.FundNumber) + " is not two digits");
    }
  }

  bool ContributionAccount(int code) const {
    return code >= 1 && code <= 99 && contribution_codes_[static_cast<size_t>(code)];
  }

  // ---- VENDOR.DAT ----
  void CheckVendors() {
    std::optional<FileBytes> f = Load(set_.Data(kVendorDat), kVendorRecordLength, true);
    if (!f) return;
    if (f->Count() < 1) {
      Problem(f->Name, 0, "empty: record 1 must hold the count");
      return;
    }
    Numeric(*f, 1, f->Record(1).substr(0, 6), "VendorCount", false);
    const int count = VendorHeader::Decode(f->Record(1)).Count();
    if (count + 1 != f->Count()) {
      Problem(f->Name, 1,
              "header counts " + std::to_string(count) + " vendor records, the file " + "holds " +
                  std::to_string(f->Count() - 1));
    }
    std::map<std::string, int> first_for;
    for (int r = 2; r <= std::min(count + 1, f->Count()); ++r) {
      const VendorRecord v = VendorRecord::Decode(f->Record(r));
      Numeric(*f, r, v.StandardPayment, "StandardPayment");
      if (v.VendorAccount == kDeletedVendorAccount) continue;
      if (!IsDigits(v.VendorAccount) || v.VendorAccount.size() != 6) {
        Problem(
            f->Name, r,
            "VendorAccount " + QuotedField(v.VendorAccount) + " is neither six digits nor XXXXXX");
        continue;
      }
      if (v.VendorAccount <= std::string(kFirstPayeeAccount)) {
        Problem(f->Name, r, "VendorAccount " + v.VendorAccount + " is no payee account");
      } else if (chart_walked_ && live_.count(v.VendorAccount) == 0) {
        Problem(f->Name, r,
                "payee account " + v.VendorAccount +
                    " is not in the chart (a deleted payee is marked XXXXXX)");
      }
      const auto [it, fresh] = first_for.emplace(v.VendorAccount, r);
      if (!fresh) {
        Problem(f->Name, r,
                "second record of payee " + v.VendorAccount + " (first in record " +
                    std::to_string(it->second) + ")");
      }
    }
    for (const auto& [number, record] : live_) {
      if (number > std::string(kFirstPayeeAccount) && first_for.count(number) == 0) {
        Problem(accounts_.Name, record, "payee account " + number + " has no VENDOR.DAT record");
      }
    }
  }

  // ---- SYSFL.DAT and church.dat ----
  void CheckSettings() {
    std::optional<FileBytes> f = Load(set_.System(kSysflDat), kSysflRecordLength, true);
    if (!f) return;
    if (f->Count() >= kSysflFiscalMonth) {
      const std::string_view month = f->Record(kSysflFiscalMonth);
      const int64_t value = FieldValue(month);
      if (!IsNumberText(month, false) || value < 1 || value > 12) {
        Problem(f->Name, kSysflFiscalMonth,
                "first month of the fiscal year " + QuotedField(month) + " is not 1 to 12");
      }
    }
    for (int r = kSysflPledgeAccount1; r < kSysflPledgeAccount1 + 3 && r <= f->Count(); ++r) {
      const std::string_view text = f->Record(r);
      const int64_t value = FieldValue(text);
      if (!IsNumberText(text, false)) {
        Problem(f->Name, r, "pledge account " + QuotedField(text) + " is not a number");
      } else if (value != 0 && (value <= kContributionAccountBase || value >= 201000)) {
        Problem(f->Name, r,
                "pledge account " + std::to_string(value) +
                    " is not a contribution account (200801 to 200899)");
      } else if (value != 0 && chart_walked_ &&
                 !ContributionAccount(static_cast<int>(value - kContributionAccountBase))) {
        Problem(f->Name, r, "pledge account " + std::to_string(value) + " is not in the chart");
      }
    }
  }

  void CheckChurch(const std::string& name) {
    std::optional<FileBytes> f = Load(name, kChurchRecordLength, true);
    if (f && f->Count() < 1) Problem(name, 0, "too short to hold the church's name (record 1)");
  }

  // ---- MAS.NDX and the member file ----
  void CheckMembers() {
    const bool full = set_.full_member_file;
    std::optional<FileBytes> mas = Load(set_.System(kMasNdx), kMasNdxRecordLength, true);
    std::optional<FileBytes> file = Load(set_.Data(full ? kMasflDat : kMasconDat),
                                         full ? kMasflRecordLength : kMasconRecordLength, true);
    if (!mas || !file) return;
    member_file_name_ = file->Name;
    const int n = mas->Count();
    members_.assign(static_cast<size_t>(n) + 1, std::nullopt);
    member_records_.assign(static_cast<size_t>(n) + 1, 0);
    std::map<int, int> owner;  // member file record -> member number
    for (int k = 1; k <= n; ++k) {
      const MemberIndexEntry entry = MemberIndexEntry::Decode(mas->Record(k));
      if (!entry.Present()) continue;
      const int r = entry.MemberRecord;
      const int last = full ? r + 1 : r;
      if (r < 1 || last > file->Count()) {
        Problem(mas->Name, k,
                "member record " + std::to_string(r) + " lies outside the " +
                    std::to_string(file->Count()) + " records of " + file->Name);
        continue;
      }
      bool shared = false;
      for (int x = r; x <= last; ++x) {
        const auto [it, fresh] = owner.emplace(x, k);
        if (!fresh) {
          Problem(mas->Name, k,
                  "member record " + std::to_string(x) + " is member " +
                      std::to_string(it->second) + "'s too");
          shared = true;
        }
      }
      if (shared) continue;
      const MemberRecord m = full ? MemberRecord::DecodeMasfl(file->Record(r), file->Record(r + 1))
                                  : MemberRecord::DecodeMascon(file->Record(r));
      if (!IsNumberText(m.MemberNumber, false) || m.MemberNumberValue() != k) {
        Problem(file->Name, r,
                "carries member number " + QuotedField(m.MemberNumber) + ", MAS.NDX " +
                    "gives it to member " + std::to_string(k));
      }
      if (!IsBlank(m.EnvelopeNumber) && !IsDigits(m.EnvelopeNumber)) {
        Problem(file->Name, r,
                "EnvelopeNumber " + QuotedField(m.EnvelopeNumber) +
                    " is not four digits (\"0000\" for none)");
      }
      if (full) {
        if (!IsNumberText(m.HouseholdLinks.substr(0, 5), false)) {
          Problem(
              file->Name, r + 1,
              "household head " + QuotedField(m.HouseholdLinks.substr(0, 5)) + " is not a number");
        } else if (m.HouseholdHead() > n) {
          Problem(file->Name, r + 1,
                  "household head " + std::to_string(m.HouseholdHead()) +
                      " is no member number (at most " + std::to_string(n) + ")");
        }
        if (!IsNumberText(m.RelationCode, false)) {
          Problem(file->Name, r + 1,
                  "RelationCode " + QuotedField(m.RelationCode) + " is not a number");
        }
        if (!IsNumberText(m.SeasonalTo, false)) {
          Problem(file->Name, r + 1,
                  "SeasonalTo " + QuotedField(m.SeasonalTo) + " is not a number");
        } else if (FieldValue(m.SeasonalTo) > 0 &&
                   (!IsMonthDay(m.SeasonalTo) || !IsMonthDay(m.SeasonalFrom))) {
          Problem(file->Name, r,
                  "season " + QuotedField(m.SeasonalFrom) + " to " + QuotedField(m.SeasonalTo) +
                      " is not two days MMDD");
        }
      }
      members_[k] = m;
      member_records_[k] = r;
    }
  }

  // ---- NAM.NDX ----
  void CheckNames() {
    std::optional<FileBytes> f = Load(set_.System(kNamNdx), kNamNdxRecordLength, true);
    if (!f) return;
    const int n = static_cast<int>(members_.size()) - 1;
    std::vector<int> seen(members_.size(), 0);
    std::string previous;
    for (int r = 1; r <= f->Count(); ++r) {
      const NameIndexEntry e = NameIndexEntry::Decode(f->Record(r));
      if (r > 1 && e.NameKey < previous) {
        Problem(f->Name, r,
                "key " + QuotedField(e.NameKey) + " after " + QuotedField(previous) +
                    ": the index is not in key order");
      }
      previous = e.NameKey;
      if (n < 0) continue;
      if (e.MemberNumber < 1 || e.MemberNumber > n) {
        Problem(f->Name, r,
                "member " + std::to_string(e.MemberNumber) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
        continue;
      }
      const std::optional<MemberRecord>& m = members_[e.MemberNumber];
      if (!m) continue;  // a member taken out since; the name search passes over it
      if (++seen[e.MemberNumber] == 2) {
        Problem(f->Name, r, "member " + std::to_string(e.MemberNumber) + " has a second entry");
      }
      const std::string key = NameSearchKey(m->LastName, m->FirstName);
      if (e.NameKey.compare(0, key.size(), key) != 0) {
        Problem(f->Name, r,
                "key " + QuotedField(e.NameKey) + " does not begin with " + QuotedField(key) +
                    ", the key of member " + std::to_string(e.MemberNumber) + "'s name");
      }
    }
    for (int k = 1; k <= n; ++k) {
      if (members_[k] && seen[k] == 0) {
        Problem(set_.System(kMasNdx), k,
                "member has no NAM.NDX entry: the name search cannot "
                "find it");
      }
    }
  }

  // ---- ENV.NDX and ENVNY.NDX ----
  void CheckEnvelopeFields(const FileBytes& f, int r, std::string_view raw) {
    for (int k = 0; k < 3; ++k) {
      Numeric(f, r, raw.substr(6 + 7 * k, 7), "pledge");
      Numeric(f, r, raw.substr(28 + 7 * k, 7), "prepaid amount");
    }
    const char frequency = raw[27];
    if (std::string_view("AQMW ").find(frequency) == std::string_view::npos) {
      Problem(f.Name, r, "frequency " + QuotedField(raw.substr(27, 1)) + " is not A, Q, M or W");
    }
  }

  void CheckEnvelopes() {
    std::optional<FileBytes> f = Load(set_.System(kEnvNdx), kEnvNdxRecordLength, true);
    if (!f) return;
    const int n = static_cast<int>(members_.size()) - 1;
    std::map<int, int> leads_to;  // member number -> ENV.NDX record with its envelope
    int previous = 0;
    int previous_member = 0;
    for (int r = 1; r <= f->Count(); ++r) {
      const std::string_view raw = f->Record(r);
      const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(raw);
      envelopes_.push_back(e);
      if (e.EnvelopeNumber < 1 || e.EnvelopeNumber > kFreeEnvelope) {
        Problem(f->Name, r,
                "envelope number " + std::to_string(e.EnvelopeNumber) +
                    " is not 1 to 9999 (or 10000 for a free entry)");
        continue;
      }
      if (e.EnvelopeNumber < previous) {
        Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " after " +
                    std::to_string(previous) + ": the index is not in envelope order");
      }
      const bool twice = e.EnvelopeNumber == previous;
      previous = e.EnvelopeNumber;
      if (e.EnvelopeNumber == kFreeEnvelope) {
        if (e.FirstContribution != 0) {
          Problem(f->Name, r, "a free entry still leads to contributions");
        }
        previous_member = 0;
        continue;
      }
      CheckEnvelopeFields(*f, r, raw);
      if (e.FirstContribution < 0 || e.FirstContribution == 1) {
        Problem(f->Name, r,
                "first contribution block " + std::to_string(e.FirstContribution) +
                    " is no block record");
      } else if (e.FirstContribution > 0) {
        chains_.push_back({r, e.EnvelopeNumber, e.FirstContribution});
      }
      if (n < 0) continue;
      if (e.MemberNumber < 1 || e.MemberNumber > n) {
        Problem(f->Name, r,
                "member " + std::to_string(e.MemberNumber) + " is not in MAS.NDX (1 to " +
                    std::to_string(n) + ")");
        previous_member = 0;
        continue;
      }
      const std::optional<MemberRecord>& m = members_[e.MemberNumber];
      if (!m) {  // a member taken out: entry passes over the entry
        previous_member = 0;
        continue;
      }
      if (m->EnvelopeValue() != e.EnvelopeNumber) {
        Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " leads to member " +
                    std::to_string(e.MemberNumber) + ", whose record carries " +
                    QuotedField(m->EnvelopeNumber));
      }
      if (twice && previous_member != 0) {
        Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " is given to members " +
                    std::to_string(previous_member) + " and " + std::to_string(e.MemberNumber));
      }
      previous_member = e.MemberNumber;
      leads_to[e.MemberNumber] = r;
    }
    for (int k = 1; k <= n; ++k) {
      if (members_[k] && members_[k]->EnvelopeValue() > 0 && leads_to.count(k) == 0) {
        Problem(member_file_name_, member_records_[k],
                "member " + std::to_string(k) + " carries envelope " + members_[k]->EnvelopeNumber +
                    ", which no ENV.NDX entry gives to it");
      }
    }
  }

  void CheckNextYear() {
    std::optional<FileBytes> f = Load(set_.System(kEnvnyNdx), kEnvNdxRecordLength, true);
    if (!f) return;
    if (f->Count() != static_cast<int>(envelopes_.size())) {
      Problem(f->Name, 0,
              "holds " + std::to_string(f->Count()) + " entries, ENV.NDX " +
                  std::to_string(envelopes_.size()) +
                  ": record n must belong to "
                  "record n of ENV.NDX");
    }
    for (int r = 1; r <= std::min<int>(f->Count(), static_cast<int>(envelopes_.size())); ++r) {
      const std::string_view raw = f->Record(r);
      const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(raw);
      const EnvelopeIndexEntry& now = envelopes_[r - 1];
      if (e.EnvelopeNumber != now.EnvelopeNumber || e.MemberNumber != now.MemberNumber) {
        Problem(f->Name, r,
                "envelope " + std::to_string(e.EnvelopeNumber) + " of member " +
                    std::to_string(e.MemberNumber) + ", but ENV.NDX has envelope " +
                    std::to_string(now.EnvelopeNumber) + " of member " +
                    std::to_string(now.MemberNumber));
      }
      if (e.EnvelopeNumber != kFreeEnvelope) CheckEnvelopeFields(*f, r, raw);
    }
  }

  // ---- MEMCON.DAT ----
  void CheckContributions() {
    std::optional<FileBytes> f = Load(set_.Data(kMemconDat), kMemconRecordLength, true);
    if (!f) return;
    if (f->Count() < 1) {
      Problem(f->Name, 0, "empty: record 1 must hold the header");
      return;
    }
    const std::string_view raw_header = f->Record(1);
    if (!IsBlank(raw_header.substr(0, kSlotsPerBlock * kSlotLength))) {
      Problem(f->Name, 1, "header holds entries (bytes 1-126 must be blank)");
    }
    Numeric(*f, 1, raw_header.substr(126, 5), "block number", false);
    const int header_block = MemconHeader::Decode(raw_header).Value();

    std::vector<int> owner(static_cast<size_t>(f->Count()) + 1, 0);  // block -> ENV.NDX record
    int highest = 0;
    for (const Chain& chain : chains_) {
      int at = chain.First;
      int last_transaction = 0;
      int from = 0;  // MEMCON.DAT record that links to `at`, 0 for ENV.NDX
      while (at > 0) {
        if (at == 1 || at > f->Count()) {
          if (from == 0) {
            Problem(set_.System(kEnvNdx), chain.EnvRecord,
                    "envelope " + std::to_string(chain.Envelope) + "'s chain starts at record " +
                        std::to_string(at) + ", outside blocks 2 to " + std::to_string(f->Count()));
          } else {
            Problem(f->Name, from,
                    "next block " + std::to_string(at) + " lies outside blocks 2 to " +
                        std::to_string(f->Count()) + " (chain of envelope " +
                        std::to_string(chain.Envelope) + ")");
          }
          break;
        }
        if (owner[at] != 0) {
          if (owner[at] == chain.EnvRecord) {
            Problem(f->Name, from,
                    "chain of envelope " + std::to_string(chain.Envelope) +
                        " comes back to block " + std::to_string(at));
          } else {
            Problem(f->Name, at,
                    "block is on the chains of two envelopes (ENV.NDX records " +
                        std::to_string(owner[at]) + " and " + std::to_string(chain.EnvRecord) +
                        ")");
          }
          break;
        }
        owner[at] = chain.EnvRecord;
        highest = std::max(highest, at);
        const std::string_view raw = f->Record(at);
        const MemconBlock block = MemconBlock::Decode(raw);
        last_transaction = CheckBlock(*f, at, raw, block, last_transaction);
        if (!IsDigits(block.NextBlock)) {
          Problem(f->Name, at,
                  "next block " + QuotedField(block.NextBlock) + " is not five digits");
        }
        const int next = block.Next();
        if (next > 0 && block.UsedSlots() < kSlotsPerBlock) {
          Problem(f->Name, at,
                  "block continues in block " + std::to_string(next) + " with only " +
                      std::to_string(block.UsedSlots()) + " of 6 slots filled");
        }
        from = at;
        at = next;
      }
    }
    for (int r = kFirstBlock; r <= f->Count(); ++r) {
      if (owner[r] == 0 && MemconBlock::Decode(f->Record(r)).HoldsEntries()) {
        Problem(f->Name, r, "holds entries but is on no envelope's chain");
        highest = std::max(highest, r);
      }
    }
    if (highest > header_block) {
      Problem(f->Name, 1,
              "header gives block " + std::to_string(header_block) +
                  " as the last one taken, but block " + std::to_string(highest) + " is in use");
    }
  }

  int CheckBlock(const FileBytes& f, int r, std::string_view raw, const MemconBlock& block,
                 int last_transaction) {
    bool ended = false;
    for (int i = 0; i < kSlotsPerBlock; ++i) {
      const ContributionSlot& s = block.Slots[i];
      const std::string_view slot_raw =
          raw.substr(static_cast<size_t>(i) * kSlotLength, kSlotLength);
      const char slot[] = {'s', 'l', 'o', 't', ' ', static_cast<char>('1' + i), ':', ' ', '\0'};
      if (ended || !s.InUse()) {
        if (ended && !IsBlank(slot_raw)) {
          Problem(f.Name, r,
                  std::string(slot) + "holds bytes after the empty slot that ends the block");
        }
        if (!ended && !IsNumberText(s.TransactionNumber, false)) {
          Problem(f.Name, r,
                  std::string(slot) + "transaction number " + QuotedField(s.TransactionNumber) +
                      " is not a number");
        }
        ended = true;
        continue;
      }
      if (!IsDigits(s.TransactionNumber)) {
        Problem(f.Name, r,
                std::string(slot) + "transaction number " + QuotedField(s.TransactionNumber) +
                    " is not five digits");
      }
      const int t = s.Transaction();
      if (t < last_transaction) {
        Problem(f.Name, r,
                std::string(slot) + "transaction " + std::to_string(t) + " after transaction " +
                    std::to_string(last_transaction) + " on the same chain");
      }
      last_transaction = std::max(last_transaction, t);
      highest_transaction_ = std::max(highest_transaction_, t);
      if (!IsDigits(s.AccountCode) || s.Code() < 1) {
        Problem(
            f.Name, r,
            std::string(slot) + "account code " + QuotedField(s.AccountCode) + " is not 01 to 99");
      } else if (chart_walked_ && !ContributionAccount(s.Code())) {
        Problem(f.Name, r,
                std::string(slot) + "account code " + s.AccountCode + ": no account " +
                    std::to_string(kContributionAccountBase + s.Code()) + " in the chart");
      }
      if (!IsDigits(s.Amount) || s.Amount.size() != 8) {
        Problem(f.Name, r,
                std::string(slot) + "amount " + QuotedField(s.Amount) + " is not eight digits");
      }
      if (!IsDate(s.Date))
        Problem(f.Name, r, std::string(slot) + "date " + QuotedField(s.Date) + " is not MMDDYY");
    }
    return last_transaction;
  }

  // ---- the journal ----
  void CheckJournal() {
    std::optional<FileBytes> f = Load(JournalName(set_), kJournalRecordLength, true);
    if (!f) return;
    if (f->Count() < 1) {
      Problem(f->Name, 0, "empty: record 1 must hold the counters");
      return;
    }
    const std::string_view raw_header = f->Record(1);
    Numeric(*f, 1, raw_header.substr(0, 6), "last record", false);
    Numeric(*f, 1, raw_header.substr(6, 6), "last transaction", false);
    const JournalHeader header = JournalHeader::Decode(raw_header);
    if (header.LastJournalRecord == 1) {
      Problem(f->Name, 1, "last record in use is 1, the header itself");
    }
    if (header.LastTransaction < highest_transaction_) {
      Problem(f->Name, 1,
              "last transaction given out is " + std::to_string(header.LastTransaction) +
                  ", but MEMCON.DAT holds " + "transaction " +
                  std::to_string(highest_transaction_));
    }
    if (!set_.ledger_journal) {
      if (f->Count() > 1) {
        Problem(f->Name, 2,
                "journal records in the contribution journal, which keeps only its "
                "counters");
      }
      return;
    }
    if (header.LastJournalRecord > f->Count()) {
      Problem(f->Name, 1,
              "header says the last record in use is " + std::to_string(header.LastJournalRecord) +
                  ", the file holds " + std::to_string(f->Count()));
    }
    const int last = std::min(header.LastJournalRecord, f->Count());
    for (int r = 2; r <= last; ++r) {
      const std::string_view raw = f->Record(r);
      const JournalRecord j = JournalRecord::Decode(raw);
      if (j.Kind != std::string(1, kContributionKind)) continue;  // the ledger's own
      if (!IsDate(j.PostingDate))
        Problem(f->Name, r, "posting date " + QuotedField(j.PostingDate) + " is not MMDDYY");
      if (!IsDate(j.ContributionDate)) {
        Problem(f->Name, r,
                "contribution date " + QuotedField(j.ContributionDate) + " is not MMDDYY");
      }
      if (!IsNumberText(j.Amount))
        Problem(f->Name, r, "amount " + QuotedField(j.Amount) + " is not a number");
      if (j.DebitAccount != "100000") {
        Problem(
            f->Name, r,
            "debit account " + QuotedField(j.DebitAccount) + " of a contribution is not 100000");
      }
      const int64_t credit = FieldValue(j.CreditAccount);
      if (!IsDigits(j.CreditAccount) || credit <= kContributionAccountBase || credit >= 200900) {
        Problem(f->Name, r,
                "credit account " + QuotedField(j.CreditAccount) + " is no contribution account");
      } else if (chart_walked_ &&
                 !ContributionAccount(static_cast<int>(credit - kContributionAccountBase))) {
        Problem(f->Name, r, "credit account " + j.CreditAccount + " is not in the chart");
      }
      if (!IsNumberText(j.TransactionNumber, false) ||
          FieldValue(j.TransactionNumber) > header.LastTransaction) {
        Problem(f->Name, r,
                "transaction " + QuotedField(j.TransactionNumber) + " is not one given out (last " +
                    std::to_string(header.LastTransaction) + ")");
      }
    }
    for (int r = std::max(last + 1, 2); r <= f->Count(); ++r) {
      if (!IsBlank(f->Record(r))) {
        Problem(f->Name, r,
                "holds a journal record past the last record in use (" +
                    std::to_string(header.LastJournalRecord) + ")");
        break;
      }
    }
  }

  // ---- the spool files, when there ----
  void CheckSpools() {
    // An empty spool file is one opened for a save that a cut stopped before its entries were
    // written: no entries, as the next print reads it.
    if (std::optional<FileBytes> f = Load(set_.Data(kDepslipSpl), kDepslipRecordLength, false)) {
      if (f->Count() >= 1) {
        Numeric(*f, 1, f->Record(1).substr(0, 5), "last record", false);
        const int last = std::max<int>(1, static_cast<int>(FieldValue(f->Record(1).substr(0, 5))));
        if (last > f->Count()) {
          Problem(f->Name, 1,
                  "header says the last record is " + std::to_string(last) + ", the file holds " +
                      std::to_string(f->Count()));
        }
        for (int r = 2; r <= std::min(last, f->Count()); ++r) {
          const DepslipRecord d = DepslipRecord::Decode(f->Record(r));
          Numeric(*f, r, d.CheckNumber, "check number", false);
          if (!std::isfinite(d.Amount) || d.Amount < 0) {
            Problem(f->Name, r, "amount is not a sum of money");
          }
          if (d.EnvelopeNumber < 1 || d.EnvelopeNumber > 9999) {
            Problem(f->Name, r,
                    "envelope " + std::to_string(d.EnvelopeNumber) + " is not 1 to 9999");
          }
        }
      }
    }
    if (std::optional<FileBytes> f = Load(set_.Data(kGivsumSpl), kGivsumRecordLength, false)) {
      if (f->Count() < 1) return;
      Numeric(*f, 1, f->Record(1).substr(2, 8), "last record", false);
      const int last = std::max<int>(1, static_cast<int>(FieldValue(f->Record(1).substr(2, 8))));
      if (last > f->Count()) {
        Problem(f->Name, 1,
                "header says the last record is " + std::to_string(last) + ", the file holds " +
                    std::to_string(f->Count()));
      }
      std::set<int64_t> codes;
      for (int r = 2; r <= std::min(last, f->Count()); ++r) {
        const GivsumRecord g = GivsumRecord::Decode(f->Record(r));
        const int64_t code = FieldValue(g.AccountCode);
        if (!IsNumberText(g.AccountCode, false) || code < 1 || code > 99) {
          Problem(f->Name, r, "account code " + QuotedField(g.AccountCode) + " is not 1 to 99");
        } else if (!codes.insert(code).second) {
          Problem(f->Name, r, "account code " + std::to_string(code) + " has a second total");
        }
        if (!std::isfinite(g.Amount)) Problem(f->Name, r, "total is not a sum of money");
      }
    }
  }

  // ---- the yearly history files ----
  void CheckHistories() {
    std::vector<std::string> names;
    try {
      names = files_.List(set_.Data("giv*.dat"));
    } catch (const RunTimeError&) {
      return;  // no data directory: reported with the other files
    }
    for (const std::string& stored : names) {
      std::optional<FileBytes> f = Load(set_.Data(stored), kGivingHistoryRecordLength, true);
      if (!f) continue;
      if (f->Count() < 1) {
        Problem(f->Name, 0, "empty: record 1 must hold the member count");
        continue;
      }
      Numeric(*f, 1, f->Record(1).substr(0, 6), "member count", false);
      const GivingHistoryHeader header = GivingHistoryHeader::Decode(f->Record(1));
      if (header.MemberCount + 1 > f->Count()) {
        Problem(f->Name, 1,
                "header counts " + std::to_string(header.MemberCount) +
                    " members, the file holds " + std::to_string(f->Count() - 1));
      }
      for (const std::string& code : header.PledgeCodes) {
        if (!IsNumberText(code, false)) {
          Problem(f->Name, 1, "pledge account code " + QuotedField(code) + " is not a number");
        }
      }
      for (int r = 2; r <= std::min(header.MemberCount + 1, f->Count()); ++r) {
        const GivingHistoryRecord g = GivingHistoryRecord::Decode(f->Record(r));
        if (g.MemberNumber < 1) {
          Problem(f->Name, r, "member number " + std::to_string(g.MemberNumber) + " is below 1");
        }
        if (std::string_view("AQMW ").find(g.Frequency) == std::string_view::npos) {
          Problem(f->Name, r, "frequency " + QuotedField(g.Frequency) + " is not A, Q, M or W");
        }
      }
    }
  }

  struct Chain {
    int EnvRecord = 0;
    int Envelope = 0;
    int First = 0;
  };

  FileSystem& files_;
  FileSet set_;
  std::vector<CheckProblem> problems_;
  FileBytes accounts_;                          // empty when it could not be read
  bool chart_walked_ = false;                   // its number chain runs whole from record 2
  std::map<std::string, int> live_;             // account number -> record, on the number chain
  std::array<bool, 100> contribution_codes_{};  // codes 1..99 whose account is live
  std::vector<std::optional<MemberRecord>> members_;  // by member number; empty when absent
  std::vector<int> member_records_;  // by member number: its record in the member file
  std::string member_file_name_;
  std::vector<EnvelopeIndexEntry> envelopes_;  // ENV.NDX records in order
  std::vector<Chain> chains_;
  int highest_transaction_ = 0;
};

}  // namespace

std::string CheckProblem::Text() const {
  return File + (Record > 0 ? " record " + std::to_string(Record) : "") + ": " + Message;
}

std::vector<CheckProblem> CheckInstallation(FileSystem& files,
                                            const InstallationSettings& settings) {
  return Checker(files, settings).Run();
}

int RunCheckCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << "usage: pewsetup check\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup check: " << error << "\n";
    return 1;
  }
  // A journal left by a cut is named first: the files are half way through a unit of work until
  // the next start of a program puts them back.
  std::vector<CheckProblem> problems;
  for (const std::string& line : DescribeJournal(directory / kJournalFile)) {
    const size_t colon = line.find(": ");
    problems.push_back(
        {kJournalFile, 0, line.substr(colon + 2) + "; the next start of a program puts it back"});
  }
  for (CheckProblem& p : CheckInstallation(*installation->Files, installation->Settings)) {
    problems.push_back(std::move(p));
  }
  for (const CheckProblem& p : problems) out << p.Text() << "\n";
  if (problems.empty()) {
    out << "All files of " << directory.string() << " are sound\n";
    return 0;
  }
  out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found\n";
  return 1;
}

}  // namespace pews
