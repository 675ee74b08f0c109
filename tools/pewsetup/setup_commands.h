#pragma once
// The installation tool's own work, callable without the command line: a new installation, the
// members from a CSV file, a sample church, the check of every data file and the dump of one.
// The command functions at the end take the words after the command's name and print to `out`
// and `err`; they return the process status (0 success, 1 failure, 2 a usage error).

#include <array>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "pewsetup/setup_installation.h"
#include "platform/files.h"

namespace pews {

// ---- init ----------------------------------------------------------------------------------

struct InitOptions {
  std::string Church = "OUR CHURCH";
  std::string Year;   // four digits; empty = the year of `Today`
  std::string Today;  // MMDDYY; empty = the computer's date
  bool FullMemberFile = false;
  bool Ledger = false;
  bool Force = false;  // overwrite an installation that is there
};

// Makes a new, empty, valid installation in `directory` (created when missing): PEWS.INI, the
// data and system directories, the diskette folders, SYSFL.DAT with every settings record,
// church.dat (in the data directory and, for the contribution entry, in the installation
// itself), ACCOUNTS.DAT with its section heads, heading accounts and contribution accounts,
// VENDOR.DAT and CHECK.NDX, MEMCON.DAT's and the journal's headers, and empty member and envelope
// files. Refuses (false, `error` says why, nothing written) when PEWS.INI is there and not
// `Force`; with `Force` every data file of the installation is made anew.
bool InitInstallation(const std::filesystem::path& directory, const InitOptions& options,
                      std::string* error);

// The contribution accounts a new installation gets (codes 1 to 5) and the pledge accounts of
// SYSFL.DAT records 17 to 19 (codes 1 to 3).
inline constexpr int kInitialContributionAccounts = 5;

// ---- members ---------------------------------------------------------------------------------

// One member as the import and the sample church give it (formats/member_fields.h).
using SetupMember = MemberEntry;

// Counts of what was written.
struct MemberFilesWritten {
  int Members = 0;
  int Envelopes = 0;  // ENV.NDX entries
};

// Writes MAS.NDX, the member file in use, NAM.NDX (in key order), ENV.NDX (in envelope order) and
// ENVNY.NDX (beside it) anew for `members`, member k being members[k - 1]. Every file is built
// under a temporary name and put in place only when all are written. `free_entries` free
// envelope entries (10000) close ENV.NDX. Throws FieldOverflow when a value does not fit its
// field (nothing put in place), RunTimeError on a file error.
MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries = 0);

// Adds `members` after the highest member number, with their envelopes, as one unit of work of
// `files` (which should keep a journal), then puts the envelope indexes back in envelope order.
// The caller has checked them against the members there (ParseMembersCsv with ExistingMembers).
// Throws FieldOverflow when a value does not fit (nothing written), RunTimeError on a file error.
MemberFilesWritten AddMemberFiles(FileSystem& files, const FileSet& set,
                                  const std::vector<SetupMember>& members);

// The files of the installation with the journal of its units of work (PEWS.JNL), as the
// programs open them.
std::unique_ptr<FileSystem> JournaledFiles(const SetupInstallation& installation);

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

// ---- sample church ---------------------------------------------------------------------------

inline constexpr int kDemoMembers = 60;

// Fills the installation with a sample church of `member_count` members: members and envelopes,
// pledges, more accounts and payees, the pledge accounts in SYSFL.DAT records 17 to 19, and a
// contribution year's Sundays up to today (the clock of the `today` setting, the day included)
// with contributions filed, posted and counted as the contribution entry does it. The same count
// and the same today give the same church. False, `error` saying why, when the installation already
// has members or contributions, or a value does not fit.
bool MakeDemoChurch(SetupInstallation& installation, int member_count, std::string* error);

// ---- check -----------------------------------------------------------------------------------

struct CheckProblem {
  std::string File;
  int Record = 0;  // 0: the file as a whole
  std::string Message;
  // What may be right though it looks wrong (an account the general ledger posts to as well):
  // shown, but the files still count as sound.
  bool Warning = false;
  std::string Text() const;  // "ENV.NDX record 12: ..." or "ENV.NDX: warning: ..."
};

// Checks every invariant of every data file of the installation; reads only. Problems in file
// order, each file's in record order.
std::vector<CheckProblem> CheckInstallation(FileSystem& files,
                                            const InstallationSettings& settings);

// ---- dump ------------------------------------------------------------------------------------

// `text` between double quotes as the tool prints a field: PC characters shown as Unicode,
// control bytes as \xNN, a quote or backslash after a backslash.
std::string QuotedField(std::string_view text);

// The records of file `name` (a name as the programs open it, or a bare file name looked for in
// the data and system directories) decoded as text, one record a line. False with `error` when
// the file is missing or of a kind the tool does not know.
bool DumpFile(FileSystem& files, const FileSet& set, std::string_view name, std::ostream& out,
              std::string* error);

// ---- the commands ----------------------------------------------------------------------------

int RunInitCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);
int RunImportMembersCommand(const std::filesystem::path& directory,
                            const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);
int RunDemoCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);
int RunCheckCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err);
int RunMemberCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                     std::ostream& out, std::ostream& err);
int RunDumpCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err);

}  // namespace pews
