#pragma once
// The copy of a run of records onto a diskette that may fill.

#include "platform/files.h"

namespace pews::archive {

// Copies records first..first + count - 1 of `from` into `to` from record `to_first` on, in order
// and in runs. Returns how many were copied: all of them, or, when `to` lies on a drive that
// fills (error 61), those before the first record that did not fit, which is not written. Other
// errors pass on.
int CopyRecords(RandomFile& from, int first, int count, RandomFile& to, int to_first);

}  // namespace pews::archive
