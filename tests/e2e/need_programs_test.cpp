// The guard of the end-to-end tests: a program that is not built skips a test on a desk, but
// fails it under CI.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/executables.h"

namespace pews {
namespace {

// Sets CI for one test and puts back what was there.
class CiSet {
 public:
  explicit CiSet(const char* value) {
    if (const char* was = std::getenv("CI")) was_ = was;
    ::setenv("CI", value, 1);
  }
  ~CiSet() {
    if (was_) {
      ::setenv("CI", was_->c_str(), 1);
    } else {
      ::unsetenv("CI");
    }
  }

 private:
  std::optional<std::string> was_;
};

void NeedAProgramThatIsNotBuilt() { PEWS_NEED_PROGRAMS("NO_SUCH_PROGRAM"); }

TEST(NeedPrograms, NamesOnlyTheProgramsThatAreMissing) {
  // The test executable itself is in the folder of the built programs.
  EXPECT_EQ(MissingPrograms({"e2e_tests", "NO_SUCH_PROGRAM"}), " NO_SUCH_PROGRAM");
  EXPECT_EQ(MissingPrograms({"e2e_tests"}), "");
}

TEST(NeedPrograms, AMissingProgramFailsUnderCi) {
  CiSet ci("true");
  EXPECT_TRUE(UnderCi());
  EXPECT_FATAL_FAILURE(NeedAProgramThatIsNotBuilt(), "not built under CI: NO_SUCH_PROGRAM");
}

TEST(NeedPrograms, AnEmptyCiIsNoCi) {
  CiSet ci("");
  EXPECT_FALSE(UnderCi());
}

}  // namespace
}  // namespace pews
