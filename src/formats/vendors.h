#pragma once
// VENDOR.DAT, the payees: record 1 the header with the count, records 2 to count + 1 one record
// per payee account in order of creation. Records are never removed: a deleted payee account's
// record is marked "XXXXXX".

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/record_layout.h"
#include "platform/files.h"

namespace pews {

// On disk: keep.
inline constexpr const char* kVendorDat = "VENDOR.DAT";
inline constexpr int kVendorRecordLength = 138;
inline constexpr const char* kDeletedVendorAccount = "XXXXXX";

// Record 1: 138 bytes.
//   1-6 VendorCount (right-aligned)  7-138 blank (kept)
struct VendorHeader {
  std::string VendorCount = std::string(6, ' ');
  std::string Rest = std::string(132, ' ');
  static VendorHeader Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;                           // exactly 138 bytes
  int Count() const;
  void SetCount(int count);  // throws FieldOverflow past 6 characters
};

// Records 2 and up: 138 bytes, text left-aligned and blank-filled.
//   1-20 VendorAccountName  21-40 PayableTo  41-60 VendorAddress  61-75 VendorCity
//   76-77 VendorState  78-86 VendorZip (5 + 4)  87-96 VendorPhone (3 + 3 + 4)
//   97-104 StandardPayment (cents)  105-120 VendorNumber  121-126 VendorAccount ("XXXXXX" when
//   deleted)  127-132 ExpiresDate (MMDDYY)  133-138 EstablishedDate (MMDDYY)
struct VendorRecord {
  std::string VendorAccountName = std::string(20, ' ');
  std::string PayableTo = std::string(20, ' ');
  std::string VendorAddress = std::string(20, ' ');
  std::string VendorCity = std::string(15, ' ');
  std::string VendorState = std::string(2, ' ');
  std::string VendorZip = std::string(9, ' ');
  std::string VendorPhone = std::string(10, ' ');
  std::string StandardPayment = std::string(8, ' ');
  std::string VendorNumber = std::string(16, ' ');
  std::string VendorAccount = std::string(6, ' ');
  std::string ExpiresDate = std::string(6, ' ');
  std::string EstablishedDate = std::string(6, ' ');

  static VendorRecord Decode(std::string_view record);  // short input padded with NUL
  std::string Encode() const;  // exactly 138 bytes; each field fitted to its width
  int64_t PaymentCents() const;
  int64_t AccountValue() const;  // "XXXXXX" and blank read 0
};

// The fields of records 2 and up, in record order. On disk: keep.
// clang-format off
inline constexpr RecordField<VendorRecord> kVendorFields[] = {
    {"VendorAccountName", 0, 20, &VendorRecord::VendorAccountName},
    {"PayableTo", 20, 20, &VendorRecord::PayableTo},
    {"VendorAddress", 40, 20, &VendorRecord::VendorAddress},
    {"VendorCity", 60, 15, &VendorRecord::VendorCity},
    {"VendorState", 75, 2, &VendorRecord::VendorState},
    {"VendorZip", 77, 9, &VendorRecord::VendorZip},
    {"VendorPhone", 86, 10, &VendorRecord::VendorPhone},
    {"StandardPayment", 96, 8, &VendorRecord::StandardPayment},
    {"VendorNumber", 104, 16, &VendorRecord::VendorNumber},
    {"VendorAccount", 120, 6, &VendorRecord::VendorAccount},
    {"ExpiresDate", 126, 6, &VendorRecord::ExpiresDate},
    {"EstablishedDate", 132, 6, &VendorRecord::EstablishedDate},
};
// clang-format on

// Writes the header of a new, empty VENDOR.DAT (count 0) into record 1.
void CreateVendorFile(RandomFile& vendors);

struct VendorLookup {
  bool Found = false;
  int Record = 0;
  VendorRecord Vendor;
};
// Reads records 2 to VendorCount + 1 (never past the end of the file) and returns the first whose
// VendorAccount has the numeric value of `number`; a value of 0 never matches.
VendorLookup FindVendor(RandomFile& vendors, std::string_view number);
// Adds `vendor` after the last record: VendorCount is raised in record 1 first, then the record is
// written at the new count + 1 (past every record the file holds). Returns its record.
int AppendVendor(RandomFile& vendors, const VendorRecord& vendor);
// Writes `vendor` back at `record`.
void RewriteVendor(RandomFile& vendors, int record, const VendorRecord& vendor);
// Marks "XXXXXX" in every vendor record whose VendorAccount lies between `first` and `last` (6
// characters, compared as text, inclusive). Returns how many were marked.
int MarkDeletedVendors(RandomFile& vendors, std::string_view first, std::string_view last);

}  // namespace pews
