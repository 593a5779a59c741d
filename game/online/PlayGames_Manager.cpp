/*
 * Checks the platform, passes sign-in, achievement reports and the cloud save to the
 * GameServices() client, and turns its replies into status messages, log lines or changes to the
 * game manager's state. A cloud operation starts in OpenSaveToCloud, which opens the slot;
 * SavedGameOpen then either commits the text from GetDataToStore or reads the slot, and the data
 * goes through ReadDataFromCloud to LoadDataFromCloud. is_saving carries the direction between
 * these steps, and fetch_scene_ ties a fetch to its scene. Handlers that touch the component hold
 * a Ref and test it first, so a reply that comes after its destruction does nothing.
 */
#include "game/online/PlayGames_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/SO_Item.h"
#include "game/online/CloudText.h"

namespace game {

PORCELAIN_RECORD(Logro) {
  r.Field("logro_name", &Logro::logro_name);
  r.Field("id", &Logro::id);
}

// is_saving, status_ and fetch_scene_ are left out because they are set while the game runs.
PORCELAIN_COMPONENT(PlayGames_Manager) {
  t.Field("logros", &PlayGames_Manager::logros);
  t.Field("debug_text", &PlayGames_Manager::debug_text);
  t.Field("achievement_siblings", &PlayGames_Manager::achievement_siblings);
  t.Field("SAVE_NAME", &PlayGames_Manager::SAVE_NAME);
  t.Method("Initialize", &PlayGames_Manager::Initialize);
  t.Method("SignUserWithPlayGames", &PlayGames_Manager::SignUserWithPlayGames);
  t.Method("Initialize2", &PlayGames_Manager::Initialize2);
  t.Method("LogIn", &PlayGames_Manager::LogIn);
  t.Method("LogOut", &PlayGames_Manager::LogOut);
  t.Method("AchievementCompleted", &PlayGames_Manager::AchievementCompleted);
  t.Method("AchievementCompletedById", &PlayGames_Manager::AchievementCompletedById);
  t.Method("AchievementComepleted", &PlayGames_Manager::AchievementComepleted);
  t.Method("ShowAchievementUI", &PlayGames_Manager::ShowAchievementUI);
  t.Method("OpenSaveToCloud", &PlayGames_Manager::OpenSaveToCloud);
}

PORCELAIN_COMPONENT(Logro_01) {}

// The first copy to wake takes instance and outlives scene changes; a later copy returns before
// either step and so cannot replace it.
void PlayGames_Manager::Awake() {
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

// A duplicate destroyed by Awake passes here too; the comparison keeps it from clearing the
// instance that belongs to the first copy.
void PlayGames_Manager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// A missing game manager counts as not android, so code that has passed this check knows that one
// exists.
bool PlayGames_Manager::OnAndroid() const {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->plataforma == platform::android;
}

void PlayGames_Manager::SetStatus(const std::string& s) {
  status_ = s;
  if (engine::Text* t = debug_text.get()) t->SetText(s);
}

// Only a successful silent sign-in goes on to Initialize; a refusal leaves the status line as it
// was.
void PlayGames_Manager::Start() {
  if (!OnAndroid() || GameServices().IsAuthenticated()) return;
  engine::Ref<PlayGames_Manager> self(this);
  GameServices().SilentSignIn([self](bool ok) {
    if (ok && self) self->Initialize();
  });
}

void PlayGames_Manager::Initialize() {
  if (!OnAndroid()) return;
  GameServices().Configure();
  SetStatus("Initialize");
  SignUserWithPlayGames();
}

void PlayGames_Manager::SignUserWithPlayGames() {
  if (!OnAndroid()) return;
  engine::Ref<PlayGames_Manager> self(this);
  GameServices().SignIn([self](SignInStatus s) {
    if (self) self->SetStatus(s == SignInStatus::Success ? "Signed Succesfully" : "Sign Failed");
  });
}

// Differs from Initialize in two ways: debug logging is switched on before Configure, and the
// sign-in runs through Authenticate, whose reply is a bool instead of a SignInStatus.
void PlayGames_Manager::Initialize2() {
  if (!OnAndroid()) return;
  GameServices().EnableDebugLog();
  GameServices().Configure();
  LogIn();
}

void PlayGames_Manager::LogIn() {
  if (!OnAndroid()) return;
  engine::Ref<PlayGames_Manager> self(this);
  GameServices().Authenticate([self](bool ok) {
    if (self) self->SetStatus(ok ? "Signed Succesfully" : "Sign Failed");
  });
}

void PlayGames_Manager::LogOut() {
  if (!OnAndroid()) return;
  SetStatus("Logged out");
  GameServices().SignOut();
}

// Turns a position in logros into the platform's identifier. With three entries, 0 to 2 are
// reported, while -1 and 3 are dropped silently.
void PlayGames_Manager::AchievementCompleted(int logro_index) {
  if (!OnAndroid() || !GameServices().IsAuthenticated()) return;
  if (logro_index < 0 || static_cast<size_t>(logro_index) >= logros.size()) return;
  GameServices().ReportProgress(logros[static_cast<size_t>(logro_index)].id, 100.0, nullptr);
}

// Takes the identifier itself, so logros is not consulted. The outcome goes to the log and leaves
// the status line alone.
void PlayGames_Manager::AchievementCompletedById(const std::string& logro_id) {
  if (!OnAndroid()) return;
  GameServices().ReportProgress(logro_id, 100.0, [](bool ok) {
    engine::Log::Info(ok ? "Logro desbloqueado correctamente" : "Logro desbloqueado incorrectamente");
  });
}

void PlayGames_Manager::AchievementComepleted() { AchievementCompletedById(achievement_siblings); }

void PlayGames_Manager::ShowAchievementUI() {
  if (!OnAndroid()) return;
  SetStatus("Loading Achievements");
  GameServices().ShowAchievementsUI();
}

// ---- the cloud save

void PlayGames_Manager::OpenSaveToCloud(bool saving) {
  if (!OnAndroid() || !GameServices().IsAuthenticated()) return;
  // One direction is held at a time; the reply of an open asked for earlier follows the newest button.
  is_saving = saving;
  // Only a fetch records the scene, since only a fetch writes into the game's state when its data
  // comes; ReadDataFromCloud compares against this number.
  if (!saving) fetch_scene_ = engine::SceneManager::GetActiveScene().loadSerial;
  engine::Ref<PlayGames_Manager> self(this);
  GameServices().OpenSavedGame(SAVE_NAME, [self](SavedGameRequestStatus s, const SavedGameMetadata& m) {
    if (self) self->SavedGameOpen(s, m);
  });
}

// The platform is checked again because the reply comes later, and GetDataToStore reads the game
// manager without a check of its own.
void PlayGames_Manager::SavedGameOpen(SavedGameRequestStatus status, const SavedGameMetadata& metadata) {
  if (status != SavedGameRequestStatus::Success || !OnAndroid()) return;
  engine::Ref<PlayGames_Manager> self(this);
  if (is_saving) {
    SetStatus("Saving data to Cloud...");
    const std::string text = GetDataToStore();  // the cloud text is ASCII already: one byte per character
    GameServices().CommitSavedGame(metadata, text, [self](SavedGameRequestStatus s, const SavedGameMetadata& m) {
      if (self) self->SaveUpdate(s, m);
    });
  } else {
    SetStatus("Loading data from cloud...");
    GameServices().ReadSavedGame(metadata, [self](SavedGameRequestStatus s, const std::string& data) {
      if (self) self->ReadDataFromCloud(s, data);
    });
  }
}

// Flags and values carry no names, only their order in events and events_int, and
// LoadDataFromCloud puts them back by position. Reordering either list would give the progress in
// an existing save to other events.
std::string PlayGames_Manager::GetDataToStore() {
  const GameManager& gm = GM();
  CloudState s;
  for (const GameEvents_Marks& e : gm.events) s.flags.push_back(e.completed);
  for (const GameEvents_Marks_int& v : gm.events_int) s.values.push_back(v.value);
  s.hour = gm.hour;
  s.min = gm.min;
  s.seg = gm.seg;
  s.last_scene = gm.last_scene;
  s.instance_pos = static_cast<int32_t>(gm.instance_pos);
  // An item is stored by its index and read back as a position in all_items, so the two must
  // agree: an item with index 4 comes back as all_items[4].
  for (const SO_Item* item : gm.player_items) s.items.push_back(item->index);
  SetStatus("Data Loaded");
  return BuildCloudText(s);
}

void PlayGames_Manager::SaveUpdate(SavedGameRequestStatus status, const SavedGameMetadata&) {
  if (OnAndroid() && status == SavedGameRequestStatus::Success) SetStatus("Succes Saved");
}

void PlayGames_Manager::ReadDataFromCloud(SavedGameRequestStatus status, const std::string& data) {
  if (status != SavedGameRequestStatus::Success || !OnAndroid()) return;
  // The room that runs now was built from the state in memory; a fetch asked for in another scene
  // would change that state under it.
  if (engine::SceneManager::GetActiveScene().loadSerial != fetch_scene_) {
    engine::Log::Warning("game services: the saved game arrived after its scene was left; it was not applied");
    return;
  }
  // The byte has to be unsigned: where plain char is signed, 0xC3 reads as -61 and would slip past
  // the test for values above 127.
  for (unsigned char c : data) {
    if (c > 127) {
      engine::Log::Warning("game services: the saved game in the cloud is not a text of this game; nothing changed");
      return;
    }
  }
  LoadDataFromCloud(data);
}

void PlayGames_Manager::LoadDataFromCloud(const std::string& savedata) {
  if (!OnAndroid()) return;
  GameManager& gm = GM();
  std::string why;
  // The whole text is parsed before the first write, so a refusal leaves the state untouched. The
  // loops below index the game manager's lists without checks of their own and depend on
  // ParseCloudText holding the text to the three sizes given here.
  const std::optional<CloudState> s =
      ParseCloudText(savedata, {gm.events.size(), gm.events_int.size(), gm.all_items.size()}, &why);
  if (!s) {
    engine::Log::Warning("game services: the saved game in the cloud cannot be used (" + why + "); nothing changed");
    return;
  }
  for (size_t i = 0; i < s->flags.size(); ++i) gm.events[i].completed = s->flags[i];
  for (size_t j = 0; j < s->values.size(); ++j) gm.events_int[j].value = s->values[j];
  gm.hour = s->hour;
  gm.min = s->min;
  gm.seg = s->seg;
  gm.last_scene = s->last_scene;
  gm.instance_pos = static_cast<InstanceDirPlayerPos>(s->instance_pos);
  // The fetched items replace the held ones: kept beside them, every fetch would add the items again and
  // leave items the fetched progress has not reached.
  gm.player_items.clear();
  for (int32_t n : s->items) gm.player_items.push_back(gm.all_items[static_cast<size_t>(n)]);
  // Only Spanish has a message of its own; Italian players read the English one.
  if (debug_text.get()) SetStatus(gm.language_ == Language::spanish ? "¡Datos cargados correctamente!" : "Data Loaded!");
  // Saving comes last so that the fetched state is written complete, not mixed with the old one.
  gm.SaveData();
}

// Reports position 0 of logros; AchievementCompleted still drops the report when the player is not
// signed in or the list is empty.
void Logro_01::Start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->plataforma != platform::android) return;
  if (PlayGames_Manager* m = PlayGames_Manager::instance.get()) m->AchievementCompleted(0);
}

}  // namespace game
