#include "game/ui/TextPlayTime.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"

namespace game {

PORCELAIN_COMPONENT(TextPlayTime) { t.Field("text_display", &TextPlayTime::text_display); }

namespace {

char* AppendNumber(char* at, char* end, int n) { return std::to_chars(at, end, n).ptr; }

// Writes as much of s as fits before end.
char* AppendText(char* at, char* end, std::string_view s) {
  const size_t n = std::min(s.size(), static_cast<size_t>(end - at));
  std::memcpy(at, s.data(), n);
  return at + n;
}

constexpr std::string_view kPlaytimeSpanish = "Tiempo de juego ";
constexpr std::string_view kPlaytimeEnglish = "Playtime ";
constexpr std::string_view kPlaytimeItalian = "Tempo di gioco ";

}  // namespace

// Refreshed every physics step, so the label is built in a local buffer and assigned over the old text
// (same length or shorter reuses its storage): no allocation per step.
void TextPlayTime::FixedUpdate() {
  engine::Text* label = text_display.get();
  if (!label) return;
  const GameManager& gm = GM();
  const std::string_view word = InLanguage(gm.language_, kPlaytimeSpanish, kPlaytimeEnglish, kPlaytimeItalian);
  if (word.empty()) {
    label->text.clear();
    return;
  }
  char buf[96];
  char* const end = buf + sizeof buf;
  char* at = AppendText(buf, end, word);
  at = AppendNumber(at, end, gm.hour);
  at = AppendText(at, end, "h ");
  at = AppendNumber(at, end, gm.min);
  at = AppendText(at, end, "m ");
  at = AppendNumber(at, end, gm.seg);
  at = AppendText(at, end, "s");
  label->text.assign(buf, static_cast<size_t>(at - buf));
}

}  // namespace game
