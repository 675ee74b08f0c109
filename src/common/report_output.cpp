/*
 * Asks where a report should go and writes it there. The building methods append to one statement
 * in hand while column_ follows the print position; Line, Send, FormFeed and Raw pass it through
 * Emit to Deliver, which picks the screen, the printer, the file buffer or a vector of statements.
 * Headings take the same path, while pauses and hints write to the screen directly. Emit polls
 * [F1] first while the channel is armed, and a confirmed abort closes the channel and throws
 * GoHome. BeginReport must come before NewPageIfFull for the page limits to apply.
 */
#include "common/report_output.h"

#include <utility>

#include "common/error_handler.h"
#include "common/number_picture.h"
#include "common/screen_kit.h"
#include "platform/cp437.h"

namespace pews {
namespace {

constexpr char kFormFeed = '\f';
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kEnterFileName = "Enter file name: ";
constexpr std::string_view kAbortedMark = "** REPORT ABORTED **";
constexpr int kAbortedMarkColumn = 30;
constexpr int kEndMarkColumn = 30;
constexpr int kHintColumn = 28;
constexpr std::string_view kHintKey = "[F1] ";
constexpr size_t kFileBufferBytes = 8192;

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
  // Colours and cursor go back when the scope ends, also when an exception leaves it, so a caller
  // that wants to print at the report's place must let this object go first.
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

// Columns count from 1 and the run is cut at the right edge: column 1 with count 79 fills columns
// 1 to 79 and leaves column 80 alone.
void BlankCells(TextScreen& screen, int row, int column, int count, uint8_t attribute) {
  for (int c = column; c < column + count && c <= kScreenColumns; ++c) {
    screen.PutCell(row, c, ' ', attribute);
  }
}

void PrintAt(TextScreen& screen, int row, int column, std::string_view text, int foreground,
             int background) {
  screen.Locate(row, column);
  screen.Color(foreground, background);
  screen.Print(text);
}

}  // namespace

bool DataFilesAllowed(const CommonBlock& common) {
  return common.DataFileOverride != 0 || common.DataFileOption == "1";
}

std::string DataFileName(const CommonBlock& common, std::string_view typed) {
  // The override is tested first: with it non-zero the path is left off even when DataFileOption
  // is "1".
  if (common.DataFileOverride == 0 && common.DataFileOption == "1") {
    std::string name = common.DataPath;
    name.append(typed);
    return name;
  }
  return std::string(typed);
}

std::optional<std::string> EnterText(Machine& m, int row, int column, int width, int foreground,
                                     int background, bool* stepped_back, bool digits_only) {
  TextScreen& screen = m.screen;
  std::string typed;
  screen.Color(foreground, background);
  screen.Locate(row, column);
  for (;;) {
    const Key key = m.ReadKey();
    if (key == kKeyEscape) return std::nullopt;
    if (key == kKeyEnter) return typed;
    if (key == kKeyBackspace) {
      // Tells the two empty results apart for the caller: [ESC] leaves *stepped_back untouched,
      // backspace in an empty field sets it. The caller must set it to false beforehand, and may
      // pass null.
      if (typed.empty()) {
        if (stepped_back != nullptr) *stepped_back = true;
        return std::nullopt;
      }
      typed.pop_back();
      // The size is taken after the pop: with the field at column 10 and "ABC" typed, two
      // characters remain, so the underscore and the cursor go to column 12, where the "C" stood.
      const int at = column + static_cast<int>(typed.size());
      PrintAt(screen, row, at, "_", foreground, background);
      screen.Locate(row, at);
      continue;
    }
    if (key.IsExtended() || key.code < 32 || key.code == 127) continue;
    if (digits_only && (key.code < '0' || key.code > '9')) {
      m.Bell();
      continue;
    }
    // Runs again when everything typed has been taken back, which does no harm as the field is all
    // underscores by then.
    if (typed.empty()) {
      PrintAt(screen, row, column, std::string(static_cast<size_t>(width), '_'), foreground,
              background);
    }
    typed.push_back(static_cast<char>(key.code));
    PrintAt(screen, row, column + static_cast<int>(typed.size()) - 1,
            std::string_view(&typed.back(), 1), foreground, background);
    // The key that fills the field ends the entry without [ENTER], so the cursor is never placed
    // past the field.
    if (static_cast<int>(typed.size()) >= width) return typed;
    screen.Locate(row, column + static_cast<int>(typed.size()));
  }
}

std::optional<ReportTarget> ChooseOutput(Machine& m, const CommonBlock& common,
                                         const OutputQuestion& q) {
  TextScreen& screen = m.screen;
  const int saved_foreground = screen.Foreground();
  const int saved_background = screen.Background();
  auto restore = [&] { screen.Color(saved_foreground, saved_background); };
  const int text = common.Colour(q.Scheme, kRoleText);
  const int background = common.Colour(q.Scheme, kRoleBackground);
  const int highlight = common.Colour(q.Scheme, kRoleHighlight);
  const int input = common.Colour(q.Scheme, kRoleInput);
  const bool files = !q.RefuseFileWhenNotAllowed || DataFilesAllowed(common);
  // ReadChoice is given just these keys, so leaving out "F" is what refuses a data file.
  std::string allowed = files ? "DPF" : "DP";
  allowed.push_back('\r');
  allowed.push_back('\x1b');

  // A second round happens in one case: backspace at the start of the file name with
  // BackspaceReturnsToDevice set. Every other way through returns, and restores the colours first.
  for (;;) {
    if (q.DrawQuestion) {
      PrintAt(screen, q.Row, q.Column, q.Question, text, background);
      ShowPrompt(m, common, q.Scheme, q.Prompt);
    }
    const char shown[1] = {q.Default};
    PrintAt(screen, q.Row, q.AnswerColumn, std::string_view(shown, 1), input, background);
    screen.Locate(q.Row, q.AnswerColumn);
    char choice = ReadChoice(m, allowed);
    if (choice == '\x1b') {
      restore();
      return std::nullopt;
    }
    if (choice == '\r') choice = q.Default;
    const char answer[1] = {choice};
    PrintAt(screen, q.Row, q.AnswerColumn, std::string_view(answer, 1), input, background);
    if (q.ShadeAfterChoice > 0) {
      for (int c = q.Column; c < q.Column + q.ShadeAfterChoice && c <= kScreenColumns; ++c) {
        screen.PutCell(q.Row, c, 176, MakeAttribute(7, 0));
      }
    }
    if (choice == 'D' || choice == 'P') {
      restore();
      return ReportTarget{choice == 'D' ? OutputDevice::kDisplay : OutputDevice::kPrinter, ""};
    }

    PrintAt(screen, q.FileRow, q.FileColumn, kEnterFileName, text, background);
    std::string field(q.DefaultFile);
    // A default name as long as the field or longer is shown whole, without underscores.
    if (static_cast<int>(field.size()) < q.FileWidth) {
      field.append(static_cast<size_t>(q.FileWidth) - field.size(), '_');
    }
    screen.Color(highlight, background);
    screen.Print(field);
    bool stepped_back = false;
    // The label is 17 characters with its closing space, so FileColumn 5 puts the name at column
    // 22, on top of the default shown there.
    const int name_column = q.FileColumn + static_cast<int>(kEnterFileName.size());
    std::optional<std::string> typed =
        EnterText(m, q.FileRow, name_column, q.FileWidth, input, background, &stepped_back);
    if (!typed) {
      if (stepped_back && q.BackspaceReturnsToDevice) {
        BlankCells(screen, q.FileRow, q.FileColumn,
                   static_cast<int>(kEnterFileName.size()) + q.FileWidth,
                   MakeAttribute(text, background));
        continue;
      }
      restore();
      return std::nullopt;
    }
    restore();
    // The default name goes through DataFileName as well, so it gets the data path under the same
    // rule as a typed one.
    return ReportTarget{OutputDevice::kFile,
                        DataFileName(common, typed->empty() ? q.DefaultFile : *typed)};
  }
}

ReportChannel::ReportChannel(Machine& m, const CommonBlock& common, ReportTarget target,
                             ReportStyle style, Here line)
    : m_(&m), common_(&common), target_(std::move(target)), style_(style) {
  if (target_.Device == OutputDevice::kFile) {
    file_ = m_->files.OpenOutput(target_.FileName, false, line);
    // The buffer is written out once it reaches kFileBufferBytes, after a whole statement was
    // added; the extra 512 bytes hold the end of that statement without a new allocation.
    file_buffer_.reserve(kFileBufferBytes + 512);
  }
  statement_.reserve(256);
  open_ = true;
}

// m_ and common_ stay null here. Posing as the printer keeps the methods off their display
// branches, and StartPrinting refuses to arm such a channel, so Emit never polls a key through the
// null pointer. Code added to the shared path must not use m_ before checking.
ReportChannel::ReportChannel(ReportStatements& statements, ReportStyle style)
    : statements_(&statements), target_{OutputDevice::kPrinter, ""}, style_(style) {
  open_ = true;
}

// May run while GoHome or another error is already unwinding the stack, when a second exception
// leaving it would end the program; hence the catch of everything. After a completed Close,
// job_open_ is false and file_ is null, so nothing is done twice.
ReportChannel::~ReportChannel() {
  try {
    if (job_open_) m_->printer.EndJob();
    if (file_) {
      WriteFileBuffer(Here::current());
      file_->Close();
    }
  } catch (...) {
    // Going home already; the next output tries the device again.
  }
}

void ReportChannel::ReportColours() {
  if (!OnDisplay()) return;
  m_->screen.Color(common_->Colour(style_.Scheme, kRoleText),
                   common_->Colour(style_.Scheme, kRoleBackground));
}

void ReportChannel::Colour(int role) {
  if (!OnDisplay()) return;
  // Text built so far is sent first, so that it appears in the old colour and only what follows
  // takes the new one.
  if (!statement_.empty()) Emit(false, Here::current());
  m_->screen.Color(common_->Colour(style_.Scheme, role),
                   common_->Colour(style_.Scheme, kRoleBackground));
}

void ReportChannel::BlankHintRow() {
  const bool black_on_white = style_.MonochromeHint && common_->Monochrome();
  // Attribute 0x70 is black on white, 0x00 black on black.
  BlankCells(m_->screen, style_.HintRow, 1, 79, black_on_white ? 0x70 : 0x00);
}

void ReportChannel::ShowHint() {
  ScreenPlace place(m_->screen);
  BlankHintRow();
  if (style_.MonochromeHint && common_->Monochrome()) {
    PrintAt(m_->screen, style_.HintRow, kHintColumn, kHintKey, 0, 7);
    // Follows on from the key label: five characters from column 28 put this text at column 33.
    m_->screen.Print(style_.HintText);
    return;
  }
  PrintAt(m_->screen, style_.HintRow, kHintColumn, kHintKey,
          common_->Colour(style_.HintScheme, kRoleHighlight), 0);
  m_->screen.Color(common_->Colour(style_.HintScheme, kRoleText), 0);
  m_->screen.Print(style_.HintText);
}

void ReportChannel::StartPrinting() {
  if (m_ == nullptr) return;  // no device, no [F1]
  armed_ = true;
  ShowHint();
  if (style_.RestrictPrintArea) m_->screen.SetPrintArea(1, kScreenRows - 1);
  ReportColours();
}

void ReportChannel::EndPrinting() {
  if (!armed_) return;
  armed_ = false;
  BlankHintRow();
  if (style_.RestrictPrintArea) m_->screen.ResetPrintArea();
}

ReportChannel& ReportChannel::Tab(int column) {
  if (column < 1) column = 1;
  // With column_ at 20, Tab(14) ends the line and adds 13 blanks. The line end stays inside the
  // statement, so LineCount does not count it. A column equal to column_ adds nothing.
  if (column < column_) {
    statement_.append(kLineEnd);
    column_ = 1;
  }
  statement_.append(static_cast<size_t>(column - column_), ' ');
  column_ = column;
  return *this;
}

// Counts every byte as one column, so text holding a line end would leave column_ wrong; use Line
// for that.
ReportChannel& ReportChannel::Text(std::string_view text) {
  statement_.append(text);
  column_ += static_cast<int>(text.size());
  return *this;
}

ReportChannel& ReportChannel::Repeat(char c, int count) {
  if (count <= 0) return *this;
  statement_.append(static_cast<size_t>(count), c);
  column_ += count;
  return *this;
}

// The position moves by what was really appended, so it stays right whatever length the formatted
// number comes to.
ReportChannel& ReportChannel::Advanced(size_t before) {
  column_ += static_cast<int>(statement_.size() - before);
  return *this;
}

ReportChannel& ReportChannel::Cents(std::string_view picture, int64_t cents) {
  const size_t before = statement_.size();
  AppendPicture(statement_, picture, cents);
  return Advanced(before);
}

ReportChannel& ReportChannel::Value(std::string_view picture, double value) {
  const size_t before = statement_.size();
  AppendPicture(statement_, picture, value);
  return Advanced(before);
}

ReportChannel& ReportChannel::Whole(std::string_view picture, int64_t value) {
  const size_t before = statement_.size();
  AppendWhole(statement_, picture, value);
  return Advanced(before);
}

void ReportChannel::Line(Here line) {
  Emit(true, line);
  // Heading lines pass here too once a report has begun; NewPage sets the count to 0 after them.
  if (pages_) ++LineCount;
}

void ReportChannel::Send(Here line) { Emit(false, line); }

void ReportChannel::FormFeed(Here line) {
  if (OnDisplay()) return;
  // Joins whatever is still in hand, so the form feed is a statement of its own only after Line or
  // Send.
  statement_.push_back(kFormFeed);
  Emit(false, line);
}

// column_ is left as it was, because these bytes are meant to be control sequences that print
// nothing.
void ReportChannel::Raw(std::string_view bytes, Here line) {
  if (OnDisplay()) return;
  statement_.append(bytes);
  Emit(false, line);
}

void ReportChannel::Rule(char paper_char, uint8_t display_char, Here line) {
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
  Line(line);
}

void ReportChannel::Emit(bool end_line, Here line) {
  // Polled before the line end is added, so after a "no" the statement goes on unchanged; a "yes"
  // throws and nothing below runs. armed_ implies that m_ is set.
  if (armed_ && m_->TakeKeyIf(kKeyF1)) AbortDialogue(line);
  if (end_line) {
    statement_.append(kLineEnd);
    column_ = 1;
  }
  if (!open_) {  // a closed channel takes nothing
    statement_.clear();
    statement_column_ = column_;
    return;
  }
  Deliver(statement_, line);
  statement_.clear();
  // Remembers where the next statement begins, so AbortDialogue can put column_ back when it drops
  // that statement.
  statement_column_ = column_;
}

void ReportChannel::Deliver(std::string_view bytes, Here line) {
  if (statements_ != nullptr) {
    statements_->emplace_back(bytes);
    return;
  }
  switch (target_.Device) {
    case OutputDevice::kDisplay: {
      TextScreen& screen = m_->screen;
      // Prints up to each line end and turns it into a new row: "AB", CR LF, "CD" prints AB, moves
      // down, prints CD and stops, leaving the cursor after it.
      for (;;) {
        const size_t end = bytes.find(kLineEnd);
        screen.Print(bytes.substr(0, end));
        if (end == std::string_view::npos) break;
        screen.NewLine();
        bytes.remove_prefix(end + kLineEnd.size());
      }
      break;
    }
    case OutputDevice::kPrinter: {
      int attempts = 0;
      WithPrinterRetry(*m_, style_.HintRow, [&] {
        ++attempts;
        m_->printer.Write(bytes, line);
      });
      // Set after the write has gone through, so a job is ended only when something was printed.
      job_open_ = true;
      if (attempts > 1 && armed_) ShowHint();  // the fault line took the hint row
      break;
    }
    case OutputDevice::kFile:
      file_buffer_.append(bytes);
      if (file_buffer_.size() >= kFileBufferBytes) WriteFileBuffer(line);
      break;
  }
}

void ReportChannel::WriteFileBuffer(Here line) {
  if (file_buffer_.empty()) return;
  try {
    file_->Write(file_buffer_, line);
  } catch (...) {
    // Without this the destructor would find the same bytes and write them again after the error.
    file_buffer_.clear();  // never written twice
    throw;
  }
  file_buffer_.clear();
}

// Returning false at the pause leaves PageNumber and LineCount as they were, so a caller that
// carried on would meet the pause again at its next check. With HeadingAfterEscape the heading is
// written and the result is still false.
bool ReportChannel::NewPage(const PageHeading& heading, Here line) {
  const bool first = PageNumber == 0;
  if (OnDisplay()) {
    TextScreen& screen = m_->screen;
    if (first) {
      ReportColours();
      screen.Cls();
      if (armed_) ShowHint();
      screen.Locate(1, 1);
    } else {
      const int text = common_->Colour(style_.Scheme, kRoleText);
      const int background = common_->Colour(style_.Scheme, kRoleBackground);
      const int highlight = common_->Colour(style_.Scheme, kRoleHighlight);
      PrintAt(screen, style_.PauseRow, style_.PauseColumn, "-- ", text, background);
      screen.Color(highlight, background);
      screen.Print(" [ENTER] ");
      screen.Color(text, background);
      screen.Print("to continue or ");
      screen.Color(highlight, background);
      screen.Print("[ESC] ");
      screen.Color(text, background);
      screen.Print("to abort --");
      Key key;
      do {
        key = m_->ReadKey();
      } while (key != kKeyEnter && key != kKeyEscape);
      ReportColours();
      if (key == kKeyEscape) {
        ReportAbandoned = true;
        if (!style_.HeadingAfterEscape) return false;
      } else {
        // The cleared rows run to the bottom of the screen and take the hint with them, so it is
        // drawn again. Rows above ClearFromRow keep their text until the new heading is written
        // over them.
        ClearReportArea();
        if (armed_) ShowHint();
      }
      screen.Locate(1, 1);
    }
    // The cursor was moved directly on the screen, so the channel's own idea of the position has
    // to be brought back in step.
    column_ = statement_column_ = 1;
  } else if (!first) {
    FormFeed(line);
  }
  // The heading prints PageNumber + 1, so the increment must come after it, and the reset of
  // LineCount must follow as well, to drop the heading's own lines.
  WriteHeading(heading, line);
  ++PageNumber;
  LineCount = 0;
  return !ReportAbandoned;
}

void ReportChannel::ClearReportArea() {
  const uint8_t attribute = MakeAttribute(common_->Colour(style_.Scheme, kRoleText),
                                          common_->Colour(style_.Scheme, kRoleBackground));
  for (int row = style_.ClearFromRow; row <= kScreenRows; ++row) {
    BlankCells(m_->screen, row, 1, kScreenColumns, attribute);
  }
}

bool ReportChannel::BeginReport(ReportPages pages, Here line) {
  pages_ = std::move(pages);
  // Makes the next page a first page: a further report in the same job gets no form feed here, as
  // the end mark of the one before already sent it.
  PageNumber = 0;
  LineCount = 100;
  return NewPage(pages_->Heading, line);
}

bool ReportChannel::NewPageIfFull(Here line) {
  if (!pages_) return true;
  const int limit =
      OnDisplay() && pages_->DisplayPageLimit > 0 ? pages_->DisplayPageLimit : pages_->PageLimit;
  // The limit is passed before the page turns: with PageLimit 50, a count of 50 still lets the
  // next line through, and 51 starts a new page.
  if (limit <= 0 || LineCount <= limit) return true;
  return NewPage(pages_->Heading, line);
}

void ReportChannel::WriteHeading(const PageHeading& heading, Here line) {
  if (heading.ChurchLine && (!OnDisplay() || heading.ChurchOnDisplay)) {
    Tab(CentredColumn(heading.ChurchName)).Text(heading.ChurchName).Line(line);
    if (heading.EmptyLineAfterChurch) EmptyLine(line);
  }
  if (!heading.TitleLine.empty() || heading.PageColumn > 0) {
    for (const HeadingItem& item : heading.TitleLine) Tab(item.Column).Text(item.Text);
    if (heading.PageColumn > 0) {
      Tab(heading.PageColumn).Text(heading.PageWord).Text(" ").Text(std::to_string(PageNumber + 1));
    }
    Line(line);
  }
  if (heading.RuleAfterTitle) Rule('-', kSingleLine, line);
  for (const std::vector<HeadingItem>& items : heading.ColumnLines) {
    for (const HeadingItem& item : items) Tab(item.Column).Text(item.Text);
    Line(line);
  }
  if (heading.RuleAfterColumns) Rule('-', kSingleLine, line);
  if (heading.EmptyLineAfter) EmptyLine(line);
}

void ReportChannel::EndReport(Here line) {
  EndMark(line);
  Close(line);
}

// The display branch writes past Emit, so [F1] is not polled there and any key but [ENTER] is
// ignored. On paper the mark is made of ordinary statements, which an armed [F1] can still
// interrupt.
void ReportChannel::EndMark(Here line) {
  if (OnDisplay()) {
    TextScreen& screen = m_->screen;
    const int text = common_->Colour(style_.Scheme, kRoleText);
    const int background = common_->Colour(style_.Scheme, kRoleBackground);
    PrintAt(screen, style_.EndRow, style_.EndColumn, "-- END OF REPORT...", text, background);
    screen.Color(common_->Colour(style_.Scheme, kRoleHighlight), background);
    screen.Print(" [ENTER] ");
    screen.Color(text, background);
    screen.Print("to continue --");
    while (m_->ReadKey() != kKeyEnter) {
    }
    ReportColours();
  } else {
    EmptyLine(line);
    Tab(kEndMarkColumn).Text(style_.EndMark).Line(line);
    FormFeed(line);
  }
}

void ReportChannel::Close(Here line) {
  if (!open_) return;
  // Cleared first, so a second Close does nothing even when this one throws. If ending the job
  // fails, job_open_ stays true and the destructor tries once more.
  open_ = false;
  if (job_open_) {
    WithPrinterRetry(*m_, style_.HintRow, [&] { m_->printer.EndJob(line); });
    job_open_ = false;
  }
  if (file_) {
    WriteFileBuffer(line);
    // The file is taken out of the member before closing, so an error from its Close does not lead
    // the destructor to close it again.
    std::unique_ptr<OutputFile> file = std::move(file_);
    file->Close(line);
  }
}

void ReportChannel::AbortDialogue(Here line) {
  TextScreen& screen = m_->screen;
  m_->Bell();
  // Disarmed before anything is written: the aborted mark goes through Emit, which would otherwise
  // poll [F1] and open this dialogue inside itself.
  armed_ = false;
  BlankHintRow();
  bool abort = false;
  {
    ScreenPlace place(screen);
    const bool black_on_white = style_.MonochromeHint && common_->Monochrome();
    screen.Locate(style_.HintRow, 1);
    screen.Color(common_->Colour(style_.HintScheme, kRoleText), black_on_white ? 7 : 0);
    if (black_on_white) {
      // The question in black on the white row, as the hint: the monochrome table's white text
      // would not show on it.
      CommonBlock black = *common_;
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
  statement_.clear();
  // If Send left the line at column 14 and the dropped statement had reached 40, the position
  // returns to 14. The empty line then ends that partial line, and the mark starts on a fresh one.
  column_ = statement_column_;
  if (OnPrinter() || style_.AbortedMarkOnAnyChannel) {
    EmptyLine(line);
    Tab(kAbortedMarkColumn).Text(kAbortedMark).Line(line);
    FormFeed(line);
    if (OnPrinter() && !style_.AfterAbortedMark.empty()) Raw(style_.AfterAbortedMark, line);
  }
  // Closing here, not in the destructor, lets a printer fault or a file error be reported; the
  // destructor would swallow it.
  Close(line);
  throw GoHome{};
}

std::string_view NarrowPitch(bool escape_sequences) {
  return escape_sequences ? std::string_view("\x1b(s16.66h0B") : std::string_view("\x0f");
}

std::string_view NormalPitch(bool escape_sequences) {
  // The literal is in two pieces because E is a hexadecimal digit: written together, it would be
  // read as part of the \x escape.
  return escape_sequences ? std::string_view(
                                "\x1b"
                                "E")
                          : std::string_view("\x12");
}

bool AskRestart(Machine& m, const CommonBlock& common, int row, std::string_view question,
                int scheme) {
  TextScreen& screen = m.screen;
  // Read before the question, so both blankings use the colours found at entry whatever the
  // question sets.
  const int foreground = screen.Foreground();
  const int background = screen.Background();
  BlankRow(m, row, 1, 79, foreground, background);
  screen.Locate(row, 1);
  const bool again = AskYesNo(m, common, scheme, question);
  BlankRow(m, row, 1, 79, foreground, background);
  return again;
}

int CentredColumn(std::string_view text) {
  // The half is rounded down: 11 characters start at column 35, 12 at 34. From 80 characters on
  // the result would be 0 or less, and becomes 1.
  const int column = 40 - static_cast<int>(text.size()) / 2;
  return column < 1 ? 1 : column;
}

}  // namespace pews
