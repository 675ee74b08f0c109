/*
 * Serves a random file's records from one string read at construction. Record r starts at (r - 1)
 * * record length in both classes. FileImage holds whole records and refuses writes, while
 * FileBuffer holds the exact bytes, changes them in memory and touches the file again only in
 * Save.
 */
#include "platform/file_image.h"

#include <algorithm>

#include "platform/os_error.h"

namespace pews {

using dos::Fail;

// The count of records is rounded up: 250 bytes in records of 100 give (250 + 99) / 100 = 3, so
// bytes_ holds 300 bytes while Length() still says 250.
FileImage::FileImage(RandomFile& file, Here at)
    : name_(file.Name()), record_length_(file.RecordLength()), length_(file.Length()) {
  const int64_t length = static_cast<int64_t>(record_length_);
  // A part-record at the end is read as GET gives it: its bytes, then NUL.
  const int records = record_length_ > 0 ? static_cast<int>((length_ + length - 1) / length) : 0;
  if (records > 0) bytes_ = file.GetRecords(1, records, at);
}

std::string FileImage::Get(int record, Here at) { return GetRecords(record, 1, at); }

std::string_view FileImage::Held(int record) const {
  if (record < 1) return {};
  const size_t length = static_cast<size_t>(record_length_);
  const size_t from = static_cast<size_t>(record - 1) * length;
  // A part-record at the end counts as held, since it was filled to a whole one when read.
  if (from + length > bytes_.size()) return {};
  return std::string_view(bytes_).substr(from, length);
}

void FileImage::GetInto(int record, std::string& into, Here at) {
  if (record < 1) Fail(kErrBadRecordNumber, at, name_, "record " + std::to_string(record));
  const size_t length = static_cast<size_t>(record_length_);
  const size_t from = static_cast<size_t>(record - 1) * length;
  if (from + length <= bytes_.size()) {
    into.assign(bytes_, from, length);
  } else {
    into.assign(from < bytes_.size() ? std::string_view(bytes_).substr(from) : "");
    into.resize(length, '\0');
  }
}

std::string FileImage::GetRecords(int first, int count, Here at) {
  if (first < 1) Fail(kErrBadRecordNumber, at, name_, "record " + std::to_string(first));
  const size_t length = static_cast<size_t>(record_length_);
  std::string bytes(static_cast<size_t>(std::max(count, 0)) * length, '\0');
  const size_t from = static_cast<size_t>(first - 1) * length;
  // std::string::copy throws for a start beyond the end, so records wholly past it skip the copy
  // and stay NUL.
  if (from < bytes_.size()) {
    bytes_.copy(bytes.data(), std::min(bytes.size(), bytes_.size() - from), from);
  }
  return bytes;
}

void FileImage::Put(int record, std::string_view bytes, Here at) {
  (void)record;
  (void)bytes;
  // PutRecords and Truncate come through here too, so all three give the same error.
  Fail(kErrPermissionDenied, at, name_, "an image of the file is not written");
}

void FileImage::PutRecords(int first, std::string_view bytes, Here at) {
  Put(first, bytes, at);
}

void FileImage::Truncate(int records, Here at) { Put(records, "", at); }

FileBuffer::FileBuffer(RandomFile& file, Here at) : file_(file) {
  const int64_t length = file.Length();
  const int64_t record = file.RecordLength();
  const int records = static_cast<int>((length + record - 1) / record);
  if (records > 0) bytes_ = file.GetRecords(1, records, at);
  // The read came back in whole records; cutting the NUL fill makes Length() the file's own length
  // again.
  bytes_.resize(static_cast<size_t>(length));
}

std::string FileBuffer::Get(int record, Here at) { return GetRecords(record, 1, at); }

std::string FileBuffer::GetRecords(int first, int count, Here at) {
  if (first < 1) Fail(kErrBadRecordNumber, at, Name(), "record " + std::to_string(first));
  const size_t length = static_cast<size_t>(RecordLength());
  std::string bytes(static_cast<size_t>(std::max(count, 0)) * length, '\0');
  const size_t from = static_cast<size_t>(first - 1) * length;
  if (from < bytes_.size()) {
    bytes_.copy(bytes.data(), std::min(bytes.size(), bytes_.size() - from), from);
  }
  return bytes;
}

void FileBuffer::Put(int record, std::string_view bytes, Here at) {
  if (record < 1) Fail(kErrBadRecordNumber, at, Name(), "record " + std::to_string(record));
  // The record padded with blanks or cut, written over its place.
  const size_t length = static_cast<size_t>(RecordLength());
  const size_t from = static_cast<size_t>(record - 1) * length;
  // Growing comes before the pointer below is taken, as a resize may move the bytes. Record 5 put
  // into 200 bytes with records of 100 grows them to 500, with NUL from 200 to 399.
  if (bytes_.size() < from + length) bytes_.resize(from + length, '\0');
  const size_t given = std::min(bytes.size(), length);
  char* to = bytes_.data() + from;
  std::copy_n(bytes.data(), given, to);
  std::fill_n(to + given, length - given, ' ');
}

void FileBuffer::PutRecords(int first, std::string_view bytes, Here at) {
  if (first < 1) Fail(kErrBadRecordNumber, at, Name(), "record " + std::to_string(first));
  const size_t from = static_cast<size_t>(first - 1) * static_cast<size_t>(RecordLength());
  // Nothing is padded here, unlike Put. The resize must come first, because replace throws for a
  // start beyond the end.
  if (bytes_.size() < from + bytes.size()) bytes_.resize(from + bytes.size(), '\0');
  bytes_.replace(from, bytes.size(), bytes);
}

void FileBuffer::Truncate(int records, Here at) {
  if (records < 0) Fail(kErrBadRecordNumber, at, Name(), "record " + std::to_string(records));
  const size_t length = static_cast<size_t>(records) * static_cast<size_t>(RecordLength());
  // Without the test, a resize to a larger count would lengthen the file.
  if (length < bytes_.size()) bytes_.resize(length);
}

void FileBuffer::Save(Here at) {
  const size_t record = static_cast<size_t>(RecordLength());
  // For 250 bytes and records of 100, whole is 200, and the Truncate below gets 3, not 2, which
  // would cut off the last 50 bytes.
  const size_t whole = bytes_.size() / record * record;
  if (whole > 0) file_.PutRecords(1, std::string_view(bytes_).substr(0, whole), at);
  // A part-record at the end stays as the file had it: a PUT would pad it to a whole record.
  file_.Truncate(static_cast<int>((bytes_.size() + record - 1) / record), at);
}

}  // namespace pews
