#pragma once
// Members read from a CSV file with named columns, checked row by row against the file layout
// and the members already there; and the import-members command.

#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"

namespace pews {

// A row of the CSV file that cannot be taken: its line (1 = the heading row) and column.
struct ImportError {
  int Line = 0;
  int Column = 0;          // 0: the row as a whole
  std::string ColumnName;  // empty with Column 0
  std::string Message;
  std::string Text() const;  // "line 4, column 7 (envelope): ..."
};

// Reads members from CSV text with a heading row of column names (see README.md, "Importing
// members"). Last and first names are stored in capitals unless `keep_case`. With `existing`
// the rows are members existing->Highest + 1 on, and an envelope or a member (SameMemberKey)
// already there is refused at its row and column. Every bad row is named in `errors` and then
// nothing is returned. `installation` gives the code counts, the contribution year and the
// kinds of attendance the fields are checked against (without it: any code, no attendance year).
std::vector<SetupMember> ParseMembersCsv(std::string_view csv, bool full_member_file,
                                         std::vector<ImportError>& errors, bool keep_case = false,
                                         const ExistingMembers* existing = nullptr,
                                         const FieldRules* installation = nullptr);
// The field rules of `installation`'s PEWS.INI: code counts, contribution year, attendance kinds.
FieldRules InstallationRules(const SetupInstallation& installation);

int RunImportMembersCommand(const std::filesystem::path& directory,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

}  // namespace pews
