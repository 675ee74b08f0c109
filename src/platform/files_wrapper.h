#pragma once
// File systems and files that hand every call on to another: the base of a double that watches or
// breaks one call and leaves the rest, units of work and their journal included, to the files
// beneath.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace pews {

// A random file that hands every call on to `file`.
class RandomFileWrapper : public RandomFile {
 public:
  explicit RandomFileWrapper(std::unique_ptr<RandomFile> file) : file_(std::move(file)) {}
  std::string Get(int record, Here at) override { return file_->Get(record, at); }
  void Put(int record, std::string_view bytes, Here at) override { file_->Put(record, bytes, at); }
  std::string GetRecords(int first, int count, Here at) override {
    return file_->GetRecords(first, count, at);
  }
  void PutRecords(int first, std::string_view bytes, Here at) override {
    file_->PutRecords(first, bytes, at);
  }
  void Truncate(int records, Here at) override { file_->Truncate(records, at); }
  int64_t Length() const override { return file_->Length(); }
  int RecordLength() const override { return file_->RecordLength(); }
  void Flush(Here at) override { file_->Flush(at); }
  const std::string& Name() const override { return file_->Name(); }

 private:
  std::unique_ptr<RandomFile> file_;
};

// An output file that hands every call on to `file`.
class OutputFileWrapper : public OutputFile {
 public:
  explicit OutputFileWrapper(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
  void Write(std::string_view bytes, Here at) override { file_->Write(bytes, at); }
  void Flush(Here at) override { file_->Flush(at); }
  void Close(Here at) override { file_->Close(at); }

 private:
  std::unique_ptr<OutputFile> file_;
};

// A file system that hands every call on to `target`, the units of work among them. A double
// derives from it, overrides what it watches or breaks, and wraps the files it opens (WrapRandom,
// WrapOutput) in files derived from the wrappers above.
class FilesWrapper : public FileSystem {
 public:
  explicit FilesWrapper(FileSystem& target) : target_(target) {}

  std::unique_ptr<RandomFile> OpenRandom(std::string_view name, int record_length,
                                         Here at = Here::current()) override {
    return WrapRandom(target_.OpenRandom(name, record_length, at));
  }
  std::unique_ptr<OutputFile> OpenOutput(std::string_view name, bool append,
                                         Here at = Here::current()) override {
    return WrapOutput(target_.OpenOutput(name, append, at));
  }
  std::string ReadAll(std::string_view name, Here at = Here::current()) override {
    return target_.ReadAll(name, at);
  }
  void Delete(std::string_view pattern, Here at = Here::current()) override {
    target_.Delete(pattern, at);
  }
  void Rename(std::string_view from, std::string_view to, Here at = Here::current()) override {
    target_.Rename(from, to, at);
  }
  void MakeDirectory(std::string_view name, Here at = Here::current()) override {
    target_.MakeDirectory(name, at);
  }
  void Replace(std::string_view from, std::string_view to, Here at = Here::current()) override {
    target_.Replace(from, to, at);
  }
  bool Exists(std::string_view name) override { return target_.Exists(name); }
  std::optional<int64_t> FileSize(std::string_view name) override { return target_.FileSize(name); }
  std::vector<std::string> List(std::string_view pattern, Here at = Here::current()) override {
    return target_.List(pattern, at);
  }
  int64_t FreeSpace(std::string_view name, Here at = Here::current()) override {
    return target_.FreeSpace(name, at);
  }
  void FlushDrive(std::string_view name, Here at = Here::current()) override {
    target_.FlushDrive(name, at);
  }
  std::filesystem::path Resolve(std::string_view name, Here at = Here::current()) override {
    return target_.Resolve(name, at);
  }
  void BeginUnit() override { target_.BeginUnit(); }
  void CommitUnit(Here at = Here::current()) override { target_.CommitUnit(at); }
  void AbandonUnit() override { target_.AbandonUnit(); }
  void KeptCopyOf(std::string_view name, std::string_view copy, Here at = Here::current()) override {
    target_.KeptCopyOf(name, copy, at);
  }
  void KeptCopyFrom(std::string_view name, std::string_view copy, std::string_view bytes,
                    Here at = Here::current()) override {
    target_.KeptCopyFrom(name, copy, bytes, at);
  }

 protected:
  // What a file opened through this becomes: the file itself unless a double wraps it.
  virtual std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) { return file; }
  virtual std::unique_ptr<OutputFile> WrapOutput(std::unique_ptr<OutputFile> file) { return file; }

 private:
  FileSystem& target_;  // outlives this
};

}  // namespace pews
