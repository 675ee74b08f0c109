/*
 * Sorts BASIC error numbers and maps errno values onto them, in two stateless switches.
 */
#include "platform/run_time_error.h"

#include <cerrno>

namespace pews {

bool IsDeviceError(int number) {
  switch (number) {
    case kErrDeviceTimeout:
    case kErrDeviceFault:
    case kErrOutOfPaper:
    case kErrDeviceIo:
    case kErrDeviceUnavailable:
    case kErrDiskMedia:
      return true;
    // 71 lands here, so ENXIO and ENODEV do not count as device errors, while EIO, mapped to 57,
    // does.
    default:
      return false;
  }
}

int ErrorNumberFromErrno(int os_error) {
  switch (os_error) {
    case ENOENT:
      return kErrFileNotFound;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrPermissionDenied;
    case ENOTDIR:
      return kErrPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return kErrBadFileName;
    case EIO:
      return kErrDeviceIo;
    case EEXIST:
      return kErrFileAlreadyExists;
    case EMFILE:
    case ENFILE:
      return kErrTooManyFiles;
    case ENXIO:
    case ENODEV:
      return kErrDiskNotReady;
    case EPIPE:
      return kErrDeviceFault;
    // Unlisted values, 0 included, become 75, so the caller gets a nonzero number whatever it
    // passes.
    default:
      return kErrPathFileAccess;
  }
}

}  // namespace pews
