/*
 * Turns an installation's data files into CSV text for one of four exports, and runs the command
 * that prints that text or writes it to a file. RunExportCommand reads the arguments, opens the
 * installation and calls ExportCsv, which settles the file names of the wanted year before a CSV
 * builder runs; the members export has no year and skips that step. The builders share their
 * readers: envelopes come from ENV.NDX, contributions are reached through the envelopes' chains,
 * and member names come from the present member files, even for a closed year. The text is
 * complete in memory before any output begins.
 */
#include "pewsetup/export_command.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <system_error>

#include "common/system_files.h"
#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/attendance.h"
#include "formats/contribution_walk.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/journal.h"
#include "formats/kept_copies.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/csv_writer.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: pewsetup export members|contributions|accounts|pledges [--year YYYY] [-o FILE]\n";

// A stored text as a spreadsheet gets it: blanks (and NULs) at either end cut, in UTF-8.
std::string Cell(std::string_view stored) {
  // The range from first to last shrinks at the front and then at the back, and first never passes
  // last, so a field of nothing but blanks gives an empty cell. Blanks inside the text stay: "
  // MARY ANN  " becomes "MARY ANN".
  size_t first = 0;
  size_t last = stored.size();
  while (first < last && (stored[first] == ' ' || stored[first] == '\0')) ++first;
  while (last > first && (stored[last - 1] == ' ' || stored[last - 1] == '\0')) --last;
  return Cp437TextToUtf8(stored.substr(first, last - first));
}

std::string Number(int value) { return std::to_string(value); }

// The files of one contribution year: the installation's own for the open year, else the copies
// that the closing of that year kept.
struct YearFiles {
  // The contribution year as a number, from which IsoDate works out the century of a two-digit
  // year.
  int Year = 0;
  // Tells CheckNumbers whether the installation's deposit slip belongs to this year; for a closed
  // year the slip is left unread.
  bool OpenYear = true;
  std::string EnvNdx, EnvnyNdx, Memcon, Accounts, Journal;
};

// Fills in the open year's names first and, for another year, maps those same names into that
// year's folder, so both cases agree on which files make up a year. Throws ExportRefusal when the
// folder has no ENV.NDX.
YearFiles FilesOfYear(const SetupInstallation& installation, const std::string& year) {
  const FileSet& set = installation.Set;
  const std::string open_year = installation.Settings.ContribYear;
  YearFiles y;
  y.EnvNdx = set.System(kEnvNdx);
  y.EnvnyNdx = set.System(kEnvnyNdx);
  y.Memcon = set.Data(kMemconDat);
  y.Accounts = set.Data(kAccountsDat);
  y.Journal = JournalName(set);
  y.Year = static_cast<int>(FieldValue(open_year));
  // No year given and the open year typed out mean the same files. The years are compared as text,
  // not as numbers.
  if (year.empty() || year == open_year) return y;
  const std::string folder = std::string(kClosedYearsFolder) + "/" + year;
  auto kept = [&](const std::string& name, KeptFile::Place place) {
    return KeptName(folder, set, KeptFile{name, place});
  };
  y.OpenYear = false;
  y.Year = static_cast<int>(FieldValue(year));
  // These lines read a name and replace it with its kept form, so they must run once and after the
  // open year's names are set; a second pass would map a name that is already mapped.
  y.EnvNdx = kept(y.EnvNdx, KeptFile::Place::kSystem);
  y.EnvnyNdx = kept(y.EnvnyNdx, KeptFile::Place::kSystem);
  y.Memcon = kept(y.Memcon, KeptFile::Place::kData);
  y.Accounts = kept(y.Accounts, KeptFile::Place::kData);
  y.Journal = kept(y.Journal, KeptFile::Place::kData);
  // ENV.NDX stands for the whole folder in this test. The other names are not checked at this
  // point; CheckNumbers looks for the journal itself before opening it.
  if (!installation.Files->Exists(y.EnvNdx)) {
    throw ExportRefusal("no files of " + year + " here: the open year is " + open_year +
                        ", and " + folder + "/ (kept when a year is closed) is not there");
  }
  return y;
}

