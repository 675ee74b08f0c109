/*
 * Reads, writes and edits PEWS.INI, and checks that the three agree. ParseSettings turns text into
 * InstallationSettings and reports the first problem through its error argument, FormatSettings
 * writes the fixed layout, and WithSetting changes a single setting in existing text. LoadSettings
 * adds the file itself: it finds it in a folder, refuses what is no settings file and resolves the
 * drive folders. An empty error means success.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "support/test_machine.h"

namespace pews {
namespace {

// PEWS.INI of a new installation, written out by hand.
const char kNewInstallation[] =
    "[installation]\n"
    "data_path =                  ; DataPath: empty = the installation itself, else e.g. data/\n"
    "system_path =                ; SystemPath: likewise\n"
    "contribution_year = 2026     ; ContribYear\n"
    "install_options = 00         ; first character 1 = full member file; last character 1 = "
    "ledger journal\n"
    "data_file_option = 1         ; DataFileOption\n"
    "data_file_override = 0       ; DataFileOverride\n"
    "code_counts =                ; CodeCounts, 22 characters\n"
    "today =                      ; MMDDYY; empty = the computer's date\n"
    "monochrome = no              ; yes = monochrome adapter (VideoSegment B000)\n"
    "[printer]\n"
    "target = printer.txt         ; a file to append print jobs to, or |command\n"
    "[drives]\n"
    "a = floppy-a/\n"
    "a_capacity = 1457664\n"
    "b = floppy-b/\n"
    "b_capacity = 1457664\n";

// Sets only the year and the drives. The other fields keep the defaults of InstallationSettings,
// so those defaults have to match the values in kNewInstallation, such as printer.txt and
// data_file_option 1.
InstallationSettings NewInstallation() {
  InstallationSettings s;
  s.ContribYear = "2026";
  s.Drives['A'] = Drive{"floppy-a/", 1457664};
  s.Drives['B'] = Drive{"floppy-b/", 1457664};
  return s;
}

void ExpectSame(const InstallationSettings& a, const InstallationSettings& b) {
  EXPECT_EQ(a.DataPath, b.DataPath);
  EXPECT_EQ(a.SystemPath, b.SystemPath);
  EXPECT_EQ(a.ContribYear, b.ContribYear);
  EXPECT_EQ(a.InstallOptions, b.InstallOptions);
  EXPECT_EQ(a.DataFileOption, b.DataFileOption);
  EXPECT_EQ(a.DataFileOverride, b.DataFileOverride);
  EXPECT_EQ(a.CodeCounts, b.CodeCounts);
  EXPECT_EQ(a.AttendanceKinds, b.AttendanceKinds);
  EXPECT_EQ(a.Today, b.Today);
  EXPECT_EQ(a.Monochrome, b.Monochrome);
  EXPECT_EQ(a.PrinterTarget, b.PrinterTarget);
  // The sizes must agree before the loop, which walks a's drives only and would miss an extra one
  // in b. A failed ASSERT leaves this helper, not the calling test.
  ASSERT_EQ(a.Drives.size(), b.Drives.size());
  for (const auto& [letter, drive] : a.Drives) {
    SCOPED_TRACE(letter);
    ASSERT_TRUE(b.Drives.count(letter));
    EXPECT_EQ(drive.Directory, b.Drives.at(letter).Directory);
    EXPECT_EQ(drive.Capacity, b.Drives.at(letter).Capacity);
  }
}

TEST(Settings, NewInstallationIsWrittenInTheFixedLayout) {
  // Compares byte for byte, so a change to a comment or to the column it stands in fails here too.
  EXPECT_EQ(FormatSettings(NewInstallation()), kNewInstallation);
}

TEST(Settings, FixedLayoutReadsBack) {
  // Starts non-empty to show that a successful parse clears the old message.
  std::string error = "stale";
  const InstallationSettings s = ParseSettings(kNewInstallation, &error);
  EXPECT_EQ(error, "");
  ExpectSame(s, NewInstallation());
}

TEST(Settings, EveryFieldReadsWithCommentsCaseAndLineEnds) {
  const std::string text =
      "; a comment line\r\n"
      "# another\r\n"
      "[Installation]\r\n"
      "DATA_PATH = data/ ; the data\r\n"
      "system_path=sys/\r\n"
      "contribution_year = 1999\r\n"
      "install_options = 11\r\n"
      "data_file_option = 0\r\n"
      "data_file_override = 1\r\n"
      "code_counts = 0102030405060708091011\r\n"
      "attendance = Worship, , Sunday school ,Bible class\r\n"
      "today = 070499   # fixed day\r\n"
      "monochrome = Yes\r\n"
      "colour = blue\r\n"  // unknown keys are ignored
      "[unknown]\r\n"
      "target = elsewhere.txt\r\n"
      "[PRINTER]\r\n"
      "target = |lp -d office;x # the office printer\r\n"
      "[drives]\r\n"
      "A = /media/usb\r\n"
      "a_capacity = 200\r\n"
      "b = floppy-b/\r\n";
  std::string error;
  // Section names, keys and drive letters are read without regard to case, and the carriage return
  // of each line end is dropped.
  const InstallationSettings s = ParseSettings(text, &error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(s.DataPath, "data/");
  EXPECT_EQ(s.SystemPath, "sys/");
  EXPECT_EQ(s.ContribYear, "1999");
  EXPECT_EQ(s.InstallOptions, "11");
  EXPECT_EQ(s.DataFileOption, "0");
  EXPECT_EQ(s.DataFileOverride, "1");
  EXPECT_EQ(s.CodeCounts, "0102030405060708091011");
  // Names are trimmed at both ends and the empty one between two commas is dropped; the blank
  // inside Sunday school stays.
  EXPECT_EQ(s.AttendanceKinds,
            (std::vector<std::string>{"Worship", "Sunday school", "Bible class"}));
  EXPECT_EQ(s.Today, "070499");
  EXPECT_TRUE(s.Monochrome);
  // Within a value, ; or # starts a comment only after a blank: office;x stays whole, while the #
  // that follows a blank ends the value. The target under [unknown] must not leak in.
  EXPECT_EQ(s.PrinterTarget, "|lp -d office;x");
  ASSERT_EQ(s.Drives.size(), 2u);
  EXPECT_EQ(s.Drives.at('A').Directory, "/media/usb");
  EXPECT_EQ(s.Drives.at('A').Capacity, 200);
  EXPECT_EQ(s.Drives.at('B').Directory, "floppy-b/");
  EXPECT_EQ(s.Drives.at('B').Capacity, 1457664);  // the diskette's size unless given
}

// report_files: utf-8 (a new installation's), pc, or no line at all, which is pc; written only
// when it is utf-8, so a PEWS.INI without the line keeps its bytes.
TEST(Settings, ReportFilesInUtf8OrThePcSet) {
  struct Case {
    const char* Line;
    bool Utf8;
  };
  // The value is accepted with or without its hyphen, in small letters or capitals.
  for (const Case& c : {Case{"report_files = utf-8\n", true}, Case{"REPORT_FILES = UTF8\n", true},
                        Case{"report_files = pc ; as today\n", false}, Case{"", false}}) {
    SCOPED_TRACE(c.Line);
    std::string error;
    const InstallationSettings s = ParseSettings(std::string("[installation]\n") + c.Line, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(s.Utf8ReportFiles, c.Utf8);
    const std::string written = FormatSettings(s);
    EXPECT_EQ(written.find("report_files = utf-8") != std::string::npos, c.Utf8) << written;
    EXPECT_EQ(ParseSettings(written, &error).Utf8ReportFiles, c.Utf8);
  }
  std::string error;
  EXPECT_EQ(FormatSettings(ParseSettings(kNewInstallation, &error)), kNewInstallation);
}

TEST(Settings, AwkwardValuesSurviveFormatAndParse) {
  InstallationSettings s = NewInstallation();
  // These values hold what the parser would otherwise take as syntax: # after a blank starts a
  // comment, a leading blank is trimmed, a leading quote opens a quoted value. FormatSettings has
  // to protect them so that they read back unchanged.
  s.PrinterTarget = "|lp -d office # tray 2";
  s.DataPath = " data/";
  s.SystemPath = "\"sys\"/";
  s.CodeCounts = "#01";
  // The ; follows a blank and, unprotected, would cut the list after Bible class.
  s.AttendanceKinds = {"Worship", "Bible class ; evenings"};
  s.Today = "010226";
  s.Monochrome = true;
  s.Drives['A'].Directory = "/mnt/usb stick/";
  s.Drives['A'].Capacity = 720 * 1024;
  std::string error;
  const InstallationSettings back = ParseSettings(FormatSettings(s), &error);
  EXPECT_EQ(error, "");
  ExpectSame(back, s);
}

// One setting changed in place: its comment, every other line and the line ends stay.
TEST(Settings, OneSettingChangesInPlace) {
  struct Case {
    const char* Text;
    const char* Key;
    const char* Value;
    const char* Expected;
  };
  // The second case keeps the key's spelling and the line ends but sets the spacing around = anew
  // and puts five blanks before the comment. In the third, the same key under [printer] is left
  // alone and the new line goes directly below the [installation] heading. Without that section,
  // heading and line are added at the end. An empty value leaves the bare key, with no blank after
  // the =.
  const Case cases[] = {
      {"[installation]\ncontribution_year = 2026     ; ContribYear\ntoday =\n", "contribution_year",
       "2027", "[installation]\ncontribution_year = 2027     ; ContribYear\ntoday =\n"},
      {"[Installation]\r\nCONTRIBUTION_YEAR=2026 ;x\r\n", "contribution_year", "2027",
       "[Installation]\r\nCONTRIBUTION_YEAR = 2027     ;x\r\n"},
      {"[printer]\ncontribution_year = 1\n[installation]\ntoday =\n", "contribution_year", "2027",
       "[printer]\ncontribution_year = 1\n[installation]\ncontribution_year = 2027\ntoday =\n"},
      {"; none\n", "contribution_year", "2027", "; none\n[installation]\ncontribution_year = 2027\n"},
      {"[installation]\ncontribution_year = 2026\n", "contribution_year", "", 
       "[installation]\ncontribution_year =\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string changed = WithSetting(c.Text, "installation", c.Key, c.Value);
    EXPECT_EQ(changed, c.Expected);
    std::string error;
    EXPECT_EQ(ParseSettings(changed, &error).ContribYear, c.Value);
  }
  // A new installation's file reads back with only the year changed.
  std::string error;
  const std::string changed = WithSetting(kNewInstallation, "installation", "contribution_year",
                                          "2031");
  InstallationSettings expected = ParseSettings(kNewInstallation, &error);
  expected.ContribYear = "2031";
  // Both sides go through FormatSettings, so a change to any other setting it writes would show as
  // well.
  EXPECT_EQ(FormatSettings(ParseSettings(changed, &error)), FormatSettings(expected));
}

TEST(Settings, BadLinesAreNamedByNumber) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  const Case cases[] = {
      {"[installation]\njust words\n", "PEWS.INI line 2: expected key = value"},
      {"[installation\n", "PEWS.INI line 1: a section name must stand alone in [ ]"},
      {"\n\n= 5\n", "PEWS.INI line 3: expected key = value"},
      {"[installation]\ncontribution_year = 26\n",
       "PEWS.INI line 2: contribution_year must be four digits"},
      {"[installation]\nattendance = a,b,c,d,e,f,g,h,i,j,k,l,m,n,o,p,q,r,s,t,u\n",
       "PEWS.INI line 2: attendance names at most 20 kinds"},
      {"[installation]\ntoday = 13/01/26\n",
       "PEWS.INI line 2: today must be empty or six digits MMDDYY"},
      {"[installation]\ntoday = 139926\n",
       "PEWS.INI line 2: today must be a day of the calendar MMDDYY, not 139926"},
      {"[installation]\ntoday = 022925\n",
       "PEWS.INI line 2: today must be a day of the calendar MMDDYY, not 022925"},
      {"[installation]\nmonochrome = perhaps\n", "PEWS.INI line 2: monochrome must be yes or no"},
      {"[installation]\nreport_files = latin-1\n",
       "PEWS.INI line 2: report_files must be utf-8 or pc"},
      {"[drives]\na = x/\na_capacity = lots\n",
       "PEWS.INI line 3: a_capacity must be a number of bytes"},
      {"[printer]\ntarget = \"|lp\n",
       "PEWS.INI line 2: a quoted value must end with \" before "
       "any comment"},
      {"[drives]\nb_capacity = 100\n", "PEWS.INI: drive B has no directory"},
      // The first problem is the one reported.
      {"x\ny\n", "PEWS.INI line 1: expected key = value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::string error;
    ParseSettings(c.Text, &error);
    EXPECT_EQ(error, c.Error);
  }
}

class SettingsFile : public testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes as given, and the unnamed stream closes at the end of the
    // statement, so the file is complete before a test loads it.
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  TempDir temp_;  // a fresh directory of this test's own, removed at the end
  // Declared after temp_ because members are initialised in order of declaration and this one
  // reads temp_.
  std::filesystem::path dir_ = temp_.path();
};

TEST_F(SettingsFile, MissingFileIsAClearMessage) {
  std::string error;
  EXPECT_FALSE(LoadSettings(dir_, &error).has_value());
  EXPECT_EQ(error, "PEWS.INI not found in " + dir_.string());
}

TEST_F(SettingsFile, NameMatchesWithoutCaseAndDrivesResolveAgainstTheInstallation) {
  Write("pews.ini",
        "[installation]\ncontribution_year = 2025\n"
        "[drives]\na = floppy-a/\nb = /media/stick\n");
  std::string error = "stale";
  const std::optional<InstallationSettings> s = LoadSettings(dir_, &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(s->ContribYear, "2025");
  // A relative folder is joined to the installation's, an absolute one is left as it is.
  EXPECT_EQ(s->Drives.at('A').Directory, dir_ / "floppy-a/");
  EXPECT_EQ(s->Drives.at('B').Directory, "/media/stick");
}

TEST_F(SettingsFile, MalformedFileGivesNoSettingsAndNamesTheLine) {
  Write("PEWS.INI", "[installation]\nmonochrome = maybe\n");
  std::string error;
  EXPECT_FALSE(LoadSettings(dir_, &error).has_value());
  // rfind from position 0 tests only the beginning, so the message may go on after this text.
  EXPECT_EQ(error.rfind("PEWS.INI line 2: monochrome must be yes or no", 0), 0u) << error;
}

TEST_F(SettingsFile, WhatIsNoSettingsFileIsNamedUnread) {
  struct Case {
    const char* Name;
    std::function<void(const std::filesystem::path&)> Make;
    std::string Error;  // the start of the message; the path follows
  };
  // /dev/zero never ends, so the kind of file has to be known before reading; a loader that read
  // to the end would never return. The huge file is 15 bytes of heading line, 70000 semicolons and
  // a line end: 70016.
  const Case cases[] = {
      {"a directory", [](const auto& p) { std::filesystem::create_directory(p); },
       "PEWS.INI (" + (dir_ / "PEWS.INI").string() + ") is a directory, not a settings file"},
      {"a device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "PEWS.INI (" + (dir_ / "PEWS.INI").string() +
           ") is not a plain file (a device or a pipe), not a settings file"},
      {"a huge file",
       [](const auto& p) {
         std::ofstream(p) << "[installation]\n" << std::string(70000, ';') << "\n";
       },
       "PEWS.INI (" + (dir_ / "PEWS.INI").string() +
           ") is too large for a settings file (70016 bytes; at most 65536)"},
      {"no [installation] section",
       [](const auto& p) { std::ofstream(p) << "[printer]\ntarget = x.txt\n"; },
       "PEWS.INI has no [installation] section: " + (dir_ / "PEWS.INI").string()},
      {"an empty file", [](const auto& p) { std::ofstream{p}; },
       "PEWS.INI has no [installation] section: " + (dir_ / "PEWS.INI").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one name, so the last one's file, folder or link must go first; a link is
    // removed without touching its target.
    std::filesystem::remove_all(dir_ / "PEWS.INI");
    c.Make(dir_ / "PEWS.INI");
    std::string error;
    EXPECT_FALSE(LoadSettings(dir_, &error).has_value());
    EXPECT_EQ(error, c.Error);
  }
}

TEST_F(SettingsFile, AByteOrderMarkAtTheStartIsPassedOver) {
  // The mark comes before the [ of the first line; taken as text, it would keep that line from
  // being read as a section heading.
  Write("PEWS.INI", "\xEF\xBB\xBF[installation]\ncontribution_year = 2025\n");
  std::string error;
  const std::optional<InstallationSettings> s = LoadSettings(dir_, &error);
  ASSERT_TRUE(s.has_value()) << error;
  EXPECT_EQ(s->ContribYear, "2025");
}

}  // namespace
}  // namespace pews
