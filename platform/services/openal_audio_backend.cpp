/*
 * Plays sound on a fixed set of OpenAL sources: a pool for one-shot sounds and one looping source
 * per channel. Open has to succeed first; it returns an empty text on success and otherwise the
 * reason. Upload then fills buffers_, and the index it returns is what PlayOnce and StartLoop
 * take. Without HEXGROVE_HAS_OPENAL the same methods exist but play nothing, and Open reports
 * that.
 */
#include "platform/services/openal_audio_backend.h"

#include "platform/core/log.h"

#if defined(HEXGROVE_HAS_OPENAL)

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace platform {
namespace {

bool Playing(ALuint source) {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  // A paused source still holds a sound to be resumed, so it counts as busy.
  return state == AL_PLAYING || state == AL_PAUSED;
}

}  // namespace

bool OpenAlAudioBackend::Available() { return true; }

OpenAlAudioBackend::~OpenAlAudioBackend() { Close(); }

std::string OpenAlAudioBackend::Open() {
  // Opening again starts from nothing: earlier buffers are deleted, so clips must be uploaded
  // again.
  Close();
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) return "no audio device";
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return "cannot create an audio context";
  }
  // Set before the sources are made, because Close returns at once without a context and could not
  // clean up a failure below.
  device_ = device;
  context_ = context;
  // Clears any older error, so the check below sees only errors from these calls.
  alGetError();
  alGenSources(kVoices, voices_.data());
  alGenSources(kLoopChannels, loops_.data());
  if (alGetError() != AL_NO_ERROR) {
    Close();
    return "cannot create audio sources";
  }
  for (ALuint loop : loops_) alSourcei(loop, AL_LOOPING, AL_TRUE);
  return {};
}

void OpenAlAudioBackend::Close() {
  if (!context_) return;
  alSourceStopv(kVoices, voices_.data());
  alSourceStopv(kLoopChannels, loops_.data());
  alDeleteSources(kVoices, voices_.data());
  alDeleteSources(kLoopChannels, loops_.data());
  // Must follow the deletion of the sources: OpenAL refuses to delete a buffer that is still
  // attached to one.
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
  buffers_.clear();
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = nullptr;
  device_ = nullptr;
}

int OpenAlAudioBackend::Upload(const AudioClip& clip) {
  if (!Ready() || clip.samples.empty() || clip.sampleRate <= 0) return -1;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip.samples.data(),
               static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Error("audio: OpenAL refused a sound buffer");
    return -1;
  }
  // Only accepted buffers are stored, so a refused clip uses up no index: if the second of three
  // is refused, the third gets index 1.
  buffers_.push_back(buffer);
  return static_cast<int>(buffers_.size()) - 1;
}

void OpenAlAudioBackend::PlayOnce(int buffer, float gain) {
  if (!Ready() || paused_ || buffer < 0 || buffer >= static_cast<int>(buffers_.size())) return;
  // A free voice if there is one, else the one that started longest ago.
  int chosen = nextVoice_;
  for (int i = 0; i < kVoices; ++i) {
    // Begins at nextVoice_ and wraps round, so each voice is tried once.
    const int candidate = (nextVoice_ + i) % kVoices;
    if (!Playing(voices_[static_cast<size_t>(candidate)])) {
      chosen = candidate;
      break;
    }
  }
  // Moving on past the chosen voice makes the sources take turns when all of them are busy.
  nextVoice_ = (chosen + 1) % kVoices;
  const ALuint voice = voices_[static_cast<size_t>(chosen)];
  // OpenAL does not let the buffer of a playing or paused source be changed, so the source is
  // stopped first.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
  alSourcef(voice, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcePlay(voice);
}

void OpenAlAudioBackend::StartLoop(int channel, int buffer, float gain) {
  if (!Ready() || channel < 0 || channel >= kLoopChannels || buffer < 0 ||
      buffer >= static_cast<int>(buffers_.size())) {
    return;
  }
  const ALuint loop = loops_[static_cast<size_t>(channel)];
  alSourceStop(loop);
  alSourcei(loop, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<size_t>(buffer)]));
  alSourcef(loop, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  loopWanted_[static_cast<size_t>(channel)] = true;
  // A loop asked for while paused starts with the resume.
  if (!paused_) alSourcePlay(loop);
}

void OpenAlAudioBackend::StopLoop(int channel) {
  if (!Ready() || channel < 0 || channel >= kLoopChannels) return;
  // Cleared so that a later resume does not start this loop again.
  loopWanted_[static_cast<size_t>(channel)] = false;
  alSourceStop(loops_[static_cast<size_t>(channel)]);
}

void OpenAlAudioBackend::SetPaused(bool paused) {
  if (!Ready() || paused == paused_) return;
  paused_ = paused;
  for (ALuint voice : voices_) {
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(voice);
    // Only a voice that was held is resumed; one that had already finished stays silent.
    if (!paused && state == AL_PAUSED) alSourcePlay(voice);
  }
  for (int channel = 0; channel < kLoopChannels; ++channel) {
    const ALuint loop = loops_[static_cast<size_t>(channel)];
    if (paused) {
      // Pausing a source that is not playing has no effect in OpenAL, so idle channels need no
      // check.
      alSourcePause(loop);
    } else if (loopWanted_[static_cast<size_t>(channel)]) {
      // Decided by the wanted flag, not the source's state, because a loop asked for during the
      // pause has never been played and so is not in the paused state.
      alSourcePlay(loop);
    }
  }
}

}  // namespace platform

#else  // no OpenAL in this build

namespace platform {

// Lets callers find out that sound is missing before they try Open.
bool OpenAlAudioBackend::Available() { return false; }
OpenAlAudioBackend::~OpenAlAudioBackend() = default;
std::string OpenAlAudioBackend::Open() { return "this build has no OpenAL"; }
void OpenAlAudioBackend::Close() {}
int OpenAlAudioBackend::Upload(const AudioClip&) { return -1; }
void OpenAlAudioBackend::PlayOnce(int, float) {}
void OpenAlAudioBackend::StartLoop(int, int, float) {}
void OpenAlAudioBackend::StopLoop(int) {}
void OpenAlAudioBackend::SetPaused(bool) {}

}  // namespace platform

#endif
