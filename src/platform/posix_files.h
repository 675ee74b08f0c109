#pragma once
// The real files' open files over POSIX descriptors: a random file read and written by record
// (its PUTs kept in hand inside a unit of work), and a file of sequential output. Both keep
// their drive's count of bytes and refuse a write past its capacity.

#include <memory>
#include <string>

#include "platform/drives.h"
#include "platform/files.h"
#include "platform/open_files.h"
#include "platform/unit_commit.h"

namespace pews::dos {

// A file number on `file`, acquired from `table` (released to it when the file number closes),
// opened by the program as `name`. Read-only unless the file is writable (PUT then gives 70).
// `drive`: null for a file off the drives; `unit`: null for files without a journal.
std::unique_ptr<RandomFile> MakePosixRandomFile(std::shared_ptr<OpenFileTable> table,
                                                std::shared_ptr<OpenFile> file, int record_length,
                                                std::string name, std::shared_ptr<DriveState> drive,
                                                std::shared_ptr<UnitState> unit);

// Sequential output to the open `fd` (owned from now on) of `path`; `table` follows that the
// file's length is not the layer's to know while it is open.
std::unique_ptr<OutputFile> MakePosixOutputFile(int fd, std::shared_ptr<OpenFileTable> table,
                                                std::shared_ptr<DriveState> drive,
                                                std::string path);

}  // namespace pews::dos
