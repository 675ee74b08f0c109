#include "formats/member_fields.h"

#include <gtest/gtest.h>

namespace pews {
namespace {

// The forms a spreadsheet or the office writes a field in, and what the record keeps of each.
TEST(MemberFields, TakeEveryFormTheOfficeWritesAndGiveItBack) {
  struct Case {
    const char* Name;
    const char* Written;
    const char* Stored;  // the record's field after StoreMemberFields
    const char* Shown;   // MemberFieldText
  };
  const Case cases[] = {
      {"birth_date", "3/5/1961", "03051961", "03/05/1961"},
      {"birth_date", "1961-03-05", "03051961", "03/05/1961"},
      {"birth_date", "03051961", "03051961", "03/05/1961"},
      {"telephone", "1 (217) 555-0134", "2175550134", "(217) 555-0134"},
      {"telephone", "555.0134", "5550134   ", "555-0134"},
      {"shut_in", "Yes", "00", "yes"},
      {"shut_in", "2", "02", "02"},
      {"shut_in", "no", "  ", ""},
      {"talents", "5, 1;5 3", "050103      ", "05 01 03"},
      {"status", "h", "H", "H"},
      {"school_grade", "k", "K ", "K"},
      {"carrier_route", "c012", "C012", "C012"},
  };
  FieldRules rules;
  rules.FullMemberFile = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + "=" + c.Written);
    MemberEntry entry;
    ASSERT_EQ(TakeMemberField(entry, c.Name, c.Written, rules), std::nullopt);
    MemberRecord record = MemberRecord::Blank(true);
    const std::vector<std::string> names = {c.Name};
    StoreMemberFields(entry, record, &names);
    const MemberRecord read =
        MemberRecord::DecodeMasfl(record.EncodeMasflMain(), record.EncodeMasflContinuation());
    EXPECT_EQ(MemberFieldText(read, c.Name), c.Shown);
    const std::string main = read.EncodeMasflMain() + read.EncodeMasflContinuation();
    EXPECT_NE(main.find(c.Stored), std::string::npos);
  }
  // Only the fields of the file in use: the contribution member file has none of these.
  MemberEntry entry;
  EXPECT_EQ(TakeMemberField(entry, "status", "A", FieldRules{}),
            "kept only in the full member file; this installation uses the contribution member "
            "file");
}

}  // namespace
}  // namespace pews
