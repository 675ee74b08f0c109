// pewsetup close-year: the turn of the contribution year. The closed year's giving is summed into
// its history file, next year's pledges become this year's, the contribution chains are emptied,
// the yearly figures of the accounts and the journal cleared, and PEWS.INI names the new year:
// one unit of work, after a copy of every file it changes is kept in closed-years/YYYY/.

#include "pewsetup/close_year_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <string_view>
#include <system_error>

#include "common/system_files.h"
#include "formats/accounts.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/kept_copies.h"
#include "formats/spool.h"
#include "pewsetup/check_command.h"
#include "pewsetup/setup_installation.h"
#include "platform/clock.h"
#include "platform/coding.h"
#include "platform/os_error.h"
#include "platform/posix_io.h"
#include "platform/run_time_error.h"
#include "platform/sync_pool.h"

namespace pews {
namespace {

namespace fs = std::filesystem;

// Makes the new files at `paths` in the new folder `top` safe on the disk, with their names in
// `top` and in every folder of it on their way, all side by side: a busy disk then takes the
// syncs in one go instead of one after the other. Throws RunTimeError with the first failure.
void SyncNewFiles(const std::vector<fs::path>& paths, const fs::path& top) {
  std::set<fs::path> folders{top};
  for (const fs::path& path : paths) {
    const fs::path within = path.lexically_relative(top);
    if (within.empty() || *within.begin() == "..") continue;
    fs::path folder = top;
    for (auto part = within.begin(); std::next(part) != within.end(); ++part) {
      folder /= *part;
      folders.insert(folder);
    }
  }
  std::vector<dos::SyncJob> jobs;
  std::vector<std::string> names;
  auto close_all = [&] {
    for (const dos::SyncJob& job : jobs) ::close(job.Fd);
  };
  for (const fs::path& path : paths) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      const int os_error = errno;
      close_all();
      dos::FailFromErrno(os_error, Here::current(), path.string());
    }
    jobs.push_back({fd, false});
    names.push_back(path.string());
  }
  for (const fs::path& folder : folders) {
    const int fd = OpenDirectory(folder);
    if (fd < 0) continue;  // a folder that cannot be opened is left as it is
    jobs.push_back({fd, false});
    names.push_back(folder.string());
  }
  dos::SyncPool syncs;
  syncs.Run(jobs);
  close_all();
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].Error != 0) dos::FailFromErrno(jobs[i].Error, Here::current(), names[i]);
  }
}

std::string OpenYear(const InstallationSettings& settings) {
  if (!settings.ContribYear.empty()) return settings.ContribYear;
  return "20" + MakeClock(settings.Today)->TodayMmddyy().substr(4, 2);
}

// Nothing is closed while something of the year is not where it belongs yet.
void RefuseWhatWaits(FileSystem& files, const fs::path& directory,
                     const InstallationSettings& settings, const FileSet& set,
                     const std::string& year) {
  if (fs::exists(directory / kJournalFile)) {
    throw Refusal{std::string(kJournalFile) +
                  " holds a unit of work that a cut left half done: start the system once so "
                  "that it is put back (pewsetup check names it), then close the year"};
  }
  if (files.Exists(set.Data(kDepslipSpl))) {
    const int last =
        LastDepslipRecord(*files.OpenRandom(set.Data(kDepslipSpl), kDepslipRecordLength));
    if (last > 1) {
      throw Refusal{std::to_string(last - 1) + " saved contributions wait in " +
                    std::string(kDepslipSpl) +
                    " for their deposit slip: print it in contribution entry (master menu 1, "
                    "[ESC] and Print) first"};
    }
  }
  if (files.Exists(set.Data(kGivsumSpl))) {
    const int last = LastGivsumRecord(*files.OpenRandom(set.Data(kGivsumSpl), kGivsumRecordLength));
    if (last > 1) {
      throw Refusal{"the giving summary saved in " + std::string(kGivsumSpl) +
                    " waits to be printed: print it in contribution entry (master menu 1, "
                    "[ESC] and Print) first"};
    }
  }
  // A year with its history file was closed before: the open year is then one brought back by
  // the retrieval, whose closing would overwrite the year after it.
  if (files.Exists(GivingHistoryName(set, year)) &&
      files.OpenRandom(GivingHistoryName(set, year), kGivingHistoryRecordLength)->RecordCount() >
          0) {
    throw Refusal{year + " was closed before (" + GivingHistoryName(set, year) +
                  " is there): a year brought back by the retrieval is not closed again; go "
                  "back to the open year as the README says"};
  }
  int damage = 0;
  std::string first;
  for (const CheckProblem& p : CheckInstallation(files, settings)) {
    if (p.Warning) continue;
    if (damage++ == 0) first = p.Text();
  }
  if (damage > 0) {
    throw Refusal{"pewsetup check finds " + std::to_string(damage) + " problem" +
                  (damage == 1 ? "" : "s") + " (the first: " + first +
                  "): mend the files, then close the year"};
  }
}

