#pragma once
// Envelope index records made by hand from the layout, for the tests of the sort.

#include <string>
#include <vector>

namespace pews {

// A 49-byte index record: the envelope in bytes 1-2 (low byte first), `tag` from byte 3 on, so
// that each record can be told apart after a sort.
inline std::string IndexRecord(int envelope, const std::string& tag) {
  std::string record(49, ' ');
  record[0] = static_cast<char>(envelope & 0xFF);
  record[1] = static_cast<char>((envelope >> 8) & 0xFF);
  record.replace(2, tag.size(), tag);
  return record;
}

// The records one after another, as a file holds them.
inline std::string Records(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

}  // namespace pews
