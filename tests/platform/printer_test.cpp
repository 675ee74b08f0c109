/*
 * Sends print jobs to a file or, when the target starts with |, to a shell command, and checks
 * when the bytes leave and what a failure does to them. Write gathers a job and EndJob delivers it
 * in one piece; a fault comes back as kErrDeviceFault, and a job whose command failed is kept for
 * a later EndJob.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/run_time_error.h"
#include "support/error_of.h"
#include "support/test_machine.h"

namespace pews {
namespace {

const std::string kJob =
    "PAGE 1\r\n\x1B\x0F"
    "small\r\n\x0C";  // pitch sequence and form feed

TEST(FilePrinter, EachJobIsAppendedWholeWhenItEnds) {
  TempDir dir;
  dir.WriteFile("printer.txt", "earlier\r\n");
  auto printer = MakePrinter("printer.txt", dir.path().string());
  printer->Write("PAGE 1\r\n\x1B\x0F");
  printer->Write("small\r\n\x0C");
  EXPECT_EQ(dir.ReadFile("printer.txt"), "earlier\r\n");  // nothing before the job ends
  printer->EndJob();
  printer->EndJob();  // an empty job prints nothing
  printer->Write("second\r\n");
  printer->EndJob();
  EXPECT_EQ(dir.ReadFile("printer.txt"), "earlier\r\n" + kJob + "second\r\n");
}

TEST(FilePrinter, UnwritableTargetIsADeviceFaultAtTheFirstWrite) {
  TempDir dir;
  auto printer = MakePrinter("no-such-folder/printer.txt", dir.path().string());
  // A file target is tried at Write, so the caller learns of the fault before the job is complete.
  // The refused text is not kept, or the file would hold xx after the second try.
  EXPECT_EQ(ErrorOf([&] { printer->Write("x"); }), kErrDeviceFault);
  std::filesystem::create_directory(dir.path() / "no-such-folder");
  printer->Write("x");  // the same output tried again
  printer->EndJob();
  EXPECT_EQ(dir.ReadFile("no-such-folder/printer.txt"), "x");
}

TEST(CommandPrinter, EachJobGoesToTheCommandsStandardInput) {
  TempDir dir;
  // The relative out.txt lands in the temporary folder because the command runs there, and >>
  // keeps the first job when the command runs for the second.
  auto printer = MakePrinter("|cat >> out.txt", dir.path().string());
  printer->Write(kJob);
  EXPECT_EQ(dir.ReadFile("out.txt"), "");
  printer->EndJob();
  printer->Write("two");
  printer->EndJob();
  EXPECT_EQ(dir.ReadFile("out.txt"), kJob + "two");
}

TEST(CommandPrinter, FindsTheProgramsBesideTheSystemsByName) {
  TempDir dir;
  dir.WriteFile("bin/office-printer", "#!/bin/sh\ncat > printed.txt\n");
  std::filesystem::permissions(dir.path() / "bin/office-printer",
                               std::filesystem::perms::owner_all);
  auto printer = MakePrinter("|office-printer", dir.path().string(), (dir.path() / "bin").string());
  printer->Write(kJob);
  printer->EndJob();
  EXPECT_EQ(dir.ReadFile("printed.txt"), kJob);
  // Without the folder the command is not found: a device fault.
  auto elsewhere = MakePrinter("|office-printer", dir.path().string());
  // Unlike a file target, a command is not tried until the job ends, so this Write succeeds.
  elsewhere->Write(kJob);
  EXPECT_EQ(ErrorOf([&] { elsewhere->EndJob(); }), kErrDeviceFault);
}

TEST(CommandPrinter, FailingCommandKeepsTheJobForTheNextTry) {
  TempDir dir;
  dir.WriteFile("lp.sh", "exit 1\n");
  auto printer = MakePrinter("|sh lp.sh", dir.path().string());
  printer->Write(kJob);
  EXPECT_EQ(ErrorOf([&] { printer->EndJob(); }), kErrDeviceFault);
  EXPECT_EQ(ErrorOf([&] { printer->EndJob(); }), kErrDeviceFault);
  dir.WriteFile("lp.sh", "cat >> out.txt\n");  // the printer is back
  printer->EndJob();
  EXPECT_EQ(dir.ReadFile("out.txt"), kJob);
  printer->EndJob();  // the job went once
  EXPECT_EQ(dir.ReadFile("out.txt"), kJob);
}

TEST(CommandPrinter, CommandThatFailsOrReadsNothingIsADeviceFault) {
  TempDir dir;
  for (const char* target : {"|false", "|exit 3", "|/nonexistent/lp"}) {
    SCOPED_TRACE(target);
    auto printer = MakePrinter(target, dir.path().string());
    // 1 << 20 is 1048576 bytes. A command that ends without reading breaks the pipe in the middle
    // of the write, and that must come back as the error rather than end the process through
    // SIGPIPE.
    printer->Write(std::string(1 << 20, 'x'));  // more than a pipe holds
    EXPECT_EQ(ErrorOf([&] { printer->EndJob(); }), kErrDeviceFault);
  }
}

}  // namespace
}  // namespace pews
