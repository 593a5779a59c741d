/*
 * Say() plays the sound first, then finds the text box, and writes only if that box is inactive
 * and the phrase for the current language is not empty. It keeps no state of its own: the box's
 * active flag alone decides whether the line is shown.
 */
#include "game/ui/Remark.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/core/InLanguage.h"
#include "game/ui/UI_Level.h"

namespace game {

PORCELAIN_COMPONENT(Remark) {
  t.Field("ui", &Remark::ui, "the room's level interface (unset: the one registered with the game manager)");
  t.Field("phrase", &Remark::phrase, "the line in Spanish");
  t.Field("phrase_english", &Remark::phrase_english, "the line in English");
  t.Field("phrase_italian", &Remark::phrase_italian, "the line in Italian");
  t.Field("audio", &Remark::audio, "an AudioSource played at every Say (optional)");
  t.Method("Say", &Remark::Say);
}

void Remark::Say() {
  if (engine::AudioSource* a = audio.get()) a->Play();
  UI_Level* box_ui = ui ? ui.get() : UI_Level::Current();
  engine::GameObject* box = box_ui ? box_ui->t_box.get() : nullptr;
  if (!box) {
    engine::Log::Error("Remark on '" + gameObject()->name() + "': no level interface text box to say it in");
    return;
  }
  if (box->activeSelf()) return;
  const std::string& line = InLanguage(phrase, phrase_english, phrase_italian);
  // Tested before SetActive, so a phrase left blank in this language never opens an empty box.
  if (line.empty()) return;
  box->SetActive(true);
  box_ui->WriteTextNonStop(line, box_ui->default_col);
  // Must follow the write, because the closing delay starts when the typing in progress ends.
  box_ui->DisableTextBoxAfterTyping();
}

}  // namespace game
