#pragma once
// Counts and links as the accounts and vendor files write them: the number as text, right-aligned
// with blanks ("   12" for 12 in five characters).

#include <cstdint>
#include <string>

#include "formats/field_text.h"

namespace pews {

// STR$ of `value` right-aligned in `width` characters; the leading blank is dropped when only it
// does not fit. Throws FieldOverflow when the digits or the sign do not fit.
inline std::string RightAligned(int64_t value, int width) {
  const std::string text = FittingNumber(value, width);
  return std::string(width - text.size(), ' ') + text;
}

}  // namespace pews
