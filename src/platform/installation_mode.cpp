/*
 * Carries an installation folder's permission bits over into the process's umask, and sets or
 * reports such bits. The folder itself is where the mode is kept: SetInstallationMode changes it
 * there, then has TakeInstallationMode read it back.
 */
#include "platform/installation_mode.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pews {

// A folder of mode 02770 gives the mask 0007: a file asked for with 0666 is then made 0660, a
// folder asked for with 0777 is made 0770.
void TakeInstallationMode(const std::filesystem::path& installation) {
  struct stat folder {};
  if (::stat(installation.c_str(), &folder) != 0) return;
  ::umask(~folder.st_mode & 0777);
}

std::optional<std::string> SetInstallationMode(const std::filesystem::path& installation,
                                               const std::string& group) {
  mode_t mode = kPrivateFolderMode;
  if (!group.empty()) {
    const struct group* entry = ::getgrnam(group.c_str());
    if (entry == nullptr) return "there is no group named " + group + " on this computer";
    // The uid -1 leaves the owner as it is.
    if (::chown(installation.c_str(), static_cast<uid_t>(-1), entry->gr_gid) != 0) {
      return installation.string() + " cannot be given to the group " + group + ": " +
             std::strerror(errno) + " (only a member of the group can)";
    }
    mode = kGroupFolderMode;
  }
  // Comes after chown, so a folder that cannot be given to the group keeps its old mode.
  if (::chmod(installation.c_str(), mode) != 0) {
    return installation.string() + ": " + std::strerror(errno);
  }
  TakeInstallationMode(installation);
  return std::nullopt;
}

bool IsGroup(const std::string& group) { return ::getgrnam(group.c_str()) != nullptr; }

std::string ModeText(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return "";
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return text;
}

bool OpenToOthers(const std::filesystem::path& file) {
  struct stat status {};
  return ::stat(file.c_str(), &status) == 0 && (status.st_mode & (S_IROTH | S_IWOTH)) != 0;
}

}  // namespace pews
