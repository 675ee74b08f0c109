#pragma once
// A random file's records held in memory from one read, for a walk over most of a file
// (FileImage), or for a job that rewrites much of it and writes it back once (FileBuffer).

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
  explicit FileImage(RandomFile& file, Here at = Here::current());
  std::string Get(int record, Here at = Here::current()) override;
  void GetInto(int record, std::string& into, Here at = Here::current()) override;
  // The bytes of `record` where the image holds them, as Get gives them, for as long as the
  // image lives; empty for a record below 1 or beyond the image (Get gives NUL bytes).
  std::string_view Held(int record) const;
  void Put(int record, std::string_view bytes, Here at = Here::current()) override;
  std::string GetRecords(int first, int count, Here at = Here::current()) override;
  void PutRecords(int first, std::string_view bytes, Here at = Here::current()) override;
  void Truncate(int records, Here at = Here::current()) override;
  int64_t Length() const override { return length_; }
  int RecordLength() const override { return record_length_; }
  void Flush(Here at = Here::current()) override { (void)at; }
  const std::string& Name() const override { return name_; }

 private:
  std::string name_;
  int record_length_;
  int64_t length_;
  std::string bytes_;  // whole records from record 1, the last one NUL-filled past the end
};

// The bytes of a random file held in memory for a job that writes much of it record by record
// (the sample church's year of contributions): read whole when made, then GET, PUT, LOF and
// Truncate work on the bytes in memory as they would on the file (a PUT padded with blanks or
// cut to the record length, the gap of a PUT beyond the end NUL bytes, a record beyond the end
// all NUL). The file itself is untouched until Save writes the bytes back in one write (and cuts
// the file to their length). `file` outlives the buffer.
class FileBuffer : public RandomFile {
 public:
  explicit FileBuffer(RandomFile& file, Here at = Here::current());
  std::string Get(int record, Here at = Here::current()) override;
  void Put(int record, std::string_view bytes, Here at = Here::current()) override;
  std::string GetRecords(int first, int count, Here at = Here::current()) override;
  void PutRecords(int first, std::string_view bytes, Here at = Here::current()) override;
  void Truncate(int records, Here at = Here::current()) override;
  int64_t Length() const override { return static_cast<int64_t>(bytes_.size()); }
  int RecordLength() const override { return file_.RecordLength(); }
  void Flush(Here at = Here::current()) override { (void)at; }
  const std::string& Name() const override { return file_.Name(); }
  // Writes the bytes to the file: its whole records in one PUT of them all, a part-record at the
  // end as the file's own bytes; the file then cut to their length. Throws RunTimeError as the
  // file's PutRecords and Truncate.
  void Save(Here at = Here::current());

 private:
  RandomFile& file_;
  std::string bytes_;  // the file's bytes as the job has made them
};

}  // namespace pews
