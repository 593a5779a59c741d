#pragma once
/// A UTF-8 text in a system font (found through fontconfig by name), laid out in its rect: wrapped at the
/// rect's width, aligned nine ways, with a line spacing factor. Spanish and Italian letters and ¡ ¿ are
/// drawn like any other character; markup gets no special treatment.
///
/// Lines are rasterised once, as white glyphs tinted by the colour when drawn, so changing the colour costs
/// nothing and changing the text re-renders only the lines whose content changed (a typewriter appending
/// one character re-renders the last line). Nothing is laid out or rasterised while no one draws or asks,
/// so headless runs pay nothing. A font that cannot be had is one error and the text is not drawn.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/TextureHandle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

struct SDL_Texture;

namespace engine {

struct FontFace;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  // ---- scene data
  std::string text;
  std::string font = "DejaVu Sans";  ///< a fontconfig name: "EB Garamond", "DejaVu Sans:bold"
  int font_size = 32;                 ///< em size in layout (reference) pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;                  ///< break lines at the rect's width; false: only at newlines
  float line_spacing = 1;             ///< factor on the font's line distance

  /// Replaces the text (assigning the field directly works the same).
  void SetText(const std::string& s) { text = s; }

  void Draw(UiPainter& painter, const UiDrawInfo& where) override;
  bool DrawsNothing() const override { return text.empty() || DrawColor().a <= 0; }

  /// Lays the text out for a width in layout pixels; cached while text, font, size, wrap and width stay.
  /// False (no lines) when the font cannot be had.
  bool LayoutFor(float width);
  /// Lays the text out for its own rect now; the lines (empty without a font).
  const std::vector<TextLine>& Lines();
  /// The lines of the last layout.
  const std::vector<TextLine>& lines() const { return lines_; }
  std::string_view LineText(size_t i) const;
  /// The distance between line tops, in layout pixels (0 without a font).
  float LineHeight();
  /// The width of a piece of text in this text's font and size, in layout pixels (0 without a font).
  float MeasureWidth(std::string_view piece);
  /// Where a line of the last layout starts inside rect (layout space): x of its left end, y of its top.
  Vector2 LineOrigin(size_t line, const Rect& rect);

  /// Lines rasterised since this text was made (for checks that nothing is redone needlessly).
  uint64_t rasterisedLines() const { return rasterised_lines_; }

  /// Forgets every text texture without destroying it: the renderer that made them is going away and frees
  /// them itself. Called by the interface system.
  static void ForgetAllTextures();

 private:
  struct LineTexture {
    std::string text;
    int pixel_size = 0;
    TextureHandle texture;
    uint32_t generation = 0;
    int w = 0, h = 0;
  };

  bool EnsureFont();
  void Release(LineTexture& t);
  void DrawLine(UiPainter& painter, size_t i, int pixel_size, float x, float y, const Color& c);

  std::vector<TextLine> lines_;
  std::vector<LineTexture> textures_;
  std::string scratch_;  // a NUL-terminated copy of a piece for SDL_ttf

  std::string resolved_font_;
  bool font_resolved_ = false;
  unsigned font_generation_ = 0;
  const FontFace* face_ = nullptr;

  std::string laid_text_;
  const FontFace* laid_face_ = nullptr;
  int laid_size_ = -1;
  float laid_width_ = -1;
  bool laid_wrap_ = false;
  bool laid_ok_ = false;

  uint64_t rasterised_lines_ = 0;
};

}  // namespace engine
