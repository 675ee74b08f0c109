#pragma once
// Who may read an installation's files. The installation's own folder says it: rwx------ (a
// new installation: its owner's alone) or rwxrws--- (shared with an office group, the
// set-group-ID bit handing the group on to everything made inside). Every start of a session
// takes that mode as the process's file-creation mask, so each file and folder made afterwards,
// by whatever part of the system makes it (the file layer, the printer file, the error log, the
// COMMON block, a copy, a new folder such as before-retrieval/), gets the installation's mode
// without asking for it: files the folder's bits less execute, folders the folder's bits.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace pews {

// The permission bits of a new installation's folder: the owner's alone, or shared with a group.
inline constexpr mode_t kPrivateFolderMode = 0700;
inline constexpr mode_t kGroupFolderMode = 02770;

// Sets the file-creation mask of this process (and of the programs it starts) from the
// permission bits of `installation`'s folder: nothing the folder does not grant is granted to a
// file made later. Nothing when the folder cannot be read.
void TakeInstallationMode(const std::filesystem::path& installation);

// Makes `installation` (an existing folder) the owner's alone, or, with a group name, the
// group's: the folder gets that group and kGroupFolderMode. Then takes that mode
// (TakeInstallationMode). Nothing on success; else what is wrong ("no group named office").
std::optional<std::string> SetInstallationMode(const std::filesystem::path& installation,
                                               const std::string& group);

// Whether this computer has a group of that name.
bool IsGroup(const std::string& group);

// The mode of a file as "0644" for a message, or empty when it cannot be read.
std::string ModeText(const std::filesystem::path& file);

// Whether any user of the computer, not only the owner and the group, may read or write `file`.
bool OpenToOthers(const std::filesystem::path& file);

}  // namespace pews
