/*
 * Builds the test installation; a failure is recorded without stopping, and the files and file set
 * then come from default settings.
 */
#include "support/installations.h"

#include <gtest/gtest.h>

namespace pews {

TestChurch::TestChurch(bool full_member_file) {
  std::string error;
  std::optional<InstallationSettings> loaded =
      InitFirstChurch(Dir.path(), &error, full_member_file);
  if (!loaded) ADD_FAILURE() << error;
  Settings = loaded.value_or(InstallationSettings{});
  Files = MakeDosFiles(Dir.path(), {});
  Set = InstallationFileSet(Settings);
}

}  // namespace pews
