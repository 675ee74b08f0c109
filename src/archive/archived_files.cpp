/*
 * Describes the files that go onto the archive's diskettes and works out how much of each is
 * copied. The list builders pair a diskette name with an installed path, a record length and a
 * Span. RecordsToArchive then opens the installed file and turns the Span into a record count. The
 * file numbers end up in the check file and are used to find a file again, so entries of one
 * diskette must not share a number.
 */
#include "archive/archived_files.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/vendors.h"

namespace pews::archive {
namespace {

ArchivedFile DataFile(int number, std::string name, const FileSet& set, int record_length,
                      ArchivedFile::Span records = ArchivedFile::Span::kWhole) {
  // The path is built before `name` is moved into the result, since a moved-from string no longer
  // holds the name.
  std::string installed = set.Data(name);
  return {.Number = number,
          .Name = std::move(name),
          .Installed = std::move(installed),
          .InSystemPath = false,
          .RecordLength = record_length,
          .Records = records};
}

ArchivedFile SystemFile(int number, std::string name, const FileSet& set, int record_length) {
  std::string installed = set.System(name);
  return {.Number = number,
          .Name = std::move(name),
          .Installed = std::move(installed),
          .InSystemPath = true,
          .RecordLength = record_length};
}

}  // namespace

std::vector<ArchivedFile> YearFiles(const FileSet& set, std::string_view year) {
  using Span = ArchivedFile::Span;
  std::vector<ArchivedFile> files;
  files.push_back(SystemFile(1, kEnvNdx, set, kEnvNdxRecordLength));
  files.push_back(SystemFile(2, kEnvnyNdx, set, kEnvNdxRecordLength));
  // Flags both entries while they are the only two; after another push_back, back() would be a
  // different file.
  files.front().IsEnvelopeIndex = files.back().IsEnvelopeIndex = true;
  files.push_back(DataFile(3, kTransconDat, set, kJournalRecordLength, Span::kFirstRecord));
  if (!set.LedgerJournal) {
    files.push_back(DataFile(4, kAccountsDat, set, kAccountsRecordLength, Span::kToLastRecord));
    // The payees' records that the payee accounts of the chart stand on.
    files.push_back(DataFile(11, kVendorDat, set, kVendorRecordLength));
  }
  const int open_year = std::atoi(std::string(year).c_str());
  for (int back = 1; back <= 5; ++back) {
    // The same name as GivingHistoryName gives, on the diskette as in the data folder.
    const std::string earlier = std::to_string(open_year - back);
    // Year 2026 gives giv2025.dat as number 5 through giv2021.dat as number 9.
    files.push_back(DataFile(4 + back, "giv" + earlier + ".dat", set, kGivingHistoryRecordLength,
                             Span::kCountedMembers));
  }
  return files;
}

ArchivedFile ContributionFile(const FileSet& set) {
  return DataFile(10, kMemconDat, set, kMemconRecordLength);
}

std::vector<ArchivedFile> MemberDiskFiles(const FileSet& set) {
  return {DataFile(1, kMasconDat, set, kMasconRecordLength),
          SystemFile(2, kMasNdx, set, kMasNdxRecordLength),
          SystemFile(3, kNamNdx, set, kNamNdxRecordLength),
          SystemFile(4, kSysflDat, set, kSysflRecordLength),
          DataFile(5, kChurchDatArchived, set, kChurchRecordLength)};
}

int RecordsToArchive(FileSystem& files, const ArchivedFile& file) {
  using Span = ArchivedFile::Span;
  if (!files.Exists(file.Installed)) return 0;
  auto opened = files.OpenRandom(file.Installed, file.RecordLength);
  const int extent = opened->RecordCount();
  if (extent == 0) return 0;
  switch (file.Records) {
    case Span::kWhole:
      return extent;
    case Span::kFirstRecord:
      return 1;
    case Span::kToLastRecord:
      // In a file of 200 records a header value of 250 gives 200, and 0 gives 1, the header record
      // itself. The bounds are valid because extent is at least 1 here.
      return std::clamp(ReadAccountsHeader(*opened).LastRecordValue(), 1, extent);
    case Span::kCountedMembers: {
      // The count stands in the first six characters of record 1, which is copied too: 40 gives 41
      // records. The minimum is taken in 64 bits, before narrowing to int.
      const int64_t count = FieldValue(opened->Get(1).substr(0, 6));
      return count <= 0 ? 0 : static_cast<int>(std::min<int64_t>(count + 1, extent));
    }
  }
  return extent;
}

}  // namespace pews::archive
