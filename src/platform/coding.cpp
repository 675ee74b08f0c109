#include "platform/coding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace pews {

namespace {

// An MBF number is 0.1mmm... (binary) times 2^(exponent - 128), the leading 1 not stored; its
// place holds the sign. `mantissa_bits` counts the leading 1 too (24 for a single, 56 for a
// double). Writes the mantissa low byte first, then the exponent byte.
void EncodeMbf(char* p, double v, int mantissa_bits) {
  const int mantissa_bytes = mantissa_bits / 8;
  const int total = mantissa_bytes + 1;
  for (int i = 0; i < total; ++i) p[i] = 0;
  if (std::isnan(v) || v == 0.0) return;
  const bool negative = std::signbit(v);
  int exponent = 0;
  double fraction = std::frexp(std::fabs(v), &exponent);  // fraction in [0.5, 1)
  uint64_t mantissa = 0;
  if (std::isinf(v)) {
    exponent = 1000;
  } else {
    // Round to the bits there are; a carry out of the top makes the next power of two.
    mantissa = static_cast<uint64_t>(std::nearbyint(std::ldexp(fraction, mantissa_bits)));
    if (mantissa >> mantissa_bits) {
      mantissa >>= 1;
      ++exponent;
    }
  }
  int biased = exponent + 128;
  if (biased <= 0) return;  // too small for the format: zero
  if (biased > 255) {       // too large: the largest number there is
    biased = 255;
    mantissa = (uint64_t{1} << mantissa_bits) - 1;
  }
  for (int i = 0; i < mantissa_bytes; ++i) {
    p[i] = static_cast<char>((mantissa >> (8 * i)) & 0xFF);
  }
  uint8_t top = static_cast<uint8_t>(p[mantissa_bytes - 1]) & 0x7F;
  if (negative) top |= 0x80;
  p[mantissa_bytes - 1] = static_cast<char>(top);
  p[mantissa_bytes] = static_cast<char>(biased);
}

double DecodeMbf(const char* p, int mantissa_bits) {
  const int mantissa_bytes = mantissa_bits / 8;
  const auto biased = static_cast<uint8_t>(p[mantissa_bytes]);
  if (biased == 0) return 0.0;
  uint64_t mantissa = 0;
  for (int i = 0; i < mantissa_bytes; ++i) {
    mantissa |= static_cast<uint64_t>(static_cast<uint8_t>(p[i])) << (8 * i);
  }
  const bool negative = (mantissa >> (mantissa_bits - 1)) & 1;
  mantissa |= uint64_t{1} << (mantissa_bits - 1);
  const double magnitude =
      std::ldexp(static_cast<double>(mantissa), static_cast<int>(biased) - 128 - mantissa_bits);
  return negative ? -magnitude : magnitude;
}

// Digits and decimal exponent of `v` rounded to `digits` significant digits: v = 0.DDD * 10^point,
// trailing zeros dropped. `v` is finite and not zero.
struct Decimal {
  std::string Digits;
  int Point = 0;
};

Decimal ToDecimal(double v, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(v));
  // buffer: d.ddddde[+-]xx
  Decimal d;
  const char* c = buffer;
  for (; *c != 'e'; ++c) {
    if (*c != '.') d.Digits.push_back(*c);
  }
  d.Point = std::atoi(c + 1) + 1;
  while (d.Digits.size() > 1 && d.Digits.back() == '0') d.Digits.pop_back();
  return d;
}

