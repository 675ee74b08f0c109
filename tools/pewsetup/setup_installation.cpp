/*
 * Opens an installation from its settings and lets several of its files be replaced together.
 * OpenSetupInstallation gathers settings, file places and a file system into one
 * SetupInstallation; JournaledFiles builds a separate file system over the same directory.
 * FileReplacement opens temporary files, hands out HeldFile views of their bytes in memory, and at
 * Commit saves them all before renaming them.
 */
#include "pewsetup/setup_installation.h"

#include <system_error>

#include "common/menu_block.h"

namespace pews {

namespace fs = std::filesystem;

FileSet InstallationFileSet(const InstallationSettings& settings) {
  return FileSet::From(PathPrefix(settings.DataPath), PathPrefix(settings.SystemPath),
                       settings.InstallOptions);
}

std::optional<SetupInstallation> OpenSetupInstallation(const fs::path& directory,
                                                       std::string* error) {
  std::optional<InstallationSettings> settings = LoadSettings(directory, error);
  if (!settings) {
    // LoadSettings may have left its own message; the general one is used only when the string is
    // still empty.
    if (error != nullptr && error->empty()) {
      *error = (directory / kPewsIni).string() + ": no installation here (run pewsetup init)";
    }
    return std::nullopt;
  }
  SetupInstallation installation;
  installation.Directory = directory;
  installation.Settings = *settings;
  installation.Set = InstallationFileSet(*settings);
  installation.Files = MakeDosFiles(directory, settings->Drives);
  return installation;
}

namespace {

// A file of the replacement as its builder sees it: the bytes in memory, kept by the
// replacement, which writes them at Commit.
class HeldFile : public RandomFile {
 public:
  explicit HeldFile(FileBuffer& bytes) : bytes_(bytes) {}
  std::string Get(int record, Here at) override { return bytes_.Get(record, at); }
  void Put(int record, std::string_view bytes, Here at) override { bytes_.Put(record, bytes, at); }
  std::string GetRecords(int first, int count, Here at) override {
    return bytes_.GetRecords(first, count, at);
  }
  void PutRecords(int first, std::string_view bytes, Here at) override {
    bytes_.PutRecords(first, bytes, at);
  }
  void Truncate(int records, Here at) override { bytes_.Truncate(records, at); }
  int64_t Length() const override { return bytes_.Length(); }
  int RecordLength() const override { return bytes_.RecordLength(); }
  void Flush(Here at) override { bytes_.Flush(at); }
  const std::string& Name() const override { return bytes_.Name(); }

 private:
  // Owned by the FileReplacement, so a HeldFile may go early but must not be used once the
  // FileReplacement is gone.
  FileBuffer& bytes_;
};

}  // namespace

FileReplacement::~FileReplacement() {
  if (committed_) return;
  for (Built& built : built_) {
    // The file is let go before its name is removed. A failed removal is passed over, since a
    // destructor must not throw.
    built.File.reset();
    std::error_code ignored;
    fs::remove(files_.Resolve(TemporaryName(built.Name)), ignored);
  }
}

std::unique_ptr<FileSystem> JournaledFiles(const SetupInstallation& installation) {
  return MakeDosFiles(installation.Directory, installation.Settings.Drives,
                      FileOptions{installation.Directory / kJournalFile, {}});
}

std::string FileReplacement::TemporaryName(const std::string& name) { return name + ".NEW"; }

std::unique_ptr<RandomFile> FileReplacement::Open(const std::string& name, int record_length) {
  const std::string temporary = TemporaryName(name);
  std::error_code ignored;
  fs::remove(files_.Resolve(temporary), ignored);  // a leftover of a run that stopped
  Built built{name, files_.OpenRandom(temporary, record_length), nullptr};
  built.Bytes = std::make_unique<FileBuffer>(*built.File);
  built_.push_back(std::move(built));
  // The buffer is on the heap, so this reference stays good when a later Open makes built_ grow
  // and move its entries.
  return std::make_unique<HeldFile>(*built_.back().Bytes);
}

void FileReplacement::Commit() {
  for (Built& built : built_) {
    built.Bytes->Save();
    built.File.reset();
  }
  // Renaming starts only after every save has succeeded, so a failed write leaves the final files
  // as they were. A failed rename leaves committed_ false, and the destructor then removes the
  // temporaries that remain.
  for (const Built& built : built_) {
    std::error_code failed;
    fs::rename(files_.Resolve(TemporaryName(built.Name)), files_.Resolve(built.Name), failed);
    if (failed) throw fs::filesystem_error("cannot put " + built.Name + " in place", failed);
  }
  committed_ = true;
}

}  // namespace pews
