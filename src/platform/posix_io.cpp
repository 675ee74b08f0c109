/*
 * Loops over write until the whole view is out.
 */
#include "platform/posix_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pews {

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      // Nothing was written, so `done` stands and the same bytes are retried.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace pews
