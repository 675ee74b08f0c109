// The floors of the code kept by the build: every library sees all of src/, so only this test
// stops an include that points up a floor or into another program's folder. Floors from the
// bottom: platform, formats, common, the programs (each folder of src/ but those three), the
// tools; the tests and benchmarks may include anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/test_machine.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Where a file stands: its floor and its folder (the program's folder on the programs' floor).
struct Place {
  int Floor = 0;
  std::string Folder;
};

constexpr int kProgramFloor = 3;
constexpr int kToolFloor = 4;
constexpr int kTestFloor = 5;

// The place of `file` (relative to the root: src/..., tools/..., tests/..., bench/...); nothing
// for a file outside these folders.
std::optional<Place> PlaceOf(const fs::path& file) {
  auto part = file.begin();
  if (part == file.end()) return std::nullopt;
  const std::string top = part->string();
  if (top == "tools") return Place{kToolFloor, "tools"};
  if (top == "tests" || top == "bench") return Place{kTestFloor, top};
  if (top != "src" || ++part == file.end()) return std::nullopt;
  const std::string folder = part->string();
  if (folder == "platform") return Place{0, folder};
  if (folder == "formats") return Place{1, folder};
  if (folder == "common") return Place{2, folder};
  return Place{kProgramFloor, folder};
}

std::string FloorName(const Place& place) {
  return place.Floor == kProgramFloor ? "the program folder " + place.Folder : place.Folder;
}

// The file an include names, relative to `root`, as the compiler finds it: beside the file for
// a quoted name, then in src/, tools/ and tests/ (the include folders of the build). Nothing for
// a header from outside the project.
std::optional<fs::path> Resolve(const fs::path& root, const fs::path& includer,
                                const std::string& name, bool quoted) {
  std::vector<fs::path> folders;
  if (quoted) folders.push_back(includer.parent_path());
  for (const char* folder : {"src", "tools", "tests"}) folders.push_back(folder);
  for (const fs::path& folder : folders) {
    const fs::path candidate = (folder / name).lexically_normal();
    if (fs::is_regular_file(root / candidate)) return candidate;
  }
  return std::nullopt;
}

// Every include in src/ and tools/ under `root` that points up a floor or across programs, as
// "<file>:<line>: ..." in file order.
std::vector<std::string> IncludeFloorViolations(const fs::path& root) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<fs::path> files;
  for (const char* top : {"src", "tools"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
        files.push_back(fs::relative(entry.path(), root));
      }
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> violations;
  for (const fs::path& file : files) {
    const std::optional<Place> from = PlaceOf(file);
    if (!from) continue;
    std::ifstream in(root / file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      const std::string name = match[2];
      const std::optional<fs::path> target = Resolve(root, file, name, match[1] == "\"");
      if (!target) continue;
      const std::optional<Place> to = PlaceOf(*target);
      if (!to) continue;
      const bool up = to->Floor > from->Floor;
      const bool across =
          to->Floor == kProgramFloor && from->Floor == kProgramFloor && to->Folder != from->Folder;
      if (up || across) {
        violations.push_back(file.generic_string() + ":" + std::to_string(line) + ": " +
                             FloorName(*from) + " includes \"" + name + "\" of " + FloorName(*to));
      }
    }
  }
  return violations;
}

TEST(IncludeFloors, EveryIncludeOfTheProjectPointsDown) {
  const std::vector<std::string> violations = IncludeFloorViolations(PEWS_SOURCE_DIR);
  for (const std::string& violation : violations) ADD_FAILURE() << violation;
  // The check saw the project: its own floors are there.
  EXPECT_TRUE(fs::is_directory(fs::path(PEWS_SOURCE_DIR) / "src" / "formats"));
}

// A tree of planted files: each case one file with one include beside the headers it may name.
TEST(IncludeFloors, APlantedIncludeUpOrAcrossIsFound) {
  struct Case {
    const char* File;
    const char* Include;
    bool Allowed;
  };
  const Case cases[] = {
      {"src/formats/records.cpp", "#include \"common/screen_kit.h\"", false},
      {"src/platform/keys.cpp", "#include \"formats/accounts.h\"", false},
      {"src/common/kit.cpp", "#include <contrib_entry/pewcon.h>", false},
      {"src/contrib_entry/filing.cpp", "#include \"envelopes/pewenv.h\"", false},
      {"src/envelopes/pewenv.cpp", "  #  include \"menus/menus.h\"", false},
      {"tools/pewsetup/check.cpp", "#include \"support/test_machine.h\"", false},
      {"src/formats/records.cpp", "#include \"platform/files.h\"", true},
      {"src/common/kit.cpp", "#include \"common/screen_kit.h\"", true},
      {"src/common/kit.cpp", "#include \"screen_kit.h\"", true},
      {"src/envelopes/pewenv.cpp", "#include \"envelopes/pewenv.h\"", true},
      {"src/envelopes/pewenv.cpp", "#include \"formats/accounts.h\"", true},
      {"tools/pewsetup/check.cpp", "#include \"contrib_entry/pewcon.h\"", true},
      {"tests/menus/menus_test.cpp", "#include \"envelopes/pewenv.h\"", true},
      {"src/formats/records.cpp", "#include <string>", true},
      {"src/formats/records.cpp", "// #include \"common/screen_kit.h\"", true},
  };
  const char* const headers[] = {"src/platform/files.h",        "src/formats/accounts.h",
                                 "src/common/screen_kit.h",     "src/contrib_entry/pewcon.h",
                                 "src/envelopes/pewenv.h",      "src/menus/menus.h",
                                 "tests/support/test_machine.h"};
  for (const Case& c : cases) {
    TempDir root;
    for (const char* header : headers) root.WriteFile(header, "#pragma once\n");
    root.WriteFile(c.File, std::string("// planted\n") + c.Include + "\n");
    const std::vector<std::string> violations = IncludeFloorViolations(root.path());
    if (c.Allowed) {
      EXPECT_TRUE(violations.empty()) << c.File << ": " << c.Include << "\n" << violations[0];
    } else {
      ASSERT_EQ(violations.size(), 1u) << c.File << ": " << c.Include;
      EXPECT_EQ(violations[0].rfind(std::string(c.File) + ":2: ", 0), 0u) << violations[0];
    }
  }
}

}  // namespace
}  // namespace pews
