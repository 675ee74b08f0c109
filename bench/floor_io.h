#pragma once
// The floors the report and checker benchmarks measure a job against: the job's file operations
// and nothing more, in plain system calls. A file read whole in one read; output written in
// blocks of a mebibyte, as the data-file sink writes it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews::floor {

// The bytes of the file at `path`: open, fstat, one read, close. Aborts on a failure.
inline std::string ReadWhole(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) std::abort();
  struct stat info;
  if (::fstat(fd, &info) != 0) std::abort();
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got <= 0) std::abort();
    done += static_cast<size_t>(got);
  }
  ::close(fd);
  return bytes;
}

// Writes `bytes` as the whole of the file at `path`, a mebibyte a write. Aborts on a failure.
inline void WriteInBlocks(const std::filesystem::path& path, std::string_view bytes) {
  constexpr size_t kBlock = size_t{1} << 20;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) std::abort();
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t put = ::write(fd, bytes.data() + at, std::min(kBlock, bytes.size() - at));
    if (put <= 0) std::abort();
    at += static_cast<size_t>(put);
  }
  ::close(fd);
}

// The files at `paths` read whole, then `output` written to `out`: the floor of a report.
// Returns the bytes read.
inline int64_t ReadAllThenWrite(const std::vector<std::filesystem::path>& paths,
                                const std::filesystem::path& out, std::string_view output) {
  int64_t read = 0;
  for (const std::filesystem::path& path : paths) {
    read += static_cast<int64_t>(ReadWhole(path).size());
  }
  WriteInBlocks(out, output);
  return read;
}

// The file `name` read whole through `files` and written whole once as `name`.CPY, made safe on
// the disk: the floor of a job that rewrites a file. Returns the bytes read and written.
inline int64_t ReadAndWriteOnce(FileSystem& files, const std::string& name) {
  const std::string all = files.ReadAll(name);
  auto out = files.OpenOutput(name + ".CPY", false);
  out->Write(all);
  out->Flush();
  out->Close();
  return 2 * static_cast<int64_t>(all.size());
}

}  // namespace pews::floor
