#include "game/ui/TextPlayTime.h"

#include <charconv>

#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

namespace game {

PORCELAIN_COMPONENT(TextPlayTime) { t.Field("text_display", &TextPlayTime::text_display); }

namespace {

char* AppendNumber(char* at, char* end, int n) { return std::to_chars(at, end, n).ptr; }

char* AppendText(char* at, const char* s) {
  while (*s) *at++ = *s++;
  return at;
}

}  // namespace

// Refreshed every physics step, so the label is built in a local buffer and assigned over the old text
// (same length or shorter reuses its storage): no allocation per step.
void TextPlayTime::FixedUpdate() {
  engine::Text* label = text_display.get();
  if (!label) return;
  const GameManager& gm = GM();
  char buf[96];
  char* const end = buf + sizeof buf;
  char* at = AppendText(buf, "Playtime ");
  at = AppendNumber(at, end, gm.hour);
  at = AppendText(at, "h ");
  at = AppendNumber(at, end, gm.min);
  at = AppendText(at, "m ");
  at = AppendNumber(at, end, gm.seg);
  at = AppendText(at, "s");
  label->text.assign(buf, static_cast<size_t>(at - buf));
}

}  // namespace game
