#pragma once
// Putting the envelope indexes back in envelope order after envelope numbers were changed:
// ENV.NDX entries sorted, the ENVNY.NDX records moved along with them, both files built aside and
// put in place so that a cut at any moment leaves both indexes as they were or both sorted.

#include "formats/file_set.h"
#include "platform/files.h"

namespace pews {

// On disk: keep. The sorted copies while they are built (SystemPath + name), and the name the
// next year's copy takes once both copies are complete and safe on the disk.
inline constexpr const char* kEnvNew = "ENV.NEW";
inline constexpr const char* kEnvnyNew = "ENVNY.NEW";
inline constexpr const char* kEnvnyReady = "ENVNY.RDY";
// There from before a change that may put ENV.NDX out of order is written until the sort after
// it is done, so that a cut anywhere between leaves the sort to the next start.
inline constexpr const char* kEnvelopeSortDue = "ENVSORT.DUE";
inline constexpr const char* kEnvelopeSortDueNew = "ENVSORT.NEW";

// Notes, safe on the disk, that the envelope indexes are to be sorted: called before the unit of
// work of a change of envelope numbers. Nothing when the note is there already. Throws
// RunTimeError on a file error.
void MarkEnvelopeSortDue(FileSystem& files, const FileSet& set);

// Sorts ENV.NDX records 1..envelope_index_count (no more than the file holds) into ascending
// envelope number, free entries (10000) last and equal numbers in their order, and moves record n
// of ENVNY.NDX with record n of ENV.NDX, so that record n of both still belongs to the same
// envelope. Records beyond the count stay where they are. A sort left unfinished is finished or
// dropped first (FinishEnvelopeSort); when then nothing would move, nothing is written.
// Otherwise the sorted ENV.NEW and ENVNY.NEW are written whole and synced, ENVNY.NEW is renamed
// ENVNY.RDY (from here on the sort counts as done), ENV.NEW replaces ENV.NDX and ENVNY.RDY
// replaces ENVNY.NDX. Throws RunTimeError on a file error; the indexes then stand as before or
// sorted (the next FinishEnvelopeSort completes a sort that had reached ENVNY.RDY, and redoes one
// that was due). Once the indexes are in order, the note that a sort is due is removed.
void SortEnvelopeIndexes(FileSystem& files, const FileSet& set, int envelope_index_count);

// Brings a sort that was cut off to one end: with ENVNY.RDY there, ENV.NEW (when still there)
// replaces ENV.NDX and ENVNY.RDY replaces ENVNY.NDX; without it, the copies of an unfinished
// sort (ENV.NEW, ENVNY.NEW) are deleted and the indexes stay as they are. Then a sort that was
// due (MarkEnvelopeSortDue) and never finished is made, over every record of ENV.NDX. Returns
// true when it found anything to finish, drop or sort. Throws RunTimeError on a file error.
bool FinishEnvelopeSort(FileSystem& files, const FileSet& set);

}  // namespace pews
