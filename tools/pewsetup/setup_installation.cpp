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

FileReplacement::~FileReplacement() {
  if (committed_) return;
  for (const std::string& name : names_) {
    std::error_code ignored;
    fs::remove(files_.Resolve(TemporaryName(name)), ignored);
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
  names_.push_back(name);
  return files_.OpenRandom(temporary, record_length);
}

void FileReplacement::Commit() {
  for (const std::string& name : names_) {
    std::error_code failed;
    fs::rename(files_.Resolve(TemporaryName(name)), files_.Resolve(name), failed);
    if (failed) throw fs::filesystem_error("cannot put " + name + " in place", failed);
  }
  committed_ = true;
}

}  // namespace pews
