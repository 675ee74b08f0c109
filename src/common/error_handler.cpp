#include "common/error_handler.h"

#include <array>

#include "common/error_log.h"
#include "common/screen_kit.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr std::string_view kPrinterFault =  // On screen: keep.
    "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING ";

// Bell, the fault line on `row` from column 1 and, on the row below (above on row 25), the
// system's words on the fault and where the log is; a key; the fault row blanked again and the
// other row as it was; the cursor and the colours as they were. The fault goes to the log
// first. Returns the key.
Key ShowPrinterFault(Machine& m, int row, const RunTimeError& error) {
  TextScreen& screen = m.Screen;
  const int fore = screen.Foreground();
  const int back = screen.Background();
  const int cursor_row = screen.CursorRow();
  const int cursor_column = screen.CursorColumn();
  LogRunTimeError(m, error);
  const int note_row = row < kScreenRows ? row + 1 : row - 1;
  std::array<std::pair<uint8_t, uint8_t>, kScreenColumns> kept{};
  for (int c = 1; c <= kScreenColumns; ++c) {
    kept[c - 1] = {screen.CharAt(note_row, c), screen.AttributeAt(note_row, c)};
  }
  m.Bell();
  BlankRow(m, row, 1, 79, fore, back);
  screen.Locate(row, 1);
  screen.Print(kPrinterFault);
  BlankRow(m, note_row, 1, 79, fore, back);
  screen.Locate(note_row, 1);
  screen.Print(ErrorLogNote(m, error));
  const Key key = m.ReadKey();
  BlankRow(m, row, 1, 79, fore, back);
  for (int c = 1; c <= kScreenColumns; ++c) {
    screen.PutCell(note_row, c, kept[c - 1].first, kept[c - 1].second);
  }
  screen.Color(fore, back);
  screen.Locate(cursor_row, cursor_column);
  return key;
}

bool IsEscape(Key key) { return !key.IsExtended() && key.Code == 27; }

}  // namespace

void WithPrinterRetry(Machine& m, int row, const std::function<void()>& statement) {
  for (;;) {
    try {
      statement();
      return;
    } catch (const RunTimeError& error) {
      if (!IsDeviceError(error.Number)) throw;
      if (IsEscape(ShowPrinterFault(m, row, error))) {
        // Printing is given up: the job in hand must not come back at the next program's start.
        m.Printer.DiscardJob();
        throw GoHome{};
      }
    }
  }
}

void ShowRunTimeError(Machine& m, const RunTimeError& error) {
  TextScreen& screen = m.Screen;
  LogRunTimeError(m, error);
  m.Bell();
  screen.NewLine();
  screen.Print("ERROR NUMBER" + IntegerToText(error.Number) + " IN LINE" +
               IntegerToText(error.Line.line()) + " ");
  // Back one column, so that the points follow the line number.
  if (!screen.WrapPending())
    screen.Locate(screen.CursorRow(), screen.CursorColumn() - 1);
  else
    screen.Locate(screen.CursorRow(), screen.CursorColumn());
  screen.Print("...");
  screen.NewLine();
  screen.Print(ErrorLogNote(m, error));
  screen.NewLine();
  screen.Print("PRESS [SPACE] TO CONTINUE");
  for (;;) {
    const Key key = m.ReadKey();
    if (!key.IsExtended() && key.Code == ' ') return;
  }
}

void RunWithErrorHandler(Machine& m, int fault_row, const std::function<void()>& dialogue,
                         const std::function<void()>& home) {
  try {
    dialogue();
    return;
  } catch (const GoHome&) {
  } catch (const RunTimeError& error) {
    if (IsDeviceError(error.Number)) {
      ShowPrinterFault(m, fault_row, error);
    } else {
      ShowRunTimeError(m, error);
    }
  }
  // Whatever was printing stops here; its job must not come back at the next program's start.
  m.Printer.DiscardJob();
  home();
}

}  // namespace pews
