#pragma once
// A random file's records held in memory from one read, for a walk over most of a file.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pews {

// The records of a random file as they stood when it was read, held in memory from one read:
// Get, GetRecords, Length and RecordLength give what the file gave then (a record beyond the
// end all NUL bytes). For a walk that visits most of a file's records, one read in place of one
// for each record. An image is never written: Put, PutRecords and Truncate throw error 70.
class FileImage : public RandomFile {
 public:
  explicit FileImage(RandomFile& file, Here line = Here::current());
  std::string Get(int record, Here line = Here::current()) override;
  void Put(int record, std::string_view bytes, Here line = Here::current()) override;
  std::string GetRecords(int first, int count, Here line = Here::current()) override;
  void PutRecords(int first, std::string_view bytes, Here line = Here::current()) override;
  void Truncate(int records, Here line = Here::current()) override;
  int64_t Length() const override { return length_; }
  int RecordLength() const override { return record_length_; }
  void Flush(Here line = Here::current()) override { (void)line; }
  const std::string& Name() const override { return name_; }

 private:
  std::string name_;
  int record_length_;
  int64_t length_;
  std::string bytes_;  // whole records from record 1, the last one NUL-filled past the end
};

}  // namespace pews
