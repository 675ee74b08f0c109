/*
 * Checks that the field tables of the file formats fit their records. PlacesOf turns each table,
 * whatever its record type, into a plain list of places, and AddSlots adds the repeated amounts of
 * the accounts record. One loop then marks each byte with the field that owns it, so an overlap,
 * an overrun or, where Whole is set, a byte without an owner fails under its table's name.
 */
#include "formats/record_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/vendors.h"

namespace pews {
namespace {

struct Place {
  std::string Name;
  size_t Offset, Width;
};

// Taking the array by reference lets N be deduced, so a field added to a table is checked with no
// change here.
template <typename Record, size_t N>
std::vector<Place> PlacesOf(const RecordField<Record> (&fields)[N]) {
  std::vector<Place> places;
  for (const RecordField<Record>& f : fields)
    places.push_back({std::string(f.Name), f.Offset, f.Width});
  return places;
}

// Slots are counted from 0 but named from 1, which gives each repeated amount its own name for the
// duplicate check.
template <typename Record, size_t Count>
void AddSlots(std::vector<Place>& places, const RecordSlots<Record, Count>& slots) {
  for (size_t i = 0; i < Count; ++i) {
    places.push_back(
        {std::string(slots.Name) + std::to_string(i + 1), slots.Place(i).Offset, slots.Width});
  }
}

// Every table: its fields inside the record, none over another, each name once; the tables of a
// record that has no bytes of its own to keep cover it whole.
TEST(RecordLayout, FieldsLieInTheirRecordWithoutOverlap) {
  struct Case {
    const char* Table;
    std::vector<Place> Places;
    size_t Length;
    bool Whole;  // every byte is a field's
  };
  std::vector<Place> accounts = PlacesOf(kAccountFields);
  AddSlots(accounts, kMonthAmountSlots);
  AddSlots(accounts, kBudgetAmountSlots);
  const Case cases[] = {
      {"ACCOUNTS.DAT", accounts, kAccountsRecordLength, true},
      {"VENDOR.DAT", PlacesOf(kVendorFields), kVendorRecordLength, true},
      {"journal", PlacesOf(kJournalFields), kJournalRecordLength, true},
      {"MEMCON.DAT slot", PlacesOf(kSlotFields), kSlotLength, true},
      {"MASCON.DAT", PlacesOf(kMasconFields), kMasconRecordLength, false},
      {"MASFL.DAT first", PlacesOf(kMasflMainFields), kMasflRecordLength, false},
      {"MASFL.DAT second", PlacesOf(kMasflContinuationFields), kMasflRecordLength, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Table);
    // For each byte the index of the field that holds it, or -1 while no field does.
    std::vector<int> owner(c.Length, -1);
    std::set<std::string> names;
    for (size_t k = 0; k < c.Places.size(); ++k) {
      const Place& p = c.Places[k];
      SCOPED_TRACE(p.Name);
      EXPECT_TRUE(names.insert(p.Name).second);
      ASSERT_GT(p.Width, 0u);
      // This has to be an ASSERT: the loop below indexes owner by these bytes, and a field past
      // the end would write outside it.
      ASSERT_LE(p.Offset + p.Width, c.Length);
      for (size_t b = p.Offset; b < p.Offset + p.Width; ++b) {
        EXPECT_EQ(owner[b], -1) << "byte " << b << " is also "
                                << c.Places[owner[b] < 0 ? 0 : owner[b]].Name;
        owner[b] = static_cast<int>(k);
      }
    }
    if (c.Whole) {
      for (size_t b = 0; b < c.Length; ++b) EXPECT_NE(owner[b], -1) << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace pews
