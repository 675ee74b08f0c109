#include "common/number_picture.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace pews {
namespace {

// The parts of a picture: literal text, the field, literal text.
struct Field {
  bool Found = false;
  size_t Start = 0;  // first character of the field
  size_t End = 0;    // one past its last character
  bool LeadPlus = false;
  bool Dollar = false;
  bool Comma = false;
  bool Point = false;
  int WholeWidth = 0;  // characters before the point (the "$$", a leading "+" included)
  int Decimals = 0;
  char TrailSign = 0;  // '+', '-' or 0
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

// Writes the field for a value whose magnitude, times 10^decimals and rounded, has the decimal
// digits `scaled` (no sign; leading zeros allowed).
void Render(std::string& out, std::string_view picture, const Field& f, bool negative,
            std::string_view scaled) {
  size_t first = 0;
  while (first < scaled.size() && scaled[first] == '0') ++first;
  scaled.remove_prefix(first);
  if (scaled.empty()) negative = false;  // a value that rounds to zero has no sign

  const size_t d = static_cast<size_t>(f.Decimals);
  std::string_view whole = scaled.size() > d ? scaled.substr(0, scaled.size() - d) : "";
  std::string_view frac = scaled.size() > d ? scaled.substr(scaled.size() - d) : scaled;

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

  out.append(picture.substr(0, f.Start));
  if (overflow) out.push_back('%');
  if (!overflow) out.append(static_cast<size_t>(f.WholeWidth - needed), ' ');
  if (f.Dollar) out.push_back('$');
  if (sign_left) out.push_back(negative ? '-' : '+');
  if (zero) out.push_back('0');
  for (size_t k = 0; k < whole.size(); ++k) {
    out.push_back(whole[k]);
    const size_t left = whole.size() - 1 - k;
    if (f.Comma && left > 0 && left % 3 == 0) out.push_back(',');
  }
  if (f.Point) {
    out.push_back('.');
    out.append(d - frac.size(), '0');
    out.append(frac);
  }
  if (f.TrailSign == '+') out.push_back(negative ? '-' : '+');
  if (f.TrailSign == '-') out.push_back(negative ? '-' : ' ');
  out.append(picture.substr(f.End));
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
  if (!f.Found) {
    out.append(picture);
    return;
  }
  const uint64_t m = Magnitude(cents);
  if (f.Decimals >= 2) {
    RenderScaled(out, picture, f, cents < 0, m, f.Decimals - 2);
  } else {
    const uint64_t unit = f.Decimals == 1 ? 10 : 100;
    RenderScaled(out, picture, f, cents < 0, m / unit + (m % unit >= unit / 2 ? 1 : 0), 0);
  }
}

void AppendWhole(std::string& out, std::string_view picture, int64_t value) {
  const Field f = ParseField(picture);
  if (!f.Found) {
    out.append(picture);
    return;
  }
  RenderScaled(out, picture, f, value < 0, Magnitude(value), f.Decimals);
}

void AppendPicture(std::string& out, std::string_view picture, double value) {
  const Field f = ParseField(picture);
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
