#pragma once
// Copies of an installation's files kept in a folder of the installation before a run that
// changes them all (a retrieval, the closing of a year), laid out as the installation is, so that
// copying the folder's contents back over the installation puts every file back.

#include <map>
#include <string>
#include <vector>

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// A file to keep: its name as the programs open it (the data or system path in front, none for a
// file of the installation itself such as PEWS.INI).
struct KeptFile {
  enum class Place { kInstallation, kData, kSystem };
  std::string Installed;
  Place Where = Place::kData;
};

// Where the copy of `file` goes in `folder`: under the data or system folder as `set` writes it
// when that is a plain relative one ("data/"), else under "data/" or "system/"; a file of the
// installation itself at the folder's top.
std::string KeptName(const std::string& folder, const FileSet& set, const KeptFile& file);

// Makes each folder on the way to `name`; folders that are there already are fine. Throws
// RunTimeError as MakeDirectory, 75 for a file in a folder's place.
void MakeFoldersFor(FileSystem& files, const std::string& name);

// Copies each file of `kept` that exists into `folder` (made when missing), under KeptName, and
// makes each copy safe on the disk. Reads the files whole; writes nothing else. Throws
// RunTimeError on a file error (61 for a full disk). The files copied, each as its copy spells it
// (KeptName of one gives its copy).
std::vector<KeptFile> KeepCopies(FileSystem& files, const FileSet& set, const std::string& folder,
                                 const std::vector<KeptFile>& kept);
// The bytes of each file of `kept` that exists, read whole, by its name in `kept`. Throws
// RunTimeError on a file error.
std::map<std::string, std::string> ReadKept(FileSystem& files, const std::vector<KeptFile>& kept);
// As KeepCopies for the files of `kept` that `bytes` holds (ReadKept), each copy written from its
// bytes there, then closed without being made safe on the disk: for a caller that works on the
// same bytes and syncs the copies all together.
std::vector<KeptFile> WriteCopies(FileSystem& files, const FileSet& set, const std::string& folder,
                                  const std::vector<KeptFile>& kept,
                                  const std::map<std::string, std::string>& bytes);

}  // namespace pews