// A slot's date MMDDYY as YYYY-MM-DD, its century the one that puts it nearest the contribution
// year `year`; as it stands when it is no date.
std::string IsoDate(std::string_view mmddyy, int year) {
  if (mmddyy.size() != 6 || !std::all_of(mmddyy.begin(), mmddyy.end(), [](char c) {
        return c >= '0' && c <= '9';
      })) {
    // A blank or partly filled date goes out as its trimmed text, so the cell shows what the file
    // holds and not an invented date.
    return Cell(mmddyy);
  }
  // The two digits are first put in the contribution year's own century, then moved by 100 when
  // that is more than 50 years off. For 1999, 010200 gives 1900, which is below 1949, so the
  // result is 2000-01-02. For 2001, 123199 gives 2099, which is above 2051, so the result is
  // 1999-12-31.
  int full = year / 100 * 100 + static_cast<int>(FieldValue(mmddyy.substr(4, 2)));
  if (full > year + 50) full -= 100;
  if (full < year - 50) full += 100;
  return ZeroPadded(full, 4) + "-" + std::string(mmddyy.substr(0, 2)) + "-" +
         std::string(mmddyy.substr(2, 2));
}

// The entries of ENV.NDX that are not free, with their record numbers.
struct Envelope {
  // Kept with the entry because next year's pledges are read from ENVNY.NDX under the same record
  // number, and the place in the vector no longer tells it once free entries are left out.
  int Record = 0;
  EnvelopeIndexEntry Entry;
};
std::vector<Envelope> EnvelopesOf(RandomFile& env_ndx) {
  std::vector<Envelope> envelopes;
  const int count = env_ndx.RecordCount();
  // The whole file is read in one call and cut up in memory. Record numbers start at 1 but offsets
  // at 0, so record 3 begins at 2 * kEnvNdxRecordLength.
  const std::string bytes = env_ndx.GetRecords(1, count);
  for (int r = 1; r <= count; ++r) {
    EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(std::string_view(bytes).substr(
        static_cast<size_t>(r - 1) * kEnvNdxRecordLength, kEnvNdxRecordLength));
    if (e.EnvelopeNumber != kFreeEnvelope) envelopes.push_back({r, std::move(e)});
  }
  return envelopes;
}

// The installation's present members by member number.
std::map<int, MemberRecord> MembersOf(const MemberFiles& members) {
  // The map keeps members in number order, and MembersCsv relies on that for both the order and
  // the numbering of its rows.
  std::map<int, MemberRecord> present;
  const int count = members.MasNdx->RecordCount();
  for (int n = 1; n <= count; ++n) {
    // The member number is the record number in the index, while the entry found there names the
    // record that holds the fields; the two numbers need not agree. A number without an entry is
    // passed over, so the keys may have gaps.
    if (const std::optional<MemberIndexEntry> entry = ReadMemberEntry(*members.MasNdx, n)) {
      present.emplace(n, ReadMemberRecord(members, entry->MemberRecord));
    }
  }
  return present;
}

// One line of a contribution as its envelope's chain holds it.
struct ContributionRow {
  int Transaction = 0;
  int Envelope = 0;
  int Member = 0;
  int Code = 0;
  std::string Date;  // MMDDYY
  int64_t Cents = 0;
  // A cancelled line still gets a row; ContributionsCsv marks it in its last column.
  bool Cancelled = false;
};

