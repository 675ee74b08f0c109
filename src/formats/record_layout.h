#pragma once
// A record layout said once: the text fields of a fixed-length record, each with the name the
// tools show it by, where it stands in the record and the member of the record's struct that
// holds its bytes. The record's Decode and Encode read the same table, `pewsetup dump` writes the
// fields by it and `pewsetup check` finds a field's text by it, so a new field is one new row.
//
//   inline constexpr RecordField<VendorRecord> kVendorFields[] = {
//       {"VendorAccountName", 0, 20, &VendorRecord::VendorAccountName}, ...};
//   VendorRecord v;  DecodeFields(record, kVendorFields, v);
//
// The bytes between and after the fields are the record's own to keep (a `Rest`, or a copy of the
// whole record that Encode writes the fields over).

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/field_text.h"

namespace pews {

template <typename Record>
struct RecordField {
  std::string_view Name;  // as `pewsetup dump` writes it
  size_t Offset = 0;      // from byte 0 of the record
  size_t Width = 0;
  std::string Record::*Member;  // the field's bytes, as they stand

  constexpr TextField Place() const { return {Offset, Width}; }
};

// The place of the field that `member` holds, for a reader that looks at the field where it stands
// (a pass over a whole file). Meant for a constant: a table without the field does not compile.
template <typename Record, size_t N>
constexpr TextField PlaceOf(const RecordField<Record> (&fields)[N], std::string Record::*member) {
  for (const RecordField<Record>& f : fields) {
    if (f.Member == member) return f.Place();
  }
  throw std::logic_error("no such field in the table");
}

// Each field's bytes into its member. REQUIRES: `record` reaches every field (FitRecord first).
template <typename Record, size_t N>
void DecodeFields(std::string_view record, const RecordField<Record> (&fields)[N], Record& into) {
  for (const RecordField<Record>& f : fields) {
    into.*f.Member = std::string(record.substr(f.Offset, f.Width));
  }
}

// `text` fitted to `width` (padded with blanks or cut, as Fit) over the bytes of `record` from
// `offset`, in place.
inline void PutFitted(std::string& record, size_t offset, size_t width, std::string_view text) {
  if (record.size() < offset + width) {  // a short record, as replace() treats it
    record.replace(offset, width, Fit(text, width));
    return;
  }
  const size_t given = std::min(text.size(), width);
  char* at = record.data() + offset;
  std::copy_n(text.data(), given, at);
  std::fill_n(at + given, width - given, ' ');
}

// Each member fitted to its width (padded with blanks or cut) over its place in `record`.
// REQUIRES: `record` reaches every field.
template <typename Record, size_t N>
void EncodeFields(const Record& from, const RecordField<Record> (&fields)[N], std::string& record) {
  for (const RecordField<Record>& f : fields) PutFitted(record, f.Offset, f.Width, from.*f.Member);
}

// A run of equal fields, each Width wide from Offset on (twelve monthly amounts), held in one
// array member.
template <typename Record, size_t Count>
struct RecordSlots {
  std::string_view Name;
  size_t Offset = 0;
  size_t Width = 0;
  std::array<std::string, Count> Record::*Member;

  TextField Place(size_t slot) const { return {Offset + slot * Width, Width}; }
};

template <typename Record, size_t Count>
void DecodeSlots(std::string_view record, const RecordSlots<Record, Count>& slots, Record& into) {
  for (size_t i = 0; i < Count; ++i) {
    (into.*slots.Member)[i] = std::string(slots.Place(i).In(record));
  }
}

template <typename Record, size_t Count>
void EncodeSlots(const Record& from, const RecordSlots<Record, Count>& slots, std::string& record) {
  for (size_t i = 0; i < Count; ++i) {
    PutFitted(record, slots.Offset + i * slots.Width, slots.Width, (from.*slots.Member)[i]);
  }
}

}  // namespace pews
