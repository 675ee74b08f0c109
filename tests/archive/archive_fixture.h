#pragma once
// The archive's and the retrieval's dialogue tests: an installation with data/ and system/
// folders, drive A: of a chosen size, and a diskette changer that takes the diskette out of the
// drive when the archive says to remove it and puts the diskette asked for in when the retrieval
// asks for one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "common/menu_block.h"
#include "common/program_frame.h"
#include "platform/files.h"
#include "platform/machine.h"
#include "support/common_blocks.h"
#include "support/test_machine.h"

namespace pews {

namespace fs = std::filesystem;

// The records of `bytes`, `length` bytes each (a short last one as it stands).
inline std::vector<std::string> RecordsOf(const std::string& bytes, size_t length) {
  std::vector<std::string> records;
  for (size_t at = 0; at < bytes.size(); at += length) records.push_back(bytes.substr(at, length));
  return records;
}

// `count` records of `length` bytes, record k (from `first`) "<tag><k>" padded with blanks.
inline std::string NumberedRecords(const std::string& tag, int first, int count, size_t length) {
  std::string bytes;
  for (int k = first; k < first + count; ++k) {
    std::string record = tag + std::to_string(k);
    record.resize(length, ' ');
    bytes += record;
  }
  return bytes;
}

// Text `value` right-aligned in `width`, as the headers hold their counters.
inline std::string Right(int value, size_t width) {
  std::string text = " " + std::to_string(value);
  return std::string(width - text.size(), ' ') + text;
}

// MEMCON.VER made by hand from its records: the year, the count as its last four characters,
// the number, the flag, then records 5-9 (the envelope count and the continued file, over eight
// characters each where they take two records).
inline std::string VerBytes(const std::string& year, const std::string& count,
                            const std::string& number, char more, int envelopes,
                            const std::string& continued = " 0  ", int from = 0) {
  return year + count + number + more + "   " + Right(envelopes, 8) + continued + Right(from, 8);
}

// Watches the screen at each key: when it asks to remove the diskette, the drive's files go into
// the next folder disks/1, disks/2, ... (the diskette taken out); when it asks to insert one, the
// drive gets the files of the next folder queued in `Inserts` (the drive emptied first).
class DiskChanger : public Console {
 public:
  DiskChanger(Console& keys, fs::path drive, fs::path store)
      : keys_(keys), drive_(std::move(drive)), store_(std::move(store)) {}

  Key ReadKey(const TextScreen& screen) override {
    if (Shows(screen, "Remove disk from drive") && !fs::is_empty(drive_)) TakeOut();
    if (Shows(screen, "Insert \"") && !Inserts.empty()) {
      PutIn(Inserts.front());
      Inserts.pop_front();
    }
    return keys_.ReadKey(screen);
  }
  bool TakeKeyIf(const TextScreen& screen, Key key) override {
    return keys_.TakeKeyIf(screen, key);
  }
  std::optional<Key> PollKey(const TextScreen& screen) override { return keys_.PollKey(screen); }
  void Bell() override { ++Bells; }
  void Pause(int milliseconds) override { keys_.Pause(milliseconds); }
  void Suspend() override { keys_.Suspend(); }

  // The diskette folders written so far: disks/1 ... disks/Removed.
  fs::path Disk(int number) const { return store_ / std::to_string(number); }
  int Removed = 0;
  int Bells = 0;
  std::deque<fs::path> Inserts;

