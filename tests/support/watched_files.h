#pragma once
// A file system seen through a counter: the random files opened by name, the records read and
// written, the flushes; and a power cut after the n-th write.

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/run_time_error.h"
#include "support/forwarding_files.h"

namespace pews {

// Forwards to another file system, counting the random files opened by name and the records
// written; after `stop_after` writes (when above 0) the power goes off: the write is done, then
// SessionEnded is thrown.
class WatchedFiles : public ForwardingFiles {
 public:
  using ForwardingFiles::ForwardingFiles;
  int StopAfter = 0;
  int Writes = 0;
  int Flushes = 0;
  int Reads = 0;
  std::map<std::string, int> Opens;  // by upper-cased name

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here at = Here::current()) override {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++Opens[key];
    return ForwardingFiles::OpenRandom(name, record_length, at);
  }

 protected:
  std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) override {
    return std::make_unique<File>(*this, std::move(file));
  }

 private:
  class File : public ForwardingRandomFile {
   public:
    File(WatchedFiles& owner, std::unique_ptr<RandomFile> file)
        : ForwardingRandomFile(std::move(file)), owner_(owner) {}
    std::string Get(int record, Here at) override {
      ++owner_.Reads;
      return ForwardingRandomFile::Get(record, at);
    }
    void Put(int record, std::string_view bytes, Here at) override {
      ForwardingRandomFile::Put(record, bytes, at);
      ++owner_.Writes;
      if (owner_.StopAfter > 0 && owner_.Writes >= owner_.StopAfter) throw SessionEnded{};
    }
    void Flush(Here at) override {
      ++owner_.Flushes;
      ForwardingRandomFile::Flush(at);
    }

   private:
    WatchedFiles& owner_;
  };
};

// WatchedFiles that leaves the units of work to the files it watches, so that their journal is
// kept as on a real machine.
class UnitWatchedFiles : public WatchedFiles {
 public:
  explicit UnitWatchedFiles(FileSystem& target) : WatchedFiles(target), target_(target) {}
  void BeginUnit() override { target_.BeginUnit(); }
  void CommitUnit(Here at = Here::current()) override { target_.CommitUnit(at); }
  void AbandonUnit() override { target_.AbandonUnit(); }

 private:
  FileSystem& target_;  // outlives this
};

}  // namespace pews
