/*
 * Lists and changes the options kept in the six-character records of SYSFL.DAT. One table says for
 * each option which record holds it and of which kind it is; ValueOf turns the record into text
 * for the user and Store does the reverse. A change works on a copy of the records in memory, and
 * the file is written, in one unit of work, after every change has been accepted. The command
 * first checks the form of its words, then makes the changes, and at the end reads the file again
 * to list what it holds.
 */
#include "pewsetup/settings_command.h"

#include <algorithm>
#include <ostream>

#include "common/system_files.h"
#include "formats/account_chains.h"
#include "formats/accounts.h"
#include "formats/field_text.h"
#include "pewsetup/setup_installation.h"
#include "platform/cp437.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr const char* kUsage = "usage: pewsetup settings [NAME=VALUE ...]\n";
// Two records of six characters, read and written as one text.
constexpr int kDateNameWidth = 12;  // records 36 and 37

// The kind chooses the branch in both ValueOf and Store; a new one needs a case in each, or it
// would read as empty and be accepted without being stored.
enum class Kind { kMonth, kPledgeAccount, kLetter, kDateName };

// An option: where it is kept, and what a blank there means to the program that reads it.
struct Option {
  // Matched exactly, small letters and underscores included.
  const char* Name;
  Kind Type;
  int Record;
  int Position;        // the character of the record, from 0 (kLetter)
  bool BlankMeansYes;  // kLetter: what the program makes of a letter that is not Y or N
  const char* Meaning;
};

// clang-format off
constexpr Option kOptions[] = {
    {"fiscal_month", Kind::kMonth, kSysflFiscalMonth, 0, false,
     "the first month of the fiscal year, 1 to 12: the chart listing, the budgets and the "
     "statements count the fiscal year from it (records 9 and 32)"},
    {"pledge_account1", Kind::kPledgeAccount, kSysflPledgeAccount1, 0, false,
     "the account of pledge category 1: 200801 to 200899, in the chart, or none (record 17)"},
    {"pledge_account2", Kind::kPledgeAccount, kSysflPledgeAccount1 + 1, 0, false,
     "the account of pledge category 2, likewise (record 18)"},
    {"pledge_account3", Kind::kPledgeAccount, kSysflPledgeAccount1 + 2, 0, false,
     "the account of pledge category 3, likewise (record 19)"},
    {"hide_pledge_rows", Kind::kLetter, kSysflStatementPledgeRows, 0, false,
     "Y leaves the pledge rows off the statements, the pledge accounts then standing among the "
     "other accounts; Y or N (record 20)"},
    {"statement_details", Kind::kLetter, kSysflChartAndStatement, 0, true,
     "the dated entries of the period on each statement; Y or N (record 32, first letter)"},
    {"statement_month_table", Kind::kLetter, kSysflChartAndStatement, 1, false,
     "the month-by-month table of the fiscal year on each statement; Y or N (record 32, second "
     "letter)"},
    {"statement_summary", Kind::kLetter, kSysflChartAndStatement, 2, true,
     "the account summary, each pledge against what is due, on each statement; Y or N (record "
     "32, third letter)"},
    {"chart_abbreviation", Kind::kLetter, kSysflChartAndStatement, 3, false,
     "Y abbreviates sub-account numbers and totals levels 1 and 2 in the chart listing; Y or N "
     "(record 32, fourth letter)"},
    {"chart_contribution_totals", Kind::kLetter, kSysflChartSubAccounts, 0, false,
     "Y does the same for the contribution accounts under 200.800 in the chart listing; Y or N "
     "(record 28)"},
    {"printer_escapes", Kind::kLetter, kSysflPrinterOption, 2, false,
     "Y: the printer takes escape sequences for the narrow pitch of the pledge/giving history; N "
     "sends character 15; Y or N (record 29, third letter)"},
    {"entry_deviation_check", Kind::kLetter, kSysflEntryOptions, 0, true,
     "contribution entry warns of an amount 15 % or more off the giver's average; Y or N "
     "(record 31, first letter)"},
    {"entry_name_search", Kind::kLetter, kSysflEntryOptions, 1, false,
     "contribution entry finds a giver by name as well as by envelope; Y or N (record 31, second "
     "letter)"},
    {"date_name", Kind::kDateName, kSysflDateName1, 0, false,
     "the church's own kind of date (the C-date) in the listing selection, at most 12 "
     "characters (records 36 and 37)"},
};
// clang-format on

