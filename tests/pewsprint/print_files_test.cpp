/*
 * Checks how output files get their names on disk: a taken name moves on to the next suffix, a
 * missing folder ends in OutputError, and a job's time becomes its stem. The first two tests write
 * through WriteNewFile in a TempDir and judge by what is then on disk or thrown. The last sets the
 * process-wide TZ and puts it back afterwards.
 */
#include "pewsprint/print_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "support/test_machine.h"

namespace pews::print {
namespace {

namespace fs = std::filesystem;

// directory_iterator gives entries in no set order; a sorted set lets the caller compare the whole
// folder at once.
std::set<std::string> FilesIn(const fs::path& directory) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(PrintFiles, ANameThatIsTakenGetsTheNextSuffixAndNothingIsOverwritten) {
  TempDir dir;
  dir.WriteFile("2026-03-16-101503.pdf", "an earlier job");
  EXPECT_EQ(WriteNewFile(dir.path(), "2026-03-16-101503", ".pdf", "two"),
            dir.path() / "2026-03-16-101503-2.pdf");
  EXPECT_EQ(WriteNewFile(dir.path(), "2026-03-16-101503", ".pdf", "three"),
            dir.path() / "2026-03-16-101503-3.pdf");
  // The extension is part of the name: the .pdf stem is taken three times over, yet .txt is still
  // free and gets no suffix.
  EXPECT_EQ(WriteNewFile(dir.path(), "2026-03-16-101503", ".txt", "text"),
            dir.path() / "2026-03-16-101503.txt");
  EXPECT_EQ(dir.ReadFile("2026-03-16-101503.pdf"), "an earlier job");
  EXPECT_EQ(dir.ReadFile("2026-03-16-101503-2.pdf"), "two");
  EXPECT_EQ(dir.ReadFile("2026-03-16-101503-3.pdf"), "three");
  // Nothing but the files: no temporary file is left.
  EXPECT_EQ(FilesIn(dir.path()),
            (std::set<std::string>{"2026-03-16-101503.pdf", "2026-03-16-101503-2.pdf",
                                   "2026-03-16-101503-3.pdf", "2026-03-16-101503.txt"}));
}

TEST(PrintFiles, AFolderThatCannotBeWrittenIsAnErrorNamingIt) {
  TempDir dir;
  try {
    WriteNewFile(dir.path() / "missing", "x", ".pdf", "bytes");
    FAIL() << "written";
  } catch (const OutputError& e) {
    EXPECT_NE(std::string(e.what()).find("missing"), std::string::npos) << e.what();
  }
}

TEST(PrintFiles, AJobIsNamedByItsDateAndTime) {
  const char* previous = std::getenv("TZ");
  // Copied before setenv, which may invalidate the pointer getenv returned; after that, previous
  // serves only to tell unset from set.
  const std::string saved = previous != nullptr ? previous : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(JobStem(1773655503), "2026-03-16-100503");  // 16 March 2026, 10:05:03 UTC
  if (previous != nullptr) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
}  // namespace pews::print