// The files the closing changes: kept in closed-years/YEAR before it.
std::vector<KeptFile> ClosedYearFiles(const FileSet& set, const std::string& year) {
  return {{kPewsIni, KeptFile::Place::kInstallation},
          {set.System(kEnvNdx), KeptFile::Place::kSystem},
          {set.System(kEnvnyNdx), KeptFile::Place::kSystem},
          {set.Data(kMemconDat), KeptFile::Place::kData},
          {JournalName(set), KeptFile::Place::kData},
          {set.Data(kAccountsDat), KeptFile::Place::kData},
          {GivingHistoryName(set, year), KeptFile::Place::kData}};
}

// A file of the closing copied into closed-years/YEAR: its name, its copy's, and the bytes the
// copy was written from.
struct ClosedYearCopy {
  std::string File;
  std::string Copy;
  std::string_view Bytes;
};

// The files the closing changes, `bytes` as read (ReadKept), copied into closed-years/YEAR:
// written aside first and put in place by one rename, so a copy there is always whole.
std::vector<ClosedYearCopy> KeepClosedYear(
    FileSystem& files, const fs::path& directory, const FileSet& set, const std::string& year,
    const std::map<std::string, std::string>& bytes) {
  const std::string folder = std::string(kClosedYearsFolder) + "/" + year;
  const std::string aside = folder + ".partial";
  std::error_code ignored;
  fs::remove_all(directory / aside, ignored);
  const std::vector<KeptFile> kept = ClosedYearFiles(set, year);
  const std::vector<KeptFile> copied = WriteCopies(files, set, aside, kept, bytes);
  std::vector<fs::path> written;
  for (const KeptFile& file : copied) written.push_back(files.Resolve(KeptName(aside, set, file)));
  SyncNewFiles(written, files.Resolve(aside));
  // A copy left by a closing of this year that did not happen (cut, refused by a full disk)
  // holds the same year's files from before; the new one takes its place.
  fs::remove_all(directory / folder, ignored);
  std::error_code failed;
  fs::rename(directory / aside, directory / folder, failed);
  if (failed) throw fs::filesystem_error("cannot put " + folder + " in place", failed);
  SyncDirectory(directory / kClosedYearsFolder);
  // WriteCopies copies the files of `kept` that `bytes` holds, in their order.
  std::vector<ClosedYearCopy> copies;
  auto from = kept.begin();
  for (const KeptFile& file : copied) {
    while (!bytes.contains(from->Installed)) ++from;
    copies.push_back({file.Installed, KeptName(folder, set, file), bytes.at(from->Installed)});
    ++from;
  }
  return copies;
}

