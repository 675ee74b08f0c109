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
  std::string Group;   // an office group to share the files with; empty: the owner's alone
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

// One member as the import and the sample church give it. Amounts in cents.
struct SetupMember {
  std::string Title, LastName, FirstName, MiddleInitial;
  std::string AddressLine1, AddressLine2, City, State, Zip;
  int Envelope = 0;  // 0: no envelope
  std::array<int64_t, 3> Pledge{};
  std::array<int64_t, 3> NextYearPledge{};
  std::string Frequency;  // "A" "Q" "M" "W" or empty
  std::array<int64_t, 3> Prepaid{};
  // The full member file only.
  std::string Sex, RelationCode, PreferredName;
  int HouseholdHead = 0;  // member number, 0 = none
  std::string SeasonalStreet, SeasonalCity, SeasonalState, SeasonalZip, SeasonalFrom, SeasonalTo;
};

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

// Writes the fields of `member` that belong to the member record over `record`: only those of
// the CSV columns in `columns`, or every one when `columns` is null (a household head then
// replaces the whole link field, else only its first five characters).
void StoreMemberFields(const SetupMember& member, MemberRecord& record,
                       const std::vector<std::string>* columns);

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

// ---- the turn of the year ----------------------------------------------------------------------

// The folder of the installation where each closing keeps the files it changes, one folder a
// year (closed-years/2026/).
inline constexpr const char* kClosedYearsFolder = "closed-years";

struct YearClosing {
  std::string ClosedYear;  // four digits
  std::string OpenedYear;
  int Members = 0;   // member records of the closed year's history file
  std::string Kept;  // the folder of the copies, closed-years/YYYY
};

// Closes the open contribution year of the installation in `directory` (its `settings`) and opens
// the next, through `files`, which keep the journal of units of work. Refused, nothing written
// and `refusal` saying why, while DEPSLIP.SPL or GIVSUM.SPL hold entries waiting to be printed,
// while PEWS.JNL is there, when CheckInstallation finds damage (warnings pass), or when the year
// was closed before. Else a copy of every file it changes (PEWS.INI, ENV.NDX, ENVNY.NDX,
// MEMCON.DAT, the journal, ACCOUNTS.DAT, the year's history file when there is one) is made safe
// in closed-years/YYYY/ under the data and system folders as the installation has them, and
// then, as one unit of work: "giv" + year + ".dat" is written (SumGivingHistory), next year's
// pledges become this year's (ENVNY.NDX into ENV.NDX, ENVNY.NDX's pledges 0), MEMCON.DAT is cut
// to its header and every chain pointer is 0, the yearly figures of ACCOUNTS.DAT and the journal
// are cleared (the contribution journal's counters to 0 and its whole chart; with the ledger
// journal only the contribution accounts' month amounts, the journal and its counters kept), and
// contribution_year in PEWS.INI is the next year.
std::optional<YearClosing> CloseContributionYear(FileSystem& files,
                                                 const std::filesystem::path& directory,
                                                 const InstallationSettings& settings,
                                                 std::string* refusal);
// What was done, in one line for the office.
std::string CloseYearReport(const YearClosing& closing);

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
int RunCloseYearCommand(const std::filesystem::path& directory,
                        const std::vector<std::string>& args, std::ostream& out,
                        std::ostream& err);

}  // namespace pews
