/*
 * Draws printed pages into a PDF held in a string. RenderPdf makes one PdfWriter, whose
 * constructor sets up the cairo surface, the pango layout and a font size fitted to the paper. For
 * each page CollectRuns turns the characters into runs of text and underlines, which Page draws
 * with that shared layout. Finish must come last, because it frees what Page draws with and
 * completes the bytes. A bad cairo status on the way becomes a RenderError.
 */
#include "pewsprint/pdf_render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "platform/cp437.h"

namespace pews::print {
namespace {

constexpr double kPointsPerInch = 72;
// 18 points a side, which leaves 576 by 756 points for the text on Letter.
constexpr double kMargin = kPointsPerInch / 4;
constexpr int kLinesPerPage = 66;
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// The underline: below the baseline and as thick as these parts of the font size.
constexpr double kUnderlineDrop = 0.12;
constexpr double kUnderlineThickness = 0.06;

struct PaperPoints {
  double Width = 0;
  double Height = 0;
};
PaperPoints PointsOf(PaperSize paper) {
  if (paper == PaperSize::kA4) return {595.28, 841.89};  // 210 x 297 mm
  return {612, 792};                                     // 8.5 x 11 in
}

// Owners of the cairo and pango objects, so that every way out frees them.
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct GObjectFree {
  void operator()(void* o) const { g_object_unref(o); }
};
struct FontFree {
  void operator()(PangoFontDescription* f) const { pango_font_description_free(f); }
};
struct FontOptionsFree {
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;
using Layout = std::unique_ptr<PangoLayout, GObjectFree>;
using Font = std::unique_ptr<PangoFontDescription, FontFree>;
using FontOptions = std::unique_ptr<cairo_font_options_t, FontOptionsFree>;

// Called by cairo each time it has output ready, so the bytes are appended; `closure` is the
// address of PdfWriter's pdf_.
cairo_status_t AppendToString(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A cairo object keeps its first error and ignores later drawing, so one check after a group of
// calls is enough.
void ThrowOnFailure(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) throw RenderError(cairo_status_to_string(status));
}

// Characters of one line printed alike and side by side (blanks between them filled in): one
// piece of text to draw.
struct Run {
  int Line = 0;
  int Position = 0;
  bool Narrow = false;
  bool Bold = false;
  std::string Text;  // UTF-8
  // Positions count line units, not columns, so that normal and narrow characters share one scale.
  int End = 0;       // the position after its last character
};
// An underline under the line from `Position` to `End`.
struct Underline {
  int Line = 0;
  int Position = 0;
  int End = 0;
};

// Sorts pointers to the characters by line and position, then extends the last run or starts a new
// one. The sort is stable, so characters struck on the same place keep their order in the page.
// The pointers are good only while `page` is unchanged.
void CollectRuns(const PrintedPage& page, std::vector<Run>& runs,
                 std::vector<Underline>& underlines) {
  std::vector<const PrintedCharacter*> order;
  order.reserve(page.Characters.size());
  for (const PrintedCharacter& c : page.Characters) order.push_back(&c);
  std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    return a->Line != b->Line ? a->Line < b->Line : a->Position < b->Position;
  });
  runs.clear();
  underlines.clear();
  for (const PrintedCharacter* c : order) {
    if (c->Code != ' ') {
      Run* run = runs.empty() ? nullptr : &runs.back();
      const int gap = run ? c->Position - run->End : -1;
      // A run goes on only over a gap of whole characters. Were a character 10 units wide and the
      // run ended at 30, one at 50 would add two blanks and join, while one at 35 would start a
      // new run. A character struck over the last one has a negative gap and also starts a new
      // run, so both are drawn.
      if (run && run->Line == c->Line && run->Narrow == c->Narrow && run->Bold == c->Bold &&
          gap >= 0 && gap % c->Width() == 0) {
        run->Text.append(static_cast<size_t>(gap / c->Width()), ' ');
      } else {
        runs.push_back({c->Line, c->Position, c->Narrow, c->Bold, {}, c->Position});
        run = &runs.back();
      }
      run->Text.append(Cp437ToUtf8(c->Code));
      run->End = c->Position + c->Width();
    }
    // Outside the test for blanks, so that an underlined blank gets its rule too. Only underlines
    // that touch exactly are joined.
    if (c->Underline) {
      Underline* last = underlines.empty() ? nullptr : &underlines.back();
      if (last && last->Line == c->Line && last->End == c->Position) {
        last->End = c->Position + c->Width();
      } else {
        underlines.push_back({c->Line, c->Position, c->Position + c->Width()});
      }
    }
  }
}

// Must stay at one address while it draws, since cairo holds a pointer to its pdf_.
class PdfWriter {
 public:
  PdfWriter(PaperSize paper, const std::string& title) : paper_(PointsOf(paper)) {
    surface_.reset(
        cairo_pdf_surface_create_for_stream(AppendToString, &pdf_, paper_.Width, paper_.Height));
    ThrowOnFailure(cairo_surface_status(surface_.get()));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "pewsprint");
    context_.reset(cairo_create(surface_.get()));
    ThrowOnFailure(cairo_status(context_.get()));
    layout_.reset(pango_cairo_create_layout(context_.get()));
    // Unhinted metrics: every character exactly as wide as the font says, at any size.
    FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    PangoContext* pango = pango_layout_get_context(layout_.get());
    pango_cairo_context_set_font_options(pango, options.get());
    // Glyphs at their exact places: rounded to whole points, a column would drift along a line.
    pango_context_set_round_glyph_positions(pango, FALSE);
    // The layout has to be told that its context was changed, or it could go on using measures
    // made with the old options.
    pango_layout_context_changed(layout_.get());

