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
  TextScreen& screen;
  Console& console;
  FileSystem& files;
  Printer& printer;
  Clock& clock;
  ProgramStarter& starter;
  bool monochrome = false;  // the `monochrome` setting: the adapter at segment B000
  std::string program = {};  // the running program's name, for the error log
  bool utf8_report_files = false;  // `report_files = utf-8`: data files of reports in UTF-8

  // Shows the screen and waits for a key (the program's INPUT$(1)).
  Key ReadKey() { return console.ReadKey(screen); }
  bool TakeKeyIf(Key key) { return console.TakeKeyIf(screen, key); }
  std::optional<Key> PollKey() { return console.PollKey(screen); }
  void Bell() { console.Bell(); }
};

}  // namespace pews
