#include "pewsprint/print_job.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace pews::print {
namespace {

constexpr char kEscape = 27;
constexpr int kTabColumns = 8;
constexpr double kNarrowPitchFrom = 14.0;  // characters an inch

// The printer's carriage and the page under it.
class Paper {
 public:
  explicit Paper(std::vector<PrintedPage>& pages) : pages_(pages), places_(kLineUnits, -1) {}

  void Put(uint8_t code) {
    if (position_ + Width() > kLineUnits) NewLine();
    if (code != ' ' || Underline) Place(code);  // underlined blanks are ink too
    position_ += Width();
  }
  void CarriageReturn() { position_ = 0; }
  void NewLine() {
    ForgetPlaces();
    position_ = 0;
    ++line_;
  }
  void FormFeed() {
    EndPage();
    line_ = 0;
    position_ = 0;
  }
  void Backspace() { position_ = position_ >= Width() ? position_ - Width() : 0; }
  void Tab() {
    const int column = position_ / Width();
    const int next = (column / kTabColumns + 1) * kTabColumns;
    position_ = next * Width() >= kLineUnits ? kLineUnits - Width() : next * Width();
  }
  void Reset() { Narrow = Bold = Underline = false; }
  void EndPage() {
    ForgetPlaces();
    if (!page_.Characters.empty()) pages_.push_back(std::move(page_));
    page_ = PrintedPage{};
  }

  bool Narrow = false;
  bool Bold = false;
  bool Underline = false;

 private:
  int Width() const { return Narrow ? kNarrowWidth : kNormalWidth; }

  // A character at a place already printed on merges with what stands there, as the ink does.
  void Place(uint8_t code) {
    int& index = places_[position_];
    if (index >= 0) {
      PrintedCharacter& there = page_.Characters[index];
      if (code == '_') {
        there.Underline = true;
      } else if (there.Code == '_') {
        there.Code = code;
        there.Underline = true;
        there.Bold = there.Bold || Bold;
      } else if (there.Code == code) {
        there.Bold = true;
      } else {
        there.Code = code;
        there.Bold = Bold;
      }
      there.Underline = there.Underline || Underline;
      return;
    }
    index = static_cast<int>(page_.Characters.size());
    touched_.push_back(position_);
    page_.Characters.push_back(
        {.Line = line_, .Position = position_, .Code = code, .Narrow = Narrow, .Bold = Bold,
         .Underline = Underline});
    if (line_ + 1 > page_.Lines) page_.Lines = line_ + 1;
  }
  void ForgetPlaces() {
    for (int position : touched_) places_[position] = -1;
    touched_.clear();
  }

  std::vector<PrintedPage>& pages_;
  PrintedPage page_;
  int line_ = 0;
  int position_ = 0;
  std::vector<int> places_;  // by position on the line in hand: the character there, or -1
  std::vector<int> touched_;
};

// The value of a parameter of an escape sequence ("16.66", "-1", ""), 0 when empty.
double ParameterValue(std::string_view text) {
  if (text.empty()) return 0;
  return std::strtod(std::string(text).c_str(), nullptr);
}

// One parameter of a parameterised sequence: ESC ( s 16.66 h 0 B is ('(', 's') with 16.66 'h'
// and 0 'B'.
void Parameter(Paper& paper, char kind, char group, double value, char letter) {
  const char upper = static_cast<char>(letter & ~0x20);
  if (kind == '(' && group == 's' && upper == 'H') paper.Narrow = value >= kNarrowPitchFrom;
  if (kind == '(' && group == 's' && upper == 'B') paper.Bold = value > 0;
  if (kind == '&' && group == 'd' && upper == 'D') paper.Underline = true;
  if (kind == '&' && group == 'd' && letter == '@') paper.Underline = false;
  if (kind == '&' && group == 'k' && upper == 'S') paper.Narrow = value == 2;
}

// Reads the escape sequence after the ESC at job[at - 1]; returns where the text goes on.
size_t EscapeSequence(Paper& paper, std::string_view job, size_t at) {
  if (at >= job.size()) return at;
  const char kind = job[at];
  if (kind < 0x21 || kind > 0x2F) {
    if (kind == 'E') paper.Reset();
    return kind >= 0x30 && kind <= 0x7E ? at + 1 : at;
  }
  ++at;
  char group = 0;
  if (at < job.size() && job[at] >= 0x60 && job[at] <= 0x7E) group = job[at++];
  while (at < job.size()) {
    const size_t start = at;
    while (at < job.size() && (job[at] == '+' || job[at] == '-' || job[at] == '.' ||
                               (job[at] >= '0' && job[at] <= '9'))) {
      ++at;
    }
    const double value = ParameterValue(job.substr(start, at - start));
    if (at >= job.size()) break;
    const char letter = job[at];
    if (letter < 0x40 || letter > 0x7E) break;  // not a sequence after all: text goes on
    ++at;
    Parameter(paper, kind, group, value, letter);
    // A parameter that carries data (a font or graphics download) passes over its bytes.
    if ((letter & ~0x20) == 'W' && value > 0) {
      at = std::min(job.size(), at + static_cast<size_t>(value));
    }
    if (letter < 0x60) break;  // a capital letter ends the sequence
  }
  return at;
}

}  // namespace

std::vector<PrintedPage> ReadPrintJob(std::string_view job) {
  std::vector<PrintedPage> pages;
  Paper paper(pages);
  for (size_t at = 0; at < job.size();) {
    const uint8_t code = static_cast<uint8_t>(job[at++]);
    switch (code) {
      case '\n': paper.NewLine(); break;
      case '\r': paper.CarriageReturn(); break;
      case '\f': paper.FormFeed(); break;
      case '\b': paper.Backspace(); break;
      case '\t': paper.Tab(); break;
      case 15: paper.Narrow = true; break;
      case 18: paper.Narrow = false; break;
      case kEscape: at = EscapeSequence(paper, job, at); break;
      default:
        if (code >= 0x20) paper.Put(code);
        break;
    }
  }
  paper.EndPage();
  return pages;
}

}  // namespace pews::print
