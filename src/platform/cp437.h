#pragma once
// The PC character set at the edge: CP437 bytes inside, Unicode only in the terminal console and
// snapshots. One table of 256 glyphs, both directions built from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pews {

// The glyph of a CP437 byte as UTF-8 (control codes as their PC pictures, NUL a blank).
std::string_view Cp437ToUtf8(uint8_t code);
// A CP437 text as UTF-8.
std::string Cp437TextToUtf8(std::string_view text);
// A report's CP437 text as UTF-8 for other programs to read: the characters from 128 up as
// their glyphs (the box and line characters as Unicode's), the rest as they are, so that line
// ends, form feeds and tabs stay what they are.
std::string Cp437ReportToUtf8(std::string_view text);
// The CP437 byte of one Unicode code point, when the PC set has it.
std::optional<uint8_t> Utf8ToCp437(char32_t code_point);
// A UTF-8 text as CP437; characters the PC set lacks become "?".
std::string Utf8TextToCp437(std::string_view text);
// Decodes the UTF-8 sequence at `text[*at]` (`*at` below the size), moving `*at` past it;
// nothing when the bytes there are not one whole sequence (`*at` has then moved on too).
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t* at);
// Why a UTF-8 text cannot be stored in the PC character set (its bytes are not UTF-8, or it holds
// a character the set lacks, quoted as written); empty when it can.
std::string OutsidePcSet(std::string_view text);

// The box and line characters the programs draw, the only place that names them. The boxes are
// double-lined; a single line rules rows and report headings. On screen: keep.
inline constexpr char kSingleLine = '\xC4';      // 196
inline constexpr char kDoubleLine = '\xCD';      // 205
inline constexpr char kDoubleVertical = '\xBA';  // 186
inline constexpr char kSingleVertical = '\xB3';  // 179
inline constexpr char kDoubleTeeDown = '\xCB';   // 203, a double rule meeting a line below
inline constexpr char kDoubleTeeUp = '\xCA';     // 202, and above
inline constexpr char kBoxTopLeft = '\xC9';      // 201
inline constexpr char kBoxTopRight = '\xBB';     // 187
inline constexpr char kBoxBottomLeft = '\xC8';   // 200
inline constexpr char kBoxBottomRight = '\xBC';  // 188
inline constexpr char kLightShade = '\xB0';      // 176, the shadow of an option window

}  // namespace pews
