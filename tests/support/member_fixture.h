#pragma once
// Builds small member and envelope files for tests: MAS.NDX, the member file in use, NAM.NDX in
// key order, ENV.NDX in envelope order with ENVNY.NDX beside it, all through the member writer of
// formats/ (WriteMembers); the fixture adds only its defaults and its damage settings.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

struct FixtureMember {
  std::string LastName = "";
  std::string FirstName = "";
  int Envelope = 0;         // 0: no ENV.NDX entry
  bool Present = true;      // false: MAS.NDX MemberPresent 0 (a deleted member)
  int RecordEnvelope = -1;  // the member record's EnvelopeNumber; -1 = the same as Envelope
  std::array<int64_t, 3> Pledge{};
  std::string Frequency = "W";
  std::array<int64_t, 3> Prepaid{};
  std::array<int64_t, 3> NextYearPledge{};
  std::string Title = "MR";
  std::string AddressLine1 = "1 CHURCH ST";
  std::string City = "SPRINGFIELD";
  std::string State = "IL";
  std::string Zip = "62701";
  // MASFL.DAT only.
  std::string SeasonalFrom = "";
  std::string SeasonalTo = "";
  std::string RelationCode = "";
  std::string PreferredName = "";
};

class MemberFixture {
 public:
  MemberFixture(FileSystem& files, FileSet set) : files_(files), set_(std::move(set)) {}
  // Adds a member; returns its member number (1, 2, ... in the order of adding).
  int Add(const FixtureMember& member);
  // Writes every file anew: members at member records 1, 2, ... (pairs 1-2, 3-4, ... with
  // MASFL.DAT), NAM.NDX sorted by key, ENV.NDX and ENVNY.NDX sorted by envelope (members with the
  // same envelope in the order of adding), then `free_entries` free entries (envelope 10000).
  void Write(int free_entries = 0);
  int NameIndexCount() const { return name_count_; }
  int EnvelopeIndexCount() const { return envelope_count_; }
  // The ENV.NDX record of the first entry of `envelope` (0 when none); valid after Write.
  int EnvelopeRecord(int envelope) const;
  const FileSet& set() const { return set_; }

 private:
  FileSystem& files_;
  FileSet set_;
  std::vector<FixtureMember> members_;
  std::vector<int> envelope_order_;  // envelope of ENV.NDX record i + 1
  int name_count_ = 0;
  int envelope_count_ = 0;
};

// A member `first` `last` with envelope `envelope`, its pledges and their frequency, the rest as
// FixtureMember has it.
FixtureMember Giver(const std::string& last, const std::string& first, int envelope,
                    std::array<int64_t, 3> pledge = {}, std::string frequency = "W");

// Writes the member and envelope files of `givers` (member numbers 1, 2, ... in their order, then
// `free_entries` free envelope entries) in the folder of the installation itself, and sets the
// index counts of `common`; the fixture, for the records it wrote.
std::unique_ptr<MemberFixture> WriteGivers(FileSystem& files, CommonBlock& common,
                                           const std::vector<FixtureMember>& givers,
                                           int free_entries = 0);

}  // namespace pews
