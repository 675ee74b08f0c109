/*
 * Computes, writes and reads back a year's giving per member. SumGivingHistory walks each used
 * envelope entry's chain of contribution blocks, adds the cents into four columns, sorts by member
 * number and fills a GivingHistory. WriteGivingHistory puts that out as a header followed by the
 * member records, and ReadGivingHistory loads it again. The header's MemberCount limits how many
 * records are read back, so it must agree with the Members list.
 */
#include "formats/giving_history.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "platform/coding.h"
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
  // The raw 28 bytes stay beside the decoded values so that Encode can give back the same bytes
  // for unchanged amounts.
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
  // The amount bytes as read (NUL-padded to 28), each value put over its four where it differs.
  char* amounts = r.data() + 4;
  const size_t kept = std::min<size_t>(AmountBytes.size(), 28);
  std::copy_n(AmountBytes.data(), kept, amounts);
  std::fill_n(amounts + kept, 28 - kept, '\0');
  auto put = [amounts](size_t offset, float value) {
    // Bytes that already hold the value stay as they are.
    if (DecodeMbfSingle(amounts + offset) != value) EncodeMbfSingle(amounts + offset, value);
  };
  for (int k = 0; k < 3; ++k) put(4 * k, Pledge[k]);
  for (int k = 0; k < 4; ++k) put(12 + 4 * k, Giving[k]);
  r[32] = Frequency.empty() ? ' ' : Frequency[0];
  return r;
}

