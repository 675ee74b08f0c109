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
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "pewsetup/csv_reader.h"
#include "pewsetup/import_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// Turns CSV text into members and writes them to an installation, either in place of the members
// there or after them. ParseMembersCsv does the checking: it matches the heading row to the field
// names, hands each cell to TakeMemberField, collects refusals by line and column, and returns
// members only when there are none. RunImportMembersCommand reads the arguments and the file, then
// leaves --add to AddMembersFromCsv; otherwise it first refuses when contributions are recorded,
// or when members are there without --replace. Both paths print the errors and stop before a
// writer is called, so one bad row keeps the whole file out.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}


// A heading as it is matched: without regard to case, blanks and underscores ("Last Name" is
// last_name).
std::string HeadingKey(std::string_view name) {
  // Both sides of a comparison go through here, the typed heading and the known name, so "Last
  // Name", "LASTNAME" and "last_name" all become "lastname". The cast to unsigned char is needed
  // because tolower is undefined for the negative values that bytes above 127 have where char is
  // signed.
  std::string key;
  for (const char c : name) {
    if (c == ' ' || c == '_') continue;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// The columns of the member file in use, as a refused heading lists them.
std::string ColumnList(bool full_member_file) {
  std::string list;
  for (const std::string& k : MemberFieldNames()) {
    // Columns the file in use does not keep are left out, so the message never offers a heading
    // that the next run would refuse.
    if (!InMemberFile(k, full_member_file)) continue;
    list += (list.empty() ? "" : ", ") + k;
  }
  return list;
}

}  // namespace

std::string ImportError::Text() const {
  std::string text = "line " + std::to_string(Line);
  // Column 0 marks an error of the row or file as a whole; the text then goes straight from the
  // line number to the message.
  if (Column > 0) text += ", column " + std::to_string(Column) + " (" + ColumnName + ")";
  return text + ": " + Message;
}

std::vector<SetupMember> ParseMembersCsv(std::string_view csv, bool full_member_file,
                                         std::vector<ImportError>& errors, bool keep_case,
                                         const ExistingMembers* existing,
                                         const FieldRules* installation) {
  // Whether this list is empty decides success further down, so errors left from an earlier call
  // must not remain in it.
  errors.clear();
  int unclosed = 0;
  // The separator is worked out from the text itself. An unclosed quote is recorded but does not
  // end the check at once, so faults in the heading row are reported along with it.
  const std::vector<CsvRow> rows = ParseCsv(csv, &unclosed, CsvSeparator(csv));
  if (unclosed != 0) errors.push_back({unclosed, 0, "", "a quote is opened and never closed"});
  // Must return here: the code below takes rows.front(), which is undefined for an empty vector.
  if (rows.empty()) {
    errors.push_back({1, 0, "", "the file is empty; the first row must name the columns"});
    return {};
  }

  // The heading row: each name once, known, and of the member file in use.
  std::vector<const std::string*> layout;
  // Column name to its position, counted from 1, for accepted headings only. It finds repeats now
  // and tells the row checks later where last_name is.
  std::map<std::string, int> seen;
  const CsvRow& heading = rows.front();
  for (size_t c = 0; c < heading.Fields.size(); ++c) {
    std::string name = Trimmed(heading.Fields[c]);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    const int column = static_cast<int>(c) + 1;
    const std::string* found = nullptr;
    for (const std::string& k : MemberFieldNames()) {
      // The pointer is kept in the layout after this loop, so the code relies on
      // MemberFieldNames() handing out a list that stays in place.
      if (HeadingKey(name) == HeadingKey(k)) found = &k;
    }
    if (found != nullptr) name = *found;
    if (found == nullptr) {
      errors.push_back({heading.Line, column, name,
                        "no such column \"" + name + "\"; the columns are: " +
                            ColumnList(full_member_file)});
    } else if (seen.count(name) != 0) {
      // A repeat does not overwrite the entry, so the first position is still known: last_name in
      // columns 1 and 4 gives an error at column 4 that says "first in column 1".
      errors.push_back({heading.Line, column, name,
                        "named twice (first in column " + std::to_string(seen[name]) + ")"});
      found = nullptr;
    } else if (!InMemberFile(name, full_member_file)) {
      errors.push_back({heading.Line, column, name,
                        "kept only in the full member file; this installation uses the "
                        "contribution member file"});
      found = nullptr;
    } else {
      seen[name] = column;
    }
    // A refused heading is added too, as null, so that index c in the layout stays column c + 1 of
    // the file.
    layout.push_back(found);
  }
  // A misspelled last_name heading therefore gives two errors, the unknown column and this one.
  if (seen.count("last_name") == 0) {
    errors.push_back({heading.Line, 0, "", "no column last_name: every member needs a last name"});
  }
  // Must come before the rows are read: a refused heading left a null in the layout, and the row
  // loop dereferences every entry it reaches.
  if (!errors.empty()) return {};

  std::vector<SetupMember> members;
  // Envelope number to the line of this file that gave it first.
  std::map<int, int> envelope_lines;
  // A row of nothing but separators counts as blank, and so does one without fields, since all_of
  // is true for an empty range.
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
  // Members already there use up part of the room: with 200 of them in the contribution member
  // file, 32767 - 200 = 32567 more can be taken.
  const int most = (full_member_file ? 16384 : 32767) - before;
  FieldRules rules;
  // The caller's rules are copied first and the five settings of this run put over them; in the
  // other order the copy would wipe them out.
  if (installation != nullptr) rules = *installation;
  rules.FullMemberFile = full_member_file;
  rules.KeepCase = keep_case;
  rules.FirstNew = before + 1;
  // Has to be known before the first row is checked, hence the count ahead of the loop. With 120
  // members there and 30 member rows, FirstNew is 121 and HighestMember 150; without existing
  // members they are 1 and 30.
  rules.HighestMember = before + member_rows;
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    if (blank_row(row)) continue;
    // Tested before the row is taken, so the member that just fills the indexes is accepted and
    // the next one refused. Reading stops there, as every later member row would repeat the same
    // error.
    if (static_cast<int>(members.size()) == most) {
      errors.push_back(
          {row.Line, 0, "",
           "more than " + std::to_string(most) + " members: the indexes hold no more"});
      break;
    }
    SetupMember member;
    // The error points at the first surplus field, which has no heading to name: five headings and
    // seven fields give column 6, "none". The fields that do have a heading are still checked.
    if (row.Fields.size() > layout.size()) {
      errors.push_back({row.Line, static_cast<int>(layout.size()) + 1, "none",
                        "more fields than the heading row names"});
    }
    for (size_t c = 0; c < layout.size(); ++c) {
      const std::string* k = layout[c];
      const int column = static_cast<int>(c) + 1;
      // A short row gets one error, at the first column it lacks, instead of one for each: eight
      // headings and five fields give column 6 only.
      if (c >= row.Fields.size()) {
        errors.push_back({row.Line, column, *k, "missing: the row ends before this column"});
        break;
      }
      const std::string written = Trimmed(row.Fields[c]);
      std::optional<std::string> refused = TakeMemberField(member, *k, written, rules);
      // Only positive numbers are compared, so several members may go without an envelope.
      if (!refused && *k == "envelope" && member.Envelope > 0) {
        const int envelope = member.Envelope;
        // Envelopes on file are looked up first. One found there is not entered in envelope_lines,
        // so each further row that names it is also told which member has it.
        if (existing != nullptr && existing->Envelopes.count(envelope) != 0) {
          refused = "envelope " + std::to_string(envelope) + " is already there (member " +
                    std::to_string(existing->Envelopes.at(envelope)) + ")";
        } else if (const auto [at, fresh] = envelope_lines.emplace(envelope, row.Line); !fresh) {
          // emplace leaves an existing entry alone, so a third row with the same envelope is
          // pointed to the first line too, not to the second.
          refused = "envelope " + std::to_string(envelope) + " is given twice (first on line " +
                    std::to_string(at->second) + ")";
        }
      }
      if (refused) errors.push_back({row.Line, column, *k, std::move(*refused)});
    }
    // Only a last name left empty; one refused for its own fault is named there already.
    if (member.LastName.empty() && seen.count("last_name") != 0 &&
        static_cast<size_t>(seen["last_name"]) <= row.Fields.size() &&
        Trimmed(row.Fields[static_cast<size_t>(seen["last_name"]) - 1]).empty()) {
      // Reached only when the row has this cell; a row that ends before it already has its
      // "missing" error from the loop above.
      errors.push_back({row.Line, seen["last_name"], "last_name", "empty: every member needs one"});
    }
    // The key is built from the fields as TakeMemberField stored them, not as they were typed, so
    // that it can match members on file. Without a last name there is nothing useful to look up,
    // and the row has been refused already.
    if (existing != nullptr && !member.LastName.empty()) {
      if (const auto there = existing->Members.find(
              SameMemberKey(member.LastName, member.FirstName, member.AddressLine1));
          there != existing->Members.end()) {
        errors.push_back({row.Line, seen["last_name"], "last_name",
                          "member " + std::to_string(there->second) + " has this name and " +
                              "address already"});
      }
    }
    // Added even when the row was refused, so the count tested against the limit goes on; the list
    // is thrown away below if there was any error.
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
    // Read before parsing, because the new numbers and the checks for taken envelopes and members
    // depend on it. Its Highest also gives the range printed at the end.
    const ExistingMembers existing = ReadExistingMembers(*files, set);
    std::vector<ImportError> errors;
    const FieldRules rules = InstallationRules(installation);
    const std::vector<SetupMember> members =
        ParseMembersCsv(csv, set.FullMemberFile, errors, keep_case, &existing, &rules);
    // Every refusal is listed with the CSV file's name, and the return comes before
    // AddMemberFiles, the first call here that writes members.
    if (!errors.empty()) {
      for (const ImportError& e : errors) err << csv_name << ": " << e.Text() << "\n";
      err << "pewsetup import-members: nothing written\n";
      return 1;
    }
    const MemberFilesWritten written = AddMemberFiles(*files, set, members);
    // With 120 members there and 3 added, the text says numbers 121 to 123.
    out << "Added " << written.Members << (written.Members == 1 ? " member" : " members")
        << " (numbers " << existing.Highest + 1 << " to " << existing.Highest + written.Members
        << "), " << written.Envelopes << (written.Envelopes == 1 ? " envelope" : " envelopes")
        << ", to " << set.Data(set.FullMemberFile ? kMasflDat : kMasconDat) << "\n";
  } catch (const Refusal& r) {
    err << "pewsetup import-members: " << r.Message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.Number << "\n";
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
      // A second file name or an unknown option ends up here. Clearing the name lets the test
      // below print the usage, and leaving the loop keeps a later argument from setting it again.
      csv_name.clear();
      break;
    }
  }
  if (csv_name.empty() || (replace && add)) {
    err << "usage: pewsetup import-members FILE.csv [--replace | --add] [--keep-case]\n";
    // 2 stands for a wrong command line, 1 for a command that was understood but could not be
    // carried out.
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup import-members: " << error << "\n";
    return 1;
  }
  std::error_code ec;
  // Opening a directory as a stream succeeds on some systems and only the reading fails, which
  // would look like an empty file. With the error code a missing name does not throw here; the
  // open below reports it.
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
  // An empty file puts nothing into the text, and ParseMembersCsv then reports that the heading
  // row is missing.
  text << in.rdbuf();

  FileSystem& files = *installation->Files;
  const FileSet& set = installation->Set;
  // Adding leaves before the two checks below, since neither recorded contributions nor members
  // already there stand in its way.
  if (add) return AddMembersFromCsv(*installation, csv_name, text.str(), keep_case, out, err);
  try {
    // The envelope index is the only way to a giver's contributions: replacing it would cut
    // every chain off from its envelope.
    auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    // One block with entries is enough to refuse, and --replace does not lift this.
    for (int r = kFirstBlock; r <= memcon->RecordCount(); ++r) {
      if (MemconBlock::Decode(memcon->Get(r)).HoldsEntries()) {
        err << "pewsetup import-members: " << set.Data(kMemconDat)
            << " already holds contributions; members cannot be replaced under them (--add adds "
               "the file's members after those there)\n";
        return 1;
      }
    }
    auto mas = files.OpenRandom(set.System(kMasNdx), kMasNdxRecordLength);
    // Into an installation without members the import needs neither option.
    if (mas->RecordCount() > 0 && !replace) {
      err << "pewsetup import-members: the installation already has " << mas->RecordCount()
          << " members; add --replace to put the file's members in their place, or --add to add "
             "them after those there\n";
      return 1;
    }
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.Number << "\n";
    return 1;
  }

  std::vector<ImportError> errors;
  const FieldRules rules = InstallationRules(*installation);
  // No existing members are passed: those there are about to be replaced, so numbering starts at 1
  // and their envelopes are free to use.
  const std::vector<SetupMember> members =
      ParseMembersCsv(text.str(), set.FullMemberFile, errors, keep_case, nullptr, &rules);
  if (!errors.empty()) {
    for (const ImportError& e : errors) err << csv_name << ": " << e.Text() << "\n";
    err << "pewsetup import-members: nothing written\n";
    return 1;
  }
  try {
    const MemberFilesWritten written = WriteMemberFiles(files, set, members);
    out << "Imported " << written.Members << (written.Members == 1 ? " member, " : " members, ")
        << written.Envelopes << (written.Envelopes == 1 ? " envelope" : " envelopes") << ", into "
        << set.Data(set.FullMemberFile ? kMasflDat : kMasconDat) << "\n";
  } catch (const Refusal& r) {
    err << "pewsetup import-members: " << r.Message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup import-members: file error " << e.Number << "; nothing written\n";
    return 1;
  } catch (const std::filesystem::filesystem_error& e) {
    err << "pewsetup import-members: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
