#pragma once
// Members written to the member files: the whole set anew, or added after those there.

#include <functional>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/file_set.h"
#include "formats/member_fields.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// One member as the import and the sample church give it (formats/member_fields.h).
using SetupMember = MemberEntry;

// Counts of what was written.
struct MemberFilesWritten {
  int Members = 0;
  int Envelopes = 0;  // ENV.NDX entries
};

// Writes MAS.NDX, the member file in use, NAM.NDX (in key order), ENV.NDX (in envelope order) and
// ENVNY.NDX (beside it) anew for `members`, member k being members[k - 1]. Every file is built
// under a temporary name and put in place only when all are written. `free_entries` free
// envelope entries (10000) close ENV.NDX. Throws FieldOverflow when a value does not fit its
// field (nothing put in place), RunTimeError on a file error.
MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::vector<SetupMember>& members, int free_entries = 0);
// The same for the members `next` gives one at a time (nothing after the last), each written as
// it comes: a membership made as it is written need not be held whole. What `next` gives stays
// valid until it is called again.
MemberFilesWritten WriteMemberFiles(FileSystem& files, const FileSet& set,
                                    const std::function<const SetupMember*()>& next,
                                    int free_entries = 0);

// Adds `members` after the highest member number, with their envelopes, as one unit of work of
// `files` (which should keep a journal), then puts the envelope indexes back in envelope order.
// The caller has checked them against the members there (ParseMembersCsv with ExistingMembers).
// Throws FieldOverflow when a value does not fit (nothing written), RunTimeError on a file error.
MemberFilesWritten AddMemberFiles(FileSystem& files, const FileSet& set,
                                  const std::vector<SetupMember>& members);

}  // namespace pews