const Option* FindOption(std::string_view name) {
  // The pointer leads into the constant table, so it stays valid as long as the program runs; null
  // means no such name.
  for (const Option& o : kOptions) {
    if (name == o.Name) return &o;
  }
  return nullptr;
}

// SYSFL.DAT's records in memory, NUL bytes read as blanks, as many as the options need.
struct Records {
  std::vector<std::string> Text;  // record r at r - 1
  // Record numbers count from 1 and are not checked here. ReadRecords makes the list long enough
  // for every record in the table.
  std::string& At(int record) { return Text[static_cast<size_t>(record - 1)]; }
};

Records ReadRecords(RandomFile& sysfl) {
  Records records;
  // At least the 37 records up to the second half of the date name. A file of 32 records gets 33
  // to 37 as blanks in memory, so the options there can be read and set like the others.
  const int count = std::max(sysfl.RecordCount(), kSysflDateName1 + 1);
  for (int r = 1; r <= count; ++r) {
    std::string text = r <= sysfl.RecordCount() ? sysfl.Get(r) : std::string(6, ' ');
    // Done before ChangeSettings takes its copy for comparison, so a record is not rewritten
    // merely because it holds NUL bytes.
    std::replace(text.begin(), text.end(), '\0', ' ');
    records.Text.push_back(text);
  }
  return records;
}

std::string Trimmed(std::string_view text) {
  // For "  AB  " start is 2 and end is 3, which gives two characters. Text of blanks alone has no
  // end and comes back empty.
  const size_t end = text.find_last_not_of(' ');
  const size_t start = text.find_first_not_of(' ');
  return end == std::string_view::npos ? "" : std::string(text.substr(start, end - start + 1));
}

std::string ValueOf(const Option& o, Records& records) {
  const std::string& text = records.At(o.Record);
  switch (o.Type) {
    case Kind::kMonth:
      // Passing through a number drops the padding of the record.
      return std::to_string(FieldValue(text));
    case Kind::kPledgeAccount:
      return FieldValue(text) <= 0 ? "none" : Trimmed(text);
    case Kind::kLetter: {
      // toupper is undefined for negative values, and PC characters above 127 may be negative as
      // char, hence the cast.
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[o.Position])));
      if (c == 'Y' || c == 'N') return std::string(1, c);
      // This covers any other character, not just a blank. With a blank in the record,
      // statement_details is listed as Y and hide_pledge_rows as N, as the programs take them.
      return o.BlankMeansYes ? "Y" : "N";
    }
    case Kind::kDateName:
      // The halves are joined before trimming: "FIRST VISIT" is kept as "FIRST " and "VISIT ", and
      // trimming each half first would lose the blank between the words.
      return Cp437TextToUtf8(Trimmed(records.At(o.Record) + records.At(o.Record + 1)));
  }
  return "";
}

