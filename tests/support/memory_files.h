#pragma once
// Files in memory for fast tests and benchmarks of the record formats: random-access files that
// behave as the real ones do (reads beyond the end give NUL bytes, writes extend the file, names
// match without regard to case), with the bytes of every file at hand for planting damage.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews {

class MemoryFiles : public FileSystem {
 public:
  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here at = Here::current()) override;
  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                         Here at = Here::current()) override;
  std::string ReadAll(std::string_view name, Here at = Here::current()) override;
  void Delete(std::string_view pattern, Here at = Here::current()) override;
  void Rename(std::string_view from, std::string_view to, Here at = Here::current()) override;
  void Replace(std::string_view from, std::string_view to, Here at = Here::current()) override;
  bool Exists(std::string_view name) override;
  std::vector<std::string> List(std::string_view pattern, Here at = Here::current()) override;
  int64_t FreeSpace(std::string_view name, Here at = Here::current()) override;
  std::filesystem::path Resolve(std::string_view name, Here at = Here::current()) override;

  // The bytes of a file (created empty when missing), to read or damage.
  std::string& Bytes(std::string_view name);

 private:
  struct Stored {
    std::string Name;
    std::shared_ptr<std::string> Bytes;
  };
  Stored& Find(std::string_view name);   // created empty when missing
  std::map<std::string, Stored> files_;  // by upper-cased name
};

}  // namespace pews
