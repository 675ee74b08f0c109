#include "common/number_picture.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace pews {
namespace {

using Layout = NumberPicture::Layout;

bool StartsField(std::string_view p, size_t i) {
  const char c = p[i];
  const char next = i + 1 < p.size() ? p[i + 1] : '\0';
  if (c == '#') return true;
  if (c == '$' && next == '$') return true;
  if (c == '.' && next == '#') return true;
  if (c == '+' &&
      (next == '#' || next == '.' || (next == '$' && i + 2 < p.size() && p[i + 2] == '$'))) {
    return true;
  }
  return false;
}

Layout ParseField(std::string_view p) {
  Layout f;
  size_t i = 0;
  while (i < p.size() && !StartsField(p, i)) ++i;
  if (i == p.size()) return f;
  f.Found = true;
  f.Start = i;
  if (p[i] == '+') {
    f.LeadPlus = true;
    ++i;
  }
  if (i + 1 < p.size() && p[i] == '$' && p[i + 1] == '$') {
    f.Dollar = true;
    i += 2;
  }
  while (i < p.size() && (p[i] == '#' || p[i] == ',')) {
    if (p[i] == ',') f.Comma = true;
    ++i;
  }
  f.WholeWidth = static_cast<int>(i - f.Start);
  if (i < p.size() && p[i] == '.') {
    f.Point = true;
    ++i;
    while (i < p.size() && p[i] == '#') {
      ++f.Decimals;
      ++i;
    }
  }
  if (i < p.size() && (p[i] == '+' || p[i] == '-')) {
    f.TrailSign = p[i];
    ++i;
  }
  f.End = i;
  return f;
}

// "000" to "999", three characters each.
constexpr std::array<char, 3000> kThreeDigits = [] {
  std::array<char, 3000> digits{};
  for (int i = 0; i < 1000; ++i) {
    digits[static_cast<size_t>(3 * i)] = static_cast<char>('0' + i / 100);
    digits[static_cast<size_t>(3 * i + 1)] = static_cast<char>('0' + i / 10 % 10);
    digits[static_cast<size_t>(3 * i + 2)] = static_cast<char>('0' + i % 10);
  }
  return digits;
}();

char* Put(char* at, std::string_view text) {
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// Writes the field for a value whose magnitude, times 10^decimals and rounded, has the decimal
// digits `scaled` (no sign; leading zeros allowed). The text is made in place and appended in
// one piece.
void Render(std::string& out, std::string_view picture, const Layout& f, bool negative,
            std::string_view scaled) {
  size_t first = 0;
  while (first < scaled.size() && scaled[first] == '0') ++first;
  scaled.remove_prefix(first);
  if (scaled.empty()) negative = false;  // a value that rounds to zero has no sign

  const size_t d = static_cast<size_t>(f.Decimals);
  const std::string_view whole = scaled.size() > d ? scaled.substr(0, scaled.size() - d) : "";
  const std::string_view frac = scaled.size() > d ? scaled.substr(scaled.size() - d) : scaled;

  // Left of the point, from the point leftwards: digits, sign, dollar sign.
  const bool sign_left = f.LeadPlus || (negative && f.TrailSign == 0);
  const int marks = (sign_left ? 1 : 0) + (f.Dollar ? 1 : 0);
  const int groups = f.Comma && !whole.empty() ? static_cast<int>((whole.size() - 1) / 3) : 0;
  bool zero = false;
  int needed = static_cast<int>(whole.size()) + groups + marks;
  if (whole.empty() && marks + 1 <= f.WholeWidth) {
    zero = true;  // "0" before the point when there is room for it
    needed = marks + 1;
  }
  const bool overflow = needed > f.WholeWidth;
  const size_t pad = overflow ? 0 : static_cast<size_t>(f.WholeWidth - needed);
  const std::string_view before = picture.substr(0, f.Start);
  const std::string_view after = picture.substr(f.End);

  const size_t length = before.size() + (overflow ? 1 : 0) + pad + static_cast<size_t>(needed) +
                        (f.Point ? 1 + d : 0) + (f.TrailSign != 0 ? 1 : 0) + after.size();
  char small[128];
  std::string large;
  char* const start = length <= sizeof small ? small : (large.resize(length), large.data());
  char* p = start;

  p = Put(p, before);
  if (overflow) *p++ = '%';
  std::memset(p, ' ', pad);
  p += pad;
  if (f.Dollar) *p++ = '$';
  if (sign_left) *p++ = negative ? '-' : '+';
  if (zero) *p++ = '0';
  if (groups == 0) {
    p = Put(p, whole);
  } else {
    // The first group holds one to three digits; a "," before every later group of three.
    size_t lead = whole.size() - 3 * static_cast<size_t>(groups);
    p = Put(p, whole.substr(0, lead));
    for (; lead < whole.size(); lead += 3) {
      *p++ = ',';
      p = Put(p, whole.substr(lead, 3));
    }
  }
  if (f.Point) {
    *p++ = '.';
    std::memset(p, '0', d - frac.size());
    p += d - frac.size();
    p = Put(p, frac);
  }
  if (f.TrailSign == '+') *p++ = negative ? '-' : '+';
  if (f.TrailSign == '-') *p++ = negative ? '-' : ' ';
  Put(p, after);
  out.append(start, length);
}

uint64_t Magnitude(int64_t v) {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// Digits of `magnitude` followed by `zeros` zeros, rendered.
void RenderScaled(std::string& out, std::string_view picture, const Layout& f, bool negative,
                  uint64_t magnitude, int zeros) {
  char buffer[24 + 32];
  char* end = std::to_chars(buffer, buffer + 24, magnitude).ptr;
  std::string padded;
  std::string_view digits(buffer, static_cast<size_t>(end - buffer));
  if (zeros > 0) {
    if (zeros <= 32) {
      for (int k = 0; k < zeros; ++k) *end++ = '0';
      digits = std::string_view(buffer, static_cast<size_t>(end - buffer));
    } else {
      padded.assign(digits);
      padded.append(static_cast<size_t>(zeros), '0');
      digits = padded;
    }
  }
  Render(out, picture, f, negative, digits);
}

// The same text as Render for a value that fits its field, `scaled` being the value times
// 10^decimals, rounded: the picture copied and its field written over from the right, digit by
// digit. False, with `out` as it was, when the value does not fit (the "%" form).
bool AppendFitting(std::string& out, std::string_view picture, const Layout& f, bool negative,
                   uint64_t scaled) {
  if (scaled == 0) negative = false;  // a value that rounds to zero has no sign
  const size_t at = out.size();
  out.append(picture);
  char* const start = out.data() + at + f.Start;
  char* p = out.data() + at + f.End;
  if (f.TrailSign == '+') *--p = negative ? '-' : '+';
  if (f.TrailSign == '-') *--p = negative ? '-' : ' ';
  if (f.Point) {
    int decimals = f.Decimals;
    for (; decimals >= 3; decimals -= 3) {
      p -= 3;
      std::memcpy(p, &kThreeDigits[3 * (scaled % 1000)], 3);
      scaled /= 1000;
    }
    if (decimals == 2) {  // cents: the divisions by constants, no division instruction
      p -= 2;
      std::memcpy(p, &kThreeDigits[3 * (scaled % 100) + 1], 2);
      scaled /= 100;
    } else if (decimals == 1) {
      *--p = static_cast<char>('0' + scaled % 10);
      scaled /= 10;
    }
    *--p = '.';
  }
  const bool sign_left = f.LeadPlus || (negative && f.TrailSign == 0);
  const int marks = (sign_left ? 1 : 0) + (f.Dollar ? 1 : 0);
  if (scaled == 0) {
    if (p - start >= marks + 1) *--p = '0';  // "0" before the point when there is room for it
  } else {
    // Three digits at a time from the right, a "," before each group of three that has more
    // digits on its left; the leftmost group without its leading zeros.
    while (scaled >= 1000) {
      if (p - start < 3) break;
      p -= 3;
      std::memcpy(p, &kThreeDigits[3 * (scaled % 1000)], 3);
      scaled /= 1000;
      if (f.Comma) {
        if (p == start) break;
        *--p = ',';
      }
    }
    if (scaled < 1000) {
      const std::ptrdiff_t digits = scaled >= 100 ? 3 : scaled >= 10 ? 2 : 1;
      if (p - start >= digits) {
        p -= digits;
        std::memcpy(p, &kThreeDigits[3 * scaled + 3 - static_cast<size_t>(digits)],
                    static_cast<size_t>(digits));
        scaled = 0;
      }
    }
  }
  if (scaled > 0 || p - start < marks) {
    out.resize(at);
    return false;
  }
  if (sign_left) *--p = negative ? '-' : '+';
  if (f.Dollar) *--p = '$';
  while (p != start) *--p = ' ';
  return true;
}

void AppendCentsTo(std::string& out, std::string_view picture, const Layout& f, int64_t cents) {
  if (!f.Found) {
    out.append(picture);
    return;
  }
  const uint64_t m = Magnitude(cents);
  if (f.Decimals >= 2) {
    if (f.Decimals == 2 && AppendFitting(out, picture, f, cents < 0, m)) return;
    RenderScaled(out, picture, f, cents < 0, m, f.Decimals - 2);
  } else {
    // Half away from zero at the picture's last decimal (divisions by constants).
    const uint64_t rounded =
        f.Decimals == 1 ? m / 10 + (m % 10 >= 5 ? 1 : 0) : m / 100 + (m % 100 >= 50 ? 1 : 0);
    if (AppendFitting(out, picture, f, cents < 0, rounded)) return;
    RenderScaled(out, picture, f, cents < 0, rounded, 0);
  }
}

void AppendWholeTo(std::string& out, std::string_view picture, const Layout& f, int64_t value) {
  if (!f.Found) {
    out.append(picture);
    return;
  }
  if (f.Decimals == 0 && AppendFitting(out, picture, f, value < 0, Magnitude(value))) return;
  RenderScaled(out, picture, f, value < 0, Magnitude(value), f.Decimals);
}

void AppendValueTo(std::string& out, std::string_view picture, const Layout& f, double value) {
  if (!f.Found) {
    out.append(picture);
    return;
  }
  const bool negative = std::signbit(value);
  // Half away from zero; the small allowance keeps a value such as 2.675 (held as
  // 2.67499999...) rounding as it is written.
  const double scaled = std::fabs(value) * std::pow(10.0, f.Decimals);
  const double rounded = std::floor(scaled + 0.5 + scaled * (8 * DBL_EPSILON));
  if (!std::isfinite(rounded)) {  // no digits to show: the overflow mark over a starred field
    out.append(picture.substr(0, f.Start));
    out.push_back('%');
    out.append(f.End - f.Start, '*');
    out.append(picture.substr(f.End));
    return;
  }
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  const size_t length = n > 0 ? std::min(static_cast<size_t>(n), sizeof buffer - 1) : 0;
  Render(out, picture, f, negative, std::string_view(buffer, length));
}

}  // namespace

NumberPicture::NumberPicture(std::string_view picture)
    : text_(picture), layout_(ParseField(picture)) {}

void NumberPicture::AppendCents(std::string& out, int64_t cents) const {
  AppendCentsTo(out, text_, layout_, cents);
}

void NumberPicture::AppendValue(std::string& out, double value) const {
  AppendValueTo(out, text_, layout_, value);
}

void NumberPicture::AppendWhole(std::string& out, int64_t value) const {
  AppendWholeTo(out, text_, layout_, value);
}

void AppendPicture(std::string& out, std::string_view picture, int64_t cents) {
  AppendCentsTo(out, picture, ParseField(picture), cents);
}

void AppendWhole(std::string& out, std::string_view picture, int64_t value) {
  AppendWholeTo(out, picture, ParseField(picture), value);
}

void AppendPicture(std::string& out, std::string_view picture, double value) {
  AppendValueTo(out, picture, ParseField(picture), value);
}

std::string FormatPicture(std::string_view picture, int64_t cents) {
  std::string out;
  out.reserve(picture.size() + 4);
  AppendPicture(out, picture, cents);
  return out;
}

std::string FormatPicture(std::string_view picture, double value) {
  std::string out;
  out.reserve(picture.size() + 4);
  AppendPicture(out, picture, value);
  return out;
}

std::string FormatWhole(std::string_view picture, int64_t value) {
  std::string out;
  out.reserve(picture.size() + 4);
  AppendWhole(out, picture, value);
  return out;
}

}  // namespace pews
