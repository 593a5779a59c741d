/*
 * Plays the virtual voices on an OpenAL device. Each operation updates the virtual voice first and
 * then brings the matching source into line, mostly through ApplySpeed, which compares the voice's
 * state and speed with the held flag. Play attaches a clip's shared buffer, uploading it when
 * needed, and Detach gives it up again; the user count in buffers_ ties the two together. A voice
 * without a source or a readable clip still keeps time through the base class.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open(const char* device_name, std::string& error) {
  ALCdevice* device = alcOpenDevice(device_name);
  if (!device) {
    error = device_name ? "cannot open the sound device \"" + std::string(device_name) + "\""
                        : "no sound device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    // A context may exist here that could not be made current; it has to go before its device is
    // closed.
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound device opened but gave no OpenAL context";
    return nullptr;
  }
  // From here the backend owns both handles, and its destructor releases them.
  auto backend = std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context));
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  backend->device_name_ = name ? name : "";
  // A 2D game: every sound is heard at the listener, unattenuated.
  alListener3f(AL_POSITION, 0, 0, 0);
  alListenerf(AL_GAIN, 1.0f);
  // Clears the error flag, so a failure above is not blamed on a later call.
  alGetError();
  return backend;
}

OpenALAudioBackend::OpenALAudioBackend(void* device, void* context) : device_(device), context_(context) {}

OpenALAudioBackend::~OpenALAudioBackend() {
  // Another backend's context may be current (one replacing this one): give it back afterwards.
  ALCcontext* previous = alcGetCurrentContext();
  alcMakeContextCurrent(AsContext(context_));
  // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still uses.
  for (DeviceVoice& dv : device_voices_) {
    if (dv.source == 0) continue;
    alSourceStop(dv.source);
    alSourcei(dv.source, AL_BUFFER, 0);
    alDeleteSources(1, &dv.source);
  }
  for (const auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  // A context must not be current when it is destroyed, so if ours was the current one, none is
  // left current.
  alcMakeContextCurrent(previous == context_ ? nullptr : previous);
  alcDestroyContext(AsContext(context_));
  alcCloseDevice(AsDevice(device_));
}

// Returns nullptr for an id that is not live and for a live voice that got no source, so callers
// need one test for both. The pointer goes stale when CreateVoice grows the vector.
OpenALAudioBackend::DeviceVoice* OpenALAudioBackend::Device(VoiceId v) {
  if (!Find(v) || v > device_voices_.size()) return nullptr;
  DeviceVoice& dv = device_voices_[v - 1];
  return dv.source ? &dv : nullptr;
}

VoiceId OpenALAudioBackend::CreateVoice() {
  const VoiceId v = VirtualAudioBackend::CreateVoice();
  // Ids are reused, so the slot may already exist; it is reset below either way.
  if (device_voices_.size() < v) device_voices_.resize(v);
  DeviceVoice& dv = device_voices_[v - 1];
  dv = DeviceVoice{};
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    if (!warned_no_source_) {
      warned_no_source_ = true;
      Log::Warning("OpenAL has no more sources; further audio sources keep time but make no sound");
    }
    return v;
  }
  dv.source = source;
  // Placed on the listener with no rolloff, so distance never changes the volume.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  return v;
}

void OpenALAudioBackend::DestroyVoice(VoiceId v) {
  // The device side goes first: once the base class frees the id, Device(v) no longer finds it.
  if (DeviceVoice* dv = Device(v)) {
    Detach(*dv);
    alDeleteSources(1, &dv->source);
    *dv = DeviceVoice{};
  }
  VirtualAudioBackend::DestroyVoice(v);
}

void OpenALAudioBackend::SetClip(VoiceId v, const AudioClip* clip) {
  VirtualAudioBackend::SetClip(v, clip);
  if (DeviceVoice* dv = Device(v)) {
    // The samples are attached at the first play, so a clip that is set but never played costs nothing.
    alSourceStop(dv->source);
    dv->held = false;
    // Setting the same clip again keeps its buffer attached, so the next play uploads nothing.
    if (dv->attached != clip) Detach(*dv);
  }
}

// The attached clip must still be alive here, as its length is read. With two voices on a
// 60-second clip, the first Detach takes users from 2 to 1 and returns; the second reaches 0 and,
// with the default limit of 10 seconds, deletes the buffer. A 2-second clip would stay with users
// at 0.
void OpenALAudioBackend::Detach(DeviceVoice& dv) {
  alSourceStop(dv.source);
  dv.held = false;
  if (!dv.attached) return;
  alSourcei(dv.source, AL_BUFFER, 0);
  const AudioClip* clip = dv.attached;
  dv.attached = nullptr;
  auto it = buffers_.find(clip);
  if (it == buffers_.end() || --it->second.users > 0) return;
  // Long pieces (music) leave the device when no channel holds them; short effects stay for their next play.
  if (clip->length() > resident_seconds_) {
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
}

void OpenALAudioBackend::SetGain(VoiceId v, float gain) {
  VirtualAudioBackend::SetGain(v, gain);
  // Reads the gain back from the base class, which has raised negative values to 0.
  if (DeviceVoice* dv = Device(v)) alSourcef(dv->source, AL_GAIN, VirtualAudioBackend::gain(v));
}

void OpenALAudioBackend::SetPitch(VoiceId v, float pitch) {
  VirtualAudioBackend::SetPitch(v, pitch);
  ApplySpeed(v);
}

void OpenALAudioBackend::SetLoop(VoiceId v, bool loop) {
  VirtualAudioBackend::SetLoop(v, loop);
  if (DeviceVoice* dv = Device(v)) alSourcei(dv->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

unsigned OpenALAudioBackend::Buffer(const AudioClip* clip) {
  // A clip that failed once is remembered in unreadable_, so later plays neither read it again nor
  // repeat the log line.
  if (!clip || clip->silent() || unreadable_.count(clip)) return 0;
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second.id;
  std::vector<int16_t> samples;
  std::string error;
  if (!clip->ReadSamples(samples, error) || samples.empty()) {
    unreadable_.insert(clip);
    if (!error.empty()) Log::Error(error + "; the clip plays silently");
    return 0;
  }
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  // OpenAL copies the samples, so the local vector may go when this returns.
  alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    unreadable_.insert(clip);
    Log::Error("OpenAL refused the samples of sound \"" + clip->name() + "\"; the clip plays silently");
    return 0;
  }
  // Starts with no users; Play counts the voice once the buffer is attached.
  buffers_.emplace(clip, ClipBuffer{buffer, 0});
  return buffer;
}

// Pitch 1.5 at time scale 0.5 gives 0.75. A pitch of 0 or less gives 0, which holds the source
// just as Advance holds the virtual voice.
float OpenALAudioBackend::Speed(VoiceId v) const {
  const float pitch = VirtualAudioBackend::pitch(v);
  return pitch > 0 ? pitch * time_scale_ : 0.0f;
}

// Safe to call after any change of state, pitch or time scale, since it acts only where the source
// and the voice disagree. A Play at time scale 0 leaves held set, and the source starts when
// SetTimeScale next brings a positive speed.
void OpenALAudioBackend::ApplySpeed(VoiceId v) {
  DeviceVoice* dv = Device(v);
  if (!dv || !dv->attached) return;
  const float speed = Speed(v);
  // Zero speed is expressed by pausing, so the device keeps its last positive pitch.
  if (speed > 0) alSourcef(dv->source, AL_PITCH, speed);
  const bool should_run = State(v) == VoiceState::Playing && speed > 0;
  if (should_run && dv->held) {
    alSourcePlay(dv->source);  // from the start after a stop, from where it was after a pause
    dv->held = false;
  } else if (!should_run && !dv->held) {
    // A source the device has already played to its end stays stopped: pausing it would only make a
    // later resume start it again from the beginning.
    ALint device_state = AL_STOPPED;
    alGetSourcei(dv->source, AL_SOURCE_STATE, &device_state);
    if (device_state == AL_PLAYING) {
      alSourcePause(dv->source);
      dv->held = true;
    }
  }
}

void OpenALAudioBackend::Play(VoiceId v) {
  VirtualAudioBackend::Play(v);
  DeviceVoice* dv = Device(v);
  // The base class ignores a play without a clip, so the voice is then not Playing.
  if (!dv || State(v) != VoiceState::Playing) return;
  const AudioClip* clip = VirtualAudioBackend::clip(v);
  alSourceStop(dv->source);  // rewinds, so the play below starts from the beginning
  dv->held = true;
  if (dv->attached != clip) {
    Detach(*dv);  // first, so a long piece replacing another never has both on the device
    // Detach cleared the flag, and without it ApplySpeed would not start the source.
    dv->held = true;
    if (const unsigned buffer = Buffer(clip)) {
      alSourcei(dv->source, AL_BUFFER, static_cast<ALint>(buffer));
      ++buffers_[clip].users;
      dv->attached = clip;
    }
  }
  ApplySpeed(v);
}

void OpenALAudioBackend::Stop(VoiceId v) {
  VirtualAudioBackend::Stop(v);
  if (DeviceVoice* dv = Device(v)) {
    alSourceStop(dv->source);
    dv->held = false;
  }
}

void OpenALAudioBackend::Pause(VoiceId v) {
  VirtualAudioBackend::Pause(v);
  ApplySpeed(v);
}

void OpenALAudioBackend::Resume(VoiceId v) {
  VirtualAudioBackend::Resume(v);
  ApplySpeed(v);
}

void OpenALAudioBackend::SetMasterVolume(float volume) {
  VirtualAudioBackend::SetMasterVolume(volume);
  // Uses the clamped value: a volume of 1.7 reaches the listener as 1.
  alListenerf(AL_GAIN, masterVolume());
}

void OpenALAudioBackend::SetTimeScale(float scale) {
  if (scale < 0) scale = 0;
  // BeginFrame calls this every frame, so an unchanged scale must cost nothing.
  if (scale == time_scale_) return;
  time_scale_ = scale;
  for (size_t i = 0; i < device_voices_.size(); ++i) {
    if (device_voices_[i].attached) ApplySpeed(static_cast<VoiceId>(i + 1));
  }
}

// Reached from Advance when a clip that does not loop runs out in game time, in case the device is
// still playing its tail.
void OpenALAudioBackend::OnVoiceEnded(VoiceId v) {
  if (DeviceVoice* dv = Device(v)) {
    alSourceStop(dv->source);
    dv->held = false;
  }
}

VoiceState OpenALAudioBackend::DeviceState(VoiceId v) const {
  // The cast only reuses the lookup, which changes nothing.
  const DeviceVoice* dv = const_cast<OpenALAudioBackend*>(this)->Device(v);
  if (!dv) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(dv->source, AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  return VoiceState::Stopped;
}

}  // namespace engine
