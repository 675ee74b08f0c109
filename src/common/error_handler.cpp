#include "common/error_handler.h"

#include "common/screen_kit.h"
#include "platform/coding.h"

namespace pews {
namespace {

constexpr std::string_view kPrinterFault =  // On screen: keep.
    "PRINTER FAULT!...FIX AND PRESS ANY KEY OR [ESC] TO ABORT PRINTING ";

// Bell, the fault line on `row` from column 1, a key, the row blanked again; the cursor and the
// colours as they were. Returns the key.
Key ShowPrinterFault(Machine& m, int row) {
  TextScreen& screen = m.screen;
  const int fore = screen.Foreground();
  const int back = screen.Background();
  const int cursor_row = screen.CursorRow();
  const int cursor_column = screen.CursorColumn();
  m.Bell();
  BlankRow(m, row, 1, 79, fore, back);
  screen.Locate(row, 1);
  screen.Print(kPrinterFault);
  const Key key = m.ReadKey();
  BlankRow(m, row, 1, 79, fore, back);
  screen.Color(fore, back);
  screen.Locate(cursor_row, cursor_column);
  return key;
}

bool IsEscape(Key key) { return !key.IsExtended() && key.code == 27; }

}  // namespace

void WithPrinterRetry(Machine& m, int row, const std::function<void()>& statement) {
  for (;;) {
    try {
      statement();
      return;
    } catch (const RunTimeError& error) {
      if (!IsDeviceError(error.number)) throw;
      if (IsEscape(ShowPrinterFault(m, row))) {
        // Printing is given up: the job in hand must not come back at the next program's start.
        m.printer.DiscardJob();
        throw GoHome{};
      }
    }
  }
}

void ShowRunTimeError(Machine& m, const RunTimeError& error) {
  TextScreen& screen = m.screen;
  m.Bell();
  screen.NewLine();
  screen.Print("ERROR NUMBER" + IntegerToText(error.number) + " IN LINE" +
               IntegerToText(error.line.line()) + " ");
  // Back one column, so that the points follow the line number.
  if (!screen.WrapPending())
    screen.Locate(screen.CursorRow(), screen.CursorColumn() - 1);
  else
    screen.Locate(screen.CursorRow(), screen.CursorColumn());
  screen.Print("...");
  screen.NewLine();
  screen.Print("PRESS [SPACE] TO CONTINUE");
  for (;;) {
    const Key key = m.ReadKey();
    if (!key.IsExtended() && key.code == ' ') return;
  }
}

void RunWithErrorHandler(Machine& m, int fault_row, const std::function<void()>& dialogue,
                         const std::function<void()>& home) {
  try {
    dialogue();
    return;
  } catch (const GoHome&) {
  } catch (const RunTimeError& error) {
    if (IsDeviceError(error.number)) {
      ShowPrinterFault(m, fault_row);
    } else {
      ShowRunTimeError(m, error);
    }
  }
  // Whatever was printing stops here; its job must not come back at the next program's start.
  m.printer.DiscardJob();
  home();
}

}  // namespace pews
