#include "game/ui/VolumeSwitch.h"

#include <cmath>

#include "engine/audio/VolumeSetting.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio_manager.h"
#include "game/core/InLanguage.h"

namespace game {

PORCELAIN_COMPONENT(VolumeSwitch) {
  t.Field("label", &VolumeSwitch::label, "the text that says the volume");
  t.Field("phrase", &VolumeSwitch::phrase, "{percent} stands for the volume");
  t.Field("phrase_english", &VolumeSwitch::phrase_english);
  t.Field("phrase_italian", &VolumeSwitch::phrase_italian);
  t.Field("steps", &VolumeSwitch::steps, "the volumes, 0 to 1, a press goes through in order");
  t.Method("Next", &VolumeSwitch::Next);
}

void VolumeSwitch::OnEnable() { Show(); }

void VolumeSwitch::Show() {
  shown_ = InLanguage(phrase, phrase_english, phrase_italian);
  const std::string percent = std::to_string(static_cast<int>(std::lround(engine::VolumeSetting::value() * 100))) + "%";
  if (const size_t at = shown_.find("{percent}"); at != std::string::npos) shown_.replace(at, 9, percent);
  if (engine::Text* t = label.get()) t->SetText(shown_);
}

void VolumeSwitch::Update() {
  engine::Text* t = label.get();
  if (t && t->text != shown_) t->SetText(shown_);
}

void VolumeSwitch::Next() {
  if (steps.empty()) return;
  // The step nearest the volume now: a hand-edited file may hold one between steps.
  const float now = engine::VolumeSetting::value();
  size_t at = 0;
  for (size_t i = 1; i < steps.size(); ++i)
    if (std::fabs(steps[i] - now) < std::fabs(steps[at] - now)) at = i;
  // Unkept (a folder that cannot be written) it still lasts until the game ends; the log says why.
  (void)engine::VolumeSetting::Set(steps[(at + 1) % steps.size()]);
  PlaySfx(Sfx::click);
  Show();
}

}  // namespace game
