#pragma once
// Screen images: the 4000 bytes of page 0 of the text screen saved to a file before a program
// paints over it (BSAVE) and put back from that file afterwards (BLOAD).

#include <string_view>

#include "platform/files.h"
#include "platform/machine.h"

namespace pews {

// BSAVE's seven-byte header in front of the image: 253, the segment and the offset (0), then the
// length (4000), each two bytes low first. On disk: keep.
inline constexpr int kScreenImageHeader = 7;

// Writes page 0 (characters and attributes, 4000 bytes) to `name`, created anew, behind the
// header for `segment` (the VideoSegment the program paints). Throws RunTimeError on a file error.
void SaveScreenImage(Machine& m, std::string_view name, int segment, Here at = Here::current());
// Puts the image of `name` back on page 0; the cursor and colours stay. A file too short to hold
// a whole image puts back what it holds. Throws RunTimeError 53 when the file is missing.
void LoadScreenImage(Machine& m, std::string_view name, Here at = Here::current());

}  // namespace pews
