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

// Whether the system folder may hold a copy a sort left behind: one look at the folder for the
// names of ENV*.*, in place of a look for each copy. When the folder cannot be listed, true, so
// the copies are looked for one by one.
bool MayHoldSortCopies(FileSystem& files, const FileSet& set) {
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
    for (const char* copy : {kEnvNew, kEnvnyNew, kEnvnyReady}) {
      if (same(last, copy)) return true;
    }
  }
  return false;
}

}  // namespace

bool FinishEnvelopeSort(FileSystem& files, const FileSet& set) {
  if (!MayHoldSortCopies(files, set)) return false;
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

void SortEnvelopeIndexes(FileSystem& files, const FileSet& set, int envelope_index_count) {
  FinishEnvelopeSort(files, set);
  const std::string this_year = ReadIfThere(files, set.System(kEnvNdx));
  const int count = std::min(envelope_index_count, static_cast<int>(this_year.size() / kRecord));
  if (count <= 1) return;
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  auto envelope = [&](int record) { return DecodeInt16(this_year.data() + record * kRecord); };
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return envelope(a) < envelope(b); });
  bool moves = false;
  for (int place = 0; place < count && !moves; ++place) moves = order[place] != place;
  if (!moves) return;

  const std::string next_year = ReadIfThere(files, set.System(kEnvnyNdx));
  WriteSynced(files, set.System(kEnvNew), Reordered(this_year, order));
  WriteSynced(files, set.System(kEnvnyNew), Reordered(next_year, order));
  files.Rename(set.System(kEnvnyNew), set.System(kEnvnyReady));
  FinishEnvelopeSort(files, set);
}

}  // namespace pews