// Every line of every chain, by transaction number (the lines of one in the order filed).
std::vector<ContributionRow> ContributionRows(RandomFile& memcon,
                                              const std::vector<Envelope>& envelopes) {
  std::vector<ContributionRow> rows;
  for (const Envelope& e : envelopes) {
    ContributionWalk walk(memcon, e.Entry.FirstContribution);
    while (walk.Next()) {
      const ContributionSlot& slot = walk.Slot();
      // The first slot not in use ends the reading of this envelope's chain, and the loop goes on
      // with the next envelope.
      if (!slot.InUse()) break;
      rows.push_back({slot.Transaction(), e.Entry.EnvelopeNumber, e.Entry.MemberNumber,
                      slot.Code(), slot.Date, slot.Cents(), slot.Cancelled()});
    }
  }
  // Rows arrive grouped by envelope, so they have to be sorted. The comparison sees the
  // transaction number alone, and a plain sort could shuffle the lines of one transaction.
  std::stable_sort(rows.begin(), rows.end(), [](const ContributionRow& a, const ContributionRow& b) {
    return a.Transaction < b.Transaction;
  });
  return rows;
}

// The check numbers the files still hold, by transaction: the ledger journal's contribution
// records and, in the open year, the deposit slip saved for printing.
std::map<int, std::string> CheckNumbers(FileSystem& files, const FileSet& set, const YearFiles& y) {
  // Both sources add with emplace, which leaves an existing key alone. The journal is read first,
  // so its number wins over the slip's, and within the journal the first check number found for a
  // transaction counts.
  std::map<int, std::string> checks;
  if (set.LedgerJournal && files.Exists(y.Journal)) {
    auto journal = files.OpenRandom(y.Journal, kJournalRecordLength);
    for (const JournalRecord& r : ReadJournalRecords(*journal)) {
      const int64_t check = FieldValue(r.CheckNumber);
      if (r.Kind[0] == kContributionKind && check > 0) {
        checks.emplace(static_cast<int>(FieldValue(r.TransactionNumber)), std::to_string(check));
      }
    }
  }
  if (y.OpenYear && files.Exists(set.Data(kDepslipSpl))) {
    auto depslip = files.OpenRandom(set.Data(kDepslipSpl), kDepslipRecordLength);
    // The slip's own last record number is held to the number of records the file has, so the loop
    // does not run past the end. Entries are read from record 2 on.
    const int last = std::min(LastDepslipRecord(*depslip), depslip->RecordCount());
    std::map<int, std::string> by_key;
    for (int r = 2; r <= last; ++r) {
      const DepositEntry entry = DepslipRecord::Decode(depslip->Get(r)).ToEntry();
      if (entry.CheckNumber > 0 && entry.TransactionNumber > 0) {
        by_key.emplace(entry.TransactionNumber, std::to_string(entry.CheckNumber));
      }
    }
    // With no check number on the slip there is nothing to match, and the walk through the chains
    // is spared.
    if (!by_key.empty()) {
      // The slip keeps a transaction by its key; every transaction of the chains is looked up.
      auto memcon = files.OpenRandom(y.Memcon, kMemconRecordLength);
      auto env_ndx = files.OpenRandom(y.EnvNdx, kEnvNdxRecordLength);
      for (const ContributionRow& row : ContributionRows(*memcon, EnvelopesOf(*env_ndx))) {
        // The lookup goes from full transaction number to slip key because the result is filed
        // under the full number. A transaction of several lines is met several times, and emplace
        // ignores the repeats.
        const auto found = by_key.find(DepositTransactionKey(row.Transaction));
        if (found != by_key.end()) checks.emplace(row.Transaction, found->second);
      }
    }
  }
  return checks;
}

// An account number as the exports write it: padded to six digits, with a point after the third.
// 301005 becomes 301.005 and 1005 becomes 001.005.
std::string AccountText(int64_t number) {
  const std::string digits = ZeroPadded(number, 6);
  return digits.substr(0, 3) + "." + digits.substr(3);
}

