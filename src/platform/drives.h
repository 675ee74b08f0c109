#pragma once
// Diskette drives over folders: whether a drive's folder is there, and the bytes its files take
// counted against its capacity, as a full diskette refuses a write.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <source_location>

namespace pews::dos {

using Here = std::source_location;

bool IsDirectory(const std::filesystem::path& path);
bool IsRegularFile(const std::filesystem::path& path);

// The bytes the regular files under `directory` take.
int64_t BytesUsed(const std::filesystem::path& directory);

// A drive as the open files see it: its directory, capacity and the bytes its files take, kept
// up to date by every write through this layer and counted afresh whenever a file is opened.
struct DriveState {
  std::filesystem::path Directory;
  int64_t Capacity = 0;
  int64_t Used = 0;

  // Error 71 when the drive's folder is not there.
  void CheckPresent(const Here& at) const;
  void Recount() { Used = BytesUsed(Directory); }
  // Makes room for `growth` more bytes, or throws 61 as a full diskette does.
  void Reserve(int64_t growth, const Here& at);
};

// The drives by their letter in capitals.
using DriveMap = std::map<char, std::shared_ptr<DriveState>>;

}  // namespace pews::dos
