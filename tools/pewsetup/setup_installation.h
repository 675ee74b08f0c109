#pragma once
// An installation as the installation tool works on it: its directory, its PEWS.INI settings, the
// places of its files and the DOS-like files over the directory.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/file_set.h"
#include "platform/file_image.h"
#include "platform/files.h"
#include "platform/settings.h"

namespace pews {

struct SetupInstallation {
  std::filesystem::path Directory;
  InstallationSettings Settings;
  FileSet Set;
  std::unique_ptr<FileSystem> Files;
};

// Where the installation's files are, as the menus hand it on: the paths as prefixes (a "/"
// added when missing) and the member file and journal that InstallOptions chooses.
FileSet InstallationFileSet(const InstallationSettings& settings);

// Reads `directory`/PEWS.INI and opens the files of the installation. Nothing, with `error`
// naming the file and the fault, when PEWS.INI is missing or cannot be used.
std::optional<SetupInstallation> OpenSetupInstallation(const std::filesystem::path& directory,
                                                       std::string* error);

// The files of the installation with the journal of its units of work (PEWS.JNL), as the
// programs open them.
std::unique_ptr<FileSystem> JournaledFiles(const SetupInstallation& installation);

// The files of an installation built aside under temporary names and put in place together:
// nothing replaces a file in use until Commit, and a builder dropped before Commit removes what
// it wrote. What is written to a file opened here is held in memory (FileBuffer) and reaches its
// temporary file in one write at Commit.
class FileReplacement {
 public:
  explicit FileReplacement(FileSystem& files) : files_(files) {}
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  // Opens (created empty) the temporary file that will become `name`; the file returned works
  // on its bytes in memory and may be dropped before Commit.
  std::unique_ptr<RandomFile> Open(const std::string& name, int record_length);
  // Writes each temporary file's bytes, then renames every temporary file over its final name
  // (each rename replaces at once). Throws RunTimeError when a file cannot be written.
  void Commit();

 private:
  struct Built {
    std::string Name;
    std::unique_ptr<RandomFile> File;  // the temporary file
    std::unique_ptr<FileBuffer> Bytes;
  };
  static std::string TemporaryName(const std::string& name);
  FileSystem& files_;
  std::vector<Built> built_;
  bool committed_ = false;
};

}  // namespace pews
