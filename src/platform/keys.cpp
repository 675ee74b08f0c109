/*
 * Turns a key into text: kKeyUp becomes NUL and 'H' (72).
 */
#include "platform/keys.h"

namespace pews {

std::string KeyText(Key key) {
  if (key.IsExtended()) return std::string{'\0', static_cast<char>(key.Scan)};
  return std::string(1, static_cast<char>(key.Code));
}

}  // namespace pews
