#pragma once
// A file system that hands every call on to another, for test doubles: a double derives from it
// and overrides only what it watches or breaks, and wraps the files it opens (WrapRandom,
// WrapOutput) in files that forward as well.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews {

// A random file that hands every call on to `file`. GetRecords and PutRecords are left to the
// base, which goes through Get and Put one record at a time, so a double sees every record.
class ForwardingRandomFile : public RandomFile {
 public:
  explicit ForwardingRandomFile(std::unique_ptr<RandomFile> file) : file_(std::move(file)) {}
  std::string Get(int record, Here line) override { return file_->Get(record, line); }
  void Put(int record, std::string_view bytes, Here line) override {
    file_->Put(record, bytes, line);
  }
  void Truncate(int records, Here line) override { file_->Truncate(records, line); }
  int64_t Length() const override { return file_->Length(); }
  int RecordLength() const override { return file_->RecordLength(); }
  void Flush(Here line) override { file_->Flush(line); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<RandomFile> file_;
};

// An output file that hands every call on to `file`.
class ForwardingOutputFile : public OutputFile {
 public:
  explicit ForwardingOutputFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
  void Write(std::string_view bytes, Here line) override { file_->Write(bytes, line); }
  void Flush(Here line) override { file_->Flush(line); }
  void Close(Here line) override { file_->Close(line); }

 private:
  std::unique_ptr<OutputFile> file_;
};

class ForwardingFiles : public FileSystem {
 public:
  explicit ForwardingFiles(FileSystem& target) : target_(target) {}

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here line = Here::current()) override {
    return WrapRandom(target_.OpenRandom(name, record_length, line));
  }
  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                         Here line = Here::current()) override {
    return WrapOutput(target_.OpenOutput(name, append, line));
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
  void MakeDirectory(std::string_view name, Here line = Here::current()) override {
    target_.MakeDirectory(name, line);
  }
  void Replace(std::string_view from, std::string_view to, Here line = Here::current()) override {
    target_.Replace(from, to, line);
  }
  bool Exists(std::string_view name) override { return target_.Exists(name); }
  std::optional<int64_t> FileSize(std::string_view name) override { return target_.FileSize(name); }
  std::vector<std::string> List(std::string_view pattern, Here line = Here::current()) override {
    return target_.List(pattern, line);
  }
  int64_t FreeSpace(std::string_view name, Here line = Here::current()) override {
    return target_.FreeSpace(name, line);
  }
  std::filesystem::path Resolve(std::string_view name, Here line = Here::current()) override {
    return target_.Resolve(name, line);
  }

 protected:
  // What a file opened through this becomes: the file itself unless a double wraps it.
  virtual std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) { return file; }
  virtual std::unique_ptr<OutputFile> WrapOutput(std::unique_ptr<OutputFile> file) { return file; }

 private:
  FileSystem& target_;  // outlives this
};

}  // namespace pews
