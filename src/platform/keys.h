#pragma once
// Keys as the PC's keyboard delivers them: an ordinary key is its character code; an extended key
// is code 0 followed by its scan code.

#include <cstdint>
#include <string>

namespace pews {

struct Key {
  uint8_t Code = 0;  // character code; 0 for an extended key
  uint8_t Scan = 0;  // scan code of an extended key; 0 otherwise
  bool IsExtended() const { return Code == 0 && Scan != 0; }
  bool operator==(const Key&) const = default;
};

constexpr Key CharKey(char c) { return Key{static_cast<uint8_t>(c), 0}; }
constexpr Key ExtendedKey(uint8_t scan) { return Key{0, scan}; }

// On the keyboard: keep these codes.
inline constexpr Key kKeyEnter{13, 0};
inline constexpr Key kKeyEscape{27, 0};
inline constexpr Key kKeyBackspace{8, 0};
inline constexpr Key kKeyTab{9, 0};
inline constexpr Key kKeyCtrlD{4, 0};
inline constexpr Key kKeyF1{0, 59};  // F1..F10 are scan codes 59..68
inline constexpr Key kKeyF10{0, 68};
inline constexpr Key kKeyHome{0, 71};
inline constexpr Key kKeyUp{0, 72};
inline constexpr Key kKeyPgUp{0, 73};
inline constexpr Key kKeyLeft{0, 75};
inline constexpr Key kKeyRight{0, 77};
inline constexpr Key kKeyEnd{0, 79};
inline constexpr Key kKeyDown{0, 80};
inline constexpr Key kKeyPgDn{0, 81};
inline constexpr Key kKeyIns{0, 82};
inline constexpr Key kKeyDel{0, 83};
constexpr Key FunctionKey(int n) { return Key{0, static_cast<uint8_t>(58 + n)}; }  // n 1..10

// What INKEY$ would give: one character, or CHR$(0) + CHR$(scan) for an extended key.
std::string KeyText(Key key);

}  // namespace pews