// Puts `value` for `o` into the records; the refusal, naming the option, when it cannot be.
std::optional<std::string> Store(const Option& o, const std::string& value, Records& records,
                                 RandomFile& accounts) {
  // Store touches the records in memory and not SYSFL.DAT, so ChangeSettings can go on after a
  // refusal and name the others as well.
  const std::string name = std::string(o.Name) + ": ";
  switch (o.Type) {
    case Kind::kMonth: {
      // Limiting the value to one or two digits means stoi cannot throw. Anything else becomes 0,
      // which the range check refuses; "07" passes as 7.
      const bool digits = !value.empty() && value.size() <= 2 &&
                          value.find_first_not_of("0123456789") == std::string::npos;
      const int month = digits ? std::stoi(value) : 0;
      if (month < 1 || month > 12) return name + "\"" + value + "\" is not a month (1 to 12)";
      // The month is kept in two places that must agree: padded with blanks in its own record, and
      // as two digits in the fifth and sixth characters of the chart and statement record. July
      // gives "7" in the first and "07" in the second, and the four option letters ahead of it
      // stay.
      records.At(kSysflFiscalMonth) = Fit(std::to_string(month), kSysflRecordLength);
      records.At(kSysflChartAndStatement).replace(4, 2, ZeroPadded(month, 2));
      return std::nullopt;
    }
    case Kind::kPledgeAccount: {
      if (value == "none" || value == "0") {
        records.At(o.Record) = std::string(kSysflRecordLength, ' ');
        return std::nullopt;
      }
      std::string digits = value;
      // The form with a point is taken too: "200.801" becomes "200801".
      if (digits.size() == 7 && digits[3] == '.') digits.erase(3, 1);
      const bool number =
          digits.size() == 6 && digits.find_first_not_of("0123456789") == std::string::npos;
      const int account = number ? std::stoi(digits) : 0;
      // Both ends are left out, so 200800 and 200900 are refused along with the 0 that stands for
      // a malformed number.
      if (account <= kContributionAccountBase || account >= kContributionAccountBase + 100) {
        return name + "\"" + value + "\" is no contribution account (200801 to 200899, or none)";
      }
      // The chart is searched by the number within the contribution accounts: 200801 is looked up
      // as 1.
      if (!FindContributionAccount(accounts, account - kContributionAccountBase).Found) {
        return name + "account " + digits +
               " is not in the chart (add it in the chart of "
               "accounts first)";
      }
      // The six digits fill the record exactly, so no padding is needed.
      records.At(o.Record) = digits;
      return std::nullopt;
    }
    case Kind::kLetter: {
      // Just a single character is turned into a capital; "y" is accepted and "yes" is refused.
      const std::string letter =
          value.size() == 1
              ? std::string(1,
                            static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))))
              : value;
      if (letter != "Y" && letter != "N") return name + "\"" + value + "\" is not Y or N";
      // One character is replaced and the rest of the record kept, since several options share a
      // record. Changes to the same record in one call therefore add up.
      records.At(o.Record)[static_cast<size_t>(o.Position)] = letter[0];
      return std::nullopt;
    }
    case Kind::kDateName: {
      // Characters the PC set lacks are refused before the conversion, which could not keep them.
      if (const std::string outside = OutsidePcSet(value); !outside.empty()) {
        return name + outside;
      }
      const std::string pc = Utf8TextToCp437(value);
      // Measured after the conversion, where each character is one byte. In UTF-8 an accented
      // letter takes two or more, so counting there would refuse names that fit.
      if (pc.size() > static_cast<size_t>(kDateNameWidth)) {
        return name + "\"" + value + "\" has " + std::to_string(pc.size()) +
               " characters; at most 12 fit";
      }
      // Padding to the full width clears what a longer name left behind: "VISIT" makes the second
      // record blank.
      const std::string both = Fit(pc, kDateNameWidth);
      records.At(o.Record) = both.substr(0, kSysflRecordLength);
      records.At(o.Record + 1) = both.substr(kSysflRecordLength);
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// `text` in lines of at most 80 columns, each indented four blanks.
std::string Wrapped(const std::string& text) {
  std::string lines;
  // Three blanks here and the one put before each word make the indent of four.
  std::string line = "   ";
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // The 1 counts the blank before the word, so a line may reach 80 columns exactly.
    if (line.size() + 1 + word.size() > 80) {
      lines += line + "\n";
      line = "   ";
    }
    line += " " + word;
    // After the last word this lies past the end of the text, which ends the loop.
    at = end + 1;
  }
  return lines + line + "\n";
}

}  // namespace

