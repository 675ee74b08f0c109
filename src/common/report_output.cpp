/*
 * Turns a report's text into statements for a screen, a printer, a data file or a list that keeps
 * them. The formatting calls append to the buffer `line_` points to, from `start_` on, and move
 * `column_`; Emit then hands that stretch to the sink, and is also where [F1] is noticed. The
 * buffer is either the channel's own `statement_` or one the sink lends, so what stands before
 * `start_` belongs to the sink. Pages are built from the same statements, counted in LineCount and
 * PageNumber.
 */
#include "common/report_output.h"

#include <algorithm>
#include <utility>

#include "common/error_handler.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace pews {
namespace {

constexpr char kFormFeed = '\f';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kAbortedMark = "** REPORT ABORTED **";
constexpr int kAbortedMarkColumn = 30;
constexpr int kEndMarkColumn = 30;
constexpr int kHintColumn = 28;
constexpr std::string_view kHintKey = "[F1] ";

// Keeps the cursor and colours of the screen and puts them back: the hint row and the dialogue
// rows are written without moving the report's place on the screen.
class ScreenPlace {
 public:
  explicit ScreenPlace(TextScreen& screen)
      : screen_(screen),
        row_(screen.CursorRow()),
        column_(screen.CursorColumn()),
        foreground_(screen.Foreground()),
        background_(screen.Background()) {}
  ~ScreenPlace() {
    screen_.Color(foreground_, background_);
    screen_.Locate(row_, column_);
  }
  ScreenPlace(const ScreenPlace&) = delete;
  ScreenPlace& operator=(const ScreenPlace&) = delete;

 private:
  TextScreen& screen_;
  int row_, column_, foreground_, background_;
};

}  // namespace

ReportChannel::ReportChannel(Machine& m, const CommonBlock& common, ReportTarget target,
                             ReportStyle style, Here at)
    : m_(&m), common_(&common), target_(std::move(target)), style_(style) {
  switch (target_.Device) {
    case OutputDevice::kDisplay: {
      auto screen = std::make_unique<ScreenSink>(m, common, style_);
      // A second, non-owning pointer to the sink, taken before ownership moves to `sink_`.
      // Elsewhere a `screen_` that is not null is the test for a display.
      screen_ = screen.get();
      sink_ = std::move(screen);
      break;
    }
    case OutputDevice::kPrinter:
      sink_ = std::make_unique<PrinterSink>(m, style_.HintRow);
      break;
    case OutputDevice::kFile:
      sink_ = std::make_unique<DataFileSink>(
          m.Files, target_.FileName, at,
          m.Utf8ReportFiles ? ReportFileCode::kUtf8 : ReportFileCode::kPc);
      break;
  }
  statement_.reserve(256);
  BuildInSinkBuffer();
  open_ = true;
}

// Works without a Machine, so StartPrinting does nothing and [F1] is never asked for. The target
// is set to the printer so that rules, form feeds and raw bytes come out as they would on paper.
ReportChannel::ReportChannel(ReportStatements& statements, ReportStyle style)
    : target_{OutputDevice::kPrinter, ""},
      style_(style),
      sink_(std::make_unique<StatementSink>(statements)) {
  open_ = true;
}

// Runs while `sink_` still exists, so a half-built statement is cut from a lent buffer before the
// sink goes away with it.
ReportChannel::~ReportChannel() { DropStatementInHand(); }

void ReportChannel::BuildInSinkBuffer() {
  // A null buffer means the sink keeps none, and statements are handed over from the channel's
  // own. Starting at the current size protects whatever the lent buffer already holds.
  if (std::string* buffer = sink_->Buffer()) {
    line_ = buffer;
    start_ = buffer->size();
  }
}

void ReportChannel::DropStatementInHand() {
  line_->resize(start_);
  // Back to the column where the last statement ended, as if the dropped text had never been
  // added.
  column_ = statement_column_;
}

void ReportChannel::ReportColours() {
  if (screen_ != nullptr) screen_->Colour(kRoleText);
}

void ReportChannel::Colour(int role) {
  if (screen_ == nullptr) return;
  // Text already in hand goes out first, without a line end, so that it keeps the colour it was
  // written under.
  if (line_->size() > start_) Emit(false, Here::current());
  screen_->Colour(role);
}

void ReportChannel::BlankHintRow() {
  // The row turns white only when the style asks for it and the screen is monochrome; ShowHint and
  // AbortDialogue make the same test and must agree with it.
  const bool black_on_white = style_.MonochromeHint && common_->Monochrome();
  BlankRow(*m_, style_.HintRow, 1, 79, 0, black_on_white ? 7 : 0);
}

