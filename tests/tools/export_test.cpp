// pewsetup export: CSV for spreadsheets. The members read in again give the same member files;
// the contributions add up to what the accounts were posted; a closed year exports from its kept
// files as it did while it was open.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/env_index.h"
#include "pewsetup/close_year_command.h"
#include "pewsetup/csv_reader.h"
#include "pewsetup/csv_writer.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/export_command.h"
#include "pewsetup/import_command.h"
#include "pewsetup/init_command.h"
#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Builds a fresh installation for the year 2026, on which the date pattern, the `--year 2026`
// exports and the closing below all depend. ASSERT_TRUE needs a function that returns void, and on
// failure it leaves only this helper: the calling test goes on and fails at its own later checks.
void Init(const fs::path& directory, bool full) {
  InitOptions o;
  o.Church = "FIRST CHURCH";
  o.Year = "2026";
  o.Today = "122226";
  o.FullMemberFile = full;
  o.Force = true;
  std::string error;
  ASSERT_TRUE(InitInstallation(directory, o, &error)) << error;
}

// Fills an installation that Init has already made, so it has to come after Init on the same
// directory.
void Demo(const fs::path& directory, int members) {
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  ASSERT_TRUE(installation) << error;
  ASSERT_TRUE(MakeDemoChurch(*installation, members, &error)) << error;
}

// The words of `pewsetup export` (or another command) and what it printed.
struct Printed {
  int Status;
  std::string Out, Err;
};
// Runs a command in the test's own process and keeps its two streams apart, so a test can tell
// exported text from messages. The export, import and close-year commands share this signature, so
// they can all be passed in.
Printed Command(int (*command)(const fs::path&, const std::vector<std::string>&, std::ostream&,
                               std::ostream&),
                const fs::path& directory, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command(directory, args, out, err);
  return {status, out.str(), err.str()};
}

// The rows of a CSV export by column name.
struct Table {
  std::vector<std::string> Columns;
  std::vector<std::map<std::string, std::string>> Rows;
};
// Takes the first row as the column names and keys every later row by them. Empty text gives a
// table with no columns and no rows.
Table TableOf(const std::string& csv) {
  // ParseCsv sets this to the line on which a quote was opened and never closed, or to 0 when all
  // are closed.
  int unclosed = 0;
  const std::vector<CsvRow> rows = ParseCsv(csv, &unclosed);
  EXPECT_EQ(unclosed, 0);
  Table table;
  if (rows.empty()) return table;
  table.Columns = rows[0].Fields;
  for (size_t r = 1; r < rows.size(); ++r) {
    EXPECT_EQ(rows[r].Fields.size(), table.Columns.size()) << "row " << r;
    std::map<std::string, std::string> row;
    // Bounded by both lengths, so a row of the wrong length is reported above without reading past
    // its end. A field missing here later makes row.at() throw.
    for (size_t c = 0; c < table.Columns.size() && c < rows[r].Fields.size(); ++c) {
      row[table.Columns[c]] = rows[r].Fields[c];
    }
    table.Rows.push_back(std::move(row));
  }
  return table;
}

// Turns dollars into whole cents without floating point: the sign and the point are dropped and
// the digits read as one number, so "-12.05" becomes 1205 and then -1205. The pattern insists on
// exactly two decimals, without which the digits would mean another sum.
int64_t Cents(const std::string& dollars) {
  EXPECT_TRUE(std::regex_match(dollars, std::regex(R"(-?\d+\.\d\d)"))) << dollars;
  // Read before the minus is stripped from the text, since the digits alone no longer tell it.
  const bool negative = !dollars.empty() && dollars[0] == '-';
  const std::string digits = std::regex_replace(dollars, std::regex("[-.]"), "");
  const int64_t cents = digits.empty() ? 0 : std::stoll(digits);
  return negative ? -cents : cents;
}

// ENV.NDX or ENVNY.NDX as the members' part of it: every entry that is not free, without the
// start of its contribution chain (which a new installation does not have).
std::vector<std::string> EnvelopesOf(const fs::path& file) {
  std::vector<std::string> entries;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Steps through whole records only; a shorter rest at the end is left out. The entries stay in
  // file order, so comparing two results also compares the order.
  for (size_t at = 0; at + kEnvNdxRecordLength <= bytes.size(); at += kEnvNdxRecordLength) {
    EnvelopeIndexEntry e = EnvelopeIndexEntry::Decode(bytes.substr(at, kEnvNdxRecordLength));
    if (e.EnvelopeNumber == kFreeEnvelope) continue;
    e.FirstContribution = 0;
    entries.push_back(e.Encode());
  }
  return entries;
}

// The parameter is true for the full member file, MASFL.DAT, and false for MASCON.DAT.
class ExportRoundTrip : public testing::TestWithParam<bool> {};