std::vector<SettingValue> ReadSettings(FileSystem& files, const FileSet& set) {
  auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
  Records records = ReadRecords(*sysfl);
  std::vector<SettingValue> values;
  for (const Option& o : kOptions) values.push_back({o.Name, ValueOf(o, records), o.Meaning});
  return values;
}

bool ChangeSettings(FileSystem& files, const FileSet& set, const std::vector<std::string>& changes,
                    std::vector<std::string>* refusals) {
  // `refusals` must be empty on entry, because the test after the loop takes any entry in it as a
  // reason to write nothing.
  auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
  auto accounts = files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
  Records records = ReadRecords(*sysfl);
  // The state before the changes, against which the writing loop finds the records that differ.
  const Records before = records;
  std::vector<std::string> given;
  for (const std::string& change : changes) {
    // The first "=" divides name and value, so a value may hold another one. Without any, the
    // whole word becomes the name and is refused just below.
    const size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    const Option* option = FindOption(name);
    if (equals == std::string::npos || option == nullptr) {
      refusals->push_back(name + ": no such setting (pewsetup settings lists them)");
      continue;
    }
    if (std::find(given.begin(), given.end(), name) != given.end()) {
      refusals->push_back(name + ": given twice");
      continue;
    }
    // Noted before the value is checked, so a second mention counts as given twice even when the
    // first was refused.
    given.push_back(name);
    if (std::optional<std::string> refused =
            Store(*option, change.substr(equals + 1), records, *accounts)) {
      refusals->push_back(*refused);
    }
  }
  if (!refusals->empty()) return false;
  UnitOfWork unit(files);
  // Taken before the loop, as each Put past the end makes the file longer.
  const int count = sysfl->RecordCount();
  for (int r = 1; r <= static_cast<int>(records.Text.size()); ++r) {
    const std::string& text = records.Text[static_cast<size_t>(r - 1)];
    // Records past the file's end are written only up to the last one that holds something.
    if (r > count && std::all_of(records.Text.begin() + r - 1, records.Text.end(),
                                 [](const std::string& t) { return Trimmed(t).empty(); })) {
      break;
    }
    // Blank records between the old end and the last filled one are written too, leaving no gap.
    // With 32 records in the file and date_name=VISIT, records 33 to 35 go out blank and 36 with
    // the name; at 37 nothing is left to write and the loop stops.
    if (r > count || text != before.Text[static_cast<size_t>(r - 1)]) sysfl->Put(r, text);
  }
  unit.Commit();
  return true;
}

int RunSettingsCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                       std::ostream& out, std::ostream& err) {
  // Every word is checked for its form before the installation is opened, so a usage error (2)
  // comes ahead of any file error (1).
  for (const std::string& arg : args) {
    if (arg.find('=') == std::string::npos) {
      err << kUsage;
      return 2;
    }
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup settings: " << error << "\n";
    return 1;
  }
  try {
    if (!args.empty()) {
      // The journal is brought in just when something is to be changed; a plain listing does
      // without it. These files are closed at the end of the block, before the listing reads
      // through the installation's own.
      const std::unique_ptr<FileSystem> files = JournaledFiles(*installation);
      std::vector<std::string> refusals;
      if (!ChangeSettings(*files, installation->Set, args, &refusals)) {
        for (const std::string& r : refusals) err << "pewsetup settings: " << r << "\n";
        err << "pewsetup settings: nothing was changed\n";
        return 1;
      }
    }
    // Read from the file again rather than from the words given, so the user sees what was really
    // stored.
    for (const SettingValue& s : ReadSettings(*installation->Files, installation->Set)) {
      out << s.Name << " = " << s.Value << "\n" << Wrapped(s.Meaning) << "";
    }
  } catch (const RunTimeError& e) {
    err << "pewsetup settings: file error " << e.Number
        << (e.Subject.empty() ? "" : " on " + e.Subject) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace pews
