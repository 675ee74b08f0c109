#include "common/number_picture.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pews {
namespace {

// The parts of a picture: literal text, the field, literal text.
struct Field {
  bool found = false;
  size_t start = 0;  // first character of the field
  size_t end = 0;    // one past its last character
  bool lead_plus = false;
  bool dollar = false;
  bool comma = false;
  bool point = false;
  int whole_width = 0;  // characters before the point (the "$$", a leading "+" included)
  int decimals = 0;
  char trail_sign = 0;  // '+', '-' or 0
};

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

Field ParseField(std::string_view p) {
  Field f;
  size_t i = 0;
  while (i < p.size() && !StartsField(p, i)) ++i;
  if (i == p.size()) return f;
  f.found = true;
  f.start = i;
  if (p[i] == '+') {
    f.lead_plus = true;
    ++i;
  }
  if (i + 1 < p.size() && p[i] == '$' && p[i + 1] == '$') {
    f.dollar = true;
    i += 2;
  }
  while (i < p.size() && (p[i] == '#' || p[i] == ',')) {
    if (p[i] == ',') f.comma = true;
    ++i;
  }
  f.whole_width = static_cast<int>(i - f.start);
  if (i < p.size() && p[i] == '.') {
    f.point = true;
    ++i;
    while (i < p.size() && p[i] == '#') {
      ++f.decimals;
      ++i;
    }
  }
  if (i < p.size() && (p[i] == '+' || p[i] == '-')) {
    f.trail_sign = p[i];
    ++i;
  }
  f.end = i;
  return f;
}

// Writes the field for a value whose magnitude, times 10^decimals and rounded, has the decimal
// digits `scaled` (no sign; leading zeros allowed).
void Render(std::string& out, std::string_view picture, const Field& f, bool negative,
            std::string_view scaled) {
  size_t first = 0;
  while (first < scaled.size() && scaled[first] == '0') ++first;
  scaled.remove_prefix(first);
  if (scaled.empty()) negative = false;  // a value that rounds to zero has no sign

  const size_t d = static_cast<size_t>(f.decimals);
  std::string_view whole = scaled.size() > d ? scaled.substr(0, scaled.size() - d) : "";
  std::string_view frac = scaled.size() > d ? scaled.substr(scaled.size() - d) : scaled;

  // Left of the point, from the point leftwards: digits, sign, dollar sign.
  const bool sign_left = f.lead_plus || (negative && f.trail_sign == 0);
  const int marks = (sign_left ? 1 : 0) + (f.dollar ? 1 : 0);
  const int groups = f.comma && !whole.empty() ? static_cast<int>((whole.size() - 1) / 3) : 0;
  bool zero = false;
  int needed = static_cast<int>(whole.size()) + groups + marks;
  if (whole.empty() && marks + 1 <= f.whole_width) {
    zero = true;  // "0" before the point when there is room for it
    needed = marks + 1;
  }
  const bool overflow = needed > f.whole_width;

  out.append(picture.substr(0, f.start));
  if (overflow) out.push_back('%');
  if (!overflow) out.append(static_cast<size_t>(f.whole_width - needed), ' ');
  if (f.dollar) out.push_back('$');
  if (sign_left) out.push_back(negative ? '-' : '+');
  if (zero) out.push_back('0');
  for (size_t k = 0; k < whole.size(); ++k) {
    out.push_back(whole[k]);
    const size_t left = whole.size() - 1 - k;
    if (f.comma && left > 0 && left % 3 == 0) out.push_back(',');
  }
  if (f.point) {
    out.push_back('.');
    out.append(d - frac.size(), '0');
    out.append(frac);
  }
  if (f.trail_sign == '+') out.push_back(negative ? '-' : '+');
  if (f.trail_sign == '-') out.push_back(negative ? '-' : ' ');
  out.append(picture.substr(f.end));
}

uint64_t Magnitude(int64_t v) {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// Digits of `magnitude` followed by `zeros` zeros, rendered.
void RenderScaled(std::string& out, std::string_view picture, const Field& f, bool negative,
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

}  // namespace

void AppendPicture(std::string& out, std::string_view picture, int64_t cents) {
  const Field f = ParseField(picture);
  if (!f.found) {
    out.append(picture);
    return;
  }
  const uint64_t m = Magnitude(cents);
  if (f.decimals >= 2) {
    RenderScaled(out, picture, f, cents < 0, m, f.decimals - 2);
  } else {
    const uint64_t unit = f.decimals == 1 ? 10 : 100;
    RenderScaled(out, picture, f, cents < 0, m / unit + (m % unit >= unit / 2 ? 1 : 0), 0);
  }
}

void AppendWhole(std::string& out, std::string_view picture, int64_t value) {
  const Field f = ParseField(picture);
  if (!f.found) {
    out.append(picture);
    return;
  }
  RenderScaled(out, picture, f, value < 0, Magnitude(value), f.decimals);
}

void AppendPicture(std::string& out, std::string_view picture, double value) {
  const Field f = ParseField(picture);
  if (!f.found) {
    out.append(picture);
    return;
  }
  const bool negative = std::signbit(value);
  // Half away from zero; the small allowance keeps a value such as 2.675 (held as
  // 2.67499999...) rounding as it is written.
  const double scaled = std::fabs(value) * std::pow(10.0, f.decimals);
  const double rounded = std::floor(scaled + 0.5 + scaled * (8 * DBL_EPSILON));
  if (!std::isfinite(rounded)) {  // no digits to show: the overflow mark over a starred field
    out.append(picture.substr(0, f.start));
    out.push_back('%');
    out.append(f.end - f.start, '*');
    out.append(picture.substr(f.end));
    return;
  }
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  const size_t length = n > 0 ? std::min(static_cast<size_t>(n), sizeof buffer - 1) : 0;
  Render(out, picture, f, negative, std::string_view(buffer, length));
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
