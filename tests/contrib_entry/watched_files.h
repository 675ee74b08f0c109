#pragma once
// A file system seen through a counter: the random files opened by name, the records read and
// written, the flushes; and a power cut after the n-th write.

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/run_time_error.h"

namespace pews {

// Forwards to another file system, counting the random files opened by name and the records
// written; after `stop_after` writes (when above 0) the power goes off: the write is done, then
// SessionEnded is thrown.
class WatchedFiles : public FileSystem {
 public:
  explicit WatchedFiles(FileSystem& target) : target_(target) {}
  int stop_after = 0;
  int writes = 0;
  int flushes = 0;
  int reads = 0;
  std::map<std::string, int> opens;  // by upper-cased name

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here line = Here::current()) override {
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++opens[key];
    return std::make_unique<File>(*this, target_.OpenRandom(name, record_length, line));
  }
  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                         Here line = Here::current()) override {
    return target_.OpenOutput(name, append, line);
  }
  std::string ReadAll(std::string_view name, Here line = Here::current()) override {
    return target_.ReadAll(name, line);
  }
  void Delete(std::string_view pattern, Here line = Here::current()) override {
    target_.Delete(pattern, line);
  }
  void Rename(std::string_view from, std::string_view to, Here line = Here::current()) override {
    target_.Rename(from, to, line);
  }
  void Replace(std::string_view from, std::string_view to, Here line = Here::current()) override {
    target_.Replace(from, to, line);
  }
  bool Exists(std::string_view name) override { return target_.Exists(name); }
  std::vector<std::string> List(std::string_view pattern, Here line = Here::current()) override {
    return target_.List(pattern, line);
  }
  int64_t FreeSpace(std::string_view name, Here line = Here::current()) override {
    return target_.FreeSpace(name, line);
  }
  std::filesystem::path Resolve(std::string_view name, Here line = Here::current()) override {
    return target_.Resolve(name, line);
  }

 private:
  class File : public RandomFile {
   public:
    File(WatchedFiles& owner, std::unique_ptr<RandomFile> file)
        : owner_(owner), file_(std::move(file)) {}
    std::string Get(int record, Here line) override {
      ++owner_.reads;
      return file_->Get(record, line);
    }
    void Put(int record, std::string_view bytes, Here line) override {
      file_->Put(record, bytes, line);
      ++owner_.writes;
      if (owner_.stop_after > 0 && owner_.writes >= owner_.stop_after) throw SessionEnded{};
    }
    int64_t Length() const override { return file_->Length(); }
    int RecordLength() const override { return file_->RecordLength(); }
    void Flush(Here line) override {
      ++owner_.flushes;
      file_->Flush(line);
    }
    const std::string& Name() const override { return file_->Name(); }

   private:
    WatchedFiles& owner_;
    std::unique_ptr<RandomFile> file_;
  };
  FileSystem& target_;
};

}  // namespace pews
