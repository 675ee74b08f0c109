#pragma once
// Small helpers over POSIX file descriptors.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pews {

// Writes all of `bytes` to `fd`, going on after interrupted or partial writes; false on any
// failure (errno tells which).
bool WriteAll(int fd, std::string_view bytes);

// Likewise at `offset` of the file, leaving the file position alone.
bool WriteAllAt(int fd, std::string_view bytes, int64_t offset);

// Fills all of `bytes` from `fd` at `offset`, going on after interrupted or partial reads; false
// on a failure (errno tells which, EIO when the file ends first).
bool ReadAllAt(int fd, std::string& bytes, int64_t offset);

// The length of the open file; 0 when it cannot be learnt.
int64_t FileLength(int fd);

// Opens `directory` (empty: the working directory) for a sync of its names; -1 when it cannot.
int OpenDirectory(const std::filesystem::path& directory);

// Makes a new or removed name in `directory` safe on the disk; nothing when it cannot be opened.
void SyncDirectory(const std::filesystem::path& directory);

}  // namespace pews
