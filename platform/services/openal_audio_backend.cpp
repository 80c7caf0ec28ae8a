#include "platform/services/openal_audio_backend.h"

#include "platform/core/log.h"

#if defined(HEXGROVE_HAS_OPENAL)

#include <algorithm>

#include "platform/libraries/openal_library.h"

namespace platform {
namespace {

// A paused source counts as busy, so a sound that is merely held does not lose its voice.
bool Playing(const OpenAlLibrary& al, ALuint source) {
  ALint state = AL_STOPPED;
  al.alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

bool OpenAlAudioBackend::Available() { return true; }

OpenAlAudioBackend::~OpenAlAudioBackend() { Close(); }

std::string OpenAlAudioBackend::Open() {
  Close();
  std::string failure;
  al_ = OpenAlLibrary::Load(&failure);
  if (!al_) return failure;
  const OpenAlLibrary& al = *al_;
  ALCdevice* device = al.alcOpenDevice(nullptr);
  if (!device) return "no audio device";
  ALCcontext* context = al.alcCreateContext(device, nullptr);
  // device_ and context_ are still unset here, so Close would do nothing; this path has to release
  // both by hand.
  if (!context || al.alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) al.alcDestroyContext(context);
    al.alcCloseDevice(device);
    return "cannot create an audio context";
  }
  device_ = device;
  context_ = context;
  // OpenAL keeps an error until it is read, so an old one is cleared to make the check below cover
  // just the two calls in between.
  al.alGetError();
  al.alGenSources(kVoices, voices_.data());
  al.alGenSources(kLoopChannels, loops_.data());
  if (al.alGetError() != AL_NO_ERROR) {
    Close();
    return "cannot create audio sources";
  }
  for (ALuint loop : loops_) al.alSourcei(loop, AL_LOOPING, AL_TRUE);
  return {};
}

void OpenAlAudioBackend::Close() {
  if (!context_) return;
  const OpenAlLibrary& al = *al_;
  // Order matters: a buffer attached to a source cannot be deleted, so sources go first, and the
  // context must go before its device can close.
  al.alSourceStopv(kVoices, voices_.data());
  al.alSourceStopv(kLoopChannels, loops_.data());
  al.alDeleteSources(kVoices, voices_.data());
  al.alDeleteSources(kLoopChannels, loops_.data());
  if (!buffers_.empty()) al.alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  buffers_.clear();
  al.alcMakeContextCurrent(nullptr);
  al.alcDestroyContext(static_cast<ALCcontext*>(context_));
  al.alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
}

int OpenAlAudioBackend::Upload(const AudioClip& clip) {
  if (!Ready() || clip.samples.empty() || clip.sampleRate <= 0) return -1;
  const OpenAlLibrary& al = *al_;
  al.alGetError();
  ALuint buffer = 0;
  al.alGenBuffers(1, &buffer);
  // The size is in bytes: 22050 mono samples make 44100.
  al.alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
                  static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
  if (al.alGetError() != AL_NO_ERROR) {
    al.alDeleteBuffers(1, &buffer);
    Log::Error("audio: OpenAL refused a sound buffer");
    return -1;
  }
  // Stored only on success, so a refused clip takes up no index; the first accepted one gets 0.
  buffers_.push_back(buffer);
  return static_cast<int>(buffers_.size()) - 1;
}

void OpenAlAudioBackend::PlayOnce(int buffer, float gain) {
  if (!Ready() || paused_ || buffer < 0 || buffer >= static_cast<int>(buffers_.size())) return;
  const OpenAlLibrary& al = *al_;
  // A free voice if there is one, else the one that started longest ago.
  int chosen = nextVoice_;
  for (int i = 0; i < kVoices; ++i) {
    // Wraps round the pool: with nextVoice_ at 10 and 12 voices, it tries 10, 11, 0, 1 and so on.
    const int candidate = (nextVoice_ + i) % kVoices;
    if (!Playing(al, voices_[static_cast<size_t>(candidate)])) {
      chosen = candidate;
      break;
    }
  }
  nextVoice_ = (chosen + 1) % kVoices;
  const ALuint voice = voices_[static_cast<size_t>(chosen)];
  // OpenAL rejects a new buffer on a playing or paused source, so the voice is stopped first.
  al.alSourceStop(voice);
  al.alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
  al.alSourcef(voice, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  al.alSourcePlay(voice);
}

void OpenAlAudioBackend::StartLoop(int channel, int buffer, float gain) {
  if (!Ready() || channel < 0 || channel >= kLoopChannels || buffer < 0 ||
      buffer >= static_cast<int>(buffers_.size())) {
    return;
  }
  const OpenAlLibrary& al = *al_;
  const ALuint loop = loops_[static_cast<size_t>(channel)];
  al.alSourceStop(loop);
  al.alSourcei(loop, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
  al.alSourcef(loop, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  // Recorded even while paused, since SetPaused reads it on resume; StopLoop clears it, so a loop
  // stopped during a pause stays silent.
  loopWanted_[static_cast<size_t>(channel)] = true;
  // A loop asked for while paused starts with the resume.
  if (!paused_) al.alSourcePlay(loop);
}

void OpenAlAudioBackend::StopLoop(int channel) {
  if (!Ready() || channel < 0 || channel >= kLoopChannels) return;
  loopWanted_[static_cast<size_t>(channel)] = false;
  al_->alSourceStop(loops_[static_cast<size_t>(channel)]);
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (!Ready() || paused == paused_) return;
  paused_ = paused;
  const OpenAlLibrary& al = *al_;
  for (ALuint voice : voices_) {
    ALint state = AL_STOPPED;
    al.alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) al.alSourcePause(voice);
    // Playing a paused source continues it, but playing a finished one would start it over, hence
    // the state check.
    if (!paused && state == AL_PAUSED) al.alSourcePlay(voice);
  }
  for (int channel = 0; channel < kLoopChannels; ++channel) {
    const ALuint loop = loops_[static_cast<size_t>(channel)];
    if (paused) {
      al.alSourcePause(loop);
    } else if (loopWanted_[static_cast<size_t>(channel)]) {
      al.alSourcePlay(loop);
    }
  }
}

}  // namespace platform

#else  // no OpenAL in this build

namespace platform {

bool OpenAlAudioBackend::Available() { return false; }
OpenAlAudioBackend::~OpenAlAudioBackend() = default;
// The non-empty text tells the caller that opening failed, just as a missing device does in the
// other build.
std::string OpenAlAudioBackend::Open() { return "this build has no OpenAL"; }
void OpenAlAudioBackend::Close() {}
int OpenAlAudioBackend::Upload(const AudioClip&) { return -1; }
void OpenAlAudioBackend::PlayOnce(int, float) {}
void OpenAlAudioBackend::StartLoop(int, int, float) {}
void OpenAlAudioBackend::StopLoop(int) {}
void OpenAlAudioBackend::SetPaused(bool) {}

}  // namespace platform

#endif
