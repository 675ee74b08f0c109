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

// The members an installation has, as rows to be added are checked against them.
struct ExistingMembers {
  int Highest = 0;                     // the highest member number (MAS.NDX records)
  std::map<int, int> Envelopes;        // envelope -> member number (free entries left out)
  std::map<std::string, int> Members;  // SameMemberKey -> member number (present members)
};
// Last name, first name and first address line, blanks trimmed and in capitals: two members with
// the same key are one family entered twice.
std::string SameMemberKey(std::string_view last_name, std::string_view first_name,
                          std::string_view address1);
// Reads MAS.NDX, the member file and ENV.NDX. Throws RunTimeError on a file error.
ExistingMembers ReadExistingMembers(FileSystem& files, const FileSet& set);

// Reads members from CSV text with a heading row of column names (see README.md, "Importing
// members"). Last and first names are stored in capitals unless `keep_case`. With `existing`
// the rows are members existing->Highest + 1 on, and an envelope or a member (SameMemberKey)
// already there is refused at its row and column. Every bad row is named in `errors` and then
// nothing is returned.
std::vector<SetupMember> ParseMembersCsv(std::string_view csv, bool full_member_file,
                                         std::vector<ImportError>& errors, bool keep_case = false,
                                         const ExistingMembers* existing = nullptr);

// Takes `value` for the CSV column `column` into `member`, checked as a field of that column in
// the file is (a household head names one of members 1 to `highest_member`); the message when
// it is refused. Only that column's fields of `member` change.
std::optional<std::string> SetMemberColumn(SetupMember& member, std::string_view column,
                                           const std::string& value, bool full_member_file,
                                           bool keep_case, int highest_member);

int RunImportMembersCommand(const std::filesystem::path& directory,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);

}  // namespace pews
