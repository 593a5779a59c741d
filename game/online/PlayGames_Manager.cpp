#include "game/online/PlayGames_Manager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/online/GameServices.h"

namespace game {

PORCELAIN_RECORD(Logro) {
  r.Field("logro_name", &Logro::logro_name);
  r.Field("id", &Logro::id);
}

PORCELAIN_COMPONENT(PlayGames_Manager) {
  t.Field("logros", &PlayGames_Manager::logros);
  t.Field("debug_text", &PlayGames_Manager::debug_text);
  t.Field("achievement_siblings", &PlayGames_Manager::achievement_siblings);
  t.Method("Initialize", &PlayGames_Manager::Initialize);
  t.Method("SignUserWithPlayGames", &PlayGames_Manager::SignUserWithPlayGames);
  t.Method("Initialize2", &PlayGames_Manager::Initialize2);
  t.Method("LogIn", &PlayGames_Manager::LogIn);
  t.Method("LogOut", &PlayGames_Manager::LogOut);
  t.Method("AchievementCompleted", &PlayGames_Manager::AchievementCompleted);
  t.Method("AchievementCompletedById", &PlayGames_Manager::AchievementCompletedById);
  t.Method("AchievementComepleted", &PlayGames_Manager::AchievementComepleted);
  t.Method("ShowAchievementUI", &PlayGames_Manager::ShowAchievementUI);
}

PORCELAIN_COMPONENT(Logro_01) {}

void PlayGames_Manager::Awake() {
  if (instance) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void PlayGames_Manager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

bool PlayGames_Manager::OnAndroid() const {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->plataforma == platform::android;
}

void PlayGames_Manager::Status(const std::string& s) {
  status_ = s;
  if (engine::Text* t = debug_text.get()) t->SetText(s);
}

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
  Status("Initialize");
  SignUserWithPlayGames();
}

void PlayGames_Manager::SignUserWithPlayGames() {
  if (!OnAndroid()) return;
  engine::Ref<PlayGames_Manager> self(this);
  GameServices().SignIn([self](SignInStatus s) {
    if (self) self->Status(s == SignInStatus::Success ? "Signed Succesfully" : "Sign Failed");
  });
}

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
    if (self) self->Status(ok ? "Signed Succesfully" : "Sign Failed");
  });
}

void PlayGames_Manager::LogOut() {
  if (!OnAndroid()) return;
  Status("Logged out");
  GameServices().SignOut();
}

void PlayGames_Manager::AchievementCompleted(int logro_index) {
  if (!OnAndroid() || !GameServices().IsAuthenticated()) return;
  if (logro_index < 0 || static_cast<size_t>(logro_index) >= logros.size()) return;
  GameServices().ReportProgress(logros[static_cast<size_t>(logro_index)].id, 100.0, nullptr);
}

void PlayGames_Manager::AchievementCompletedById(const std::string& logro_id) {
  if (!OnAndroid()) return;
  GameServices().ReportProgress(logro_id, 100.0, [](bool ok) {
    engine::Log::Info(ok ? "Logro desbloqueado correctamente" : "Logro desbloqueado incorrectamente");
  });
}

void PlayGames_Manager::AchievementComepleted() { AchievementCompletedById(achievement_siblings); }

void PlayGames_Manager::ShowAchievementUI() {
  if (!OnAndroid()) return;
  Status("Loading Achievements");
  GameServices().ShowAchievementsUI();
}

void Logro_01::Start() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || gm->plataforma != platform::android) return;
  if (PlayGames_Manager* m = PlayGames_Manager::instance.get()) m->AchievementCompleted(0);
}

}  // namespace game
