/*
 * Reads and writes the payee file through a RandomFile: a header record that holds the count, then
 * one fixed-length record per payee. Searching and marking decode the header first, work out from
 * it and from the file's length where to stop, and go through the records from 2 upward. Adding
 * raises the count before it writes past the last record, while rewriting takes the record number
 * as given, such as the one a lookup returned. The header is read afresh for each search, marking
 * or addition, so no count is kept in memory between calls.
 */
#include "formats/vendors.h"

#include <algorithm>

#include "formats/field_text.h"
#include "formats/right_text.h"

namespace pews {
namespace {

// The last vendor record to read: VendorCount + 1, never past the end of the file.
int LastVendorRecord(RandomFile& vendors, const VendorHeader& header) {
  return std::min(header.Count() + 1, vendors.RecordCount());
}

}  // namespace

VendorHeader VendorHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kVendorRecordLength);
  return {r.substr(0, 6), r.substr(6)};
}
std::string VendorHeader::Encode() const { return Fit(VendorCount, 6) + Fit(Rest, 132); }
int VendorHeader::Count() const {
  // A negative number in the field counts as 0, so such a file reads as having no payees.
  return static_cast<int>(std::max<int64_t>(0, FieldValue(VendorCount)));
}
void VendorHeader::SetCount(int count) { VendorCount = RightAligned(count, 6); }

VendorRecord VendorRecord::Decode(std::string_view record) {
  VendorRecord v;
  DecodeFields(FitRecord(record, kVendorRecordLength), kVendorFields, v);
  return v;
}
std::string VendorRecord::Encode() const {
  std::string out(kVendorRecordLength, ' ');
  EncodeFields(*this, kVendorFields, out);
  return out;
}
int64_t VendorRecord::PaymentCents() const { return FieldValue(StandardPayment); }
int64_t VendorRecord::AccountValue() const { return FieldValue(VendorAccount); }

void CreateVendorFile(RandomFile& vendors) {
  VendorHeader header;
  header.SetCount(0);
  vendors.Put(1, header.Encode());
}

VendorLookup FindVendor(RandomFile& vendors, std::string_view number) {
  const int64_t wanted = FieldValue(number);
  VendorLookup found;
  // Marked and blank accounts read as 0 too, so a search for 0 would stop at a deleted payee.
  if (wanted == 0) return found;
  const int last = LastVendorRecord(vendors, VendorHeader::Decode(vendors.Get(1)));
  for (int record = 2; record <= last; ++record) {
    VendorRecord v = VendorRecord::Decode(vendors.Get(record));
    if (v.AccountValue() == wanted) return {true, record, std::move(v)};
  }
  return found;
}

int AppendVendor(RandomFile& vendors, const VendorRecord& vendor) {
  VendorHeader header = VendorHeader::Decode(vendors.Get(1));
  // A count lower than the records held would put the new record over a payee's.
  const int count = std::max(header.Count(), vendors.RecordCount() - 1) + 1;
  // With a count of 3 in a file of 6 records, count is max(3, 5) + 1 = 6 and the payee goes to
  // record 7. A count too long for its field throws here, before either write.
  header.SetCount(count);
  vendors.Put(1, header.Encode());
  vendors.Put(count + 1, vendor.Encode());
  return count + 1;
}

void RewriteVendor(RandomFile& vendors, int record, const VendorRecord& vendor) {
  vendors.Put(record, vendor.Encode());
}

int MarkDeletedVendors(RandomFile& vendors, std::string_view first, std::string_view last) {
  const std::string from = Fit(first, 6);
  const std::string to = Fit(last, 6);
  const int end = LastVendorRecord(vendors, VendorHeader::Decode(vendors.Get(1)));
  int marked = 0;
  for (int record = 2; record <= end; ++record) {
    VendorRecord v = VendorRecord::Decode(vendors.Get(record));
    if (v.VendorAccount >= from && v.VendorAccount <= to) {
      v.VendorAccount = kDeletedVendorAccount;
      vendors.Put(record, v.Encode());
      ++marked;
    }
  }
  return marked;
}

}  // namespace pews