TEST_P(ExportRoundTrip, MembersExportedAndImportedGiveTheSameMemberFiles) {
  const bool full = GetParam();
  TempDir church, again;
  Init(church.path(), full);
  Demo(church.path(), 200);
  const Printed exported = Command(RunExportCommand, church.path(),
                                   {"members", "-o", (again.path() / "members.csv").string()});
  ASSERT_EQ(exported.Status, 0) << exported.Err;
  EXPECT_EQ(exported.Out, "");

  // A new installation with the same code lists and kinds of attendance takes the file.
  Init(again.path(), full);
  // Copied before the import runs, because codes and attendance are checked against what PEWS.INI
  // says.
  again.WriteFile("PEWS.INI", church.ReadFile("PEWS.INI"));
  const Printed imported = Command(RunImportMembersCommand, again.path(),
                                   {(again.path() / "members.csv").string()});
  ASSERT_EQ(imported.Status, 0) << imported.Err;

  std::vector<std::string> files = {"system/MAS.NDX", "system/NAM.NDX",
                                    full ? "data/MASFL.DAT" : "data/MASCON.DAT"};
  if (full) files.push_back("data/ATTEND.DAT");
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    // Two files that are both empty would compare equal, so each must hold something first.
    EXPECT_FALSE(church.ReadFile(name).empty());
    // Compared inside EXPECT_TRUE so that a difference does not print two whole binary files.
    EXPECT_TRUE(church.ReadFile(name) == again.ReadFile(name));
  }
  // These two are not compared byte for byte, as free entries and the starts of contribution
  // chains may differ between the two installations.
  for (const char* name : {"system/ENV.NDX", "system/ENVNY.NDX"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EnvelopesOf(church.path() / name), EnvelopesOf(again.path() / name));
  }
}

