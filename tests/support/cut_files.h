#pragma once
// A file system seen through a power cut after any step that reaches the disk.

#include <memory>
#include <string_view>

#include "platform/files_wrapper.h"
#include "platform/run_time_error.h"

namespace pews {

// The files of a directory, seen through a power cut: every step that reaches the disk (a write
// of sequential output, a PUT, a rename, a replace, a deletion) is counted, and at step
// `cut_at` (when above 0) the power goes off: a write gets only the first half of its bytes
// onto the disk, any other step is done; then SessionEnded is thrown. Units of work are those of
// the files beneath (whose commit writes a test cuts with FileOptions::BeforeCommitWrite).
class CutFiles : public FilesWrapper {
 public:
  using FilesWrapper::FilesWrapper;
  int CutAt = 0;
  int Steps = 0;

  void Delete(std::string_view pattern, Here at) override {
    FilesWrapper::Delete(pattern, at);
    Step();
  }
  void Rename(std::string_view from, std::string_view to, Here at) override {
    FilesWrapper::Rename(from, to, at);
    Step();
  }
  void Replace(std::string_view from, std::string_view to, Here at) override {
    FilesWrapper::Replace(from, to, at);
    Step();
  }

 protected:
  std::unique_ptr<RandomFile> WrapRandom(std::unique_ptr<RandomFile> file) override {
    return std::make_unique<Random>(*this, std::move(file));
  }
  std::unique_ptr<OutputFile> WrapOutput(std::unique_ptr<OutputFile> file) override {
    return std::make_unique<Output>(*this, std::move(file));
  }

 private:
  bool CutNow() const { return CutAt > 0 && Steps + 1 == CutAt; }
  void Step() {
    ++Steps;
    if (CutAt > 0 && Steps >= CutAt) throw SessionEnded{};
  }

  class Random : public RandomFileWrapper {
   public:
    Random(CutFiles& owner, std::unique_ptr<RandomFile> file)
        : RandomFileWrapper(std::move(file)), owner_(owner) {}
    void Put(int record, std::string_view bytes, Here at) override {
      RandomFileWrapper::Put(record, bytes, at);
      owner_.Step();
    }
    // Several records one at a time, each a step.
    void PutRecords(int first, std::string_view bytes, Here at) override {
      RandomFile::PutRecords(first, bytes, at);
    }

   private:
    CutFiles& owner_;
  };

  class Output : public OutputFileWrapper {
   public:
    Output(CutFiles& owner, std::unique_ptr<OutputFile> file)
        : OutputFileWrapper(std::move(file)), owner_(owner) {}
    void Write(std::string_view bytes, Here at) override {
      OutputFileWrapper::Write(owner_.CutNow() ? bytes.substr(0, bytes.size() / 2) : bytes, at);
      owner_.Step();
    }

   private:
    CutFiles& owner_;
  };
};

}  // namespace pews