void ReportChannel::ShowHint() {
  ScreenPlace place(m_->Screen);
  BlankHintRow();
  if (style_.MonochromeHint && common_->Monochrome()) {
    PrintAt(*m_, style_.HintRow, kHintColumn, kHintKey, 0, 7);
    m_->Screen.Print(style_.HintText);
    return;
  }
  PrintAt(*m_, style_.HintRow, kHintColumn, kHintKey,
          common_->Colour(style_.HintScheme, kRoleHighlight), 0);
  m_->Screen.Color(common_->Colour(style_.HintScheme, kRoleText), 0);
  m_->Screen.Print(style_.HintText);
}

void ReportChannel::StartPrinting() {
  if (m_ == nullptr) return;  // no device, no [F1]
  armed_ = true;
  ShowHint();
  // Leaves the last screen row out of the area, so scrolling report lines do not carry it away.
  if (style_.RestrictPrintArea) m_->Screen.SetPrintArea(1, kScreenRows - 1);
  ReportColours();
}

void ReportChannel::EndPrinting() {
  if (!armed_) return;
  armed_ = false;
  BlankHintRow();
  if (style_.RestrictPrintArea) m_->Screen.ResetPrintArea();
}

ReportChannel& ReportChannel::TabOnNextLine(int column) {
  if (column < 1) column = 1;
  // From column 40, a tab to 14 ends the line and starts again at 1, while a tab to 40 stays on
  // it. The line end is part of the same statement, so LineCount does not see it.
  if (column < column_) {
    line_->append(kLineEnd);
    column_ = 1;
  }
  return Tab(column);
}

ReportChannel& ReportChannel::Repeat(char c, int count) {
  // A negative count would become a huge size in the cast below.
  if (count <= 0) return *this;
  line_->append(static_cast<size_t>(count), c);
  column_ += count;
  return *this;
}

ReportChannel& ReportChannel::Advanced(size_t before) {
  // One byte is one column: a picture that grows the buffer from 120 to 128 bytes moves the column
  // on by 8, without its width having to be known beforehand.
  column_ += static_cast<int>(line_->size() - before);
  return *this;
}

ReportChannel& ReportChannel::Cents(std::string_view picture, int64_t cents) {
  const size_t before = line_->size();
  AppendPicture(*line_, picture, cents);
  return Advanced(before);
}

ReportChannel& ReportChannel::Value(std::string_view picture, double value) {
  const size_t before = line_->size();
  AppendPicture(*line_, picture, value);
  return Advanced(before);
}

ReportChannel& ReportChannel::Whole(std::string_view picture, int64_t value) {
  const size_t before = line_->size();
  AppendWhole(*line_, picture, value);
  return Advanced(before);
}

ReportChannel& ReportChannel::Cents(const NumberPicture& picture, int64_t cents) {
  const size_t before = line_->size();
  picture.AppendCents(*line_, cents);
  return Advanced(before);
}

ReportChannel& ReportChannel::Value(const NumberPicture& picture, double value) {
  const size_t before = line_->size();
  picture.AppendValue(*line_, value);
  return Advanced(before);
}

ReportChannel& ReportChannel::Whole(const NumberPicture& picture, int64_t value) {
  const size_t before = line_->size();
  picture.AppendWhole(*line_, value);
  return Advanced(before);
}

void ReportChannel::Line(Here at) {
  Emit(true, at);
  // Lines count only once BeginReport has stored the pages, and only after Emit, so a line given
  // up in the abort dialogue is not counted.
  if (pages_) ++LineCount;
}

void ReportChannel::Send(Here at) { Emit(false, at); }

void ReportChannel::FormFeed(Here at) {
  if (OnDisplay()) return;
  line_->push_back(kFormFeed);
  Emit(false, at);
}

void ReportChannel::Raw(std::string_view bytes, Here at) {
  if (OnDisplay()) return;
  // `column_` is not moved: these are control bytes for the printer, and later tabs must not
  // reckon with them.
  line_->append(bytes);
  Emit(false, at);
}

void ReportChannel::Rule(char paper_char, uint8_t display_char, Here at) {
  switch (target_.Device) {
    case OutputDevice::kDisplay:
      Repeat(static_cast<char>(display_char), style_.DisplayRuleWidth);
      break;
    case OutputDevice::kPrinter:
      Repeat(paper_char, style_.PrinterRuleWidth);
      break;
    case OutputDevice::kFile:
      Repeat(paper_char, style_.FileRuleWidth);
      break;
  }
  Line(at);
}

