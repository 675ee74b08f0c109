// pewsetup demo: a sample church. Members, envelopes and pledges, a fuller chart of accounts with
// payees, and the Sunday contributions of the contribution year up to today filed, posted and
// counted as the contribution entry files them, so that every program has something to show.

#include <algorithm>
#include <array>
#include <chrono>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <random>

#include "common/system_files.h"
#include "formats/account_chains.h"
#include "formats/account_edits.h"
#include "formats/accounts.h"
#include "formats/contribution_batch.h"
#include "formats/contributions.h"
#include "formats/env_index.h"
#include "formats/field_text.h"
#include "formats/giving_history.h"
#include "formats/journal.h"
#include "formats/member_files.h"
#include "formats/spool.h"
#include "formats/vendors.h"
#include "pewsetup/demo_command.h"
#include "pewsetup/init_command.h"
#include "pewsetup/member_import.h"
#include "pewsetup/setup_installation.h"
#include "platform/clock.h"
#include "platform/file_image.h"
#include "platform/run_time_error.h"

namespace pews {
namespace {

constexpr uint32_t kSeed = 1887;
constexpr int kTransactionBudget = 90000;
constexpr int64_t kYearBudgetCents = 80'000'000;  // the year's total must fit one balance field
constexpr int kPledgeCodes[] = {1, 2, 3};
constexpr int kLooseOfferingCode = 4;
constexpr int kSpecialOfferingCode = 5;
constexpr int kPastYears = 5;  // the history report reads as many

// clang-format off
constexpr const char* kLastNames[] = {
    "ANDERSON", "BAKER", "CARLSON", "DAVIS", "ERICKSON", "FISCHER", "GARCIA", "HANSEN",
    "IVERSON", "JOHNSON", "KELLER", "LARSON", "MARTIN", "NELSON", "OLSON", "PETERSON",
    "QUINN", "RASMUSSEN", "SCHMIDT", "THOMPSON", "UNDERWOOD", "VOGEL", "WAGNER", "YOUNG",
    "ZIMMERMAN", "BERG", "CHRISTENSEN", "DAHL", "ENGSTROM", "FORD", "GUSTAFSON", "HOLM",
    "JENSEN", "KRUEGER", "LUND", "MILLER", "NORDSTROM", "O'BRIEN", "PAULSON", "SWANSON"};
constexpr const char* kMaleNames[] = {
    "ARTHUR", "BERNARD", "CARL", "DAVID", "EDWARD", "FRANK", "GEORGE", "HAROLD", "JAMES",
    "KENNETH", "LEONARD", "MICHAEL", "NORMAN", "OSCAR", "PAUL", "RICHARD", "STEVEN", "THOMAS",
    "WALTER", "WILLIAM"};
constexpr const char* kFemaleNames[] = {
    "ALICE", "BETTY", "CAROL", "DOROTHY", "ELEANOR", "FRANCES", "GRACE", "HELEN", "IRENE",
    "JUDITH", "KAREN", "LOIS", "MARGARET", "NANCY", "PATRICIA", "RUTH", "SUSAN", "VIRGINIA",
    "ANN", "JOAN"};
constexpr const char* kStreets[] = {
    "ELM ST", "MAPLE AVE", "OAK DR", "CHURCH ST", "MAIN ST", "LAKEVIEW RD", "PINE CT",
    "RIVER RD", "HILLCREST LN", "MEADOW WAY"};
constexpr const char* kCities[] = {"SPRINGFIELD", "RIVERTON", "LAKEWOOD", "FAIRVIEW"};
// Paired with kCities by position; DemoMembers picks one index, 0 to 3, for both.
constexpr const char* kZips[] = {"62701", "62702", "62704", "62707"};

struct DemoAccount {
  const char* Number;
  const char* Name;
  int64_t AnnualBudget;  // cents, 0 = none
};
constexpr DemoAccount kDemoAccounts[] = {
    {"101100", "CHECKING ACCOUNT", 0},     {"101200", "SAVINGS ACCOUNT", 0},
    {"201000", "OTHER INCOME", 0},         {"201100", "INTEREST INCOME", 0},
    {"401000", "SALARIES", 6'000'000},     {"402000", "UTILITIES", 900'000},
    {"403000", "MINISTRY EXPENSES", 1'200'000}, {"404000", "MISSIONS SUPPORT", 1'500'000},
    {"800100", "CITY POWER & LIGHT", 0},   {"800200", "VALLEY WATER CO", 0},
    {"800300", "MISSION BOARD", 0}};
struct DemoPayee {
  const char* Account;
  const char* Name;
  const char* PayableTo;
  const char* Address;
  int64_t Payment;
};
// Account repeats a number from kDemoAccounts, so that each payee has an account in the chart.
// Payments are cents, like the budgets: 42500 is $425.00.
constexpr DemoPayee kDemoPayees[] = {
    {"800100", "CITY POWER & LIGHT", "CITY POWER & LIGHT", "PO BOX 100", 42500},
    {"800200", "VALLEY WATER CO", "VALLEY WATER COMPANY", "12 RESERVOIR RD", 6000},
    {"800300", "MISSION BOARD", "SYNOD MISSION BOARD", "400 CENTRAL AVE", 125000}};
// clang-format on

class DemoRandom {
 public:
  explicit DemoRandom(uint32_t seed) : engine_(seed) {}
  // 0 .. n - 1, the same on every machine (no library distributions).
  int Below(int n) { return static_cast<int>(engine_() % static_cast<uint32_t>(n)); }
  // Takes one draw whatever the percentage, so 0 never succeeds and 100 always does, but the
  // sequence moves on either way.
  bool Chance(int percent) { return Below(100) < percent; }
  template <typename T, size_t N>
  const T& Pick(const T (&items)[N]) {
    // N is the array's own length, so a list can grow without other edits; a longer list does
    // change which items the same seed picks.
    return items[Below(static_cast<int>(N))];
  }

 private:
  // The standard fixes this engine's output for a given seed, which is what makes the draws
  // repeatable.
  std::mt19937 engine_;
};

std::string TwoDigits(int n) { return ZeroPadded(n, 2); }

// A giver's habits: what the sample church's contributions are made of.
struct Giver {
  int EnvelopeRecord = 0;  // in ENV.NDX
  EnvelopeIndexEntry Entry;
  std::array<int64_t, 3> Pledge{};  // cents of each category, as the entry holds them
  int64_t Weekly = 0;               // cents
  bool Pledger = false;
  int Periods = 1;  // of the pledge's frequency in a year
  bool Building = false;
  bool Check = false;
  // Advances with each check the giver writes, so one giver's checks run in sequence through the
  // year.
  int NextCheck = 0;
};

// The next household of the sample church's members, drawn from `random` (its head first):
// members `made` + 1 on, while there are fewer than `count`; `envelope` the last envelope number
// given.
void DrawHousehold(DemoRandom& random, int count, bool full, int& made, int& envelope,
                   std::vector<SetupMember>& household) {
  const std::string last = random.Pick(kLastNames);
  const std::string street = std::to_string(100 + random.Below(9800)) + " " + random.Pick(kStreets);
  const int city = random.Below(4);
  const int size = 1 + random.Below(4);
  const int head = made + 1;
  const bool seasonal = full && random.Chance(6);
  for (int i = 0; i < size && made < count; ++i, ++made) {
    SetupMember& m = household.emplace_back();
    const bool male = (i == 0) == (random.Below(10) < 8);
    m.LastName = last;
    m.FirstName = male ? random.Pick(kMaleNames) : random.Pick(kFemaleNames);
    m.MiddleInitial = std::string(1, static_cast<char>('A' + random.Below(26)));
    m.Title = i >= 2 ? "" : (male ? "MR" : (i == 0 ? "MS" : "MRS"));
    m.AddressLine1 = street;
    m.City = kCities[city];
    m.State = "IL";
    m.Zip = std::string(kZips[city]) + (random.Chance(30) ? "1234" : "");
    // Heads of household and a few grown members give with envelopes of their own; numbers
    // leave a gap here and there, as numbers taken away do.
    if (i == 0 || (i == 1 && random.Chance(15))) {
      envelope += 1 + (random.Chance(10) ? 1 : 0);
      if (envelope <= 9999) m.Envelope = envelope;
    }
    if (full) {
      m.Sex = male ? "M" : "F";
      m.HouseholdHead = head;
      m.RelationCode = TwoDigits(i == 0 ? 1 : (i == 1 ? 2 : 3));
      if (i == 1 && random.Chance(20)) {
        m.RelationCode = TwoDigits(2 + 14);
        m.PreferredName = male ? "BUD" : "PEG";
      }
      if (seasonal) {
        m.SeasonalStreet = "9 PALM BEACH RD";
        m.SeasonalCity = "NAPLES";
        m.SeasonalState = "FL";
        m.SeasonalZip = "34102";
        m.SeasonalFrom = "1101";
        m.SeasonalTo = "0331";
      }
    }
    if (m.Envelope > 0 && random.Chance(55)) {
      m.Frequency = random.Chance(70) ? "W" : (random.Chance(50) ? "M" : "A");
      // A year's pledge, stored as the amount of each period of its frequency, as the
      // statements and reports read it.
      std::array<int64_t, 3> year{};
      year[0] = (520 + 52 * random.Below(90)) * 100;
      if (random.Chance(30)) year[1] = (100 + 50 * random.Below(20)) * 100;
      if (random.Chance(10)) year[2] = (50 + 25 * random.Below(8)) * 100;
      if (random.Chance(8)) m.Prepaid[0] = year[0] / 4;
      const int periods = PaymentsPerYear(m.Frequency);
      for (int k = 0; k < 3; ++k) {
        m.Pledge[k] = year[k] / periods;
        m.NextYearPledge[k] = m.Pledge[k] / 100 * (100 + random.Below(11));
      }
    }
  }
}

// The code counts and the kinds of attendance of the sample church, which keeps its members in
// the full member file: occupation 12, geographic area 6, talent 10, interest 10, shut-in type 3,
// group 8, membership type 3.
constexpr const char* kDemoCodeCounts = "1206101000030800000003";
constexpr const char* kDemoAttendance = "Worship, Sunday school, Bible study";
constexpr int kWorship = 1;
constexpr int kSundaySchool = 2;
constexpr int kBibleStudy = 3;
constexpr const char* kSingle[] = {"S", "W", "D"};

// PEWS.INI with the sample church's code counts and kinds of attendance where it has none: the
// `code_counts =` line given its value, the attendance line put after it; the rest of the text
// (comments included) as it was.
void SetDemoCodes(const SetupInstallation& installation, InstallationSettings& settings) {
  if (!settings.CodeCounts.empty() || !settings.AttendanceKinds.empty()) return;
  const std::filesystem::path ini = installation.Directory / kPewsIni;
  std::ifstream in(ini, std::ios::binary);
  if (!in) return;
  const std::string text_read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::string text = text_read;
  const size_t at = text.find("code_counts =");
  if (at == std::string::npos) return;
  const size_t end = text.find('\n', at);
  const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
  std::string value_line = "code_counts = " + std::string(kDemoCodeCounts);
  if (const size_t comment = line.find(';'); comment != std::string::npos) {
    value_line += " " + line.substr(comment);
  }
  text.replace(at, line.size(),
               value_line + "\nattendance = " + kDemoAttendance + "   ; AttendanceNames");
  std::ofstream out(ini, std::ios::binary | std::ios::trunc);
  out << text;
  settings.CodeCounts = kDemoCodeCounts;
  settings.AttendanceKinds = {"Worship", "Sunday school", "Bible study"};
}

// MMDDYYYY of a day of `year` in `month`, on a day that every month has.
std::string DemoDate(DemoRandom& random, int year, int month = 0) {
  const int m = month > 0 ? month : 1 + random.Below(12);
  return TwoDigits(m) + TwoDigits(1 + random.Below(28)) + ZeroPadded(year, 4);
}

// A code list of 1 to `most` codes out of 1..count.
std::string DemoCodes(DemoRandom& random, int count, int most) {
  std::vector<int> codes;
  const int n = 1 + random.Below(most);
  for (int i = 0; i < n; ++i) {
    const int code = 1 + random.Below(count);
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  std::sort(codes.begin(), codes.end());
  return CodeList(codes);
}

std::string Lowercase(std::string text) {
  std::string out;
  for (const char c : text) {
    if (std::isalpha(static_cast<unsigned char>(c))) {
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return out;
}

// What the listings select by, for the sample church's members, from a stream of its own (so
// that the members, pledges and contributions stay as they were): status and marital status,
// telephone and e-mail by household, dates that fit each person's age, school grades, carrier
// routes, code lists, a few members gone, and attendance at worship, Sunday school and Bible
// study on the Sundays (and Wednesdays) of the year up to today.
void FillHouseholdDetails(DemoRandom& random, std::vector<SetupMember>& household,
                          const std::string& today, int year,
                          const std::vector<std::string>& sundays) {
  const int this_year = 2000 + std::stoi(today.substr(4, 2));
  const bool couple = household.size() > 1 && FieldValue(household[1].RelationCode) % 14 == 2;
  const int head_age = 28 + random.Below(60);
  const std::string phone = "21755501" + TwoDigits(random.Below(100));
  const std::string route = (random.Chance(80) ? "C0" : "R0") + TwoDigits(1 + random.Below(12));
  const std::string married =
      DemoDate(random, std::min(this_year, this_year - head_age + 22 + random.Below(8)));
  const bool shut_in = head_age > 78 && random.Chance(40);
  const bool gone = random.Chance(3);
  for (SetupMember& m : household) {
    const int relation = static_cast<int>(FieldValue(m.RelationCode)) % 14;
    const bool child = relation == 3;
    const int a = relation == 1   ? head_age
                  : relation == 2 ? std::max(20, head_age - 4 + random.Below(9))
                                  : std::max(1, std::min(head_age - 20, 2 + random.Below(25)));
    const int born = this_year - a;
    m.BirthDate = DemoDate(random, born);
    m.Telephone = phone;
    m.CarrierRoute = route;
    m.MaritalStatus = child ? (a >= 18 ? "S" : "") : (couple ? "M" : random.Pick(kSingle));
    if (couple && !child) m.MarriageDate = married;
    m.Status = child && a < 18 ? "C" : (random.Chance(85) ? "A" : (random.Chance(60) ? "I" : "P"));
    if (m.Status != "P") {
      // A day of a year after the birth year, so that no date comes before the birth.
      const int joined = std::max(born + (child ? 1 : 18), this_year - 40 + random.Below(40));
      m.MembershipDate = DemoDate(random, std::min(joined, this_year));
      m.MembershipType = child ? "2" : (random.Chance(90) ? "1" : "3");
    }
    if (random.Chance(70)) {
      m.BaptismDate = DemoDate(random, std::min(this_year, born + (random.Chance(70) ? 1 : 12)));
    }
    if (a >= 14 && random.Chance(60)) m.CDate = DemoDate(random, born + 14, 5);
    if (a >= 5 && a <= 17) m.SchoolGrade = a == 5 ? "K" : std::to_string(a - 5);
    if (!child && random.Chance(60)) {
      m.Email = Lowercase(m.FirstName) + "." + Lowercase(m.LastName) + "@example.org";
    }
    if (!child) {
      m.Occupation = TwoDigits(1 + random.Below(12));
      if (random.Chance(50)) m.Talents = DemoCodes(random, 10, 3);
      if (random.Chance(50)) m.Interests = DemoCodes(random, 10, 3);
    }
    m.GeographicArea = TwoDigits(1 + static_cast<int>(FieldValue(route.substr(2))) % 6);
    if (random.Chance(40)) m.PresentGroups = DemoCodes(random, 8, 2);
    if (random.Chance(20)) m.PastGroups = DemoCodes(random, 8, 2);
    if (shut_in && !child) m.ShutIn = TwoDigits(1 + random.Below(3));
    if (shut_in || random.Chance(15)) m.LastVisitDate = DemoDate(random, this_year);
    if (random.Chance(20)) m.PastoralDate = DemoDate(random, this_year);
    if (gone) {
      m.Status = "H";
      m.TerminationDate = DemoDate(random, this_year - random.Below(2));
      m.TerminationType = std::to_string(1 + random.Below(3));
    }
    // Only days up to today: a date drawn this year that is later than today is moved back.
    for (std::string* date : {&m.LastVisitDate, &m.PastoralDate, &m.TerminationDate,
                              &m.MembershipDate, &m.BaptismDate, &m.CDate, &m.MarriageDate}) {
      if (date->size() == 8 && std::stoi(date->substr(4)) == this_year &&
          date->substr(0, 4) > today.substr(0, 4)) {
        *date = today.substr(0, 4) + date->substr(4);
      }
    }
    // Attendance of the open year: the regular ones most Sundays, the others now and then.
    if (gone || m.Status == "P" || sundays.empty()) continue;
    const int worship = random.Chance(60) ? 85 : 25;
    const bool school = !m.SchoolGrade.empty() && random.Chance(70);
    const bool study = !child && random.Chance(15);
    Attendance w{0, kWorship, year, {}}, ss{0, kSundaySchool, year, {}},
        bs{0, kBibleStudy, year, {}};
    for (const std::string& sunday : sundays) {
      if (random.Chance(worship)) w.MonthDays.push_back(sunday.substr(0, 4));
      if (school && random.Chance(80)) ss.MonthDays.push_back(sunday.substr(0, 4));
      if (study && random.Chance(70)) {
        // The Wednesday after, while it is in the year and not past today.
        using namespace std::chrono;
        const sys_days day = sys_days{std::chrono::year{year} / std::stoi(sunday.substr(0, 2)) /
                                      std::stoi(sunday.substr(2, 2))} +
                             days{3};
        const year_month_day ymd{day};
        const std::string mmdd = TwoDigits(static_cast<int>(static_cast<unsigned>(ymd.month()))) +
                                 TwoDigits(static_cast<int>(static_cast<unsigned>(ymd.day())));
        if (ymd.year() == std::chrono::year{year} &&
            (year < this_year || (year == this_year && mmdd <= today.substr(0, 4)))) {
          bs.MonthDays.push_back(mmdd);
        }
      }
    }
    for (Attendance* kind : {&w, &ss, &bs}) {
      if (!kind->MonthDays.empty()) m.Attended.push_back(std::move(*kind));
    }
  }
}

// Adds only what is not there yet: an account or payee already found under its number is left as
// it is.
void AddDemoAccounts(RandomFile& accounts, RandomFile& vendors) {
  for (int code = 1; code <= kInitialContributionAccounts; ++code) {
    if (!FindContributionAccount(accounts, code).Found) {
      // Indexed by code - 1, so it needs one name for each code up to
      // kInitialContributionAccounts.
      static constexpr const char* kNames[] = {"GENERAL FUND", "BUILDING FUND", "MISSIONS",
                                               "LOOSE OFFERING", "SPECIAL OFFERING"};
      AppendAccount(accounts, std::to_string(kContributionAccountBase + code), kNames[code - 1]);
    }
  }
  for (const DemoAccount& a : kDemoAccounts) {
    if (FindAccount(accounts, a.Number).Found) continue;
    const int record = AppendAccount(accounts, a.Number, a.Name);
    if (a.AnnualBudget > 0) {
      // AppendAccount takes just a number and a name. The new record is read back and rewritten
      // with its budget, which keeps whatever else the append put in it.
      AccountRecord account = ReadAccount(accounts, record);
      account.BudgetType = "A";
      account.BudgetAmounts[0] = SlotText(a.AnnualBudget);
      WriteAccount(accounts, record, account);
    }
  }
  for (const DemoPayee& p : kDemoPayees) {
    if (FindVendor(vendors, p.Account).Found) continue;
    VendorRecord v;
    v.VendorAccountName = Fit(p.Name, 20);
    v.PayableTo = Fit(p.PayableTo, 20);
    v.VendorAddress = Fit(p.Address, 20);
    v.VendorCity = Fit("SPRINGFIELD", 15);
    v.VendorState = "IL";
    v.VendorZip = Fit("62701", 9);
    v.VendorPhone = "2175550100";
    v.StandardPayment = SlotText(p.Payment);
    v.VendorNumber = Fit("C-" + std::string(p.Account), 16);
    v.VendorAccount = p.Account;
    v.ExpiresDate = "123199";
    v.EstablishedDate = "010190";
    AppendVendor(vendors, v);
  }
}

// The Sundays of `year` up to `today` (MMDDYY, the day itself included) as MMDDYY.
std::vector<std::string> Sundays(int year, const std::string& today) {
  using namespace std::chrono;
  // The two-digit year is taken as 20YY.
  const sys_days last{std::chrono::year{2000 + std::stoi(today.substr(4, 2))} /
                      std::stoi(today.substr(0, 2)) / std::stoi(today.substr(2, 2))};
  std::vector<std::string> dates;
  sys_days day{std::chrono::year{year} / January / 1};
  while (weekday{day} != Sunday) day += days{1};
  // Stops at the end of the year or at today, whichever is first. For 2023, whose January 1 is a
  // Sunday, the list starts with 010123; a year that has not begun gives an empty list.
  for (; year_month_day{day}.year() == std::chrono::year{year} && day <= last; day += days{7}) {
    const year_month_day ymd{day};
    dates.push_back(TwoDigits(static_cast<int>(static_cast<unsigned>(ymd.month()))) +
                    TwoDigits(static_cast<int>(static_cast<unsigned>(ymd.day()))) +
                    TwoDigits(year % 100));
  }
  return dates;
}

// The history files of the five years before `year`, as the closing of each left them: the
// givers of the open year (fewer the farther back: the newest members joined since), their
// pledges a little lower each year back, their giving a whole year of their habits give or take
// a tenth, each year's figures drawn from a stream of its own.
void WritePastYears(FileSystem& files, const FileSet& set, const std::vector<Giver>& all,
                    int percent, int64_t most, int year) {
  std::vector<const Giver*> givers;
  givers.reserve(all.size());
  for (const Giver& g : all) givers.push_back(&g);
  std::stable_sort(givers.begin(), givers.end(), [](const Giver* a, const Giver* b) {
    return a->Entry.MemberNumber < b->Entry.MemberNumber;
  });
  int highest_member = 0;
  for (const Giver& g : all) highest_member = std::max(highest_member, g.Entry.MemberNumber);
  for (int back = 1; back <= kPastYears; ++back) {
    const int past = year - back;
    DemoRandom random(kSeed + static_cast<uint32_t>(past));
    GivingHistory history;
    for (int k = 0; k < 3; ++k) history.Header.PledgeCodes[k] = TwoDigits(kPledgeCodes[k]);
    const int64_t members_then = static_cast<int64_t>(highest_member) * (100 - 4 * back) / 100;
    history.Members.reserve(givers.size());
    for (const Giver* giver : givers) {
      const Giver& g = *giver;
      const EnvelopeIndexEntry& e = g.Entry;
      if (e.MemberNumber > members_then) continue;
      const bool pledged = g.Pledger && !random.Chance(6 * back);
      // A year of Sundays of the giver's habits, in whole dollars.
      auto year_of = [&](int64_t weekly) {
        return weekly * 52 * percent / 100 * (90 + random.Below(21)) / 100 / 100 * 100;
      };
      GivingHistoryRecord r;
      r.MemberNumber = e.MemberNumber;
      r.Frequency = pledged ? e.Frequency : " ";
      for (int k = 0; k < 3 && pledged; ++k) {
        const int64_t then = g.Pledge[k] * (100 - back * (2 + random.Below(2))) / 100;
        r.Pledge[k] = static_cast<float>(then / 100 * 100);
      }
      const int64_t gift = year_of(g.Weekly);
      if (pledged) {
        r.Giving[0] = static_cast<float>(gift);
      } else {
        r.Giving[3] = static_cast<float>(gift);
      }
      if (g.Building) {
        r.Giving[1] =
            static_cast<float>(year_of(std::min(g.Pledge[1] * g.Periods / 52 + 100, most)));
      }
      if (g.Pledge[2] > 0) r.Giving[2] = static_cast<float>(year_of(100 * random.Below(8)));
      if (random.Chance(40)) r.Giving[3] += 1000.0f;  // the Christmas offering
      history.Members.push_back(std::move(r));
    }
    history.Header.MemberCount = static_cast<int>(history.Members.size());
    auto file =
        files.OpenRandom(GivingHistoryName(set, std::to_string(past)), kGivingHistoryRecordLength);
    file->Truncate(0);
    WriteGivingHistory(*file, history);
  }
}

}  // namespace

bool MakeDemoChurch(SetupInstallation& installation, int member_count, std::string* error) {
  FileSystem& files = *installation.Files;
  const FileSet& set = installation.Set;
  // The church ends at today: the `today` of PEWS.INI, else the computer's date. An empty year
  // is this year, as the menus take it.
  const std::string today = MakeClock(installation.Settings.Today)->TodayMmddyy();
  const std::string year_text = installation.Settings.ContribYear.empty()
                                    ? "20" + today.substr(4, 2)
                                    : installation.Settings.ContribYear;
  if (year_text.size() != 4 || year_text.find_first_not_of("0123456789") != std::string::npos) {
    *error = "PEWS.INI names no contribution year (four digits) for the contributions";
    return false;
  }
  try {
    auto mas = files.OpenRandom(set.System(kMasNdx), kMasNdxRecordLength);
    auto memcon = files.OpenRandom(set.Data(kMemconDat), kMemconRecordLength);
    if (mas->RecordCount() > 0 || memcon->RecordCount() > 1) {
      *error =
          "the installation already has members or contributions; the sample church goes "
          "into a new one (pewsetup init)";
      return false;
    }
    mas.reset();

    DemoRandom random(kSeed);
    const int year = std::stoi(year_text);
    const std::vector<std::string> sundays = Sundays(year, today);
    const bool full = set.FullMemberFile;
    if (full) SetDemoCodes(installation, installation.Settings);
    // The members made household by household as they are written, none kept: their own
    // stream, and with the full member file the details from a stream of their own.
    DemoRandom details(kSeed * 31);
    int made = 0;
    int envelope = 0;
    std::vector<SetupMember> household;
    size_t next = 0;
    WriteMemberFiles(
        files, set,
        [&]() -> const SetupMember* {
          if (next == household.size()) {
            household.clear();
            next = 0;
            if (made >= member_count) return nullptr;
            DrawHousehold(random, member_count, full, made, envelope, household);
            if (full) FillHouseholdDetails(details, household, today, year, sundays);
          }
          return &household[next++];
        },
        2);

    auto accounts = files.OpenRandom(set.Data(kAccountsDat), kAccountsRecordLength);
    auto vendors = files.OpenRandom(set.Data(kVendorDat), kVendorRecordLength);
    AddDemoAccounts(*accounts, *vendors);
    {
      auto sysfl = files.OpenRandom(set.System(kSysflDat), kSysflRecordLength);
      for (int k = 0; k < 3; ++k) {
        sysfl->Put(kSysflPledgeAccount1 + k,
                   Fit(std::to_string(kContributionAccountBase + kPledgeCodes[k]), 6));
      }
    }
    int account_record[kInitialContributionAccounts + 1] = {};
    for (int code = 1; code <= kInitialContributionAccounts; ++code) {
      account_record[code] = FindContributionAccount(*accounts, code).Record;
    }

    // The givers: every envelope of the index, with habits of their own.
    auto env = files.OpenRandom(set.System(kEnvNdx), kEnvNdxRecordLength);
    const int envelopes = env->RecordCount();
    std::vector<Giver> givers;
    givers.reserve(static_cast<size_t>(envelopes));
    const std::string env_records = env->GetRecords(1, envelopes);
    for (int r = 1; r <= envelopes; ++r) {
      Giver g;
      g.EnvelopeRecord = r;
      g.Entry = EnvelopeIndexEntry::Decode(std::string_view(env_records).substr(
          static_cast<size_t>(r - 1) * kEnvNdxRecordLength, kEnvNdxRecordLength));
      if (g.Entry.EnvelopeNumber == kFreeEnvelope) continue;
      for (int k = 0; k < 3; ++k) g.Pledge[k] = g.Entry.PledgeCents(k + 1);
      g.Pledger = g.Pledge[0] > 0;
      g.Periods = PaymentsPerYear(g.Entry.Frequency);
      g.Building = g.Pledge[1] > 0;
      g.Check = random.Chance(65);
      g.NextCheck = 1000 + random.Below(8000);
      givers.push_back(std::move(g));
    }
    const int64_t possible =
        static_cast<int64_t>(givers.size()) * static_cast<int64_t>(sundays.size());
    const int percent =
        possible == 0
            ? 0
            : static_cast<int>(std::min<int64_t>(75, kTransactionBudget * 100 / possible));
    const int64_t expected = std::max<int64_t>(1, possible * percent / 100);
    const int64_t average_dollars =
        std::clamp<int64_t>(kYearBudgetCents / 100 / expected / 2, 1, 30);
    for (Giver& g : givers) {
      g.Weekly =
          g.Pledger
              ? std::min<int64_t>(g.Pledge[0] * g.Periods / 52, average_dollars * 150)
              : (average_dollars / 2 + random.Below(static_cast<int>(average_dollars))) * 100;
      g.Weekly = std::max<int64_t>(100, g.Weekly / 100 * 100);
    }

    auto journal = files.OpenRandom(JournalName(set), kJournalRecordLength);
    // The year's filings made in memory as the contribution entry files them, each file written
    // once.
    ContributionBatch batch(
        ContributionFiles{*memcon, *env, *accounts, *journal, set.LedgerJournal});
    std::vector<DepositEntry> last_sunday;
    std::vector<GivingTotal> last_totals;
    ContributionFiling c;
    for (size_t week = 0; week < sundays.size(); ++week) {
      const std::string& date = sundays[week];
      const bool last_week = week + 1 == sundays.size();
      const bool special = week == 14 || last_week;  // Easter-time, Christmas
      c.Date = date;
      c.FiledOn = date;
      for (Giver& g : givers) {
        if (!random.Chance(percent)) continue;
        c.Lines.clear();
        c.EnvelopeRecord = g.EnvelopeRecord;
        c.Envelope = g.Entry.EnvelopeNumber;
        auto line = [&](int code, int64_t amount) {
          c.Lines.push_back(FilingLine{code, account_record[code], amount});
        };
        const int64_t gift = g.Weekly + (random.Chance(20) ? 100 * random.Below(5) : 0);
        line(g.Pledger ? kPledgeCodes[0] : kLooseOfferingCode, gift);
        const int64_t most = average_dollars * 100;
        if (g.Building) {
          line(kPledgeCodes[1], std::min(g.Pledge[1] * g.Periods / 52 + 100, most));
        }
        if (g.Pledge[2] > 0 && random.Chance(25)) {
          line(kPledgeCodes[2], std::min(g.Pledge[2] * g.Periods / 12 + 100, most));
        }
        if (special && random.Chance(40)) line(kSpecialOfferingCode, 1000);
        int64_t total = 0;
        for (const FilingLine& l : c.Lines) total += l.Amount;
        c.Check = g.Check ? ZeroPadded(g.NextCheck++ % 100000, 5) : "00000";

        const FilingCounters counters = batch.File(g.Entry, c);
        if (last_week) {
          for (const FilingLine& l : c.Lines) AddGivingTotal(last_totals, l.AccountCode, l.Amount);
          last_sunday.push_back({g.Entry.EnvelopeNumber, static_cast<int>(FieldValue(c.Check)),
                                 total, counters.LastTransaction});
        }
      }
    }
    batch.Save();
    // The years before were whole years of Sundays.
    const int64_t whole_years = static_cast<int64_t>(givers.size()) * 52;
    const int past_percent =
        whole_years == 0
            ? 0
            : static_cast<int>(std::min<int64_t>(75, kTransactionBudget * 100 / whole_years));
    WritePastYears(files, set, givers, past_percent, average_dollars * 100, year);
    // The last Sunday's deposit slip was saved to be printed later.
    if (!last_sunday.empty()) {
      auto depslip = files.OpenRandom(set.Data(kDepslipSpl), kDepslipRecordLength);
      auto givsum = files.OpenRandom(set.Data(kGivsumSpl), kGivsumRecordLength);
      FileBuffer slips(*depslip);  // a record for each giver of the day, written at once
      SaveDepositEntries(slips, *givsum, last_sunday, last_totals);
      slips.Save();
    }
  } catch (const Refusal& r) {
    *error = r.Message;
    return false;
  } catch (const RunTimeError& e) {
    *error = "file error " + std::to_string(e.Number);
    return false;
  } catch (const std::filesystem::filesystem_error& e) {
    *error = e.what();
    return false;
  }
  return true;
}

int RunDemoCommand(const std::filesystem::path& directory, const std::vector<std::string>& args,
                   std::ostream& out, std::ostream& err) {
  int count = kDemoMembers;
  for (size_t i = 0; i < args.size(); ++i) {
    // At most five digits, so stoi cannot overflow; the range is tested after the loop. If the
    // option is repeated, the last value counts.
    if (args[i] == "--members" && i + 1 < args.size() &&
        args[i + 1].find_first_not_of("0123456789") == std::string::npos && !args[i + 1].empty() &&
        args[i + 1].size() <= 5) {
      count = std::stoi(args[++i]);
    } else {
      err << "usage: pewsetup demo [--members N]\n";
      return 2;
    }
  }
  if (count < 1 || count > 16000) {
    err << "pewsetup demo: --members takes 1 to 16000\n";
    return 2;
  }
  std::string error;
  std::optional<SetupInstallation> installation = OpenSetupInstallation(directory, &error);
  // Either step leaves its reason in `error`; the second is not tried when the first fails. Exit
  // codes are 2 for bad arguments, 1 for a failure and 0 for success.
  if (!installation || !MakeDemoChurch(*installation, count, &error)) {
    err << "pewsetup demo: " << error << "\n";
    return 1;
  }
  out << "Sample church of " << count << " members with a year of contributions in "
      << directory.string() << "\n";
  return 0;
}

}  // namespace pews
