// The church directory: the selected members household by household, the households in the
// order of their heads' names, each with its address and telephone.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/screen_kit.h"
#include "formats/field_text.h"
#include "listing_display/pewlst2_steps.h"

namespace pews::pewlst2 {
namespace {

// On paper: keep.
constexpr int kNameColumn = 2;
constexpr int kAddressColumn = 5;
constexpr int kTelephoneColumn = 62;
constexpr size_t kNamesWidth = 58;  // the names, before the telephone
constexpr size_t kMoreWidth = 74;   // names that go on to the next lines, from column 5

struct Household {
  const ListedMember* Head = nullptr;  // whose name and address the household is listed by
  std::vector<const ListedMember*> Persons;
  std::string SortName;
};

std::string SortName(const MemberRecord& r) {
  return Fit(r.LastName, 30) + Fit(r.FirstName, 12) + Fit(r.MiddleInitial, 1);
}

// The selected persons by household: the household's head first when selected, then the others
// in member number order; a household is listed by its head's name and address, or by its first
// selected person's when the head is not selected.
std::vector<Household> Households(const ListingData& data) {
  std::map<int, Household> by_head;
  for (const ListedMember* m : data.Selected) {
    Household& h = by_head[m->Household];
    if (m->Number == m->Household) {
      h.Persons.insert(h.Persons.begin(), m);
    } else {
      h.Persons.push_back(m);
    }
  }
  std::vector<Household> households;
  for (auto& [head, h] : by_head) {
    const ListedMember* listed_head = data.All.Find(head);
    h.Head = listed_head != nullptr ? listed_head : h.Persons.front();
    h.SortName = SortName(h.Head->Record) + ZeroPadded(head, 5);
    households.push_back(std::move(h));
  }
  std::sort(households.begin(), households.end(),
            [](const Household& a, const Household& b) { return a.SortName < b.SortName; });
  return households;
}

// "SMITH, JOHN, MARY, PETER": the head's last name, then each person's first name, with the
// last name too where it is not the household's.
std::vector<std::string> NameLines(const Household& h) {
  const std::string last = TrimField(h.Head->Record.LastName);
  std::vector<std::string> names;
  for (const ListedMember* m : h.Persons) {
    std::string name = TrimField(m->Record.FirstName);
    const std::string own_last = TrimField(m->Record.LastName);
    if (own_last != last) name += (name.empty() ? "" : " ") + own_last;
    if (!name.empty()) names.push_back(name);
  }
  std::vector<std::string> lines = {last};
  size_t width = kNamesWidth;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string joint = i == 0 ? ", " : ", ";
    if (lines.back().size() + joint.size() + names[i].size() > width) {
      lines.back() += ",";
      lines.push_back(names[i]);
      width = kMoreWidth;
    } else {
      lines.back() += joint + names[i];
    }
  }
  return lines;
}

std::string Telephone(const Household& h) {
  if (!IsBlank(h.Head->Record.Telephone)) return PrintedTelephone(h.Head->Record.Telephone);
  for (const ListedMember* m : h.Persons) {
    if (!IsBlank(m->Record.Telephone)) return PrintedTelephone(m->Record.Telephone);
  }
  return "";
}

}  // namespace

bool PrintDirectory(ReportChannel& out, const CommonBlock& common, const ListingData& data) {
  const PageHeading heading = ListingHeading(data, common, "CHURCH DIRECTORY", {});
  const int limit = ListingPageLimit(out);
  if (!out.BeginReport({heading, limit, limit})) return false;
  const std::vector<Household> households = Households(data);
  size_t persons = 0;
  for (const Household& h : households) {
    const MemberRecord& r = h.Head->Record;
    const std::vector<std::string> names = NameLines(h);
    const int lines = static_cast<int>(names.size()) + 3 + (IsBlank(r.AddressLine2) ? 0 : 1);
    if (!out.AtPageTop() && out.LineCount + lines > limit) {
      if (!out.NewPage(heading)) return false;
    }
    out.Tab(kNameColumn).Text(names.front());
    const std::string telephone = Telephone(h);
    if (!telephone.empty()) out.Tab(kTelephoneColumn).Text(telephone);
    out.Line();
    for (size_t i = 1; i < names.size(); ++i) out.Tab(kAddressColumn).Text(names[i]).Line();
    out.Tab(kAddressColumn).Text(TrimField(r.AddressLine1)).Line();
    if (!IsBlank(r.AddressLine2)) out.Tab(kAddressColumn).Text(TrimField(r.AddressLine2)).Line();
    out.Tab(kAddressColumn).Text(HomeCityLine(r)).Line();
    out.EmptyLine();
    persons += h.Persons.size();
  }
  if (!out.AtPageTop() && out.LineCount + 2 > limit) {
    if (!out.NewPage(heading)) return false;
  }
  out.Tab(kNameColumn)
      .Whole("#####", static_cast<int64_t>(households.size()))
      .Text(households.size() == 1 ? " HOUSEHOLD, " : " HOUSEHOLDS, ")
      .Whole("#####", static_cast<int64_t>(persons))
      .Text(persons == 1 ? " PERSON" : " PERSONS")
      .Line();
  return true;
}

}  // namespace pews::pewlst2