// ENV.NDX gets next year's pledges, frequency and prepaid amounts from ENVNY.NDX and no chains;
// ENVNY.NDX keeps each envelope beside it, its pledges 0 until the next year's are made. From the
// bytes of both as read whole (`this_year`, `next_year`): an entry that ENVNY.NDX lacks reads as
// a free one, blank.
void TurnPledges(std::string_view this_year, std::string_view next_year, RandomFile& env,
                 RandomFile& envny) {
  constexpr size_t kLength = kEnvNdxRecordLength;
  constexpr TextField kPledges{kEnvelopePledgeField.Offset,
                               kEnvelopePledgeField.Width * kPledgeCategories};
  constexpr TextField kPrepaid{kEnvelopePrepaidField.Offset,
                               kEnvelopePrepaidField.Width * kPledgeCategories};
  constexpr size_t kFrequency = kEnvelopeFrequencyField.Offset;
  const size_t count = this_year.size() / kLength;
  const size_t next_count = next_year.size() / kLength;
  const std::string missing = EnvelopeIndexEntry().Encode();
  std::string nothing_pledged;
  for (int k = 0; k < kPledgeCategories; ++k) nothing_pledged += PledgeText(0);
  std::string turned(this_year.substr(0, count * kLength));
  std::string emptied(count * kLength, '\0');
  for (size_t r = 0; r < count; ++r) {
    char* entry = turned.data() + r * kLength;
    const char* next = r < next_count ? next_year.data() + r * kLength : missing.data();
    EncodeInt16(entry + 4, 0);  // no chain
    if (DecodeInt16(entry) != kFreeEnvelope) {
      std::copy_n(next + kPledges.Offset, kPledges.Width, entry + kPledges.Offset);
      std::copy_n(next + kPrepaid.Offset, kPrepaid.Width, entry + kPrepaid.Offset);
      // The way a member pays stays unless next year's entry says otherwise.
      if (next[kFrequency] != ' ' && next[kFrequency] != '\0') entry[kFrequency] = next[kFrequency];
    }
    char* beside = emptied.data() + r * kLength;
    std::copy_n(entry, 4, beside);  // envelope and member
    EncodeInt16(beside + 4, 0);
    std::copy(nothing_pledged.begin(), nothing_pledged.end(), beside + kPledges.Offset);
    beside[kFrequency] = entry[kFrequency];
    std::copy(nothing_pledged.begin(), nothing_pledged.end(), beside + kPrepaid.Offset);
  }
  env.PutRecords(1, turned);
  envny.PutRecords(1, emptied);
  envny.Truncate(static_cast<int>(count));
}

// The yearly figures of the chart. With the contribution journal the whole chart is the year's
// (the archive keeps it with the year): every account's current balance and month amounts start
// again at nothing. With the ledger journal the chart is the general ledger's, which closes its
// own (fiscal) year: only the contribution accounts' month amounts, which count the calendar
// months of the contribution year, are cleared. Beginning balances and budgets stay: they are the
// office's plans for the fiscal year.
void ClearYearlyFigures(RandomFile& accounts, bool ledger) {
  const AccountsHeader header = ReadAccountsHeader(accounts);
  const int last = std::min(header.LastRecordValue(), accounts.RecordCount());
  if (last < 2) return;
  const std::string old = accounts.GetRecords(2, last - 1);
  std::string cleared;
  cleared.reserve(old.size());
  for (int r = 2; r <= last; ++r) {
    AccountRecord a = AccountRecord::Decode(std::string_view(old).substr(
        static_cast<size_t>(r - 2) * kAccountsRecordLength, kAccountsRecordLength));
    const int64_t number = FieldValue(a.AccountNumber);
    const bool contribution =
        number > kContributionAccountBase && number < kContributionAccountBase + 100;
    if (!ledger || contribution) {
      for (std::string& slot : a.MonthAmounts) slot = std::string(kAccountAmountWidth, ' ');
    }
    if (!ledger) a.CurrentBalance = BalanceText(0);
    cleared += a.Encode();
  }
  accounts.PutRecords(2, cleared);
}

}  // namespace

