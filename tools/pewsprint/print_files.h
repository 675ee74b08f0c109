#pragma once
// The files the PDF printer leaves in its folder: named by the date and time of the job (or by a
// statement's envelope and name), never over a file that is there, and each whole or not at all.

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pews::print {

// Why a file could not be written: the name and the system's reason.
struct OutputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The name of a job printed at `when` (local time), without its extension: "2026-03-16-101503".
std::string JobStem(std::time_t when);

// The name of a statement's file without its extension: the envelope as four digits, then the
// name's words joined by "-" ("0012-BAKER-ANNE" for 12, "BAKER", "ANNE"). `words` is CP437 text;
// letters and digits are kept (accented letters as UTF-8), every run of anything else becomes one
// "-". A name without a letter or digit gives the envelope alone.
std::string StatementStem(int envelope, std::string_view words);

// Writes `bytes` into the folder `directory` as `stem` + `extension` (".pdf"), or, when that name
// is taken, as stem + "-2" + extension, "-3", ...: the first name that is free. The file is
// written aside (a file without a name where the system has them, else a hidden temporary file),
// synced, and only then given its name, so that it is there whole or not at all: a cut or a full
// disk leaves no part of it under a name of a job. Returns its path. Throws OutputError.
// The name itself is safe on the disk once SyncFolder has run (before that a cut may take the
// name and the file with it, never leave a part of the file).
std::filesystem::path WriteNewFile(const std::filesystem::path& directory, const std::string& stem,
                                   std::string_view extension, std::string_view bytes);

// Makes the names given in `directory` safe on the disk: once for all the files of a job.
void SyncFolder(const std::filesystem::path& directory);

}  // namespace pews::print
