/*
 * Lays a string out into lines for a width, keeps one white texture per line and draws it tinted.
 * Draw asks LayoutFor for lines, LineOrigin for the place of each and DrawLine for its texture,
 * and both layout and textures are redone only when what they depend on has changed. Layout is
 * measured at font_size in layout pixels, while textures are made at the size in target pixels and
 * scaled back when drawn. A file-wide generation number tells textures of the present renderer
 * from those whose renderer is gone.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

PORCELAIN_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
               {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8});

PORCELAIN_COMPONENT_BASE(Text, Graphic) {
  t.Field("text", &Text::text, "the words shown (UTF-8; newlines break lines)");
  t.Field("font", &Text::font, "a fontconfig name: \"EB Garamond\", \"DejaVu Sans:bold\"");
  t.Field("font_size", &Text::font_size, "em size in layout (reference) pixels");
  t.Field("alignment", &Text::alignment, "where the lines sit in the rect (UpperLeft ... LowerRight)");
  t.Field("wrap", &Text::wrap, "break lines at the rect's width; false: only at newlines");
  t.Field("line_spacing", &Text::line_spacing, "factor on the font's line distance");
  t.Method("SetText", &Text::SetText);
}

namespace {

// Text textures belong to one renderer; when it goes, they go with it, so the ones made before are only
// forgotten, never destroyed twice.
uint32_t g_texture_generation = 1;

// SDL_ttf needs a NUL-terminated string and a string_view need not end in one, so each piece is
// copied first. The buffer belongs to the caller, so its capacity is reused over the many
// measurements of one layout.
class FontMeasure final : public TextMeasure {
 public:
  FontMeasure(TTF_Font* f, std::string& scratch) : font_(f), scratch_(scratch) {}
  float Width(std::string_view s) override {
    if (s.empty()) return 0;
    scratch_.assign(s);
    int w = 0, h = 0;
    // A piece that cannot be measured counts as width 0, so the line breaker treats it as fitting.
    if (TTF_SizeUTF8(font_, scratch_.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
  }

 private:
  TTF_Font* font_;
  std::string& scratch_;
};

}  // namespace

Text::Text() = default;

Text::~Text() {
  for (LineTexture& t : textures_) Release(t);
}

// One increment makes all existing line textures stale at once, without a list of the texts that
// hold them; each text notices when it next draws or releases a line.
void Text::ForgetAllTextures() { ++g_texture_generation; }

void Text::Release(LineTexture& t) {
  // Reset destroys the texture, which is right only while its renderer lives; for an older
  // generation the handle just gives up the pointer.
  if (t.generation == g_texture_generation) t.texture.Reset();
  else (void)t.texture.Release();  // its renderer is gone and freed it
  t.w = t.h = 0;
  t.pixel_size = 0;
  t.text.clear();
}

bool Text::EnsureFont() {
  // A failed lookup is remembered too, so a missing font is not searched for on each call. A new
  // name or a new library generation starts the search again.
  if (!font_resolved_ || font_generation_ != FontLibrary::generation() || resolved_font_ != font) {
    resolved_font_ = font;
    face_ = FontLibrary::Find(font);
    font_resolved_ = true;
    font_generation_ = FontLibrary::generation();
    // Clearing this makes the cache test in LayoutFor fail even when the lookup returns the same
    // face as before.
    laid_face_ = nullptr;  // relayout
  }
  return face_ != nullptr;
}

bool Text::LayoutFor(float width) {
  if (!EnsureFont()) {
    lines_.clear();
    laid_ok_ = false;
    return false;
  }
  // The cached result may also be a failure: a font that would not open is not tried again until
  // one of these five inputs changes or the font is resolved anew.
  if (laid_face_ == face_ && laid_size_ == font_size && laid_width_ == width && laid_wrap_ == wrap &&
      laid_text_ == text)
    return laid_ok_;
  laid_face_ = face_;
  laid_size_ = font_size;
  laid_width_ = width;
  laid_wrap_ = wrap;
  // The byte ranges in lines_ refer to this copy and not to text, so LineText stays valid when
  // text is assigned after the layout.
  laid_text_ = text;
  TTF_Font* f = FontLibrary::Open(*face_, font_size);
  if (!f) {
    lines_.clear();
    laid_ok_ = false;
    return false;
  }
  FontMeasure m(f, scratch_);
  BreakLines(text, width, wrap, m, lines_);
  laid_ok_ = true;
  return true;
}

const std::vector<TextLine>& Text::Lines() {
  LayoutFor(NodeOf(*gameObject()).local.w);
  return lines_;
}

std::string_view Text::LineText(size_t i) const {
  if (i >= lines_.size()) return {};
  const TextLine& l = lines_[i];
  return std::string_view(laid_text_).substr(l.begin, l.end - l.begin);
}

float Text::LineHeight() {
  if (!EnsureFont()) return 0;
  TTF_Font* f = FontLibrary::Open(*face_, font_size);
  return f ? static_cast<float>(TTF_FontLineSkip(f)) * line_spacing : 0;
}

float Text::MeasureWidth(std::string_view piece) {
  if (!EnsureFont()) return 0;
  TTF_Font* f = FontLibrary::Open(*face_, font_size);
  if (!f) return 0;
  FontMeasure m(f, scratch_);
  return m.Width(piece);
}

Vector2 Text::LineOrigin(size_t line, const Rect& rect) {
  const float lh = LineHeight();
  // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 5 % 3 = 2
  // (right) and row 5 / 3 = 1 (middle).
  const int a = static_cast<int>(alignment);
  const int column = a % 3, row = a / 3;
  const float block = lh * static_cast<float>(lines_.size());
  float top = rect.y;
  // With a rect 100 high and two lines of 30, the block is 60 and starts 20 below the rect's top.
  // A block taller than the rect gives a negative offset and sticks out equally above and below.
  if (row == 1) top = rect.y + (rect.h - block) * 0.5f;
  if (row == 2) top = rect.y + rect.h - block;
  const float w = line < lines_.size() ? lines_[line].width : 0;
  float x = rect.x;
  if (column == 1) x = rect.x + (rect.w - w) * 0.5f;
  if (column == 2) x = rect.x + rect.w - w;
  return {x, top + lh * static_cast<float>(line)};
}

void Text::DrawLine(UiPainter& painter, size_t i, int pixel_size, float x, float y, const Color& c) {
  if (textures_.size() <= i) textures_.resize(i + 1);
  LineTexture& t = textures_[i];
  const std::string_view content = LineText(i);
  // Must come before the test below: a stale handle is still non-null and could match in size and
  // content, and a freed texture would then be drawn.
  if (t.generation != g_texture_generation) (void)t.texture.Release();  // its renderer is gone and freed it
  // The slot is keyed by line index, so a line whose words move to another index is rasterised
  // again there.
  if (!t.texture || t.pixel_size != pixel_size || std::string_view(t.text) != content) {
    Release(t);
    if (content.empty()) return;
    TTF_Font* f = FontLibrary::Open(*face_, pixel_size);
    if (!f) return;
    scratch_.assign(content);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
    ++rasterised_lines_;
    if (!surface) return;
    t.texture.Reset(SDL_CreateTextureFromSurface(painter.renderer(), surface));
    t.w = surface->w;
    t.h = surface->h;
    SDL_FreeSurface(surface);
    // Size and content are stored only after success, so a failed line is tried again at the next
    // draw.
    if (!t.texture) return;
    SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
    t.text.assign(content);
    t.pixel_size = pixel_size;
    t.generation = g_texture_generation;
  }
  // The texture is measured in target pixels and the painter takes reference pixels. At a painter
  // scale of 2, a texture 200 wide is drawn 100 wide.
  const float s = painter.scale() > 0 ? painter.scale() : 1;
  painter.DrawTexture(t.texture.get(), {x, y, static_cast<float>(t.w) / s, static_cast<float>(t.h) / s}, c);
}

void Text::Draw(UiPainter& painter, const UiDrawInfo& where) {
  const Color c = DrawColor();
  if (c.a <= 0 || !LayoutFor(where.local.w)) return;
  if (!painter.renderer()) return;  // nothing rasterises for painters without a renderer
  // Size 32 in a node scaled by 0.5, with a painter scale of 1.5, is rasterised at 24. The lower
  // bound of 1 keeps tiny or negative scales from asking for an impossible font size.
  const int pixel_size =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(font_size) * where.scale_y * painter.scale())));
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Vector2 o = LineOrigin(i, where.local);
    // The origin is in the node's own space, so its distance from the rect's corner is scaled
    // before it is added to the corner on screen.
    const float x = where.screen.x + (o.x - where.local.x) * where.scale_x;
    const float y = where.screen.y + (o.y - where.local.y) * where.scale_y;
    DrawLine(painter, i, pixel_size, x, y, c);
  }
  // When the text shrinks from five lines to two, the three slots left over free their textures
  // but stay in the vector for reuse.
  for (size_t i = lines_.size(); i < textures_.size(); ++i) Release(textures_[i]);
}

}  // namespace engine
