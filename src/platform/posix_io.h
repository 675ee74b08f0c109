#pragma once
// Small helpers over POSIX file descriptors.

#include <string_view>

namespace pews {

// Writes all of `bytes` to `fd`, going on after interrupted or partial writes; false on any
// failure (errno tells which).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace pews