 private:
  static bool Shows(const TextScreen& screen, const std::string& text) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if (screen.RowText(row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  void TakeOut() {
    const fs::path disk = Disk(++Removed);
    fs::create_directories(disk);
    for (const auto& entry : fs::directory_iterator(drive_)) {
      fs::rename(entry.path(), disk / entry.path().filename());
    }
  }
  void PutIn(const fs::path& disk) {
    for (const auto& entry : fs::directory_iterator(drive_)) fs::remove_all(entry.path());
    for (const auto& entry : fs::directory_iterator(disk)) {
      fs::copy(entry.path(), drive_ / entry.path().filename());
    }
  }

  Console& keys_;
  fs::path drive_;
  fs::path store_;
};

class ArchiveTest : public ::testing::Test {
 protected:
  explicit ArchiveTest(int64_t capacity = 1457664)
      : tm_(std::make_unique<TestMachine>("", "TEST", capacity)) {
    Reset();
    SetUpBlock();
  }

  // A fresh machine around the same installation, drive A: of `capacity` bytes.
  void UseCapacity(int64_t capacity) {
    auto next = std::make_unique<TestMachine>("", "TEST", capacity);
    for (const auto& entry : fs::directory_iterator(tm_->dir())) {
      fs::copy(entry.path(), next->dir() / entry.path().filename(),
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    tm_ = std::move(next);
    Reset();
  }

  void Reset() {
    fs::create_directories(tm_->dir() / "data");
    fs::create_directories(tm_->dir() / "system");
    changer_ = std::make_unique<DiskChanger>(tm_->console(), tm_->dir() / "floppy-a",
                                             tm_->dir() / "disks");
    Machine& t = tm_->machine();
    m_ = std::make_unique<Machine>(
        Machine{t.Screen, *changer_, t.Files, t.Printer, t.Clock, t.Starter, t.Monochrome});
  }

  void SetUpBlock() {
    common_ = DatedBlock();
    common_.RetrieveYear = "2026";
    common_.InstallOptions = "00";
    common_.DataPath = "data/";
    common_.SystemPath = "system/";
    common_.ColourTable = DefaultColourTable(false);
  }

  void Write(const std::string& name, const std::string& bytes) {
    tm_->temp().WriteFile(name, bytes);
  }
  std::string Read(const fs::path& path) const { return ReadBytes(path); }
  static std::string ReadBytes(const fs::path& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[65536];
      size_t got;
      while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
      std::fclose(f);
    }
    return bytes;
  }
  // The names of the files of a folder, sorted.
  static std::vector<std::string> FilesOf(const fs::path& folder) {
    std::vector<std::string> names;
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // A small year with distinct records in every file: ENV.NDX and ENVNY.NDX of `envelopes`
  // records, MAS.NDX, NAM.NDX and MASCON.DAT of `members` (more than the envelopes: members
  // without one), SYSFL.DAT of 37 records, church.dat of 3, TRANSCON.DAT's counters,
  // ACCOUNTS.DAT of 8 records of which the header counts 6, VENDOR.DAT of 3, giv2025.dat counting 3
  // members (and a fifth record it does not count), giv2024.dat counting none, and MEMCON.DAT whose
  // header names `contributions` as its last record.
  void WriteYear(int envelopes = 12, int members = 15, int contributions = 40) {
    Write("system/ENV.NDX", NumberedRecords("ENV", 1, envelopes, 49));
    Write("system/ENVNY.NDX", NumberedRecords("ENVNY", 1, envelopes, 49));
    Write("system/MAS.NDX", NumberedRecords("M", 1, members, 9));
    Write("system/NAM.NDX", NumberedRecords("N", 1, members, 9));
    Write("system/SYSFL.DAT", NumberedRecords("S", 1, 37, 6));
    Write("data/MASCON.DAT", NumberedRecords("MASCON", 1, members, 143));
    Write("data/church.dat", NumberedRecords("CHURCH", 1, 3, 40));
    Write("data/TRANSCON.DAT", Fit73("     0  4711"));
    Write("data/ACCOUNTS.DAT", Fit(Right(6, 6), 267) + NumberedRecords("ACCOUNT", 2, 7, 267));
    Write("data/VENDOR.DAT", Fit(Right(2, 6), 138) + NumberedRecords("PAYEE", 2, 2, 138));
    Write("data/giv2025.dat", Fit(Right(3, 6) + "010203", 33) + NumberedRecords("GIV", 2, 4, 33));
    Write("data/giv2024.dat", Fit(Right(0, 6), 33));
    Write("data/MEMCON.DAT", std::string(126, ' ') + Right(contributions, 6).substr(1) +
                                 NumberedRecords("BLOCK", 2, contributions - 1, 131));
  }
  static std::string Fit(std::string text, size_t length) {
    text.resize(length, ' ');
    return text;
  }
  static std::string Fit73(const std::string& text) { return Fit(text, 73); }
  // Bytes of a file of the installation.
  std::string Installed(const std::string& name) const { return Read(tm_->dir() / name); }
  // The first `count` records of a file of the installation.
  std::string FirstRecords(const std::string& name, size_t length, size_t count) const {
    return Installed(name).substr(0, length * count);
  }

  // The screens {SNAP} printed, each its 25 rows as UTF-8.
  std::vector<std::vector<std::string>> Screens() const { return tm_->Screens(); }
  // The column (from 1) where `text` begins on `row` (UTF-8), 0 when it is not there.
  static int ColumnOf(const std::string& row, const std::string& text) {
    const size_t at = row.find(text);
    if (at == std::string::npos) return 0;
    int column = 1;
    for (size_t i = 0; i < at; ++i) {
      if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
    }
    return column;
  }

  // Runs `program` with `keys`; the program it started at the end.
  std::string Run(const ProgramFunction& program, const std::string& keys) {
    tm_->SetKeys(keys);
    return RunProgram(*m_, common_, program);
  }

  std::unique_ptr<TestMachine> tm_;
  std::unique_ptr<DiskChanger> changer_;
  std::unique_ptr<Machine> m_;
  CommonBlock common_;
};

}  // namespace pews