void ReportChannel::Emit(bool end_line, Here at) {
  // Asked before the line end is added, so an abort finds the statement whole and drops it; after
  // any other answer the same statement goes out below. `armed_` is set only with a Machine
  // present, which makes `m_` usable here.
  if (armed_ && m_->TakeKeyIf(kKeyF1)) AbortDialogue(at);
  if (end_line) {
    line_->append(kLineEnd);
    column_ = 1;
  }
  if (!open_) {  // a closed channel takes nothing
    // The text is thrown away but the column still moves, so a report that goes on writing to a
    // closed channel lays out its lines as before.
    line_->resize(start_);
    statement_column_ = column_;
    return;
  }
  bool over_hint = false;
  if (line_ == &statement_) {
    over_hint = sink_->Write(statement_, at);
    statement_.clear();
  } else {
    // Built where the sink keeps it: taken as it stands, the next statement after it.
    try {
      over_hint = sink_->Took(at);
    } catch (...) {
      // The sink holds the statement even though Took failed, so `start_` moves past it; otherwise
      // the destructor would cut it out of the sink's buffer.
      start_ = line_->size();
      throw;
    }
    start_ = line_->size();
  }
  // The sink says when its output ran over the hint row, which is then drawn again.
  if (over_hint && armed_) ShowHint();
  statement_column_ = column_;
}

bool ReportChannel::NewPage(const PageHeading& heading, Here at) {
  const bool first = PageNumber == 0;
  if (screen_ != nullptr) {
    if (first) {
      screen_->ClearForFirstPage();
      if (armed_) ShowHint();
    } else if (!screen_->PausePage()) {
      ReportAbandoned = true;
      // With HeadingAfterEscape the next heading is still written, but the return value below is
      // false all the same and the report stops after it.
      if (!style_.HeadingAfterEscape) return false;
    } else if (armed_) {
      ShowHint();
    }
    m_->Screen.Locate(1, 1);
    column_ = statement_column_ = 1;
  } else if (!first) {
    // Paper and files get the form feed between pages, so none comes before page 1.
    FormFeed(at);
  }
  WriteHeading(heading, at);
  // Raised after the heading, which is why WriteHeading prints PageNumber + 1. LineCount is
  // cleared after it too, so the heading's own lines do not use up the page.
  ++PageNumber;
  LineCount = 0;
  return !ReportAbandoned;
}

bool ReportChannel::BeginReport(ReportPages pages, Here at) {
  pages_ = std::move(pages);
  PageNumber = 0;
  LineCount = 100;
  return NewPage(pages_->Heading, at);
}

bool ReportChannel::NewPageIfFull(Here at) {
  if (!pages_) return true;
  const int limit =
      OnDisplay() && pages_->DisplayPageLimit > 0 ? pages_->DisplayPageLimit : pages_->PageLimit;
  // The limit itself still passes: with a limit of 50 and a check before each line, the 51st line
  // goes out and the page changes before the 52nd. A limit of 0 or less never breaks the page.
  if (limit <= 0 || LineCount <= limit) return true;
  return NewPage(pages_->Heading, at);
}

bool ReportChannel::NewPageUnlessRoom(int lines, Here at) {
  if (screen_ == nullptr || !pages_) return true;
  // The last row free for text. With PauseRow 23 and EndRow 24 it is 22, so from row 20 three
  // lines fit (20 + 3 - 1 = 22) and four start a new page.
  int last_row = std::min(style_.PauseRow, style_.EndRow) - 1;
  // A line ended on the printing area's last row would scroll it.
  if (style_.RestrictPrintArea) last_row = std::min(last_row, kScreenRows - 2);
  if (m_->Screen.CursorRow() + lines - 1 <= last_row) return true;
  return NewPage(pages_->Heading, at);
}

void ReportChannel::WriteHeading(const PageHeading& heading, Here at) {
  if (heading.ChurchLine && (!OnDisplay() || heading.ChurchOnDisplay)) {
    Tab(CentredColumn(heading.ChurchName)).Text(heading.ChurchName).Line(at);
    if (heading.EmptyLineAfterChurch) EmptyLine(at);
  }
  if (!heading.TitleLine.empty() || heading.PageColumn > 0) {
    for (const HeadingItem& item : heading.TitleLine) Tab(item.Column).Text(item.Text);
    if (heading.PageColumn > 0) {
      Tab(heading.PageColumn).Text(heading.PageWord).Text(" ").Text(std::to_string(PageNumber + 1));
    }
    Line(at);
  }
  if (heading.RuleAfterTitle) Rule('-', kSingleLine, at);
  for (const std::vector<HeadingItem>& items : heading.ColumnLines) {
    for (const HeadingItem& item : items) Tab(item.Column).Text(item.Text);
    Line(at);
  }
  if (heading.RuleAfterColumns) Rule('-', kSingleLine, at);
  if (heading.EmptyLineAfter) EmptyLine(at);
}

