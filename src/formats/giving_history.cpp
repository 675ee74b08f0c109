#include "formats/giving_history.h"

#include <algorithm>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "platform/coding.h"
#include "platform/file_image.h"
#include "platform/run_time_error.h"

namespace pews {

std::string GivingHistoryName(const FileSet& set, std::string_view year) {
  return set.Data("giv" + std::string(year) + ".dat");
}

GivingHistoryHeader GivingHistoryHeader::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kGivingHistoryRecordLength);
  return {static_cast<int>(FieldValue(kGivingHistoryMemberCountField.In(r))),
          {r.substr(6, 2), r.substr(8, 2), r.substr(10, 2)},
          r.substr(12)};
}

std::string GivingHistoryHeader::Encode() const {
  return NumberText(MemberCount, 6) + Fit(PledgeCodes[0], 2) + Fit(PledgeCodes[1], 2) +
         Fit(PledgeCodes[2], 2) + FitRecord(Rest, 21);
}

GivingHistoryRecord GivingHistoryRecord::Decode(std::string_view record) {
  const std::string r = FitRecord(record, kGivingHistoryRecordLength);
  GivingHistoryRecord g;
  g.Unused = DecodeInt16(r.data());
  g.MemberNumber = DecodeInt16(r.data() + 2);
  g.AmountBytes = r.substr(4, 28);
  for (int k = 0; k < 3; ++k) g.Pledge[k] = DecodeMbfSingle(g.AmountBytes.data() + 4 * k);
  for (int k = 0; k < 4; ++k) g.Giving[k] = DecodeMbfSingle(g.AmountBytes.data() + 12 + 4 * k);
  g.Frequency = r.substr(32, 1);
  return g;
}

std::string GivingHistoryRecord::Encode() const {
  std::string r(kGivingHistoryRecordLength, ' ');
  EncodeInt16(r.data(), static_cast<int16_t>(Unused));
  EncodeInt16(r.data() + 2, static_cast<int16_t>(MemberNumber));
  std::string amounts = FitRecord(AmountBytes, 28);
  auto put = [&amounts](size_t offset, float value) {
    // Bytes that already hold the value stay as they are.
    if (DecodeMbfSingle(amounts.data() + offset) != value)
      EncodeMbfSingle(amounts.data() + offset, value);
  };
  for (int k = 0; k < 3; ++k) put(4 * k, Pledge[k]);
  for (int k = 0; k < 4; ++k) put(12 + 4 * k, Giving[k]);
  r.replace(4, 28, amounts);
  r.replace(32, 1, Fit(Frequency, 1));
  return r;
}

GivingHistory ReadGivingHistory(RandomFile& file) {
  GivingHistory history;
  if (file.RecordCount() < 1) return history;
  history.Header = GivingHistoryHeader::Decode(file.Get(1));
  const int last = std::min(history.Header.MemberCount + 1, file.RecordCount());
  if (last < 2) return history;
  // The members' records in one read.
  const std::string bytes = file.GetRecords(2, last - 1);
  const std::string_view all(bytes);
  const size_t length = static_cast<size_t>(file.RecordLength());
  history.Members.reserve(static_cast<size_t>(last - 1));
  for (size_t at = 0; at < all.size(); at += length) {
    history.Members.push_back(GivingHistoryRecord::Decode(all.substr(at, length)));
  }
  return history;
}

void WriteGivingHistory(RandomFile& file, const GivingHistory& history) {
  std::string records = history.Header.Encode();
  records.reserve((history.Members.size() + 1) * kGivingHistoryRecordLength);
  for (const GivingHistoryRecord& g : history.Members) records += g.Encode();
  file.PutRecords(1, records);
}

GivingHistory SumGivingHistory(RandomFile& env_ndx, RandomFile& memcon,
                               const std::vector<int>& pledge_codes) {
  GivingHistory history;
  for (size_t k = 0; k < history.Header.PledgeCodes.size(); ++k) {
    history.Header.PledgeCodes[k] = ZeroPadded(k < pledge_codes.size() ? pledge_codes[k] : 0, 2);
  }
  FileImage index(env_ndx);
  // MEMCON.DAT in one read, each block read where it stands into its figures.
  const int64_t length = memcon.Length();
  const int readable = static_cast<int>((length + kMemconRecordLength - 1) / kMemconRecordLength);
  const int most = std::max(memcon.RecordCount(), 1);
  const std::string chains = memcon.GetRecords(1, readable);
  struct Summed {
    int MemberNumber;
    GivingHistoryRecord Record;
  };
  std::vector<Summed> summed;
  for (int r = 1; r <= index.RecordCount(); ++r) {
    const EnvelopeIndexEntry entry = EnvelopeIndexEntry::Decode(index.Get(r));
    if (entry.EnvelopeNumber == kFreeEnvelope) continue;
    std::array<int64_t, 4> given{};
    int next = entry.FirstContribution;
    for (int blocks = 0; next != 0; ++blocks) {
      // A chain cannot have more blocks than the file has records (more means it loops), nor
      // lead past the end of the file.
      if (next < kFirstBlock || blocks >= most || next > readable) {
        throw RunTimeError{kErrBadRecordNumber, Here::current()};
      }
      const BlockFigures block = BlockFigures::Of(std::string_view(chains).substr(
          static_cast<size_t>(next - 1) * kMemconRecordLength, kMemconRecordLength));
      for (int i = 0; i < block.Used; ++i) {
        size_t column = 3;
        for (size_t k = 0; k < pledge_codes.size() && k < 3; ++k) {
          if (pledge_codes[k] == block.Code[i]) {
            column = k;
            break;
          }
        }
        given[column] += block.Cents[i];
      }
      if (block.Used < kSlotsPerBlock) break;  // the entries of the chain end at an empty slot
      next = std::max(block.Next, 0);
    }
    GivingHistoryRecord g;
    g.MemberNumber = entry.MemberNumber;
    for (int k = 0; k < 3; ++k) g.Pledge[k] = static_cast<float>(entry.PledgeCents(k + 1));
    for (int k = 0; k < 4; ++k) g.Giving[k] = static_cast<float>(given[k]);
    g.Frequency = entry.Frequency;
    summed.push_back({entry.MemberNumber, g});
  }
  std::stable_sort(summed.begin(), summed.end(), [](const Summed& a, const Summed& b) {
    return a.MemberNumber < b.MemberNumber;
  });
  for (Summed& s : summed) history.Members.push_back(std::move(s.Record));
  history.Header.MemberCount = static_cast<int>(history.Members.size());
  return history;
}

}  // namespace pews
