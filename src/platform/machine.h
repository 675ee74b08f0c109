#pragma once
// The machine a program runs on: screen, console (keyboard), files, printer, clock and the
// program starter. Everything a program touches comes through it.

#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/program_starter.h"
#include "platform/text_screen.h"

namespace pews {

struct Machine {
  TextScreen& Screen;
  pews::Console& Console;
  FileSystem& Files;
  pews::Printer& Printer;
  pews::Clock& Clock;
  ProgramStarter& Starter;
  bool Monochrome = false;  // the `monochrome` setting: the adapter at segment B000
  std::string Program = {};  // the running program's name, for the error log
  bool Utf8ReportFiles = false;  // `report_files = utf-8`: data files of reports in UTF-8

  // Shows the screen and waits for a key (the program's INPUT$(1)).
  Key ReadKey() { return Console.ReadKey(Screen); }
  bool TakeKeyIf(Key key) { return Console.TakeKeyIf(Screen, key); }
  std::optional<Key> PollKey() { return Console.PollKey(Screen); }
  void Bell() { Console.Bell(); }
};

}  // namespace pews
