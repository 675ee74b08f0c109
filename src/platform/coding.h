#pragma once
// Numbers as the files hold them: 2-byte little-endian integers, Microsoft Binary Format singles
// and doubles, and numbers as text the way BASIC prints them (STR$) and reads them (VAL).

#include <cstdint>
#include <string>
#include <string_view>

namespace pews {

inline int16_t DecodeInt16(const char* p) {  // signed, low byte first
  return static_cast<int16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8);
}
inline void EncodeInt16(char* p, int16_t v) {
  p[0] = static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
  p[1] = static_cast<char>(static_cast<uint16_t>(v) >> 8);
}
// MKI$ / CVI over strings.
std::string MakeInt16(int16_t v);
int16_t ReadInt16(std::string_view two_bytes);  // REQUIRES: at least 2 bytes

// Microsoft Binary Format single: mantissa low byte first, sign in the top bit of byte 3,
// exponent in byte 4 (bias 129, 0 means zero). 1.0 is 00 00 00 81.
float DecodeMbfSingle(const char* p);
void EncodeMbfSingle(char* p, float v);  // values beyond MBF's range are clamped to its largest
// Microsoft Binary Format double: 7 mantissa bytes low first, sign in the top bit of byte 7,
// exponent in byte 8 (bias 129).
double DecodeMbfDouble(const char* p);
void EncodeMbfDouble(char* p, double v);
// MKS$ / CVS and MKD$ / CVD over strings.
std::string MakeMbfSingle(float v);
float ReadMbfSingle(std::string_view four_bytes);
std::string MakeMbfDouble(double v);
double ReadMbfDouble(std::string_view eight_bytes);

// STR$ of a single-precision value: a leading blank (or "-"), up to 7 significant digits, no
// trailing zeros, ".5" without a leading zero, exponent form (E+nn) only where BASIC uses it.
std::string SingleToText(float v);
// STR$ of a double: as above with up to 16 significant digits (D+nn exponent).
std::string DoubleToText(double v);
// STR$ of a whole number: " 123" or "-123".
std::string IntegerToText(int64_t v);
// VAL: blanks (and tabs, line feeds) skipped anywhere, an optional sign, digits with one ".", an
// optional exponent (E or D); "&H" and "&O" give a 16-bit integer; stops at the first character
// that cannot continue the number; 0 when there is none. An overflow gives the largest double.
double TextValue(std::string_view text);
// VAL of a field of whole cents, exactly: blanks anywhere (BASIC's VAL skips them), a sign,
// digits; stops at anything else. Values beyond int64 are clamped.
int64_t TextCents(std::string_view text);

}  // namespace pews
