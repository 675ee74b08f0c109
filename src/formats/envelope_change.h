#pragma once
// A change of envelope number as it reaches the files: the ENV.NDX entry, the ENVNY.NDX entry
// beside it and the member record, written in that order.

#include "formats/env_index.h"
#include "formats/member_files.h"
#include "platform/files.h"

namespace pews {

// Writes ENV.NDX record `record` as `entry` (its envelope number and member number as changed,
// every other byte as read); then ENVNY.NDX record `record` with the same envelope and member
// numbers and its own bytes 5-49 unchanged; then the member record at `member_record` with
// EnvelopeNumber the last four digits of the envelope ("0000" for a free entry, 10000). Nothing
// is compared with other entries: a number given twice stays for contribution entry to report.
// Throws RunTimeError on a file error; what was written before it stays.
void ChangeEnvelope(RandomFile& env_ndx, RandomFile& envny_ndx, const MemberFiles& members,
                    int record, const EnvelopeIndexEntry& entry, int member_record);

}  // namespace pews
