/*
 * Gives the check groups their files and gathers what they find. Load probes and reads a data
 * file, turning each failure into an entry of the problem list instead of an exception, and the
 * groups add their own entries through Problem, Warning and Numeric. TakeProblems adds one warning
 * for the files open to others and moves the list out, so it belongs after the last group. The
 * date tests and the transaction lookup serve the groups directly.
 */
#include "pewsetup/check_context.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "formats/field_text.h"
#include "platform/installation_mode.h"
#include "platform/run_time_error.h"

namespace pews::check {

// The day is held against 31 whatever the month, so "023199" passes. The size and digit tests come
// first because the sums index the text.
bool IsDate(std::string_view mmddyy) {
  if (mmddyy.size() != 6 || !IsDigits(mmddyy)) return false;
  const int month = (mmddyy[0] - '0') * 10 + (mmddyy[1] - '0');
  const int day = (mmddyy[2] - '0') * 10 + (mmddyy[3] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Adds a year so that IsDate can judge it: "1231" becomes "123100". Text of another length than
// four fails there.
bool IsMonthDay(std::string_view mmdd) { return IsDate(std::string(mmdd) + "00"); }

void CheckContext::Problem(const std::string& file, int record, std::string message) {
  problems_.push_back({file, record, std::move(message), false});
}

void CheckContext::Warning(const std::string& file, int record, std::string message) {
  problems_.push_back({file, record, std::move(message), true});
}

std::optional<FileBytes> CheckContext::Load(const std::string& name, int length, bool required) {
  std::optional<std::filesystem::path> path;
  try {
    // A name that can't be resolved leaves `path` empty, which skips the tests on the path; Exists
    // and ReadAll still decide about the file.
    path = Files.Resolve(name);
  } catch (const RunTimeError&) {
  }
  std::error_code ec;
  if (!Files.Exists(name)) {
    if (path && std::filesystem::is_directory(*path, ec)) {
      Problem(name, 0, "a folder stands in the place of the file");
    } else if (required) {
      Problem(name, 0, "missing");
    }
    return std::nullopt;
  }
  // The programs write every data file: one that cannot be written stops them half way.
  if (path && ::access(path->c_str(), W_OK) != 0 && errno != ENOENT) {
    // Doesn't end the load: a read-only file can still be read and its records checked.
    Problem(name, 0, "cannot be written (read-only)");
  }
  // Members' giving is the office's business: not every account of the computer's.
  if (path && OpenToOthers(*path)) open_to_others_.push_back({name, ModeText(*path)});
  FileBytes f{name, "", length};
  try {
    f.Bytes = Files.ReadAll(name);
  } catch (const RunTimeError& e) {
    Problem(name, 0, "cannot be read (error " + std::to_string(e.Number) + ")");
    return std::nullopt;
  }
  // The division drops a partial last record: 130 bytes at length 64 give 2 whole records and 2
  // bytes over. `length` must not be 0.
  f.Whole = static_cast<int>(f.Bytes.size() / static_cast<size_t>(length));
  if (f.Bytes.size() % static_cast<size_t>(length) != 0) {
    Problem(name, 0,
            std::to_string(f.Bytes.size()) + " bytes: not whole records of " +
                std::to_string(length) + " (" + std::to_string(f.Bytes.size() % length) +
                " bytes over)");
  }
  return f;
}

std::vector<CheckProblem> CheckContext::TakeProblems() {
  // One warning for all of them: they are put right in one step.
  if (!open_to_others_.empty()) {
    const auto& [first, mode] = open_to_others_.front();
    std::string message = "readable by every user of this computer (mode " + mode + ")";
    if (const size_t more = open_to_others_.size() - 1; more > 0) {
      message +=
          ", and " + std::to_string(more) + (more == 1 ? " other data file" : " other data files");
    }
    Warning(first, 0, message + "; chmod -R o-rwx the installation to keep them to the office");
    // Only now, because `first` and `mode` refer into this list.
    open_to_others_.clear();
  }
  return std::move(problems_);
}

void CheckContext::Numeric(const FileBytes& f, int record, std::string_view field, const char* what,
                           bool sign) {
  if (!IsNumberText(field, sign)) {
    Problem(f.Name, record, std::string(what) + " " + QuotedField(field) + " is not a number");
  }
}

const FiledTransaction* TransactionTable::Find(int t) const {
  // The table is empty until the first Look, and the range test keeps the index inside it:
  // transaction 12 stands at place 10011.
  if (t < kLowest || t > kHighest || table_.empty()) return nullptr;
  const FiledTransaction& filed = table_[static_cast<size_t>(t - kLowest)];
  return filed.Envelope != 0 ? &filed : nullptr;
}

}  // namespace pews::check
