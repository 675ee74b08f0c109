#pragma once
// A small installation of the full member file for the listing programs' tests: members given
// field by field, written through the member writer (MAS.NDX, MASFL.DAT, NAM.NDX, ENV.NDX and
// ENVNY.NDX) in the installation folder itself, and the block the listing selection would hand
// on for them.

#include <string>
#include <vector>

#include "common/common_block.h"
#include "formats/file_set.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// A member of the full member file: JOHN SMITH of 1 CHURCH ST, SPRINGFIELD IL 62701, title MR,
// the rest blank, relation 01; `envelope` 0 for none.
MemberRecord ListingPerson(const std::string& last, const std::string& first,
                           const std::string& sex = "M", int household_head = 0);

// Writes `members` as members 1, 2, ... (the envelope of each from its EnvelopeNumber, next
// year's the same) and sets the block's index counts, the full member file and the listing
// defaults: all persons, records 1 to the last, by name, print level 1, three labels across on
// the first stock.
void WriteListingMembers(FileSystem& files, CommonBlock& common,
                         const std::vector<MemberRecord>& members, bool full_member_file = true);

// The block with the chain `codes` (SelectionCode 2, 3, ...), their values and texts.
struct ChainCriterion {
  float Code;
  std::string Value;
  std::string Text;
};
void SetChain(CommonBlock& common, const std::vector<ChainCriterion>& chain);

}  // namespace pews