// STR$ for a number of `digits` significant digits: fixed-point wherever that shows no more than
// `digits` digits (leading zeros after the point counted), else d.dddE+xx.
std::string NumberToText(double v, int digits, char exponent_letter) {
  if (std::isnan(v)) v = 0.0;
  if (std::isinf(v)) v = std::copysign(std::numeric_limits<float>::max(), v);
  std::string text = (v < 0.0) ? "-" : " ";
  if (v == 0.0) return " 0";
  const Decimal d = ToDecimal(v, digits);
  const int count = static_cast<int>(d.Digits.size());
  const bool fixed = d.Point > 0 ? d.Point <= digits : count - d.Point <= digits;
  if (fixed) {
    if (d.Point <= 0) {
      text += '.';
      text.append(-d.Point, '0');
      text += d.Digits;
    } else if (count <= d.Point) {
      text += d.Digits;
      text.append(d.Point - count, '0');
    } else {
      text += d.Digits.substr(0, d.Point);
      text += '.';
      text += d.Digits.substr(d.Point);
    }
    return text;
  }
  text += d.Digits[0];
  if (count > 1) {
    text += '.';
    text += d.Digits.substr(1);
  }
  const int exponent = d.Point - 1;
  char tail[16];
  std::snprintf(tail, sizeof tail, "%c%c%02d", exponent_letter, exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  text += tail;
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

std::string MakeInt16(int16_t v) {
  std::string out(2, '\0');
  EncodeInt16(out.data(), v);
  return out;
}

int16_t ReadInt16(std::string_view two_bytes) { return DecodeInt16(two_bytes.data()); }

float DecodeMbfSingle(const char* p) { return static_cast<float>(DecodeMbf(p, 24)); }
void EncodeMbfSingle(char* p, float v) { EncodeMbf(p, v, 24); }
double DecodeMbfDouble(const char* p) { return DecodeMbf(p, 56); }
void EncodeMbfDouble(char* p, double v) { EncodeMbf(p, v, 56); }

std::string MakeMbfSingle(float v) {
  std::string out(4, '\0');
  EncodeMbfSingle(out.data(), v);
  return out;
}
float ReadMbfSingle(std::string_view four_bytes) { return DecodeMbfSingle(four_bytes.data()); }
std::string MakeMbfDouble(double v) {
  std::string out(8, '\0');
  EncodeMbfDouble(out.data(), v);
  return out;
}
double ReadMbfDouble(std::string_view eight_bytes) { return DecodeMbfDouble(eight_bytes.data()); }

std::string SingleToText(float v) { return NumberToText(v, 7, 'E'); }
std::string DoubleToText(double v) { return NumberToText(v, 16, 'D'); }

std::string IntegerToText(int64_t v) {
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  char text[24];
  text[0] = v < 0 ? '-' : ' ';
  const char* end = std::to_chars(text + 1, text + sizeof text, magnitude).ptr;
  return std::string(text, static_cast<size_t>(end - text));
}

double TextValue(std::string_view text) {
  // Gather the characters that make the number, blanks left out as BASIC's VAL does.
  std::string number;
  size_t at = 0;
  auto next = [&]() -> char {
    while (at < text.size() && IsBlank(text[at])) ++at;
    return at < text.size() ? text[at] : '\0';
  };
  char c = next();
  if (c == '&') {  // &H hexadecimal, &O or & octal: a 16-bit integer
    ++at;
    c = next();
    int base = 8;
    if (c == 'H' || c == 'h') {
      base = 16;
      ++at;
    } else if (c == 'O' || c == 'o') {
      ++at;
    }
    uint32_t value = 0;
    for (c = next(); c != '\0'; c = next()) {
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0 || digit >= base) break;
      value = (value * base + digit) & 0xFFFF;
      ++at;
    }
    return static_cast<int16_t>(value);
  }
  if (c == '+' || c == '-') {
    number += c;
    ++at;
  }
  bool seen_point = false;
  bool seen_digit = false;
  for (c = next(); c != '\0'; c = next()) {
    if (c >= '0' && c <= '9') {
      seen_digit = true;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    number += c;
    ++at;
  }
  if (!seen_digit) return 0.0;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    std::string exponent = "e";
    ++at;
    c = next();
    if (c == '+' || c == '-') {
      exponent += c;
      ++at;
    }
    bool exponent_digit = false;
    for (c = next(); c >= '0' && c <= '9'; c = next()) {
      exponent += c;
      exponent_digit = true;
      ++at;
    }
    if (exponent_digit) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (std::isinf(value)) return std::copysign(std::numeric_limits<double>::max(), value);
  return value;
}

int64_t TextCents(std::string_view text) {
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at < end && IsBlank(*at)) ++at;
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) {
    negative = *at == '-';
    ++at;
  }
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // Below this a digit more cannot pass kLimit.
  constexpr uint64_t kRoomy = kLimit / 10 - 1;
  uint64_t value = 0;
  for (; at < end; ++at) {
    if (IsBlank(*at)) continue;
    const auto digit = static_cast<uint64_t>(static_cast<unsigned char>(*at) - '0');
    if (digit > 9) break;
    // Past the largest int64 the value sticks at kLimit + 1.
    if (value < kRoomy) {
      value = value * 10 + digit;
    } else {
      value = value > (kLimit - digit) / 10 ? kLimit + 1 : value * 10 + digit;
    }
  }
  if (negative) {
    return value > kLimit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
  }
  return value > kLimit ? std::numeric_limits<int64_t>::max() : static_cast<int64_t>(value);
}

}  // namespace pews