void ReportChannel::EndReport(Here at) {
  EndMark(at);
  Close(at);
}

void ReportChannel::EndMark(Here at) {
  if (screen_ != nullptr) {
    screen_->EndMark();
  } else {
    EmptyLine(at);
    Tab(kEndMarkColumn).Text(style_.EndMark).Line(at);
    FormFeed(at);
  }
}

void ReportChannel::Close(Here at) {
  if (!open_) return;
  // Cleared before the sink is closed, so a second Close returns at once even if this one throws.
  open_ = false;
  // A statement in hand is not the sink's: it does not go out with what the sink holds.
  const int column = column_;
  DropStatementInHand();
  column_ = column;
  // Moved off the sink's buffer before the sink closes; anything written later collects in the
  // channel's own, where Emit discards it.
  line_ = &statement_;
  start_ = 0;
  sink_->Close(at);
}

void ReportChannel::AbortDialogue(Here at) {
  TextScreen& screen = m_->Screen;
  m_->Bell();
  // Disarmed first, because the aborted mark below goes through Emit, which would otherwise ask
  // for [F1] again and redraw the hint.
  armed_ = false;
  BlankHintRow();
  bool abort = false;
  {
    // Scoped so that the cursor and colours are back in place before ReportColours and the redrawn
    // hint.
    ScreenPlace place(screen);
    const bool black_on_white = style_.MonochromeHint && common_->Monochrome();
    screen.Locate(style_.HintRow, 1);
    screen.Color(common_->Colour(style_.HintScheme, kRoleText), black_on_white ? 7 : 0);
    if (black_on_white) {
      // The question in black on the white row, as the hint: the monochrome table's white text
      // would not show on it.
      CommonBlock black = *common_;
      // Only the local copy is changed; the colours the program shares stay as they are.
      for (int role : {kRoleText, kRoleHighlight, kRoleInput}) {
        black.ColourTable[static_cast<size_t>(style_.HintScheme)][static_cast<size_t>(role)] = 0;
      }
      screen.Color(0, 7);
      abort = AskYesNo(*m_, black, style_.HintScheme, style_.AbortQuestion, style_.AbortPrompt);
    } else {
      abort = AskYesNo(*m_, *common_, style_.HintScheme, style_.AbortQuestion, style_.AbortPrompt);
    }
    BlankHintRow();
  }
  ReportColours();
  if (!abort) {
    armed_ = true;
    ShowHint();
    return;
  }
  // The statement in hand is never written: the report stops before it.
  DropStatementInHand();
  if (OnPrinter() || style_.AbortedMarkOnAnyChannel) {
    EmptyLine(at);
    Tab(kAbortedMarkColumn).Text(kAbortedMark).Line(at);
    FormFeed(at);
    if (OnPrinter() && !style_.AfterAbortedMark.empty()) Raw(style_.AfterAbortedMark, at);
  }
  // Closed before the throw, so the mark is handed on with the rest of the output and nothing can
  // be added while GoHome unwinds the report.
  Close(at);
  throw GoHome{};
}

std::string_view NarrowPitch(bool escape_sequences) {
  return escape_sequences ? std::string_view("\x1b(s16.66h0B") : std::string_view("\x0f");
}

std::string_view NormalPitch(bool escape_sequences) {
  // Two literals, because a hex escape takes in every hex digit that follows and E is one; the "("
  // in NarrowPitch ends its escape by itself.
  return escape_sequences ? std::string_view(
                                "\x1b"
                                "E")
                          : std::string_view("\x12");
}

bool AskRestart(Machine& m, const CommonBlock& common, int row, std::string_view question,
                int scheme) {
  TextScreen& screen = m.Screen;
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  BlankRow(m, row, 1, 79, foreground, background);
  screen.Locate(row, 1);
  const bool again = AskYesNo(m, common, scheme, question);
  BlankRow(m, row, 1, 79, foreground, background);
  return again;
}

int CentredColumn(std::string_view text) {
  // A text of 20 characters starts at 30 and fills 30 to 49; one of 80 or more would start at 0 or
  // less and is held at column 1.
  const int column = 40 - static_cast<int>(text.size()) / 2;
  return column < 1 ? 1 : column;
}

}  // namespace pews
