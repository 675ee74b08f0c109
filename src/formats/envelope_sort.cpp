#include "formats/envelope_sort.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "formats/env_index.h"
#include "platform/coding.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr size_t kRecord = kEnvNdxRecordLength;

// The bytes of `name`, empty when there is no such file.
std::string ReadIfThere(FileSystem& files, const std::string& name) {
  return files.Exists(name) ? files.ReadAll(name) : std::string();
}

// Writes `bytes` as the whole of `name` and makes them safe on the disk.
void WriteSynced(FileSystem& files, const std::string& name, std::string_view bytes) {
  auto out = files.OpenOutput(name, false);
  out->Write(bytes);
  out->Flush();
  out->Close();
}

// `bytes` with records 1..count in `order` (record order[i] + 1 at place i + 1); the records
// beyond the count as they are. A record the file does not hold is all NUL, as a read past the
// end gives it.
std::string Reordered(std::string bytes, const std::vector<int>& order) {
  const size_t count = order.size();
  if (bytes.size() < count * kRecord) bytes.resize(count * kRecord, '\0');
  std::string sorted;
  sorted.reserve(bytes.size());
  for (int from : order) sorted.append(bytes, static_cast<size_t>(from) * kRecord, kRecord);
  sorted.append(bytes, count * kRecord, std::string::npos);
  return sorted;
}

// Whether the system folder may hold what a sort left to do (its copies, the note that it is
// due): one look at the folder for the names of ENV*.*, in place of a look for each file. When
// the folder cannot be listed, true, so the files are looked for one by one.
bool MayHoldSortLeftovers(FileSystem& files, const FileSet& set) {
  std::vector<std::string> names;
  try {
    names = files.List(set.System("ENV*.*"));
  } catch (const RunTimeError&) {
    return true;
  }
  auto same = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) ==
                    std::toupper(static_cast<unsigned char>(y));
           });
  };
  for (const std::string& name : names) {
    const size_t cut = name.find_last_of("/\\:");
    const std::string_view last =
        cut == std::string::npos ? std::string_view(name) : std::string_view(name).substr(cut + 1);
    for (const char* leftover : {kEnvNew, kEnvnyNew, kEnvnyReady, kEnvelopeSortDue}) {
      if (same(last, leftover)) return true;
    }
  }
  return false;
}

// The copies of a sort that a cut stopped: put in place when complete, else dropped.
bool FinishCopies(FileSystem& files, const FileSet& set) {
  const std::string env_new = set.System(kEnvNew);
  const std::string envny_new = set.System(kEnvnyNew);
  const std::string envny_ready = set.System(kEnvnyReady);
  if (files.Exists(envny_ready)) {
    // Both copies were complete and on the disk: put them in place, this year's first.
    if (files.Exists(env_new)) files.Replace(env_new, set.System(kEnvNdx));
    files.Replace(envny_ready, set.System(kEnvnyNdx));
    return true;
  }
  bool found = false;
  for (const std::string& name : {env_new, envny_new}) {
    if (!files.Exists(name)) continue;
    files.Delete(name);
    found = true;
  }
  return found;
}

// Sorts records 1..envelope_index_count (see SortEnvelopeIndexes), copies of an earlier sort
// already dealt with; then the note that a sort is due goes.
void SortIndexes(FileSystem& files, const FileSet& set, int envelope_index_count) {
  const std::string this_year = ReadIfThere(files, set.System(kEnvNdx));
  const int count = std::min(envelope_index_count, static_cast<int>(this_year.size() / kRecord));
  std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  auto envelope = [&](int record) { return DecodeInt16(this_year.data() + record * kRecord); };
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return envelope(a) < envelope(b); });
  bool moves = false;
  for (int place = 0; place < count && !moves; ++place) moves = order[place] != place;
  if (moves) {
    const std::string next_year = ReadIfThere(files, set.System(kEnvnyNdx));
    WriteSynced(files, set.System(kEnvNew), Reordered(this_year, order));
    WriteSynced(files, set.System(kEnvnyNew), Reordered(next_year, order));
    files.Rename(set.System(kEnvnyNew), set.System(kEnvnyReady));
    FinishCopies(files, set);
  }
  if (files.Exists(set.System(kEnvelopeSortDue))) files.Delete(set.System(kEnvelopeSortDue));
}

}  // namespace

void MarkEnvelopeSortDue(FileSystem& files, const FileSet& set) {
  const std::string due = set.System(kEnvelopeSortDue);
  if (files.Exists(due)) return;
  // Written aside and put in place, so the note is on the disk, folder entry and all.
  WriteSynced(files, set.System(kEnvelopeSortDueNew), "a sort of ENV.NDX is due\r\n");
  files.Replace(set.System(kEnvelopeSortDueNew), due);
}

bool FinishEnvelopeSort(FileSystem& files, const FileSet& set) {
  if (!MayHoldSortLeftovers(files, set)) return false;
  bool found = FinishCopies(files, set);
  if (files.Exists(set.System(kEnvelopeSortDue))) {
    auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    const int count = env->RecordCount();
    env.reset();
    SortIndexes(files, set, count);
    found = true;
  }
  return found;
}

void SortEnvelopeIndexes(FileSystem& files, const FileSet& set, int envelope_index_count) {
  FinishCopies(files, set);
  SortIndexes(files, set, envelope_index_count);
}

}  // namespace pews
