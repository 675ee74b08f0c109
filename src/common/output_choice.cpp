/*
 * Asks where a report should go and turns the answer into a ReportTarget. ChooseOutput loops over
 * the device question: D and P leave at once, F goes on to the file name, and a step back there
 * can start the loop again. The name ends in DataFileName, which decides whether DataPath goes in
 * front. The screen's colours are saved on entry and put back before each return.
 */
#include "common/output_choice.h"

#include "common/field_input.h"
#include "common/screen_kit.h"

namespace pews {
namespace {

constexpr std::string_view kEnterFileName = "Enter file name: ";

}  // namespace

bool DataFilesAllowed(const CommonBlock& common) {
  return common.DataFileOverride != 0 || common.DataFileOption == "1";
}

std::string DataFileName(const CommonBlock& common, std::string_view typed) {
  // DataFileOverride wins over the option, so with both set the name stays as typed. The parts are
  // joined with nothing between them: DataPath "B:" and "LIST" give "B:LIST".
  if (common.DataFileOverride == 0 && common.DataFileOption == "1") {
    std::string name = common.DataPath;
    name.append(typed);
    return name;
  }
  return std::string(typed);
}

std::optional<ReportTarget> ChooseOutput(Machine& m, const CommonBlock& common,
                                         const OutputQuestion& q) {
  TextScreen& screen = m.Screen;
  const int saved_foreground = screen.Foreground();
  const int saved_background = screen.Background();
  auto restore = [&] { screen.Color(saved_foreground, saved_background); };
  const int text = common.Colour(q.Scheme, kRoleText);
  const int background = common.Colour(q.Scheme, kRoleBackground);
  const int highlight = common.Colour(q.Scheme, kRoleHighlight);
  const int input = common.Colour(q.Scheme, kRoleInput);
  const bool files = !q.RefuseFileWhenNotAllowed || DataFilesAllowed(common);
  std::string allowed = files ? "DPF" : "DP";
  allowed.push_back('\r');
  allowed.push_back('\x1b');

  for (;;) {
    if (q.DrawQuestion) {
      PrintAt(m, q.Row, q.Column, q.Question, text, background);
      ShowPrompt(m, common, q.Scheme, q.Prompt);
    }
    const char shown[1] = {q.Default};
    PrintAt(m, q.Row, q.AnswerColumn, std::string_view(shown, 1), input, background);
    screen.Locate(q.Row, q.AnswerColumn);
    char choice = ReadChoice(m, allowed);
    if (choice == '\x1b') {
      restore();
      return std::nullopt;
    }
    // Turned into the default before the echo, so the row shows a letter and the tests below need
    // no case for [ENTER].
    if (choice == '\r') choice = q.Default;
    const char answer[1] = {choice};
    PrintAt(m, q.Row, q.AnswerColumn, std::string_view(answer, 1), input, background);
    if (q.ShadeAfterChoice > 0) {
      for (int c = q.Column; c < q.Column + q.ShadeAfterChoice && c <= kScreenColumns; ++c) {
        screen.PutCell(q.Row, c, 176, MakeAttribute(7, 0));
      }
    }
    if (choice == 'D' || choice == 'P') {
      restore();
      return ReportTarget{choice == 'D' ? OutputDevice::kDisplay : OutputDevice::kPrinter, ""};
    }

    PrintAt(m, q.FileRow, q.FileColumn, kEnterFileName, text, background);
    std::string field(q.DefaultFile);
    // A default of 8 characters in a FileWidth of 30 gets 22 underscores; one as long as the field
    // or longer gets none.
    if (static_cast<int>(field.size()) < q.FileWidth) {
      field.append(static_cast<size_t>(q.FileWidth) - field.size(), '_');
    }
    screen.Color(highlight, background);
    screen.Print(field);
    const int name_column = q.FileColumn + static_cast<int>(kEnterFileName.size());
    FieldInput name;
    const FieldEnd end = EnterField(
        m, common, AnswerField(FieldKind::kText, q.FileRow, name_column, q.FileWidth, q.Scheme),
        name);
    if (end != FieldEnd::kTyped) {
      // The blanked stretch is the 17 characters of the label plus FileWidth, 47 cells for a width
      // of 30.
      if (end == FieldEnd::kSteppedBack && q.BackspaceReturnsToDevice) {
        BlankRow(m, q.FileRow, q.FileColumn,
                 static_cast<int>(kEnterFileName.size()) + q.FileWidth, text, background);
        continue;
      }
      restore();
      return std::nullopt;
    }
    restore();
    const std::string& typed = name.FieldBuffer;
    // An empty answer's DefaultFile passes through DataFileName too, so it can get DataPath in
    // front.
    return ReportTarget{OutputDevice::kFile,
                        DataFileName(common, typed.empty() ? q.DefaultFile : typed)};
  }
}

}  // namespace pews
