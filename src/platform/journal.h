#pragma once
// The journal a unit of work leaves when it is cut off: what it holds, and putting its files
// back.

#include <filesystem>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

namespace pews {

// What a journal left by a cut-off unit holds, one line a file ("MEMCON.DAT: 131-byte length
// 4323, 3 ranges"), for a check that writes nothing; empty when there is no journal, or a spent
// one (its unit made whole, cut off before the journal was removed). A journal without its end
// mark was cut off before the unit's first data write: it holds nothing to put back, and says
// so.
std::vector<std::string> DescribeJournal(const std::filesystem::path& journal);

// Puts back the files of a unit cut off by a power cut or a kill, from `journal`: every range to
// its original bytes, every file to its original length, synced; then removes the journal. A
// journal without its end mark is only removed; so is a spent one, whose unit was made whole.
// Nothing when there is no journal or a spent one; else what was done, for a message. Throws
// RunTimeError when a file cannot be put back (the journal stays).
std::optional<std::string> RollBackInterruptedUnit(
    const std::filesystem::path& journal,
    std::source_location at = std::source_location::current());

}  // namespace pews
