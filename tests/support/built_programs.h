#pragma once
// The programs of the build that the end-to-end tests drive: where they are, whether they are
// built, and the guard that skips a test without them (but fails it under CI).

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pews {

// The folder of the built programs: $PEWS_BIN, else bin/ beside the folder of the running
// executable (the build's bin/ for a test in bin/ or a benchmark in bench/).
std::filesystem::path BinDirectory();

// Whether `program` is built in BinDirectory().
bool Installed(const std::string& program);

// The names of `programs` not built in BinDirectory(), each after a blank; empty when all are.
std::string MissingPrograms(std::initializer_list<std::string_view> programs);

// Whether the tests run under continuous integration: `CI` set in the environment (and not
// empty).
bool UnderCi();

// At the start of a test that drives built programs: a test whose programs are not built is
// skipped, but under CI it fails, so that a build that lost a program cannot pass.
#define PEWS_NEED_PROGRAMS(...)                                                \
  do {                                                                         \
    const std::string pews_missing_ = ::pews::MissingPrograms({__VA_ARGS__});  \
    if (!pews_missing_.empty()) {                                              \
      if (::pews::UnderCi()) FAIL() << "not built under CI:" << pews_missing_; \
      GTEST_SKIP() << "not built:" << pews_missing_;                           \
    }                                                                          \
  } while (false)

}  // namespace pews
