// pewsetup init: a new, empty installation that every program can open.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>

#include "common/system_files.h"
#include "formats/account_creation.h"
#include "formats/accounts.h"
#include "formats/check_index.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/init_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/installation_mode.h"
#include "platform/run_time_error.h"
#include "platform/settings.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Creates an empty installation: folders, settings, chart of accounts, data files and PEWS.INI.
// InitInstallation works in a fixed order: it checks the options, makes the directory, looks for
// files already there, sets the mode, makes the folders, writes the data files from the tables
// below and ends with PEWS.INI. Nearly all file names come from one FileSet built from the new
// settings, so the search for old files and the writing agree on places. RunInitCommand turns the
// arguments into InitOptions and the outcome into an exit code.
constexpr const char* kDataDirectory = "data/";
constexpr const char* kSystemDirectory = "system/";
constexpr int kChurchNameWidth = 40;

// The settings records of a new installation, by record number. On disk: keep.
struct SettingsRecord {
  int Record;
  const char* Text;
};
// clang-format off
constexpr SettingsRecord kSettingsRecords[] = {
    {kSysflFiscalMonth, "1"},           // the fiscal year starts in January
    {kSysflPledgeAccount1, "200801"},   // pledge categories 1 to 3
    {kSysflPledgeAccount1 + 1, "200802"},
    {kSysflPledgeAccount1 + 2, "200803"},
    {kSysflStatementPledgeRows, "N"},   // statements: the per-category pledge rows are printed
    {kSysflChartSubAccounts, "N"},      // chart: no contribution sub-accounts
    {kSysflPrinterOption, "NNN"},       // reports: third letter "Y" = printer takes escapes
    {kSysflEntryOptions, "YY"},         // entry: deviation check on, name search allowed
    {kSysflChartAndStatement, "YYYN01"},  // statements: details, month table, summary;
                                        // chart: no abbreviation; fiscal start month 01
    {kSysflDateName1, "CONFIR"},        // the church's own date: CONFIRMATION
    {kSysflDateName1 + 1, "MATION"},
};
// Records 1 to this number are all written, whether or not the table above has a text for them.
constexpr int kLastSettingsRecord = 37;

// The chart of a new installation: the four section heads first (records 2 to 5), then the
// other heading accounts and the contribution accounts.
const std::vector<ChartAccount>& InitialChart() {
  // Accounts 200801 to 200803 are also named as pledge accounts in kSettingsRecords, and
  // kInitialContributionAccounts counts the five from 200801 to 200805, so a change here has to be
  // carried to both.
  static const std::vector<ChartAccount> chart = {
      {"100000", "ASSETS"},          {"200000", "INCOME"},
      {"400000", "EXPENSES"},        {"800000", "PAYEES"},
      {"101000", "CASH ACCOUNTS"},   {"102000", "OTHER ASSETS"},
      {"103000", "LIABILITIES"},     {"200800", "CONTRIBUTIONS"},
      {"200801", "GENERAL FUND"},    {"200802", "BUILDING FUND"},
      {"200803", "MISSIONS"},        {"200804", "LOOSE OFFERING"},
      {"200805", "SPECIAL OFFERING"},
  };
  return chart;
}
// clang-format on

// Every file a new installation holds, by the place it is opened from.
std::vector<std::string> InstallationFiles(const FileSet& set) {
  // This list decides what counts as an installation already there and what --force deletes, so a
  // new kind of data file has to be added here or an old copy would survive. Both member files are
  // named whichever is in use: --force may change the kind, and the other file must go too. The
  // bare church file name at the end is the copy in the installation directory itself.
  std::vector<std::string> names = {
      set.System(kSysflDat),
      set.Data(kChurchDat),
      set.Data(kAccountsDat),
      set.Data(kVendorDat),
      set.Data(kCheckNdx),
      set.Data(kMemconDat),
      set.Data(kTransconDat),
      set.Data(kTransdatDat),
      set.Data(kDepslipSpl),
      set.Data(kGivsumSpl),
      set.System(kMasNdx),
      set.System(kNamNdx),
      set.Data(kMasflDat),
      set.Data(kMasconDat),
      set.System(kEnvNdx),
      set.System(kEnvnyNdx),
      kChurchDat,
  };
  return names;
}

// Takes the last two digits and always puts them in the 2000s: "031524" gives "2024". The text
// needs at least four characters, or substr throws.
std::string YearOf(const std::string& mmddyy) { return "20" + mmddyy.substr(4, 2); }

