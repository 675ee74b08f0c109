/*
 * Translates between the PC's one-byte characters and UTF-8 through a single table of glyphs.
 * Going out, a byte is simply an index into kGlyphs; coming in, DecodeUtf8 yields a code point
 * that is looked up in a map built from the same table on first use. The text functions loop over
 * these two steps and differ in what they do with control codes and with characters that have no
 * counterpart.
 */
#include "platform/cp437.h"

#include <array>
#include <unordered_map>

namespace pews {

namespace {

// The glyph of every PC character, indexed by its code. NUL is drawn blank; the other control
// codes as the pictures the PC's character generator shows for them.
// clang-format off
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};
// clang-format on

// The reverse of kGlyphs, made from it once. The blank of NUL gives way to the blank of 32, and
// the no-break space of 255 keeps its own code.
const std::unordered_map<char32_t, uint8_t>& ReverseGlyphs() {
  // A function-local static is built on the first call, and the language guarantees that this
  // happens once even when threads race for it.
  static const std::unordered_map<char32_t, uint8_t> reverse = [] {
    std::unordered_map<char32_t, uint8_t> map;
    for (int code = 0; code < 256; ++code) {
      size_t at = 0;
      const std::optional<char32_t> code_point = DecodeUtf8(kGlyphs[code], &at);
      // Assignment lets the later code win, which is what settles the blank on 32 rather than 0.
      // An insert that keeps the first entry, or a downward loop, would turn typed blanks into
      // NUL.
      if (code_point) map[*code_point] = static_cast<uint8_t>(code);
    }
    return map;
  }();
  return reverse;
}

}  // namespace

// The lead byte gives the number of continuation bytes and the top bits, and each continuation
// byte adds six more. For "é", C3 A9, that is 3 << 6 | 0x29 = 0xE9. At least one byte is consumed
// even on failure, which is what lets the callers' loops end.
std::optional<char32_t> DecodeUtf8(std::string_view text, size_t* at) {
  const auto lead = static_cast<uint8_t>(text[*at]);
  ++*at;
  int more = 0;
  char32_t code_point = 0;
  if (lead < 0x80) return lead;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    code_point = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    code_point = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    code_point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < more; ++i) {
    if (*at >= text.size()) return std::nullopt;
    const auto next = static_cast<uint8_t>(text[*at]);
    // The offending byte is not consumed, so the next call starts on it and a good character after
    // a broken sequence is kept.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (next & 0x3F);
    ++*at;
  }
  return code_point;
}

std::string_view Cp437ToUtf8(uint8_t code) { return kGlyphs[code]; }

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  // The cast matters where char is signed: without it a byte such as 0xC4 would become a negative
  // index.
  for (char ch : text) out.append(kGlyphs[static_cast<uint8_t>(ch)]);
  return out;
}

std::string Cp437ReportToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) {
    const auto code = static_cast<uint8_t>(ch);
    if (code < 0x80) {
      out += ch;
    } else {
      out.append(kGlyphs[code]);
    }
  }
  return out;
}

// Control codes are found by their pictures: "☺" gives 1, but a real line feed, U+000A, is not a
// glyph in the table and gives nothing.
std::optional<uint8_t> Utf8ToCp437(char32_t code_point) {
  const auto& reverse = ReverseGlyphs();
  const auto found = reverse.find(code_point);
  if (found == reverse.end()) return std::nullopt;
  return found->second;
}

// One "?" stands for each failed decode as well as for each character the set lacks, so a broken
// sequence can leave more than one.
std::string Utf8TextToCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const std::optional<char32_t> code_point = DecodeUtf8(text, &at);
    const std::optional<uint8_t> code = code_point ? Utf8ToCp437(*code_point) : std::nullopt;
    out.push_back(code ? static_cast<char>(*code) : '?');
  }
  return out;
}

// Stops at the first problem. The start position is kept so that the message can quote the
// character's original bytes.
std::string OutsidePcSet(std::string_view text) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = at;
    const std::optional<char32_t> code_point = DecodeUtf8(text, &at);
    if (!code_point) return "holds bytes that are not UTF-8 text";
    if (!Utf8ToCp437(*code_point)) {
      return "\"" + std::string(text.substr(start, at - start)) +
             "\" is not in the PC character set";
    }
  }
  return "";
}

}  // namespace pews
