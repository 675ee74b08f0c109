/*
 * Copies a list of installation files into a folder, keeping their path prefixes where these can
 * stand below it. ReadKept loads the files that exist into a map by path; WriteEach then names
 * each copy with KeptName, makes its folders and writes it. KeepCopies does both steps and flushes
 * the copies, while WriteCopies takes bytes read earlier and closes without a Flush call. Both
 * return the entries that were copied, spelled as the files resolve.
 */
#include "formats/kept_copies.h"

#include "platform/run_time_error.h"

namespace pews {

std::string KeptName(const std::string& folder, const FileSet& set, const KeptFile& file) {
  if (file.Where == KeptFile::Place::kInstallation) return folder + "/" + file.Installed;
  const bool system = file.Where == KeptFile::Place::kSystem;
  const std::string& prefix = system ? set.SystemPath : set.DataPath;
  // Installed is expected to begin with the prefix, which is dropped by length without a
  // comparison; min keeps substr within the string.
  const std::string own = file.Installed.substr(std::min(prefix.size(), file.Installed.size()));
  // An absolute prefix, a drive colon or ".." could lead out of the folder, so such a prefix is
  // replaced: C:/DATA/MASFL.DAT under DataPath C:/DATA/ becomes folder/data/MASFL.DAT, while a
  // prefix DATA/ is kept.
  const bool plain = prefix.find("..") == std::string::npos &&
                     prefix.find(':') == std::string::npos &&
                     (prefix.empty() || (prefix[0] != '/' && prefix[0] != '\\'));
  return folder + "/" + (plain ? prefix : std::string(system ? "system/" : "data/")) + own;
}

// Makes the folder before each separator, outermost first: a/b/c.dat makes a and then a/b. The
// last part is made only if a separator follows it, which is why WriteEach adds one to its folder.
void MakeFoldersFor(FileSystem& files, const std::string& name) {
  for (size_t at = name.find_first_of("/\\"); at != std::string::npos;
       at = name.find_first_of("/\\", at + 1)) {
    if (at == 0) continue;
    try {
      files.MakeDirectory(name.substr(0, at));
    } catch (const RunTimeError& error) {
      if (error.Number != kErrPathFileAccess) throw;
    }
  }
}

namespace {

// Writes the copy of each file of `kept` that `bytes` holds, from those bytes; the copies are left
// open in `copies`.
std::vector<KeptFile> WriteEach(FileSystem& files, const FileSet& set, const std::string& folder,
                                const std::vector<KeptFile>& kept,
                                const std::map<std::string, std::string>& bytes,
                                std::vector<std::unique_ptr<OutputFile>>& copies) {
  MakeFoldersFor(files, folder + "/");
  std::vector<KeptFile> copied;
  for (const KeptFile& file : kept) {
    const auto read = bytes.find(file.Installed);
    if (read == bytes.end()) continue;
    // The file's own spelling, as the copy puts it back.
    KeptFile spelled = file;
    const std::string own = files.Resolve(file.Installed).filename().string();
    // The resolved name replaces as many characters at the end as it has itself, so DATA/MASFL.DAT
    // found as masfl.dat becomes DATA/masfl.dat; this needs both names to be equally long.
    spelled.Installed = file.Installed.substr(0, file.Installed.size() -
                                                     std::min(own.size(), file.Installed.size())) +
                        own;
    const std::string name = KeptName(folder, set, spelled);
    MakeFoldersFor(files, name);
    copies.push_back(files.OpenOutput(name, false));
    copies.back()->Write(read->second);
    copied.push_back(std::move(spelled));
  }
  return copied;
}

}  // namespace

std::map<std::string, std::string> ReadKept(FileSystem& files, const std::vector<KeptFile>& kept) {
  std::map<std::string, std::string> bytes;
  for (const KeptFile& file : kept) {
    // A missing file gets no entry and so no copy; an empty one gets an empty entry and an empty
    // copy.
    if (files.Exists(file.Installed)) bytes[file.Installed] = files.ReadAll(file.Installed);
  }
  return bytes;
}

std::vector<KeptFile> KeepCopies(FileSystem& files, const FileSet& set, const std::string& folder,
                                 const std::vector<KeptFile>& kept) {
  std::vector<std::unique_ptr<OutputFile>> copies;
  const std::vector<KeptFile> copied =
      WriteEach(files, set, folder, kept, ReadKept(files, kept), copies);
  // Every copy written before the first is made safe: the disk then takes them in one go.
  for (const std::unique_ptr<OutputFile>& copy : copies) copy->Flush();
  for (const std::unique_ptr<OutputFile>& copy : copies) copy->Close();
  return copied;
}

std::vector<KeptFile> WriteCopies(FileSystem& files, const FileSet& set, const std::string& folder,
                                  const std::vector<KeptFile>& kept,
                                  const std::map<std::string, std::string>& bytes) {
  std::vector<std::unique_ptr<OutputFile>> copies;
  const std::vector<KeptFile> copied = WriteEach(files, set, folder, kept, bytes, copies);
  for (const std::unique_ptr<OutputFile>& copy : copies) copy->Close();
  return copied;
}

}  // namespace pews