// Account codes of the pledge categories, taken from the kPledgeCategories records in a row that
// start at kSysflPledgeAccount1. PledgesCsv uses item k - 1 for category k. Without the file the
// list is empty, and the given amounts then come out as zero.
std::vector<int> PledgeCodes(FileSystem& files, const FileSet& set) {
  if (!files.Exists(set.System(kSysflDat))) return {};
  auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
  std::vector<std::string> records;
  for (int r = kSysflPledgeAccount1; r < kSysflPledgeAccount1 + kPledgeCategories; ++r) {
    records.push_back(sysfl->Get(r));
  }
  return PledgeAccountCodes(records);
}

// ---- the four exports ------------------------------------------------------------------------

std::string MembersCsv(const SetupInstallation& installation) {
  FileSystem& files = *installation.Files;
  const FileSet& set = installation.Set;
  const bool full = set.FullMemberFile;
  const MemberFiles members = MemberFiles::Open(files, set);
  const std::map<int, MemberRecord> present = MembersOf(members);
  auto env_ndx = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  auto envny_ndx = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  std::map<int, Envelope> envelope_of;  // by member number
  // Should a member number appear on more than one envelope, emplace keeps the first in file order
  // and the row shows that one.
  for (Envelope& e : EnvelopesOf(*env_ndx)) envelope_of.emplace(e.Entry.MemberNumber, std::move(e));
  // Rows are numbered from 1 as the import numbers them; a household head is named by its row.
  std::map<int, int> row_of;
  // The size is taken before the insertion, hence the + 1. If members 2, 5 and 9 are present they
  // get rows 1, 2 and 3, and a household head of 5 is written as 2.
  for (const auto& [number, record] : present) row_of.emplace(number, static_cast<int>(row_of.size()) + 1);
  std::map<int, std::map<int, std::vector<std::string>>> attendance;  // member, kind: days
  if (full) {
    for (const AttendanceRecord& a : ReadAttendance(files, set)) {
      // Indexing creates the member and the kind when first met, so several records of one kind
      // add to the same list of days. A day 0107 of 1996 is kept as 01/07/1996.
      std::vector<std::string>& days = attendance[a.MemberValue()][a.KindValue()];
      for (const std::string& mmdd : a.MonthDays()) {
        days.push_back(mmdd.substr(0, 2) + "/" + mmdd.substr(2, 2) + "/" +
                       ZeroPadded(a.YearValue(), 4));
      }
    }
  }

  std::vector<std::string> columns;
  for (const std::string& name : MemberFieldNames()) {
    // A field that this installation's kind of member file does not hold gets no column at all,
    // not an empty one.
    if (InMemberFile(name, full)) columns.push_back(name);
  }
  std::string csv = CsvLine(columns);
  for (const auto& [number, record] : present) {
    const auto envelope = envelope_of.find(number);
    const EnvelopeIndexEntry* entry =
        envelope == envelope_of.end() ? nullptr : &envelope->second.Entry;
    std::optional<EnvelopeIndexEntry> next_year;
    // ENVNY.NDX may have fewer records than ENV.NDX. In that case next_year stays unset and the
    // next_pledge cells are left empty.
    if (entry != nullptr && envelope->second.Record <= envny_ndx->RecordCount()) {
      next_year = EnvelopeIndexEntry::Decode(envny_ndx->Get(envelope->second.Record));
    }
    std::vector<std::string> row;
    for (const std::string& name : columns) {
      // The last character of the name read as a digit, so pledge3 gives 3. The value has a
      // meaning just for names that end in a digit.
      const int category = name.empty() ? 0 : name.back() - '0';
      if (name == "envelope" && entry != nullptr) {
        row.push_back(Number(entry->EnvelopeNumber));
      } else if (PledgeField(name)) {
        // A member without an envelope gets empty cells here, which keeps that case apart from an
        // envelope with zero amounts.
        if (entry == nullptr) {
          row.emplace_back();
        } else if (name == "frequency") {
          row.push_back(Cell(entry->Frequency));
        } else if (name.starts_with("prepaid")) {
          row.push_back(CsvDollars(entry->PrepaidCents(category)));
        } else if (name.starts_with("next_pledge")) {
          row.push_back(next_year ? CsvDollars(next_year->PledgeCents(category)) : "");
        } else {
          row.push_back(CsvDollars(entry->PledgeCents(category)));
        }
      } else if (name == "household_head") {
        // The file holds the head's member number, but the export needs the row number. A head who
        // is not among the present members leaves the cell empty.
        const auto head = row_of.find(record.HouseholdHead());
        row.push_back(head == row_of.end() ? "" : Number(head->second));
      } else if (name == "attendance") {
        std::string text;
        // Kinds are parted by a semicolon and days by a blank, as in "1:01/07/1996 01/14/1996;
        // 2:01/10/1996". For a member with no attendance the indexing makes an empty map, and the
        // cell is empty.
        for (const auto& [kind, days] : attendance[number]) {
          if (!text.empty()) text += "; ";
          text += Number(kind) + ":";
          for (size_t i = 0; i < days.size(); ++i) text += (i == 0 ? "" : " ") + days[i];
        }
        row.push_back(text);
      } else {
        row.push_back(MemberFieldText(record, name));
      }
    }
    csv += CsvLine(row);
  }
  return csv;
}

