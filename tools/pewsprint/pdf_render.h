#pragma once
// The pages of a print job drawn as a PDF with cairo and pango: one PDF page per printed page, in
// a monospaced font (DejaVu Sans Mono), 80 columns of normal pitch or 132 of narrow pitch across
// the width of the paper less a quarter inch each side, and 66 lines (six an inch on Letter) down
// its height less a quarter inch at top and bottom; a page of more lines than 66 has them closer
// together, so that it stays one page. The PC characters are drawn as their Unicode glyphs (the
// box and line characters touch their neighbours, as on the screen), bold in the bold face and
// underlined with a rule under the character.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pewsprint/print_job.h"

namespace pews::print {

enum class PaperSize { kLetter, kA4 };

// The paper of a --paper option ("letter", "a4", in any case), or nothing.
std::optional<PaperSize> PaperByName(std::string_view name);

// Why a PDF could not be made (cairo's own words).
struct RenderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The PDF of `pages` on `paper`, its document title `title`. Throws RenderError when cairo or
// pango fails; nothing is written anywhere.
// REQUIRES: at least one page.
std::string RenderPdf(const std::vector<PrintedPage>& pages, PaperSize paper,
                      const std::string& title);

// Lets go of the fonts pango keeps for the life of the process, once the last PDF is made.
// (fontconfig keeps its own font lists to the end: freeing them while pango's fonts may still be
// going trips fontconfig's own checks.)
void ReleaseFonts();

}  // namespace pews::print