bool IsYear(const std::string& year) {
  // Exactly four digits: "24" fails on its length and "2O24", with a letter O, on its characters.
  return year.size() == 4 && year.find_first_not_of("0123456789") == std::string::npos;
}

void WriteSettingsRecords(FileSystem& files, const FileSet& set) {
  auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
  // A record without an entry in the table is written from an empty text, so the file has no gaps
  // between its records.
  for (int record = 1; record <= kLastSettingsRecord; ++record) {
    std::string text;
    for (const SettingsRecord& s : kSettingsRecords) {
      if (s.Record == record) text = s.Text;
    }
    sysfl->Put(record, Fit(text, kSysflRecordLength));
  }
}

void WriteChurchFile(FileSystem& files, const std::string& name, const std::string& church) {
  // The name goes into the first record; the second and third are written as blanks so that they
  // exist.
  auto file = files.OpenRandom(name, kChurchRecordLength);
  file->Put(1, EncodeChurchName(church));
  file->Put(2, std::string(kChurchRecordLength, ' '));
  file->Put(3, std::string(kChurchRecordLength, ' '));
}

}  // namespace

bool InitInstallation(const fs::path& directory, const InitOptions& options, std::string* error) {
  // The date serves only to find the year when none is given. A caller that sets Today does not
  // depend on the computer's clock.
  const std::string today = options.Today.empty() ? MakeClock("")->TodayMmddyy() : options.Today;
  const std::string year = options.Year.empty() ? YearOf(today) : options.Year;
  if (!IsYear(year)) {
    *error = "--year wants four digits, not \"" + year + "\"";
    return false;
  }
  // Asked before the conversion, while characters without a place in the character set can still
  // be named. The returned text completes the sentence of the message.
  if (const std::string outside = OutsidePcSet(options.Church); !outside.empty()) {
    *error = "the church name " + outside;
    return false;
  }
  const std::string church = Utf8TextToCp437(options.Church);
  // Measured after the conversion, when each character is one byte. An accented letter that takes
  // two bytes in UTF-8 counts once here, so a name of 40 such letters still fits.
  if (church.size() > static_cast<size_t>(kChurchNameWidth)) {
    *error = "the church name has " + std::to_string(church.size()) + " characters; at most " +
             std::to_string(kChurchNameWidth) + " fit";
    return false;
  }

  InstallationSettings settings;
  settings.DataPath = kDataDirectory;
  settings.SystemPath = kSystemDirectory;
  settings.ContribYear = year;
  settings.Utf8ReportFiles = true;
  // Two flags in a fixed order, the full member file and then the ledger: "10" is a full member
  // file without ledger.
  settings.InstallOptions =
      std::string(options.FullMemberFile ? "1" : "0") + std::string(options.Ledger ? "1" : "0");
  settings.Drives['A'] = Drive{"floppy-a/", 1457664};
  settings.Drives['B'] = Drive{"floppy-b/", 1457664};
  const FileSet set = InstallationFileSet(settings);

  // Checked before the directory is made, so a mistyped group name leaves nothing behind on the
  // disk.
  if (!options.Group.empty() && !IsGroup(options.Group)) {
    *error = "there is no group named " + options.Group + " on this computer";
    return false;
  }
  std::error_code failed;
  // A directory that is already there is not an error for this call.
  fs::create_directories(directory, failed);
  if (failed) {
    *error = directory.string() + ": " + failed.message();
    return false;
  }
  // Only this copy gets its drive directories resolved against the installation directory, for use
  // in this run. PEWS.INI is written from the unresolved settings and keeps "floppy-a/" and
  // "floppy-b/".
  InstallationSettings resolved = settings;
  ResolveDriveDirectories(resolved, directory);
  std::unique_ptr<FileSystem> files = MakeDosFiles(directory, resolved.Drives);

  std::vector<std::string> present;
  // PEWS.INI is looked for first, so it is the name shown when it is there. A data file found
  // without it also counts as an installation and needs --force.
  if (files->Exists(kPewsIni)) present.push_back(kPewsIni);
  for (const std::string& name : InstallationFiles(set)) {
    if (files->Exists(name)) present.push_back(name);
  }
  if (!present.empty() && !options.Force) {
    *error = directory.string() + " already holds an installation (" + present.front() +
             "); add --force to replace it with an empty one";
    return false;
  }
  // The folders are made only once the directory is known to be free, so a refused one is left
  // as it was. From the mode on, every file and folder made takes it.
  if (const std::optional<std::string> refused = SetInstallationMode(directory, options.Group)) {
    *error = *refused;
    return false;
  }
  // The data and system folders must exist before the first data file is opened in them.
  for (const fs::path& sub : {directory / kDataDirectory, directory / kSystemDirectory,
                              resolved.Drives['A'].Directory, resolved.Drives['B'].Directory}) {
    fs::create_directories(sub, failed);
    if (failed) {
      *error = sub.string() + ": " + failed.message();
      return false;
    }
  }

  try {
    for (const std::string& name : present) {
      // Old files are deleted, not opened again, because opening would keep their records.
      // PEWS.INI is left to the last step, which replaces it.
      if (name != kPewsIni && files->Exists(name)) files->Delete(name);
    }
    WriteSettingsRecords(*files, set);
    WriteChurchFile(*files, set.Data(kChurchDat), church);
    // The contribution entry opens the bare name in the installation itself.
    if (!set.DataPath.empty()) WriteChurchFile(*files, kChurchDat, church);

    // The file opened here lives until the end of the statement, so it is closed again before the
    // next one is created.
    CreateAccountsFile(*files->OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength),
                       InitialChart());
    CreateVendorFile(*files->OpenRandom(set.Data(kVendorDat), kVendorRecordLength));
    OpenCheckIndex(*files, set.DataPath);

    auto memcon = files->OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    auto journal = files->OpenRandom(JournalName(set), kJournalRecordLength);
    // Both headers are written in one call. The member import starts its search for contributions
    // at this same kFirstBlock.
    WriteCounters(*journal, 0, 0, *memcon, kFirstBlock);

    // Opening creates a missing file, and the result is dropped at once: these files begin with no
    // records, which the import reads as no members.
    files->OpenRandom(set.System(kMasNdx), kMasNdxRecordLength);
    files->OpenRandom(set.System(kNamNdx), kNamNdxRecordLength);
    // Only the member file of the chosen kind is made, with the record length that belongs to it.
    files->OpenRandom(set.Data(set.FullMemberFile ? kMasflDat : kMasconDat),
                      set.FullMemberFile ? kMasflRecordLength : kMasconRecordLength);
    files->OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    files->OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
  } catch (const RunTimeError& e) {
    *error = "file error " + std::to_string(e.Number) + " while writing the installation";
    return false;
  } catch (const Refusal& r) {
    *error = r.Message;
    return false;
  }

  // PEWS.INI last: an installation is only there once all its files are. Made anew, so that
  // one replaced by --force takes the new mode too.
  fs::remove(directory / kPewsIni, failed);
  std::ofstream ini(directory / kPewsIni, std::ios::binary | std::ios::trunc);
  ini << FormatSettings(settings);
  // Closed before the test, because buffered text may reach the disk only now and a full disk
  // would otherwise go unnoticed.
  ini.close();
  if (!ini) {
    *error = (directory / kPewsIni).string() + ": cannot be written";
    return false;
  }
  return true;
}

