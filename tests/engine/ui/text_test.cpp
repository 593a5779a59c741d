// Texts in real fonts: lines broken for a width as the font measures them, the languages' letters, one
// clear error for a font that cannot be had, and lines rasterised again only when they change.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/text/Utf8.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa".
int CountOccurrences(const std::string& haystack, const std::string& needle) {
  int n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

class TextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  // The fallback family is set through a static call, so a family set by one test would carry over
  // into the next; it is set again here before the base teardown.
  void TearDown() override {
    FontLibrary::SetFallbackFamily("");
    UiTest::TearDown();
  }
  // Puts the box at (100, 100) on the canvas, which the pixel checks further down rely on. Nothing
  // is laid out yet: a test calls LayoutFor, Lines or Step and Draw afterwards.
  Text* MakeText(const char* name, float w, float h, const std::string& content, int size = 32) {
    GameObject* box = MakeBox(canvas, name, 100, 100, w, h);
    Text* t = box->AddComponent<Text>();
    t->font_size = size;
    t->text = content;
    return t;
  }
  GameObject* canvas = nullptr;
};

TEST_F(TextTest, LinesFitTheWidthAsTheRealFontMeasuresThem) {
  const std::string sentence =
      "La muñeca de porcelana abrió los ojos y preguntó: ¿quién anda ahí? Nadie contestó en la casa oscura.";
  Text* t = MakeText("Box", 600, 300, sentence);
  for (const char* family : {"DejaVu Sans", "EB Garamond"}) {
    SCOPED_TRACE(family);
    t->font = family;
    for (float width : {250.0f, 400.0f, 600.0f, 1400.0f}) {
      SCOPED_TRACE(width);
      // The width is passed in, so one text can be broken at four widths while its own box stays
      // 600 wide.
      ASSERT_TRUE(t->LayoutFor(width));
      const auto& lines = t->lines();
      std::string joined;
      for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = t->LineText(i);
        EXPECT_LE(t->MeasureWidth(line), width);
        EXPECT_FLOAT_EQ(lines[i].width, t->MeasureWidth(line));
        // front() and back() need a line that is not empty. The sentence has no newline and no
        // double space, so no empty line is expected here.
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Each line is as full as it can be: the next word would not have fitted.
        if (i + 1 < lines.size()) {
          const std::string_view next = t->LineText(i + 1);
          // When the next line is a single word, find gives npos and substr takes the whole line.
          const std::string with_next = std::string(line) + " " + std::string(next.substr(0, next.find(' ')));
          EXPECT_GT(t->MeasureWidth(with_next), width) << with_next;
        }
        joined += (i ? " " : "") + std::string(line);
      }
      EXPECT_EQ(joined, sentence);  // breaks fall on spaces only, nothing lost
    }
  }
  // The loop ended with a layout for 1400, so the text is broken again for 600, and the count is
  // kept before Lines() is asked for its own result.
  ASSERT_TRUE(t->LayoutFor(600));
  const size_t for_600 = t->lines().size();
  EXPECT_EQ(t->Lines().size(), for_600);  // its own rect is 600 wide
}

TEST_F(TextTest, NewlinesBreakAlwaysAndAWordWiderThanTheLineIsCutBetweenCharacters) {
  // Three newlines make four pieces, the third of them empty. The run of ñ is too wide for 300 and
  // takes at least two lines, hence five or more in all.
  Text* t = MakeText("Box", 300, 300, "Primera\nsegunda línea\n\nñññññññññññññññññññññññññññññ");
  ASSERT_TRUE(t->LayoutFor(300));
  std::vector<std::string> lines;
  for (size_t i = 0; i < t->lines().size(); ++i) lines.emplace_back(t->LineText(i));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "Primera");
  EXPECT_EQ(lines[1], "segunda línea");
  EXPECT_EQ(lines[2], "");
  std::string rest;
  for (size_t i = 3; i < lines.size(); ++i) {
    EXPECT_LE(t->MeasureWidth(lines[i]), 300);
    // ñ takes two bytes in UTF-8, so a line of 5 characters must have 10 bytes.
    EXPECT_EQ(utf8::Count(lines[i]) * 2, lines[i].size());  // whole ñ only, never half a character
    rest += lines[i];
  }
  EXPECT_EQ(rest, "ñññññññññññññññññññññññññññññ");

  t->wrap = false;
  ASSERT_TRUE(t->LayoutFor(300));
  EXPECT_EQ(t->lines().size(), 4u);  // only the newlines break
}

