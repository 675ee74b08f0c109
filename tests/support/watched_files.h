#pragma once
// A file system seen through a counter: the random files opened by name, the records read and
// written, the flushes; and a power cut after the n-th write.

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files_wrapper.h"
#include "platform/run_time_error.h"

namespace pews {

// Forwards to another file system, counting the random files opened by name and the records
// written; after `stop_after` writes (when above 0) the power goes off: the write is done, then
// SessionEnded is thrown. Units of work are those of the files beneath: a write inside one is
// in hand until the unit commits, so a power cut there leaves the files as before the unit.
class WatchedFiles : public FilesWrapper {
 public:
  using FilesWrapper::FilesWrapper;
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
    return FilesWrapper::OpenRandom(name, record_length, at);
  }

 protected:
  std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) override {
    return std::make_unique<File>(*this, std::move(file));
  }

 private:
  class File : public RandomFileWrapper {
   public:
    File(WatchedFiles& owner, std::unique_ptr<RandomFile> file)
        : RandomFileWrapper(std::move(file)), owner_(owner) {}
    std::string Get(int record, Here at) override {
      ++owner_.Reads;
      return RandomFileWrapper::Get(record, at);
    }
    void Put(int record, std::string_view bytes, Here at) override {
      RandomFileWrapper::Put(record, bytes, at);
      ++owner_.Writes;
      if (owner_.StopAfter > 0 && owner_.Writes >= owner_.StopAfter) throw SessionEnded{};
    }
    // Several records one at a time, so that each is counted and the power may go off
    // between them.
    std::string GetRecords(int first, int count, Here at) override {
      return RandomFile::GetRecords(first, count, at);
    }
    void PutRecords(int first, std::string_view bytes, Here at) override {
      RandomFile::PutRecords(first, bytes, at);
    }
    void Flush(Here at) override {
      ++owner_.Flushes;
      RandomFileWrapper::Flush(at);
    }

   private:
    WatchedFiles& owner_;
  };
};

}  // namespace pews
