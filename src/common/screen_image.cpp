/*
 * Saves the text screen's page image to a file and paints it back from one. Both directions go
 * through a buffer of kPageImageBytes; saving puts a seven-byte header in front of it, and loading
 * knows that header by its first byte and skips it.
 */
#include "common/screen_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/coding.h"
#include "platform/text_screen.h"

namespace pews {
namespace {

constexpr char kBsaveMark = static_cast<char>(253);

}  // namespace

void SaveScreenImage(Machine& m, std::string_view name, int segment, Here at) {
  std::array<uint8_t, kPageImageBytes> image{};
  m.Screen.SaveImage(image);
  std::string bytes;
  bytes.reserve(kScreenImageHeader + kPageImageBytes);
  bytes.push_back(kBsaveMark);
  bytes += MakeInt16(static_cast<int16_t>(segment));
  bytes += MakeInt16(0);
  bytes += MakeInt16(static_cast<int16_t>(kPageImageBytes));
  bytes.append(image.begin(), image.end());
  std::unique_ptr<OutputFile> file = m.Files.OpenOutput(name, false, at);
  file->Write(bytes, at);
  file->Close(at);
}

void LoadScreenImage(Machine& m, std::string_view name, Here at) {
  const std::string bytes = m.Files.ReadAll(name, at);
  std::array<uint8_t, kPageImageBytes> image{};
  m.Screen.SaveImage(image);  // what the file lacks stays as it is on the screen
  // A file shorter than the header, or without the mark, is taken as bare image bytes from its
  // start. `start` therefore never exceeds the file's size, and the unsigned subtraction below
  // cannot wrap.
  const size_t start = bytes.size() >= kScreenImageHeader && bytes[0] == kBsaveMark
                           ? static_cast<size_t>(kScreenImageHeader)
                           : 0;
  const size_t count = std::min<size_t>(bytes.size() - start, kPageImageBytes);
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start), count, image.begin());
  m.Screen.LoadImage(image);
}

}  // namespace pews