TEST_F(TextTest, TheLanguagesLettersAreInBothFonts) {
  const std::string letters = "áéíóúÁÉÍÓÚñÑüÜ¡¿àèìòùÀÈÌÒÙçÇ«»";
  for (const char* family : {"DejaVu Sans", "EB Garamond"}) {
    SCOPED_TRACE(family);
    const FontFace* face = FontLibrary::Find(family);
    ASSERT_NE(face, nullptr);
    // A face marked as fallback stands in for the family asked for, so its glyphs would prove
    // nothing about that family. The skip returns from the whole test, leaving out any family
    // still to come.
    if (face->fallback) GTEST_SKIP() << family << " is not installed (tools/setup/setup.sh installs it)";
    // The loop has no increment of its own: Decode moves i past the character it read.
    for (size_t i = 0; i < letters.size();) {
      char32_t cp = 0;
      ASSERT_TRUE(utf8::Decode(letters, i, cp));
      EXPECT_TRUE(FontLibrary::HasGlyph(*face, cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
  }
}

TEST_F(TextTest, AMissingFontIsOneErrorAndItsTextsUseTheFallback) {
  Text* a = MakeText("A", 600, 100, "Hola");
  Text* b = MakeText("B", 600, 100, "Ciao");
  // Two texts share the missing family and are stepped, drawn and laid out for three frames, so an
  // error logged per text or per frame would show up as a count above 1.
  a->font = b->font = "Porcelain Missing Serif";
  RecordingPainter painter;
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    Ui().Draw(painter);
    EXPECT_TRUE(a->LayoutFor(600));
    EXPECT_TRUE(b->LayoutFor(600));
  }
  EXPECT_EQ(CountOccurrences(Log::Captured(), "Porcelain Missing Serif"), 1) << Log::Captured();
  EXPECT_GT(a->MeasureWidth("Hola"), 0);
}

TEST_F(TextTest, WithNoFontAtAllTheTextIsNotDrawnAndNothingBreaks) {
  // Set before the first Step, so that neither the text's own family nor the fallback can be found
  // when the fonts are looked up.
  FontLibrary::SetFallbackFamily("Porcelain Missing Sans");
  Text* a = MakeText("A", 600, 100, "Hola");
  Text* b = MakeText("B", 600, 100, "Ciao");
  a->font = b->font = "Porcelain Missing Serif";
  RecordingPainter painter;
  for (int frame = 0; frame < 3; ++frame) {
    Step();
    Ui().Draw(painter);
  }
  EXPECT_FALSE(a->LayoutFor(600));
  EXPECT_TRUE(a->Lines().empty());
  EXPECT_EQ(a->MeasureWidth("Hola"), 0);
  EXPECT_EQ(a->LineHeight(), 0);
  EXPECT_EQ(CountOccurrences(Log::Captured(), "Porcelain Missing Serif"), 1) << Log::Captured();
  for (const auto& call : painter.calls) EXPECT_NE(call.kind, RecordingPainter::Call::Texture);
}

// Draws into a software renderer: no window, no display.
class TextRasterTest : public TextTest {
 protected:
  // The surface is as large as the 1920 x 1080 canvas, so layout coordinates can be used directly
  // as pixel positions. It has to exist first because the renderer draws into it.
  void SetUp() override {
    TextTest::SetUp();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
  }
  // The order matters: the scene goes first, then what the interface holds for the renderer, then
  // the renderer, which takes its textures with it, and last the surface it draws into.
  void TearDown() override {
    TextTest::TearDown();
    UiSystem::ReleaseRendererResources();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  // A painter over the software renderer, one reference pixel to one pixel.
  class SoftwarePainter final : public UiPainter {
   public:
    explicit SoftwarePainter(SDL_Renderer* r) : r_(r) {}
    // Sprites, fills and clips are ignored, so only text lights pixels, and a line drawn outside
    // its rect is not cut off but stays visible to the checks.
    void DrawSprite(const Sprite*, const Rect&, const Color&, float) override {}
    void DrawTexture(SDL_Texture* t, const Rect& d, const Color& c) override {
      // Colour parts in 0..1 become 0..255, cut to whole numbers: 0.5 gives 127. The tint is
      // applied while drawing, so the texture itself does not depend on it.
      SDL_SetTextureColorMod(t, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255));
      const SDL_FRect dst{d.x, d.y, d.w, d.h};
      SDL_RenderCopyF(r_, t, nullptr, &dst);
      ++textures;
    }
    void FillRect(const Rect&, const Color&) override {}
    void SetClip(const Rect&) override {}
    void ClearClip() override {}
    SDL_Renderer* renderer() const override { return r_; }
    float scale() const override { return 1; }
    int textures = 0;

   private:
    SDL_Renderer* r_;
  };
  // Counts pixels that are not black, ignoring alpha. The right and bottom edges are left out:
  // {1150, 200, 150, 100} covers x 1150 to 1299 and y 200 to 299. The rect must lie within the
  // surface. Pitch is in bytes, so it is divided by 4 to step in pixels.
  int LitPixels(const Rect& r) {
    int lit = 0;
    const auto* px = static_cast<const Uint32*>(surface->pixels);
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
      for (int x = int(r.x); x < int(r.x + r.w); ++x)
        if ((px[y * (surface->pitch / 4) + x] & 0x00FFFFFF) != 0) ++lit;
    return lit;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextRasterTest, TextIsDrawnInItsRectAndOnlyChangedLinesAreRasterisedAgain) {
  Text* t = MakeText("Box", 1200, 300, "¡Hola, señora!\n¿Qué tal está usted", 40);
  SoftwarePainter painter(renderer);
  Step();
  SDL_RenderClear(renderer);
  Ui().Draw(painter);
  EXPECT_EQ(t->rasterisedLines(), 2u);
  EXPECT_GT(LitPixels({100, 100, 500, 200}), 500);
  EXPECT_EQ(LitPixels({100, 400, 1200, 300}), 0);  // nothing below the text's rect

  // Unchanged text and a new colour: nothing rasterised again.
  for (int i = 0; i < 5; ++i) {
    t->color = Color(1, 0.2f * static_cast<float>(i), 0, 1);
    Step();
    Ui().Draw(painter);
  }
  EXPECT_EQ(t->rasterisedLines(), 2u);

  // The typewriter: one character appended per step re-renders only the last line.
  const uint64_t before = t->rasterisedLines();
  // Each character joins the second line and leaves "¡Hola, señora!" as it was. Four steps
  // therefore add 4; redoing both lines each time would add 8.
  for (const char* c : {"?", "!", "¿", "B"}) {
    t->SetText(t->text + c);
    Step();
    Ui().Draw(painter);
  }
  EXPECT_EQ(t->rasterisedLines(), before + 4);

  // Alignment moves the lines: right-aligned text lights the right end of the rect, not the left.
  t->SetText("Fin");
  t->alignment = TextAnchor::MiddleRight;
  // Without clearing, the earlier left-aligned lines would still be lit and the check of the left
  // side would fail. No Step comes before this Draw, so drawing alone has to pick up the new text
  // and alignment.
  SDL_RenderClear(renderer);
  Ui().Draw(painter);
  EXPECT_EQ(LitPixels({100, 100, 900, 300}), 0);
  // The text's rect spans x 100 to 1300 and y 100 to 400. Its middle is at y 250, inside the band
  // from 200 to 300 checked here.
  EXPECT_GT(LitPixels({1150, 200, 150, 100}), 50);
}

}  // namespace
}  // namespace engine::ui_test