GivingHistory ReadGivingHistory(RandomFile& file) {
  GivingHistory history;
  if (file.RecordCount() < 1) return history;
  history.Header = GivingHistoryHeader::Decode(file.Get(1));
  // MemberCount 250 in a file of 200 records gives last = 200 and so 199 members; a count of 0 or
  // below gives last < 2, and the header is returned without members.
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

// MemberCount is written as it stands in the header, not taken from Members.size(). Each encoded
// record is 33 bytes, so element m belongs in record m + 2.
void WriteGivingHistory(RandomFile& file, const GivingHistory& history) {
  std::string records = history.Header.Encode();
  records.reserve((history.Members.size() + 1) * kGivingHistoryRecordLength);
  for (const GivingHistoryRecord& g : history.Members) records += g.Encode();
  file.PutRecords(1, records);
}

namespace {

// The column of the giving a slot's code adds to: the first pledge category whose code it is,
// else 3 (all other accounts). `column` holds the answer for the codes 0 to 99.
size_t ColumnOf(int code, const std::array<uint8_t, 100>& column,
                const std::vector<int>& pledge_codes) {
  if (code >= 0 && code < 100) return column[static_cast<size_t>(code)];
  for (size_t k = 0; k < pledge_codes.size() && k < 3; ++k) {
    if (pledge_codes[k] == code) return k;
  }
  return 3;
}

}  // namespace

GivingHistory SumGivingHistory(std::string_view env_ndx, std::string_view memcon,
                               const std::vector<int>& pledge_codes) {
  GivingHistory history;
  for (size_t k = 0; k < history.Header.PledgeCodes.size(); ++k) {
    // A missing category shows as 00 in the header but does not claim code 0 in the table below. A
    // code that needs more than two characters throws FieldOverflow here, before the chains are
    // read.
    history.Header.PledgeCodes[k] = ZeroPadded(k < pledge_codes.size() ? pledge_codes[k] : 0, 2);
  }
  // Each slot's code to its column: the pledge category it is the code of, else 3 (the rest).
  std::array<uint8_t, 100> column;
  column.fill(3);
  // Running from the last category down lets the first one win a shared code: with codes 5, 7, 5
  // the entry for 5 is set to column 2 and then to 0.
  for (size_t k = std::min<size_t>(pledge_codes.size(), 3); k-- > 0;) {
    if (pledge_codes[k] >= 0 && pledge_codes[k] < 100) {
      column[static_cast<size_t>(pledge_codes[k])] = static_cast<uint8_t>(k);
    }
  }
  const size_t block_length = kMemconRecordLength;
  const int readable = static_cast<int>((memcon.size() + block_length - 1) / block_length);
  // With ten whole blocks and a part of one, block 11 may be read but a chain may visit ten blocks
  // at most. The floor of 1 lets a file shorter than one block still be read.
  const int most = std::max(static_cast<int>(memcon.size() / block_length), 1);
  struct Summed {
    int MemberNumber;
    int Entry;  // from 0, in index order
    // Cents are added as integers and turned into floats once at the end, so rounding does not
    // build up; a float holds whole cents exactly up to 16,777,216.
    std::array<int64_t, 4> Given;
  };
  std::vector<Summed> summed;
  const int entries = static_cast<int>(env_ndx.size() / kEnvNdxRecordLength);
  summed.reserve(static_cast<size_t>(entries));
  for (int r = 0; r < entries; ++r) {
    const EnvelopeIndexView entry{env_ndx.substr(static_cast<size_t>(r) * kEnvNdxRecordLength,
                                                 kEnvNdxRecordLength)};
    if (entry.EnvelopeNumber() == kFreeEnvelope) continue;
    Summed s{entry.MemberNumber(), r, {}};
    int next = entry.FirstContribution();
    for (int blocks = 0; next != 0; ++blocks) {
      // A chain cannot have more blocks than the file has records (more means it loops), nor
      // lead past the end of the file.
      if (next < kFirstBlock || blocks >= most || next > readable) {
        throw RunTimeError{kErrBadRecordNumber, Here::current()};
      }
      const BlockFigures block =
          BlockFigures::Of(memcon.substr(static_cast<size_t>(next - 1) * block_length, block_length));
      for (int i = 0; i < block.Used; ++i) {
        s.Given[ColumnOf(block.Code[i], column, pledge_codes)] += block.Cents[i];
      }
      if (block.Used < kSlotsPerBlock) break;  // the entries of the chain end at an empty slot
      // A negative link ends the chain as 0 does, instead of reaching the range test above.
      next = std::max(block.Next, 0);
    }
    summed.push_back(s);
  }
  // Stability keeps a member's several envelopes in index order, and Entry still leads to each
  // one's index record after the move.
  std::stable_sort(summed.begin(), summed.end(), [](const Summed& a, const Summed& b) {
    return a.MemberNumber < b.MemberNumber;
  });
  history.Members.resize(summed.size());
  for (size_t m = 0; m < summed.size(); ++m) {
    const EnvelopeIndexView entry{env_ndx.substr(
        static_cast<size_t>(summed[m].Entry) * kEnvNdxRecordLength, kEnvNdxRecordLength)};
    GivingHistoryRecord& g = history.Members[m];
    g.MemberNumber = summed[m].MemberNumber;
    for (int k = 0; k < 3; ++k) g.Pledge[k] = static_cast<float>(FieldValue(entry.Pledge(k)));
    for (int k = 0; k < 4; ++k) g.Giving[k] = static_cast<float>(summed[m].Given[k]);
    g.Frequency = std::string(entry.Frequency());
  }
  history.Header.MemberCount = static_cast<int>(history.Members.size());
  return history;
}

GivingHistory SumGivingHistory(RandomFile& env_ndx, RandomFile& memcon,
                               const std::vector<int>& pledge_codes) {
  const std::string index = env_ndx.GetRecords(1, env_ndx.RecordCount());
  const int64_t length = memcon.Length();
  const std::string chains = memcon.GetRecords(
      1, static_cast<int>((length + kMemconRecordLength - 1) / kMemconRecordLength));
  // Rounding up asks for a last part-record too; the view is then cut to the real length so that
  // padding cannot count as a whole block in the loop limit.
  return SumGivingHistory(index, std::string_view(chains).substr(0, static_cast<size_t>(length)),
                          pledge_codes);
}

}  // namespace pews
