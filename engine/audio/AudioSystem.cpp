#include "engine/audio/AudioSystem.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/VirtualAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Never deleted: components destroyed during static destruction (the world's) may still call in.
AudioSystem* g_system = nullptr;
bool g_warned_no_device = false;

}  // namespace

AudioSystem* AudioSystem::Current() { return g_system && g_system->backend_ ? g_system : nullptr; }

AudioSystem& AudioSystem::Instance() {
  if (!g_system) g_system = new AudioSystem();
  World::Get().AddSystem(g_system);
  return *g_system;
}

AudioSystem& AudioSystem::Get() {
  AudioSystem& sys = Instance();
  if (!sys.backend_) sys.Replace(std::make_unique<VirtualAudioBackend>());
  return sys;
}

AudioSystem& AudioSystem::Install(bool headless, const char* device_name) {
  AudioSystem& sys = Instance();
  if (headless) {
    if (!sys.backend_ || sys.hasDevice()) sys.Replace(std::make_unique<VirtualAudioBackend>());
    return sys;
  }
  if (sys.hasDevice()) return sys;
  std::string error;
  // The device's context becomes current as it opens, so the old backend (virtual here) goes first.
  if (auto device = OpenALAudioBackend::Open(device_name, error)) {
    Log::Info("sound: OpenAL on \"" + device->deviceName() + "\"");
    sys.Replace(std::move(device));
    return sys;
  }
  if (!g_warned_no_device) {
    g_warned_no_device = true;
    Log::Warning("sound: " + error + "; the game runs without sound");
  }
  if (!sys.backend_) sys.Replace(std::make_unique<VirtualAudioBackend>());
  return sys;
}

AudioSystem& AudioSystem::InstallBackend(std::unique_ptr<AudioBackend> backend) {
  AudioSystem& sys = Instance();
  sys.Replace(std::move(backend));
  return sys;
}

void AudioSystem::Shutdown() {
  if (!g_system) return;
  for (AudioSource* s : g_system->sources_) s->ForgetVoice();
  g_system->backend_.reset();
  World::Get().RemoveSystem(g_system);
}

void AudioSystem::Replace(std::unique_ptr<AudioBackend> backend) {
  const float volume = backend_ ? backend_->masterVolume() : 1.0f;
  for (AudioSource* s : sources_) s->ForgetVoice();
  backend_.reset();
  backend_ = std::move(backend);
  backend_->SetMasterVolume(volume);
  for (AudioSource* s : sources_) s->RebindVoice(*backend_);
  last_game_time_ = Time::time();
}

bool AudioSystem::hasDevice() const { return dynamic_cast<const OpenALAudioBackend*>(backend_.get()) != nullptr; }

void AudioSystem::SetMasterVolume(float volume) { backend_->SetMasterVolume(volume); }

float AudioSystem::masterVolume() const { return backend_->masterVolume(); }

void AudioSystem::Register(AudioSource* s) {
  s->system_index = sources_.size();
  sources_.push_back(s);
  if (backend_) s->RebindVoice(*backend_);
}

void AudioSystem::Unregister(AudioSource* s) {
  if (s->system_index >= sources_.size() || sources_[s->system_index] != s) return;
  if (backend_) backend_->DestroyVoice(s->voice());
  s->ForgetVoice();
  AudioSource* last = sources_.back();
  sources_[s->system_index] = last;
  last->system_index = s->system_index;
  sources_.pop_back();
}

void AudioSystem::BeginFrame() {
  // Game time, read from the clock itself rather than summed from float frame lengths, so a clip ends in
  // exactly the frame whose game time reaches its length.
  const double now = Time::time();
  const double elapsed = now - last_game_time_;
  last_game_time_ = now;
  backend_->SetTimeScale(Time::timeScale());
  if (elapsed > 0) backend_->Advance(elapsed);
}

void AudioSystem::EndFrame() {
  for (AudioSource* s : sources_) s->SyncVoice();
}

void AudioSystem::OnWorldReset() {
  backend_->StopAll();
  last_game_time_ = 0;  // the clock starts again from 0 after the reset
}

}  // namespace engine