// The lambda makes readable test names, ending in Mascon for false and Masfl for true.
INSTANTIATE_TEST_SUITE_P(MemberFiles, ExportRoundTrip, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Masfl" : "Mascon"; });

// Two separate exports are set against each other: contribution lines summed by account, and the
// totals that the accounts carry.
TEST(Export, TheContributionsAddUpToWhatEachAccountWasPosted) {
  TempDir church;
  Init(church.path(), false);
  Demo(church.path(), 60);
  const Printed contributions = Command(RunExportCommand, church.path(), {"contributions"});
  ASSERT_EQ(contributions.Status, 0) << contributions.Err;
  const Printed accounts = Command(RunExportCommand, church.path(), {"accounts"});
  ASSERT_EQ(accounts.Status, 0) << accounts.Err;

  const Table lines = TableOf(contributions.Out);
  EXPECT_EQ(lines.Columns,
            (std::vector<std::string>{"transaction", "envelope", "member", "last_name",
                                      "first_name", "date", "account", "account_code",
                                      "account_name", "amount", "check_number", "cancelled"}));
  // Keeps the loop below from passing because it had nothing to look at.
  ASSERT_GT(lines.Rows.size(), 100u);
  std::map<std::string, int64_t> given;
  int previous = 0;
  for (const auto& row : lines.Rows) {
    EXPECT_TRUE(std::regex_match(row.at("date"), std::regex(R"(2026-\d\d-\d\d)"))) << row.at("date");
    EXPECT_EQ(row.at("account"), "200.8" + row.at("account_code"));
    EXPECT_FALSE(row.at("last_name").empty());
    const int transaction = std::stoi(row.at("transaction"));
    // Equal numbers are allowed, so several lines may carry the same transaction; only a step back
    // fails.
    EXPECT_GE(transaction, previous);
    previous = transaction;
    // A new account starts at 0 in the map. Each line is added, whatever its cancelled column
    // says.
    given[row.at("account")] += Cents(row.at("amount"));
  }
  const Table chart = TableOf(accounts.Out);
  int contribution_accounts = 0;
  for (const auto& row : chart.Rows) {
    // 200.800 has the same prefix but is kept out of both the comparison and the count.
    if (!row.at("account").starts_with("200.8") || row.at("account") == "200.800") continue;
    SCOPED_TRACE(row.at("account"));
    ++contribution_accounts;
    int64_t months = 0;
    // Builds the column names with two digits: month_09 for 9, month_10 for 10.
    for (int m = 1; m <= 12; ++m) months += Cents(row.at((m < 10 ? "month_0" : "month_") + std::to_string(m)));
    EXPECT_EQ(months, Cents(row.at("year_total")));
    // An account without any line reads as 0 here, so its exported total must then be 0 as well.
    EXPECT_EQ(given[row.at("account")], Cents(row.at("year_total")));
    EXPECT_EQ(given[row.at("account")], Cents(row.at("current_balance")));
  }
  // Proves that the comparisons above ran, and for this many accounts.
  EXPECT_EQ(contribution_accounts, 5);
}

TEST(Export, ANameWithACommaAndAQuoteSurvivesTheWayOutAndBackIn) {
  TempDir church, again;
  Init(church.path(), false);
  // The first row has a comma and doubled quotes in the last name and a comma in the address; the
  // second has an umlaut as two UTF-8 bytes and an empty pledge.
  church.WriteFile("in.csv",
                   "last_name,first_name,address1,envelope,pledge1\r\n"
                   "\"O'NEIL, \"\"BUD\"\"\",JO,\"1 ELM ST, APT 2\",12,520.50\r\n"
                   "M\xC3\x9CLLER,ANNE,,7,\r\n");
  ASSERT_EQ(Command(RunImportMembersCommand, church.path(),
                    {(church.path() / "in.csv").string()}).Status, 0);
  const Printed members = Command(RunExportCommand, church.path(), {"members"});
  ASSERT_EQ(members.Status, 0) << members.Err;
  // The leading line end pins the match to the start of a row. The empty field before the name is
  // the title, the one after JO the middle initial.
  EXPECT_NE(members.Out.find("\r\n,\"O'NEIL, \"\"BUD\"\"\",JO,,\"1 ELM ST, APT 2\","),
            std::string::npos) << members.Out;
  EXPECT_NE(members.Out.find("\r\n,M\xC3\x9CLLER,ANNE,"), std::string::npos);  // UTF-8
  const Table table = TableOf(members.Out);
  ASSERT_EQ(table.Rows.size(), 2u);
  EXPECT_EQ(table.Rows[0].at("last_name"), "O'NEIL, \"BUD\"");
  EXPECT_EQ(table.Rows[0].at("pledge1"), "520.50");
  EXPECT_EQ(table.Rows[1].at("envelope"), "7");

  Init(again.path(), false);
  again.WriteFile("members.csv", members.Out);
  ASSERT_EQ(Command(RunImportMembersCommand, again.path(),
                    {(again.path() / "members.csv").string()}).Status, 0);
  // The files must match byte for byte, which also covers columns not looked at above.
  EXPECT_TRUE(church.ReadFile("data/MASCON.DAT") == again.ReadFile("data/MASCON.DAT"));
}

TEST(Export, AClosedYearFromTheFilesItsClosingKept) {
  TempDir church;
  Init(church.path(), false);
  Demo(church.path(), 30);
  // The saved deposit slip printed, as the office does before the turn.
  fs::remove(church.path() / "data/DEPSLIP.SPL");
  // Removing a file that is not there is no error for fs::remove, so this holds whether or not the
  // file was made.
  fs::remove(church.path() / "data/GIVSUM.SPL");
  // The exports are taken while the year is open, since closing changes what a plain export gives.
  std::map<std::string, std::string> open_year;
  for (const char* kind : {"contributions", "accounts", "pledges"}) {
    const Printed p = Command(RunExportCommand, church.path(), {kind});
    ASSERT_EQ(p.Status, 0) << p.Err;
    open_year[kind] = p.Out;
  }
  const Printed closed = Command(RunCloseYearCommand, church.path(), {});
  ASSERT_EQ(closed.Status, 0) << closed.Err;
  for (const char* kind : {"contributions", "accounts", "pledges"}) {
    SCOPED_TRACE(kind);
    const Printed p = Command(RunExportCommand, church.path(), {kind, "--year", "2026"});
    ASSERT_EQ(p.Status, 0) << p.Err;
    // The whole text is compared, headings and row order included.
    EXPECT_EQ(p.Out, open_year[kind]);
  }
  // The new year has no contributions yet.
  EXPECT_EQ(TableOf(Command(RunExportCommand, church.path(), {"contributions"}).Out).Rows.size(),
            0u);
  // A well-formed request for a year without files gives status 1; status 2 is for wrong words, as
  // the next test shows.
  const Printed missing = Command(RunExportCommand, church.path(), {"pledges", "--year", "2024"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("no files of 2024 here"), std::string::npos) << missing.Err;
}

TEST(Export, WrongWordsAreUsageErrors) {
  TempDir church;
  Init(church.path(), false);
  // In turn: no kind at all, a year given for members, an unknown kind, a year of two digits, and
  // -o without a file name.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"members", "--year", "2026"}, {"gifts"},
        {"pledges", "--year", "26"}, {"pledges", "-o"}}) {
    const Printed p = Command(RunExportCommand, church.path(), args);
    EXPECT_EQ(p.Status, 2);
    EXPECT_NE(p.Err.find("pewsetup export"), std::string::npos) << p.Err;
    // Standard output stays empty, so a message cannot end up in a redirected CSV.
    EXPECT_EQ(p.Out, "");
  }
}

// A blank alone needs no quotes, while a comma, a quote or a line end does. The empty last field
// shows only as the comma before the line end.
TEST(Csv, FieldsQuotedOnlyWhereTheyMustBeAndDollarsWithTwoDecimals) {
  EXPECT_EQ(CsvLine({"a", "b c", "1,2", "say \"hi\"", "two\nlines", ""}),
            "a,b c,\"1,2\",\"say \"\"hi\"\"\",\"two\nlines\",\r\n");
  struct Case {
    int64_t Cents;
    const char* Dollars;
  };
  // 5 needs a zero before the digit. -25 has 0 whole dollars, so its sign would be lost if it came
  // from the dollar part alone.
  for (const Case& c : {Case{0, "0.00"}, Case{5, "0.05"}, Case{-25, "-0.25"}, Case{104050, "1040.50"},
                        Case{-1234567, "-12345.67"}}) {
    EXPECT_EQ(CsvDollars(c.Cents), c.Dollars);
  }
}

}  // namespace
}  // namespace pews