    text_width_ = paper_.Width - 2 * kMargin;
    text_height_ = paper_.Height - 2 * kMargin;
    // A line always has kLineUnits units, so the paper's width changes the size of a unit and not
    // the number of columns.
    unit_ = text_width_ / kLineUnits;
    // The font size at which a character of normal pitch is one column wide.
    regular_.reset(pango_font_description_new());
    pango_font_description_set_family(regular_.get(), kFontFamily);
    pango_font_description_set_absolute_size(regular_.get(), 10.0 * PANGO_SCALE);
    pango_layout_set_font_description(layout_.get(), regular_.get());
    // Ten zeros are measured at size 10 and the width of one is scaled to the column. On Letter a
    // column of 1/80 of the line is 576 / 80 = 7.2 points; with an advance of 6.02 the size
    // becomes 10 * 7.2 / 6.02, about 11.96. The 6.02 also stands in when nothing could be
    // measured, which avoids a division by zero.
    pango_layout_set_text(layout_.get(), "0000000000", -1);
    int ten_wide = 0;
    pango_layout_get_size(layout_.get(), &ten_wide, nullptr);
    const double advance_at_ten = ten_wide > 0 ? ten_wide / 10.0 / PANGO_SCALE : 6.02;
    font_size_ = 10.0 * (kNormalWidth * unit_) / advance_at_ten;
    pango_font_description_set_absolute_size(regular_.get(), font_size_ * PANGO_SCALE);
    bold_.reset(pango_font_description_copy(regular_.get()));
    pango_font_description_set_weight(bold_.get(), PANGO_WEIGHT_BOLD);
    // Height and baseline are taken from the regular face at the final size, and Page uses them
    // for bold runs as well.
    pango_layout_set_font_description(layout_.get(), regular_.get());
    pango_layout_set_text(layout_.get(), "0", -1);
    int height = 0;
    pango_layout_get_size(layout_.get(), nullptr, &height);
    layout_height_ = static_cast<double>(height) / PANGO_SCALE;
    baseline_ = static_cast<double>(pango_layout_get_baseline(layout_.get())) / PANGO_SCALE;
  }

  void Page(const PrintedPage& page) {
    cairo_t* cr = context_.get();
    // A page of fewer than 66 lines keeps the pitch of a full one, 756 / 66 or about 11.45 points
    // on Letter. One of 70 lines gets 10.8, with the font size unchanged.
    const double pitch = text_height_ / std::max(kLinesPerPage, page.Lines);
    CollectRuns(page, runs_, underlines_);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Tells which face the layout holds. The layout outlives the page and may still hold bold from
    // the last one, so regular is set again first.
    bool bold = false;
    pango_layout_set_font_description(layout_.get(), regular_.get());
    for (const Run& run : runs_) {
      if (run.Bold != bold) {
        bold = run.Bold;
        pango_layout_set_font_description(layout_.get(), bold ? bold_.get() : regular_.get());
      }
      pango_layout_set_text(layout_.get(), run.Text.data(), static_cast<int>(run.Text.size()));
      // Saving and restoring keeps the move and the scaling to this run. The move comes before the
      // scaling, so that a narrow run starts at its true position and only its glyphs are pressed
      // together.
      cairo_save(cr);
      // The font's line centred on the printed line.
      cairo_translate(cr, kMargin + run.Position * unit_,
                      kMargin + run.Line * pitch + (pitch - layout_height_) / 2);
      // The narrow pitch is the same face pressed together, as the printer's condensed print.
      if (run.Narrow) cairo_scale(cr, static_cast<double>(kNarrowWidth) / kNormalWidth, 1);
      pango_cairo_show_layout(cr, layout_.get());
      cairo_restore(cr);
    }
    // The rules are gathered into one path and filled once, after the text. At a font size of
    // 11.96 each lies about 1.4 points below the baseline and is 0.7 thick.
    for (const Underline& u : underlines_) {
      const double y = kMargin + u.Line * pitch + (pitch - layout_height_) / 2 + baseline_ +
                       kUnderlineDrop * font_size_;
      cairo_rectangle(cr, kMargin + u.Position * unit_, y, (u.End - u.Position) * unit_,
                      kUnderlineThickness * font_size_);
    }
    cairo_fill(cr);
    cairo_show_page(cr);
    ThrowOnFailure(cairo_status(cr));
  }

  // The layout and context go before the surface is finished. Finishing still writes into pdf_, so
  // the status is checked after it and the string is moved out last. No page can be drawn
  // afterwards.
  std::string Finish() {
    layout_.reset();
    context_.reset();
    cairo_surface_finish(surface_.get());
    ThrowOnFailure(cairo_surface_status(surface_.get()));
    surface_.reset();
    return std::move(pdf_);
  }

 private:
  PaperPoints paper_;
  std::string pdf_;  // before the surface, which writes into it until it goes
  Surface surface_;
  Context context_;
  Layout layout_;
  Font regular_;
  Font bold_;
  double text_width_ = 0;
  double text_height_ = 0;
  double unit_ = 0;  // points a line unit
  double font_size_ = 0;
  double layout_height_ = 0;
  double baseline_ = 0;
  std::vector<Run> runs_;
  std::vector<Underline> underlines_;
};

}  // namespace

std::optional<PaperSize> PaperByName(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "letter") return PaperSize::kLetter;
  if (lower == "a4") return PaperSize::kA4;
  return std::nullopt;
}

std::string RenderPdf(const std::vector<PrintedPage>& pages, PaperSize paper,
                      const std::string& title) {
  PdfWriter writer(paper, title);
  for (const PrintedPage& page : pages) writer.Page(page);
  return writer.Finish();
}

// No PdfWriter may be at work here. Pango makes a new font map when one is next needed.
void ReleaseFonts() { pango_cairo_font_map_set_default(nullptr); }

}  // namespace pews::print
