#pragma once
// What keeps a contribution account from being deleted: the contributions filed to it, as
// entries in MEMCON.DAT's blocks and as journal records of kind "6" crediting it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace pews {

// Element c is true when contribution account "2008" + c (c 1..99) has contributions: a slot in
// use (cancelled ones too) of any MEMCON.DAT block (records 2 to the end, each up to its first
// empty slot) carries code c, or a journal record among 2..the count of record 1 has kind "6"
// and credits it. Reads both files once, from start to end; TRANSCON.DAT, which keeps its
// counters alone, adds nothing. Throws RunTimeError on a file error.
std::array<bool, 100> ContributionAccountsInUse(RandomFile& memcon, RandomFile& journal);

// The first contribution account from `first` to `last` (6 characters each, compared as text;
// only 200801-200899 can qualify) that `in_use` marks, or nothing.
std::optional<std::string> FirstContributionAccountInUse(const std::array<bool, 100>& in_use,
                                                         std::string_view first,
                                                         std::string_view last);

}  // namespace pews
