#pragma once
// Files in memory for fast tests and benchmarks of the record formats: random-access files that
// behave as the real ones do (reads beyond the end give NUL bytes, writes extend the file, names
// match without regard to case, units of work kept in hand until they commit), with the bytes of
// every file at hand for planting damage.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews {

class MemoryFiles : public FileSystem {
 public:
  MemoryFiles();
  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here at = Here::current()) override;
  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                         Here at = Here::current()) override;
  std::string ReadAll(std::string_view name, Here at = Here::current()) override;
  void Delete(std::string_view pattern, Here at = Here::current()) override;
  void Rename(std::string_view from, std::string_view to, Here at = Here::current()) override;
  void MakeDirectory(std::string_view name, Here at = Here::current()) override;
  void Replace(std::string_view from, std::string_view to, Here at = Here::current()) override;
  bool Exists(std::string_view name) override;
  std::vector<std::string> List(std::string_view pattern, Here at = Here::current()) override;
  int64_t FreeSpace(std::string_view name, Here at = Here::current()) override;
  void FlushDrive(std::string_view name, Here at = Here::current()) override;
  std::filesystem::path Resolve(std::string_view name, Here at = Here::current()) override;
  // A unit of work as the real files with a journal keep it: the random files' PUTs and cuts
  // in hand (GET and LOF see them) until the outermost CommitUnit makes them all at once;
  // AbandonUnit drops them.
  void BeginUnit() override;
  void CommitUnit(Here at = Here::current()) override;
  void AbandonUnit() override;

  // The bytes of a file (created empty when missing), to read or damage. As committed: not
  // what a unit in hand has written.
  std::string& Bytes(std::string_view name);
  // Units committed with at least one write: what reached the journal of the real files.
  int CommittedUnits() const;

  // The writes of the unit in hand, shared with the files opened: each written file's bytes as
  // the unit sees them, by the file's committed bytes.
  struct Unit {
    int Depth = 0;
    std::map<std::shared_ptr<std::string>, std::string> Written;
    int Committed = 0;
  };

 private:
  struct Stored {
    std::string Name;
    std::shared_ptr<std::string> Bytes;
  };
  Stored& Find(std::string_view name);   // created empty when missing
  std::map<std::string, Stored> files_;  // by upper-cased name
  std::set<std::string> folders_;        // by upper-cased name
  std::shared_ptr<Unit> unit_;
};

}  // namespace pews
