// pewsetup import-members: members, envelope numbers and pledges from a CSV file with a heading
// row of column names.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/member_files.h"
#include "pewsetup/csv_reader.h"
#include "pewsetup/import_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// What a column holds and how wide its field is in each member file (0: not in that file).
enum class Kind { kText, kEnvelope, kAmount, kFrequency, kSex, kRelation, kMember, kMonthDay };
struct Column {
  const char* Name;
  Kind Type;
  int MasconWidth;
  int MasflWidth;
  std::function<void(SetupMember&, const std::string&, int64_t)> Store;
};

template <typename F>
Column Text(const char* name, int mascon, int masfl, F field) {
  return {name, Kind::kText, mascon, masfl,
          [field](SetupMember& m, const std::string& t, int64_t) { m.*field = t; }};
}
Column Amount(const char* name, std::array<int64_t, 3> SetupMember::*field, int k) {
  return {name, Kind::kAmount, 7, 7,
          [field, k](SetupMember& m, const std::string&, int64_t v) { (m.*field)[k] = v; }};
}

const std::vector<Column>& Columns() {
  using M = SetupMember;
  static const std::vector<Column> columns = {
      Text("title", 15, 4, &M::Title),
      Text("last_name", 30, 30, &M::LastName),
      Text("first_name", 12, 12, &M::FirstName),
      Text("middle_initial", 1, 1, &M::MiddleInitial),
      Text("address1", 25, 25, &M::AddressLine1),
      Text("address2", 25, 25, &M::AddressLine2),
      Text("city", 15, 15, &M::City),
      Text("state", 2, 2, &M::State),
      Text("zip", 9, 9, &M::Zip),
      {"envelope", Kind::kEnvelope, 4, 4,
       [](M& m, const std::string&, int64_t v) { m.Envelope = static_cast<int>(v); }},
      Amount("pledge1", &M::Pledge, 0),
      Amount("pledge2", &M::Pledge, 1),
      Amount("pledge3", &M::Pledge, 2),
      Amount("next_pledge1", &M::NextYearPledge, 0),
      Amount("next_pledge2", &M::NextYearPledge, 1),
      Amount("next_pledge3", &M::NextYearPledge, 2),
      {"frequency", Kind::kFrequency, 1, 1,
       [](M& m, const std::string& t, int64_t) { m.Frequency = t; }},
      Amount("prepaid1", &M::Prepaid, 0),
      Amount("prepaid2", &M::Prepaid, 1),
      Amount("prepaid3", &M::Prepaid, 2),
      {"sex", Kind::kSex, 0, 1, [](M& m, const std::string& t, int64_t) { m.Sex = t; }},
      {"relation", Kind::kRelation, 0, 2,
       [](M& m, const std::string& t, int64_t) { m.RelationCode = t; }},
      {"household_head", Kind::kMember, 0, 5,
       [](M& m, const std::string&, int64_t v) { m.HouseholdHead = static_cast<int>(v); }},
      Text("preferred_name", 0, 10, &M::PreferredName),
      Text("seasonal_street", 0, 25, &M::SeasonalStreet),
      Text("seasonal_city", 0, 15, &M::SeasonalCity),
      Text("seasonal_state", 0, 2, &M::SeasonalState),
      Text("seasonal_zip", 0, 9, &M::SeasonalZip),
      {"seasonal_from", Kind::kMonthDay, 0, 4,
       [](M& m, const std::string& t, int64_t) { m.SeasonalFrom = t; }},
      {"seasonal_to", Kind::kMonthDay, 0, 4,
       [](M& m, const std::string& t, int64_t) { m.SeasonalTo = t; }},
  };
  return columns;
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the commas of the dollars stand only between thousands: "1,040", "12,345,678".
bool CommasBetweenThousands(const std::string& dollars) {
  size_t comma = dollars.find(',');
  if (comma == std::string::npos) return true;
  if (comma == 0 || comma > 3) return false;
  for (; comma != std::string::npos; comma = dollars.find(',', comma + 1)) {
    const size_t next = dollars.find(',', comma + 1);
    const size_t end = next == std::string::npos ? dollars.size() : next;
    if (end - comma != 4) return false;
  }
  return true;
}

// Dollars as written ("12", "12.5", "$1,250.00") in cents; empty when it is no amount. A comma
// elsewhere than between thousands ("1,50", "1,0,0") is no amount rather than another sum.
std::optional<int64_t> ParseDollars(std::string text) {
  if (!text.empty() && text.front() == '$') text.erase(0, 1);
  size_t point = text.find('.');
  if (!CommasBetweenThousands(text.substr(0, point)) ||
      (point != std::string::npos && text.find(',', point) != std::string::npos)) {
    return std::nullopt;
  }
  text.erase(std::remove(text.begin(), text.end(), ','), text.end());
  if (text.empty()) return 0;
  point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string cents = point == std::string::npos ? "" : text.substr(point + 1);
  if ((!whole.empty() && !AllDigits(whole)) || (!cents.empty() && !AllDigits(cents)) ||
      cents.size() > 2 || (whole.empty() && cents.empty()) || whole.size() > 12) {
    return std::nullopt;
  }
  const int64_t dollars = whole.empty() ? 0 : std::stoll(whole);
  const int64_t hundredths = cents.empty() ? 0 : std::stoll(cents) * (cents.size() == 1 ? 10 : 1);
  return dollars * 100 + hundredths;
}

// A field as written, in quotes, for a message: a long one cut after kQuotedCharacters
// characters with "...", so a runaway field does not flood the screen.
constexpr size_t kQuotedCharacters = 40;
std::string Quoted(const std::string& written) {
  size_t at = 0, characters = 0;
  while (at < written.size() && characters < kQuotedCharacters) {
    DecodeUtf8(written, &at);
    ++characters;
  }
  return "\"" + written.substr(0, at) + (at < written.size() ? "...\"" : "\"");
}

// The name in capitals, as the office types it in the name search: a-z and the PC set's small
// letters that have capitals.
std::string NameInCapitals(std::string cp437) {
  static constexpr std::pair<unsigned char, unsigned char> kAccented[] = {
      {0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
      {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
  for (char& ch : cp437) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') ch = static_cast<char>(c - 'a' + 'A');
    for (const auto& [small, capital] : kAccented) {
      if (c == small) ch = static_cast<char>(capital);
    }
  }
  return cp437;
}

bool IsMonthDay(const std::string& text) {
  if (text.size() != 4 || !AllDigits(text)) return false;
  const int month = std::stoi(text.substr(0, 2));
  const int day = std::stoi(text.substr(2, 2));
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month >= 1 && month <= 12 && day >= 1 && day <= kDays[month - 1];
}

// Takes the field `written` (as in the file, blanks trimmed) of column `k` into `member` as the
// import takes it; the message when it is refused. Member numbers up to `members_known` may be
// named, the rows being members `first_row` on.
std::optional<std::string> TakeField(const Column& k, const std::string& written,
                                     bool full_member_file, bool keep_case, int members_known,
                                     int first_row, SetupMember& member) {
  // Messages quote the field as written; the PC bytes are what is stored.
  const std::string text = Utf8TextToCp437(written);
  const int width = full_member_file ? k.MasflWidth : k.MasconWidth;
  if (const std::string outside = OutsidePcSet(written); !outside.empty()) return outside;
  int64_t value = 0;
  std::string stored = text;
  switch (k.Type) {
    case Kind::kText:
      // The name search is typed in capitals and its key is made from the stored name.
      if (!keep_case &&
          (std::string_view(k.Name) == "last_name" || std::string_view(k.Name) == "first_name")) {
        stored = NameInCapitals(stored);
      }
      if (static_cast<int>(text.size()) > width) {
        return Quoted(written) + " is longer than the " + std::to_string(width) +
               (width == 1 ? " character" : " characters") + " of the field";
      }
      break;
    case Kind::kEnvelope:
      if (!text.empty() && !AllDigits(text)) return Quoted(written) + " is not an envelope number";
      value = text.empty() ? 0 : (text.size() > 5 ? 100000 : std::stoll(text));
      if (value > 9999) return "envelope " + text + " is out of range (1 to 9999, or 0 for none)";
      break;
    case Kind::kAmount: {
      const std::optional<int64_t> cents = ParseDollars(text);
      if (!cents) return Quoted(written) + " is not an amount of dollars (such as 1250 or 1250.50)";
      try {
        PledgeText(*cents);
      } catch (const FieldOverflow&) {
        return written + " is too large for the pledge field";
      }
      value = *cents;
      break;
    }
    case Kind::kFrequency:
      std::transform(stored.begin(), stored.end(), stored.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      if (!stored.empty() &&
          (stored.size() != 1 || std::string("AQMW").find(stored) == std::string::npos)) {
        return Quoted(written) + " is no frequency (A, Q, M or W)";
      }
      break;
    case Kind::kSex:
      std::transform(stored.begin(), stored.end(), stored.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      if (!stored.empty() && stored != "M" && stored != "F") {
        return Quoted(written) + " is neither M nor F";
      }
      break;
    case Kind::kRelation:
      if (!text.empty() && (!AllDigits(text) || text.size() > 2)) {
        return Quoted(written) + " is no relation code (two digits)";
      }
      break;
    case Kind::kMember:
      if (!text.empty() &&
          (!AllDigits(text) || text.size() > 5 || std::stoi(text) > members_known)) {
        return Quoted(written) +
               (first_row == 1 ? " is no member number of this file (the rows are members 1 to " +
                                     std::to_string(members_known) + ")"
                               : " is no member number (members 1 to " +
                                     std::to_string(first_row - 1) + " are there, the rows are " +
                                     std::to_string(first_row) + " to " +
                                     std::to_string(members_known) + ")");
      }
      value = text.empty() ? 0 : std::stoi(text);
      break;
    case Kind::kMonthDay:
      if (!text.empty() && !IsMonthDay(text) && text != "0000") {
        return Quoted(written) + " is no month and day (MMDD)";
      }
      break;
  }
  k.Store(member, stored, value);
  return std::nullopt;
}

const Column* FindColumn(std::string_view name) {
  for (const Column& k : Columns()) {
    if (name == k.Name) return &k;
  }
  return nullptr;
}

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return text;
}

}  // namespace

std::string ImportError::Text() const {
  std::string text = "line " + std::to_string(Line);
  if (Column > 0) text += ", column " + std::to_string(Column) + " (" + ColumnName + ")";
  return text + ": " + Message;
}

std::string SameMemberKey(std::string_view last_name, std::string_view first_name,
                          std::string_view address1) {
  return Capitals(Trimmed(last_name)) + "|" + Capitals(Trimmed(first_name)) + "|" +
         Capitals(Trimmed(address1));
}

ExistingMembers ReadExistingMembers(FileSystem& files, const FileSet& set) {
  ExistingMembers existing;
  const MemberFiles members = MemberFiles::Open(files, set);
  existing.Highest = members.MasNdx->RecordCount();
  for (int k = 1; k <= existing.Highest; ++k) {
    const std::optional<MemberRecord> m = FindMember(members, k);
    if (!m) continue;
    existing.Members.emplace(SameMemberKey(m->LastName, m->FirstName, m->AddressLine1), k);
  }
  auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
  for (int r = 1; r <= env->RecordCount(); ++r) {
    const EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(env->Get(r));
    if (e.EnvelopeNumber != kFreeEnvelope) existing.Envelopes.emplace(e.EnvelopeNumber, e.MemberNumber);
  }
  return existing;
}

std::optional<std::string> SetMemberColumn(SetupMember& member, std::string_view column,
                                           const std::string& value, bool full_member_file,
                                           bool keep_case, int highest_member) {
  const Column* k = FindColumn(column);
  if (k == nullptr) return "no such column";
  if ((full_member_file ? k->MasflWidth : k->MasconWidth) == 0) {
    return "kept only in the full member file; this installation uses the contribution member "
           "file";
  }
  return TakeField(*k, Trimmed(value), full_member_file, keep_case, highest_member,
                   highest_member + 1, member);
}

std::vector<SetupMember> ParseMembersCsv(std::string_view csv, bool full_member_file,
                                         std::vector<ImportError>& errors, bool keep_case,
                                         const ExistingMembers* existing) {
  errors.clear();
  int unclosed = 0;
  const std::vector<CsvRow> rows = ParseCsv(csv, &unclosed);
  if (unclosed != 0) errors.push_back({unclosed, 0, "", "a quote is opened and never closed"});
  if (rows.empty()) {
    errors.push_back({1, 0, "", "the file is empty; the first row must name the columns"});
    return {};
  }

  // The heading row: each name once, known, and of the member file in use.
  std::vector<const Column*> layout;
  std::map<std::string, int> seen;
  const CsvRow& heading = rows.front();
  for (size_t c = 0; c < heading.Fields.size(); ++c) {
    std::string name = Trimmed(heading.Fields[c]);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const int column = static_cast<int>(c) + 1;
    const Column* found = nullptr;
    for (const Column& k : Columns()) {
      if (name == k.Name) found = &k;
    }
    if (found == nullptr) {
      errors.push_back({heading.Line, column, name, "no such column"});
    } else if (seen.count(name) != 0) {
      errors.push_back({heading.Line, column, name,
                        "named twice (first in column " + std::to_string(seen[name]) + ")"});
      found = nullptr;
    } else if ((full_member_file ? found->MasflWidth : found->MasconWidth) == 0) {
      errors.push_back({heading.Line, column, name,
                        "kept only in the full member file; this installation uses the "
                        "contribution member file"});
      found = nullptr;
    } else {
      seen[name] = column;
    }
    layout.push_back(found);
  }
  if (seen.count("last_name") == 0) {
    errors.push_back({heading.Line, 0, "", "no column last_name: every member needs a last name"});
  }
  if (!errors.empty()) return {};

  std::vector<SetupMember> members;
  std::map<int, int> envelope_lines;
  auto blank_row = [](const CsvRow& row) {
    return std::all_of(row.Fields.begin(), row.Fields.end(),
                       [](const std::string& f) { return Trimmed(f).empty(); });
  };
  // Member numbers follow the rows that hold members, blank rows left out.
  const int member_rows =
      static_cast<int>(std::count_if(rows.begin() + 1, rows.end(), std::not_fn(blank_row)));
  // Member numbers and member records are 2-byte integers in the indexes; with the full member
  // file each member takes two records.
  const int before = existing == nullptr ? 0 : existing->Highest;
  const int most = (full_member_file ? 16384 : 32767) - before;
  const int first_row = before + 1;
  const int members_known = before + member_rows;
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (blank_row(row)) continue;
    if (static_cast<int>(members.size()) == most) {
      errors.push_back(
          {row.Line, 0, "",
           "more than " + std::to_string(most) + " members: the indexes hold no more"});
      break;
    }
    SetupMember member;
    if (row.Fields.size() > layout.size()) {
      errors.push_back({row.Line, static_cast<int>(layout.size()) + 1, "none",
                        "more fields than the heading row names"});
    }
    for (size_t c = 0; c < layout.size(); ++c) {
      const Column* k = layout[c];
      const int column = static_cast<int>(c) + 1;
      if (c >= row.Fields.size()) {
        errors.push_back({row.Line, column, k->Name, "missing: the row ends before this column"});
        break;
      }
      const std::string written = Trimmed(row.Fields[c]);
      std::optional<std::string> refused =
          TakeField(*k, written, full_member_file, keep_case, members_known, first_row, member);
      if (!refused && k->Type == Kind::kEnvelope && member.Envelope > 0) {
        const int envelope = member.Envelope;
        if (existing != nullptr && existing->Envelopes.count(envelope) != 0) {
          refused = "envelope " + std::to_string(envelope) + " is already there (member " +
                    std::to_string(existing->Envelopes.at(envelope)) + ")";
        } else if (const auto [at, fresh] = envelope_lines.emplace(envelope, row.Line); !fresh) {
          refused = "envelope " + std::to_string(envelope) + " is given twice (first on line " +
                    std::to_string(at->second) + ")";
        }
      }
      if (refused) errors.push_back({row.Line, column, k->Name, std::move(*refused)});
    }
    // Only a last name left empty; one refused for its own fault is named there already.
    if (member.LastName.empty() && seen.count("last_name") != 0 &&
        static_cast<size_t>(seen["last_name"]) <= row.Fields.size() &&
        Trimmed(row.Fields[static_cast<size_t>(seen["last_name"]) - 1]).empty()) {
      errors.push_back({row.Line, seen["last_name"], "last_name", "empty: every member needs one"});
    }
    if (existing != nullptr && !member.LastName.empty()) {
      if (const auto there = existing->Members.find(
              SameMemberKey(member.LastName, member.FirstName, member.AddressLine1));
          there != existing->Members.end()) {
        errors.push_back({row.Line, seen["last_name"], "last_name",
                          "member " + std::to_string(there->second) + " has this name and " +
                              "address already"});
      }
    }
    members.push_back(std::move(member));
  }
  if (!errors.empty()) return {};
  return members;
}

namespace {

// import-members --add: the file's members after those there, nothing written when a row is
// refused.
int AddMembersFromCsv(const SetupInstallation& installation, const std::string& csv_name,
                      const std::string& csv, bool keep_case, std::ostream& out,
                      std::ostream& err) {
  const FileSet& set = installation.Set;
  const std::unique_ptr<FileSystem> files = JournaledFiles(installation);
  try {
    const ExistingMembers existing = ReadExistingMembers(*files, set);
    std::vector<ImportError> errors;
    const std::vector<SetupMember> members =
        ParseMembersCsv(csv, set.full_member_file, errors, keep_case, &existing);
    if (!errors.empty()) {
      for (const ImportError& e : errors) err << csv_name << ": " << e.Text() << "\n";
      err << "pewsetup import-members: nothing written\n";
      return 1;
    }
    const MemberFilesWritten written = AddMemberFiles(*files, set, members);
    out << "Added " << written.Members << (written.Members == 1 ? " member" : " members")
        << " (numbers " << existing.Highest + 1 << " to " << existing.Highest + written.Members
        << "), " << written.Envelopes << (written.Envelopes == 1 ? " envelope" : " envelopes")
        << ", to " << set.Data(set.full_member_file ? kMasflDat : kMasconDat) << "\n";
  } catch (const Refusal& r) {
    err << "pewsetup import-members: " << r.message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.number << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunImportMembersCommand(const std::filesystem::path& directory,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err) {
  std::string csv_name;
  bool replace = false;
  bool add = false;
  bool keep_case = false;
  for (const std::string& a : args) {
    if (a == "--replace") {
      replace = true;
    } else if (a == "--add") {
      add = true;
    } else if (a == "--keep-case") {
      keep_case = true;
    } else if (csv_name.empty() && !a.starts_with("--")) {
      csv_name = a;
    } else {
      csv_name.clear();
      break;
    }
  }
  if (csv_name.empty() || (replace && add)) {
    err << "usage: pewsetup import-members FILE.csv [--replace | --add] [--keep-case]\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup import-members: " << error << "\n";
    return 1;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(csv_name, ec)) {
    err << "pewsetup import-members: " << csv_name << " is a directory, not a CSV file\n";
    return 1;
  }
  std::ifstream in(csv_name, std::ios::binary);
  if (!in) {
    err << "pewsetup import-members: " << csv_name << ": cannot be read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();

  FileSystem& files = *installation->Files;
  const FileSet& set = installation->Set;
  if (add) return AddMembersFromCsv(*installation, csv_name, text.str(), keep_case, out, err);
  try {
    // The envelope index is the only way to a giver's contributions: replacing it would cut
    // every chain off from its envelope.
    auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    for (int r = kFirstBlock; r <= memcon->RecordCount(); ++r) {
      if (MemconBlock::Decode(memcon->Get(r)).HoldsEntries()) {
        err << "pewsetup import-members: " << set.Data(kMemconDat)
            << " already holds contributions; members cannot be replaced under them (--add adds "
               "the file's members after those there)\n";
        return 1;
      }
    }
    auto mas = files.OpenRandom(set.System(kMasNdx), kMasNdxRecordLength);
    if (mas->RecordCount() > 0 && !replace) {
      err << "pewsetup import-members: the installation already has " << mas->RecordCount()
          << " members; add --replace to put the file's members in their place, or --add to add "
             "them after those there\n";
      return 1;
    }
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.number << "\n";
    return 1;
  }

  std::vector<ImportError> errors;
  const std::vector<SetupMember> members =
      ParseMembersCsv(text.str(), set.full_member_file, errors, keep_case);
  if (!errors.empty()) {
    for (const ImportError& e : errors) err << csv_name << ": " << e.Text() << "\n";
    err << "pewsetup import-members: nothing written\n";
    return 1;
  }
  try {
    const MemberFilesWritten written = WriteMemberFiles(files, set, members);
    out << "Imported " << written.Members << (written.Members == 1 ? " member, " : " members, ")
        << written.Envelopes << (written.Envelopes == 1 ? " envelope" : " envelopes") << ", into "
        << set.Data(set.full_member_file ? kMasflDat : kMasconDat) << "\n";
  } catch (const Refusal& r) {
    err << "pewsetup import-members: " << r.message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.number << "; nothing written\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    err << "pewsetup import-members: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