std::optional<YearClosing> CloseContributionYear(FileSystem& files, const fs::path& directory,
                                                 const InstallationSettings& settings,
                                                 std::string* refusal) {
  const FileSet set = InstallationFileSet(settings);
  YearClosing closing;
  closing.ClosedYear = OpenYear(settings);
  try {
    if (closing.ClosedYear.size() != 4 ||
        closing.ClosedYear.find_first_not_of("0123456789") != std::string::npos ||
        closing.ClosedYear == "9999") {
      throw Refusal{"PEWS.INI names no contribution year that can be closed (\"" +
                    closing.ClosedYear + "\")"};
    }
    closing.OpenedYear = std::to_string(std::stoi(closing.ClosedYear) + 1);
    RefuseWhatWaits(files, directory, settings, set, closing.ClosedYear);
    closing.Kept = std::string(kClosedYearsFolder) + "/" + closing.ClosedYear;
    // Each file the closing changes read once, for its copy and for the closing itself. (The
    // check reads its own: copies of these bytes handed to it would cost more than its reads.)
    const std::map<std::string, std::string> bytes =
        ReadKept(files, ClosedYearFiles(set, closing.ClosedYear));
    auto read = [&bytes](const std::string& name) {
      const auto found = bytes.find(name);
      return found == bytes.end() ? std::string_view() : std::string_view(found->second);
    };
    auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
    std::vector<std::string> pledge_records;
    for (int k = 0; k < 3; ++k) pledge_records.push_back(sysfl->Get(kSysflPledgeAccount1 + k));
    sysfl.reset();
    const std::vector<int> pledge_codes = PledgeAccountCodes(pledge_records);
    const std::string_view this_year = read(set.System(kEnvNdx));
    const std::string_view next_year = read(set.System(kEnvnyNdx));
    const std::string_view chains = read(set.Data(kMemconDat));
    // The history is summed from the bytes while the copies are written and wait for the disk:
    // it only reads them, and nothing writes them.
    std::future<GivingHistory> summed = std::async(std::launch::async, [&] {
      return SumGivingHistory(this_year, chains, pledge_codes);
    });
    const std::vector<ClosedYearCopy> copies =
        KeepClosedYear(files, directory, set, closing.ClosedYear, bytes);
    const GivingHistory history = summed.get();
    closing.Members = history.Header.MemberCount;
    auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    auto envny = files.OpenRandom(set.System(kEnvnyNdx), kEnvNdxRecordLength);
    auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    auto journal = files.OpenRandom(JournalName(set), kJournalRecordLength);
    auto accounts = files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
    const JournalHeader counters = ReadJournalHeader(*journal);

    UnitOfWork unit(files);
    // The copies just made safe in closed-years hold every byte the unit's journal would keep,
    // and the commit takes them from the bytes the copies were written from.
    for (const ClosedYearCopy& copy : copies) files.KeptCopyFrom(copy.File, copy.Copy, copy.Bytes);
    auto giving =
        files.OpenRandom(GivingHistoryName(set, closing.ClosedYear), kGivingHistoryRecordLength);
    giving->Truncate(0);
    WriteGivingHistory(*giving, history);
    TurnPledges(this_year, next_year, *env, *envny);
    memcon->Truncate(1);
    if (set.LedgerJournal) {
      // The ledger's journal keeps its records, and the transaction numbers go on, so that each
      // line there names one transaction.
      WriteCounters(*journal, counters.LastJournalRecord, counters.LastTransaction, *memcon,
                    kFirstBlock);
    } else {
      journal->Truncate(1);
      WriteCounters(*journal, 0, 0, *memcon, kFirstBlock);
    }
    ClearYearlyFigures(*accounts, set.LedgerJournal);
    PutContributionYear(files, closing.OpenedYear);
    unit.Commit();
  } catch (const Refusal& r) {
    *refusal = r.Message;
    return std::nullopt;
  } catch (const RunTimeError& e) {
    *refusal = "file error " + std::to_string(e.Number) +
               (e.Subject.empty() ? "" : " on " + e.Subject) +
               (e.Reason.empty() ? "" : ": " + e.Reason);
    return std::nullopt;
  } catch (const fs::filesystem_error& e) {
    *refusal = e.what();
    return std::nullopt;
  }
  return closing;
}

int RunCloseYearCommand(const fs::path& directory, const std::vector<std::string>& args,
                        std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    err << "usage: pewsetup close-year\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  if (!installation) {
    err << "pewsetup close-year: " << error << "\n";
    return 1;
  }
  const std::unique_ptr<FileSystem> files = JournaledFiles(*installation);
  const std::optional<YearClosing> closing =
      CloseContributionYear(*files, directory, installation->Settings, &error);
  if (!closing) {
    err << "pewsetup close-year: " << error << "; nothing was changed\n";
    return 1;
  }
  out << CloseYearReport(*closing) << "\n";
  return 0;
}

std::string CloseYearReport(const YearClosing& closing) {
  return closing.ClosedYear + " is closed and " + closing.OpenedYear + " open: giv" +
         closing.ClosedYear + ".dat holds " + std::to_string(closing.Members) +
         " members' pledges and giving; the files as they were are in " + closing.Kept;
}

}  // namespace pews
