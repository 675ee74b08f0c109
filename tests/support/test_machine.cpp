/*
 * Wires a Machine over real files in a temporary directory, with the screen, printer and clock
 * kept in memory. The directory comes first, then the drive folders in it, the files over both and
 * the machine over all of them, so the order of the members matters. Console snapshots gather in
 * one text that Screens cuts back into rows, while Row and ScreenText read the live screen.
 */
#include "support/test_machine.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/cp437.h"
#include "platform/installation_mode.h"

namespace pews {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "pews-test-XXXXXX").string();
  // mkdtemp puts the chosen name in place of the X's in `pattern` itself, which is why path_ is
  // taken from it afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + pattern);
  path_ = pattern;
  // What the tests make in it is its owner's alone, as in a new installation.
  TakeInstallationMode(path_);
}

TempDir::~TempDir() {
  // With an error code remove_all does not throw on a file error, which a destructor must not let
  // out.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void TempDir::WriteFile(const std::string& name, std::string_view bytes) const {
  const fs::path path = path_ / name;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string TempDir::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  if (!in) return "";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

std::map<char, Drive> TestDrives(const fs::path& directory, int64_t capacity) {
  fs::create_directories(directory / "floppy-a");
  fs::create_directories(directory / "floppy-b");
  return {{'A', Drive{directory / "floppy-a", capacity}},
          {'B', Drive{directory / "floppy-b", capacity}}};
}

std::string TrimRight(std::string text) {
  // A text of blanks alone gives npos and is cut to nothing.
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

}  // namespace

// snapshots_, program_ and dir_ are declared before the console and the files that use them. The
// lambda looks at fault_ on each call, so a fault set later reaches files made here; 0 means none.
TestMachine::TestMachine(std::string keys, std::string program, int64_t drive_capacity)
    : program_(std::move(program)),
      console_(std::make_unique<ScriptConsole>(keys, program_, snapshots_)),
      files_(MakeDosFiles(dir_.path(), TestDrives(dir_.path(), drive_capacity),
                          FileOptions{kJournalFile, [this] { return fault_ ? fault_() : 0; }})),
      machine_{screen_, *console_, *files_, printer_, clock_, starter_} {}

void TestMachine::SetKeys(std::string keys) { console_->SetScript(keys); }

std::string TestMachine::Row(int row) const {
  return TrimRight(Cp437TextToUtf8(screen_.RowText(row)));
}

std::vector<std::vector<std::string>> TestMachine::Screens() const {
  std::vector<std::vector<std::string>> screens;
  const std::string text = snapshots();
  size_t at = 0;
  while ((at = text.find("=== SCREEN", at)) != std::string::npos) {
    at = text.find('\n', at) + 1;
    std::vector<std::string> rows;
    for (int row = 0; row < kScreenRows; ++row) {
      const size_t end = text.find('\n', at);
      rows.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    screens.push_back(rows);
  }
  return screens;
}

std::string TestMachine::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += Row(row);
  }
  return text;
}

void TestMachine::SetToday(std::string mmddyy) { clock_.Today = std::move(mmddyy); }

}  // namespace pews
