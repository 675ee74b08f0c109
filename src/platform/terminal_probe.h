#pragma once
// Looking up a terminal description before a screen is made on it.

#include <string>

namespace pews {

// Whether a terminal description of `name` is installed. Makes no screen and leaves the current
// terminal as it was.
bool TerminalDescriptionKnown(const std::string& name);

}  // namespace pews