// A transaction with several lines takes several rows under the same number. Amounts and account
// names come from the files in `y`, so a closed year shows the accounts as kept for that year.
std::string ContributionsCsv(const SetupInstallation& installation, const YearFiles& y) {
  FileSystem& files = *installation.Files;
  const std::map<int, MemberRecord> present =
      MembersOf(MemberFiles::Open(files, installation.Set));
  auto env_ndx = files.OpenRandom(y.EnvNdx, kEnvNdxRecordLength);
  auto memcon = files.OpenRandom(y.Memcon, kMemconRecordLength);
  auto accounts = files.OpenRandom(y.Accounts, kAccountsRecordLength);
  ContributionAccountNames names(*accounts);
  const std::map<int, std::string> checks = CheckNumbers(files, installation.Set, y);
  std::string csv = CsvLine({"transaction", "envelope", "member", "last_name", "first_name",
                             "date", "account", "account_code", "account_name", "amount",
                             "check_number", "cancelled"});
  for (const ContributionRow& r : ContributionRows(*memcon, EnvelopesOf(*env_ndx))) {
    // When the member is no longer present, the row keeps the member number and its name cells are
    // empty.
    const auto member = present.find(r.Member);
    const auto check = checks.find(r.Transaction);
    csv += CsvLine({Number(r.Transaction), Number(r.Envelope), Number(r.Member),
                    member == present.end() ? "" : Cell(member->second.LastName),
                    member == present.end() ? "" : Cell(member->second.FirstName),
                    IsoDate(r.Date, y.Year), AccountText(kContributionAccountBase + r.Code),
                    ZeroPadded(r.Code, 2), Cell(names.Name(r.Code)), CsvDollars(r.Cents),
                    check == checks.end() ? "" : check->second, r.Cancelled ? "yes" : "no"});
  }
  return csv;
}

// Heading and rows are built by separate loops over the same slots, so a column added to one must
// be added to the other at the same place.
std::string AccountsCsv(const SetupInstallation& installation, const YearFiles& y) {
  auto accounts = installation.Files->OpenRandom(y.Accounts, kAccountsRecordLength);
  std::vector<std::string> columns = {"account", "name", "fund", "beginning_balance",
                                      "current_balance"};
  for (int m = 1; m <= kAmountSlots; ++m) columns.push_back("month_" + ZeroPadded(m, 2));
  columns.push_back("year_total");
  columns.push_back("budget_type");
  for (int k = 1; k <= kAmountSlots; ++k) columns.push_back("budget_" + ZeroPadded(k, 2));
  std::string csv = CsvLine(columns);
  for (const ChainEntry& e : AccountsByNumber(*accounts)) {
    const AccountRecord& a = e.Account;
    std::vector<std::string> row = {AccountText(FieldValue(a.AccountNumber)), Cell(a.AccountName),
                                    Number(a.FundValue()), CsvDollars(a.BeginningCents()),
                                    CsvDollars(a.CurrentCents())};
    // Added up from the month amounts, not read from a stored total. Whole cents keep the sum
    // exact, so it agrees with the month cells beside it.
    int64_t year_total = 0;
    for (int m = 1; m <= kAmountSlots; ++m) {
      row.push_back(CsvDollars(a.MonthCents(m)));
      year_total += a.MonthCents(m);
    }
    row.push_back(CsvDollars(year_total));
    row.push_back(Cell(a.BudgetType));
    for (int k = 1; k <= kAmountSlots; ++k) row.push_back(CsvDollars(a.BudgetCents(k)));
    csv += CsvLine(row);
  }
  return csv;
}