int RunInitCommand(const fs::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err) {
  InitOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option that needs a value but stands last fails this test and falls through to the
    // "incomplete option" message. Otherwise the next argument is taken as the value, whatever it
    // looks like.
    if ((a == "--church" || a == "--year") && i + 1 < args.size()) {
      (a == "--church" ? options.Church : options.Year) = args[++i];
    } else if (a == "--full-member-file") {
      options.FullMemberFile = true;
    } else if (a == "--ledger") {
      options.Ledger = true;
    } else if (a == "--group" && i + 1 < args.size()) {
      options.Group = args[++i];
    } else if (a == "--force") {
      options.Force = true;
    } else {
      err << "pewsetup init: unknown or incomplete option \"" << a << "\"\n"
          << "usage: pewsetup init [--church NAME] [--year YYYY] [--full-member-file] [--ledger]"
             " [--group NAME] [--force]\n";
      return 2;
    }
  }
  // InitInstallation checks the year too, but would end in exit code 1; here it counts as a wrong
  // command line, with the usage text and code 2.
  if (!options.Year.empty() && !IsYear(options.Year)) {
    err << "pewsetup init: --year wants four digits, not \"" << options.Year << "\"\n"
        << "usage: pewsetup init [--church NAME] [--year YYYY] [--full-member-file] [--ledger]"
           " [--group NAME] [--force]\n";
    return 2;
  }
  std::string error;
  if (!InitInstallation(directory, options, &error)) {
    err << "pewsetup init: " << error << "\n";
    return 1;
  }
  out << "New installation in " << directory.string() << " for " << options.Church << "\n";
  return 0;
}

}  // namespace pews
