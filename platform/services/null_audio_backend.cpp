/*
 * Turns each playback call into a record, with -1 or 0 in the fields that call does not use, and
 * stores uploaded clips whole.
 */
#include "platform/services/null_audio_backend.h"

namespace platform {

int NullAudioBackend::Upload(const AudioClip& clip) {
  // Accepts every clip, even an empty one, and adds nothing to the recorded calls.
  buffers_.push_back(clip);
  return static_cast<int>(buffers_.size()) - 1;
}

void NullAudioBackend::PlayOnce(int buffer, float gain) {
  calls_.push_back({Call::Kind::PlayOnce, buffer, -1, gain});
}

void NullAudioBackend::StartLoop(int channel, int buffer, float gain) {
  calls_.push_back({Call::Kind::StartLoop, buffer, channel, gain});
}

void NullAudioBackend::StopLoop(int channel) { calls_.push_back({Call::Kind::StopLoop, -1, channel, 0.0f}); }

void NullAudioBackend::SetPaused(bool paused) {
  calls_.push_back({paused ? Call::Kind::Pause : Call::Kind::Resume, -1, -1, 0.0f});
}

}  // namespace platform