// Rows follow the envelopes in file order, and an envelope with no contributions still gets one.
std::string PledgesCsv(const SetupInstallation& installation, const YearFiles& y) {
  FileSystem& files = *installation.Files;
  const std::map<int, MemberRecord> present =
      MembersOf(MemberFiles::Open(files, installation.Set));
  auto env_ndx = files.OpenRandom(y.EnvNdx, kEnvNdxRecordLength);
  auto envny_ndx = files.OpenRandom(y.EnvnyNdx, kEnvNdxRecordLength);
  auto memcon = files.OpenRandom(y.Memcon, kMemconRecordLength);
  const std::vector<Envelope> envelopes = EnvelopesOf(*env_ndx);
  const std::vector<int> codes = PledgeCodes(files, installation.Set);
  // One pass over the chains fills these sums, so the rows below look them up without walking the
  // chains again. A new pair starts at zero.
  std::map<std::pair<int, int>, int64_t> given;  // (envelope, code): cents
  for (const ContributionRow& r : ContributionRows(*memcon, envelopes)) {
    given[{r.Envelope, r.Code}] += r.Cents;
  }
  std::vector<std::string> columns = {"envelope", "member", "last_name", "first_name", "frequency"};
  for (const char* kind : {"pledge", "prepaid", "given", "next_pledge"}) {
    for (int k = 1; k <= kPledgeCategories; ++k) columns.push_back(kind + Number(k));
  }
  std::string csv = CsvLine(columns);
  for (const Envelope& e : envelopes) {
    const auto member = present.find(e.Entry.MemberNumber);
    std::optional<EnvelopeIndexEntry> next_year;
    if (e.Record <= envny_ndx->RecordCount()) {
      next_year = EnvelopeIndexEntry::Decode(envny_ndx->Get(e.Record));
    }
    std::vector<std::string> row = {Number(e.Entry.EnvelopeNumber), Number(e.Entry.MemberNumber),
                                    member == present.end() ? "" : Cell(member->second.LastName),
                                    member == present.end() ? "" : Cell(member->second.FirstName),
                                    Cell(e.Entry.Frequency)};
    for (int k = 1; k <= kPledgeCategories; ++k) row.push_back(CsvDollars(e.Entry.PledgeCents(k)));
    for (int k = 1; k <= kPledgeCategories; ++k) row.push_back(CsvDollars(e.Entry.PrepaidCents(k)));
    for (int k = 1; k <= kPledgeCategories; ++k) {
      // The index is tested before use because `codes` can be shorter than the number of
      // categories. A category without a code and one without contributions both end as zero.
      const size_t at = static_cast<size_t>(k - 1);
      const auto sum = at < codes.size() ? given.find({e.Entry.EnvelopeNumber, codes[at]})
                                         : given.end();
      row.push_back(CsvDollars(sum == given.end() ? 0 : sum->second));
    }
    for (int k = 1; k <= kPledgeCategories; ++k) {
      // Where MembersCsv leaves the cell empty, a record past the end of ENVNY.NDX shows as a zero
      // amount here.
      row.push_back(CsvDollars(next_year ? next_year->PledgeCents(k) : 0));
    }
    csv += CsvLine(row);
  }
  return csv;
}

}  // namespace

