#pragma once
// A unit of work of the real files: the writes kept in hand until the commit, and the commit
// itself (journal first, then the writes, then the journal removed), which puts every file back
// when a write fails.

#include <cstdint>
#include <map>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/open_files.h"
#include "platform/sync_pool.h"

namespace pews::dos {

// One PUT of a unit, in hand until the commit; or a cut of the file at `offset` (Truncate).
struct PendingWrite {
  std::string Path;
  int64_t Offset = 0;
  std::string Bytes;
  bool Truncate = false;
};

// The unit of work in hand, shared by the files and every random file they opened.
struct UnitState {
  int Depth = 0;
  std::vector<PendingWrite> Writes;                // in the order they were made
  std::map<std::string, std::shared_ptr<OpenFile>> Files;  // the files written, by path
  std::map<std::string, int64_t> OriginalLength;  // each file at its first PUT
  std::map<std::string, int64_t> Length;           // each file as the unit sees it
  // Copies of files of the unit kept whole on the disk before it (FileSystem::KeptCopyOf): the
  // journal names one for the original bytes it holds where that does.
  std::map<std::string, std::string> Copies;
  // The whole of a file as it stood before the unit, held by the caller that wrote its copy from
  // it (FileSystem::KeptCopyFrom): the original bytes the journal keeps of it come from there.
  std::map<std::string, std::string_view> Held;

  bool Active() const { return Depth > 0; }
  void Clear() {
    Writes.clear();
    Files.clear();
    OriginalLength.clear();
    Length.clear();
    Copies.clear();
    Held.clear();
  }
  // Lays the writes in hand over `bytes`, read from `path` at `offset`.
  void Overlay(const std::string& path, int64_t offset, std::string& bytes) const;
};

// Makes the writes of `unit` on the disk: the journal (options.Journal) first, synced with its
// folder; then the writes in their order; the files synced (side by side, through `syncs`); the
// journal marked spent, synced, and removed. Original bytes that a copy of
// unit.Copies holds at the same place (compared here) are named in the journal by the copy and a
// check sum instead of being held again. Each write is first put to
// options.BeforeCommitWrite. A failure before the first data write leaves the files alone; one
// after puts them back from the journal. Throws RunTimeError with the failure's number.
void CommitWrites(const UnitState& unit, const FileOptions& options, SyncPool& syncs,
                  const std::source_location& at);

}  // namespace pews::dos
