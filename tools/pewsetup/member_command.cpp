// pewsetup member N --set column=value ...: one member's fields changed by the column names of
// the import. The name index follows a changed name; a changed envelope goes as envelope
// maintenance takes it: refused while contributions hang on the envelope, the envelope
// indexes put back in envelope order after it.

#include <algorithm>
#include <ostream>

#include "formats/env_index.h"
#include "formats/envelope_sort.h"
#include "formats/field_text.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "formats/member_writer.h"
#include "pewsetup/import_command.h"
#include "pewsetup/member_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

// Changes chosen fields of one member from the command line. RunMemberCommand collects the member
// number and the COLUMN=VALUE pairs in a Change and opens the installation; ChangeMember checks
// every pair with TakeMemberField, under the same installation rules as the import, and calls
// ChangeMemberFields only when none was refused. Refusals travel as exceptions and are turned into
// messages and exit codes in RunMemberCommand.
constexpr const char* kUsage =
    "usage: pewsetup member N --set COLUMN=VALUE [COLUMN=VALUE ...] [--keep-case]\n";

// Columns and Values run side by side: the value at an index belongs to the column at the same
// index, so they must grow together.
struct Change {
  int Number = 0;
  std::vector<std::string> Columns;
  std::vector<std::string> Values;
  bool KeepCase = false;
};

// Checks and writes the change; the refusal as a Refusal, nothing written then.
void ChangeMember(FileSystem& files, const SetupInstallation& installation, const Change& change) {
  const FileSet& set = installation.Set;
  const ExistingMembers existing = ReadExistingMembers(files, set);
  FieldRules rules = InstallationRules(installation);
  rules.KeepCase = change.KeepCase;
  rules.HighestMember = existing.Highest;
  // No member is added here, so the first new number lies just past the highest one there.
  rules.FirstNew = existing.Highest + 1;
  // Starts out with defaults and gets only the named fields; the column list goes along to
  // ChangeMemberFields to tell which of them were given.
  MemberEntry s;
  std::string refused;
  for (size_t i = 0; i < change.Columns.size(); ++i) {
    const std::string& column = change.Columns[i];
    std::optional<std::string> message;
    // Looks only at the columns before this one, so the first of two equal names is taken and the
    // second refused, its value unread.
    if (std::count(change.Columns.begin(), change.Columns.begin() + static_cast<long>(i), column)) {
      message = "given twice";
    } else {
      message = TakeMemberField(s, column, change.Values[i], rules);
    }
    // Collected instead of thrown at the first, so one run names every bad column, joined by "; ".
    if (message) refused += (refused.empty() ? "" : "; ") + column + ": " + *message;
  }
  if (!refused.empty()) throw Refusal{refused};
  ChangeMemberFields(files, set, change.Number, s, change.Columns);
}

}  // namespace

int RunMemberCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err) {
  Change change;
  bool set_seen = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i == 0) {
      // Five digits at most keep the number within the range of int, so the std::stoi below cannot
      // throw.
      if (a.empty() || a.size() > 5 || a.find_first_not_of("0123456789") != std::string::npos) {
        err << kUsage;
        return 2;
      }
      change.Number = std::stoi(a);
    } else if (a == "--set") {
      set_seen = true;
    } else if (a == "--keep-case") {
      change.KeepCase = true;
    } else if (const size_t equals = a.find('='); set_seen && equals != std::string::npos &&
                                                  equals > 0) {
      // Split at the first "=", so a value may hold more of them or be empty: "x=a=b" gives "x"
      // and "a=b". One --set serves all pairs after it, and a pair before it is refused.
      std::string column = a.substr(0, equals);
      // Only the case is evened out; blanks and underscores are not skipped as they are in the
      // import's headings.
      std::transform(column.begin(), column.end(), column.begin(),
                     [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      change.Columns.push_back(column);
      change.Values.push_back(a.substr(equals + 1));
    } else {
      err << kUsage;
      return 2;
    }
  }
  // Catches a missing number as well as "0" or "000", and a --set with no pair after it.
  if (change.Number == 0 || change.Columns.empty()) {
    err << kUsage;
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup member: " << error << "\n";
    return 1;
  }
  const std::unique_ptr<FileSystem> files = JournaledFiles(*installation);
  try {
    ChangeMember(*files, *installation, change);
  } catch (const Refusal& r) {
    err << "pewsetup member: " << r.Message << "; nothing written\n";
    return 1;
  } catch (const RunTimeError& e) {
    err << "pewsetup member: file error " << e.Number << "\n";
    return 1;
  }
  out << "Member " << change.Number << ":";
  for (size_t i = 0; i < change.Columns.size(); ++i) {
    out << (i == 0 ? " " : ", ") << change.Columns[i];
  }
  out << " changed\n";
  return 0;
}

}  // namespace pews