std::string ExportCsv(const SetupInstallation& installation, ExportKind kind,
                      const std::string& year) {
  // Returning before FilesOfYear means that `year` has no effect on members and no closed year's
  // folder is looked for.
  if (kind == ExportKind::kMembers) return MembersCsv(installation);
  const YearFiles y = FilesOfYear(installation, year);
  switch (kind) {
    case ExportKind::kContributions: return ContributionsCsv(installation, y);
    case ExportKind::kAccounts: return AccountsCsv(installation, y);
    // Takes kPledges, since kMembers has already returned above.
    default: return PledgesCsv(installation, y);
  }
}

// Returns 0 when the CSV was delivered, 2 for arguments it cannot use, and 1 when opening the
// installation, making the export or writing the output fails.
int RunExportCommand(const fs::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
  static const std::map<std::string, ExportKind> kKinds = {
      {"members", ExportKind::kMembers}, {"contributions", ExportKind::kContributions},
      {"accounts", ExportKind::kAccounts}, {"pledges", ExportKind::kPledges}};
  std::optional<ExportKind> kind;
  std::string year;
  std::string output;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An option given last has no value, so it matches neither option branch and ends in the "what
    // is" message. A second export kind ends there too.
    const bool has_value = i + 1 < args.size();
    if (arg == "--year" && has_value) {
      year = args[++i];
      // The year becomes part of a folder name in FilesOfYear, so its form is settled here, before
      // any file is opened.
      if (year.size() != 4 || !std::all_of(year.begin(), year.end(), ::isdigit)) {
        err << "pewsetup export: --year takes four digits, not \"" << year << "\"\n" << kUsage;
        return 2;
      }
    } else if (arg == "-o" && has_value) {
      output = args[++i];
    } else if (!kind && kKinds.count(arg) != 0) {
      kind = kKinds.at(arg);
    } else {
      err << "pewsetup export: what is \"" << arg << "\"?\n" << kUsage;
      return 2;
    }
  }
  if (!kind) {
    err << kUsage;
    return 2;
  }
  // Refused here because ExportCsv would ignore the year without telling the user.
  if (*kind == ExportKind::kMembers && !year.empty()) {
    err << "pewsetup export: the members are not kept by year; export members without --year\n";
    return 2;
  }
  std::string error;
  const std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup export: " << error << "\n";
    return 1;
  }
  std::string csv;
  try {
    csv = ExportCsv(*installation, *kind, year);
  } catch (const ExportRefusal& e) {
    err << "pewsetup export: " << e.what() << "\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup export: file error " << e.Number << (e.Subject.empty() ? "" : " on " + e.Subject)
        << (e.Reason.empty() ? "" : ": " + e.Reason) << "\n";
    return 1;
  }
  if (output.empty()) {
    out << csv;
    return out ? 0 : 1;
  }
  // Written aside and put in place whole.
  const fs::path target = output;
  // The .part file lies beside the target, so the rename stays within one directory and an earlier
  // export remains in place until the new one is complete.
  const fs::path aside = target.string() + ".part";
  {
    // Binary mode keeps the line ends as CsvLine made them on platforms where text mode would
    // change them.
    std::ofstream file(aside, std::ios::binary | std::ios::trunc);
    file << csv;
    // Closing writes out the last buffered bytes, so a full disk may not show before this point.
    // The test after it also catches a file that could not be opened.
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(aside, ignored);
      err << "pewsetup export: cannot write " << target.string() << "\n";
      return 1;
    }
  }
  std::error_code failed;
  // The block above has ended, so the stream is closed before the file is renamed. The error_code
  // form reports a failure without throwing, which lets the .part file be removed below.
  fs::rename(aside, target, failed);
  if (failed) {
    fs::remove(aside, failed);
    err << "pewsetup export: cannot write " << target.string() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
