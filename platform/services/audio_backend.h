#pragma once

#include "platform/services/audio_clip.h"

namespace platform {

// Where the audio service's sounds go. Buffers are uploaded once at start-up and named by the
// index Upload returns; loops play on a few numbered channels so one can be stopped or changed.
class AudioBackend {
 public:
  static constexpr int kLoopChannels = 4;

  virtual ~AudioBackend() = default;
  virtual const char* Name() const = 0;
  // The buffer's index, or -1 when the back end could not take it (the error is logged).
  virtual int Upload(const AudioClip& clip) = 0;
  // Plays a buffer once at `gain` (0..1); when every voice is busy the oldest one is reused.
  virtual void PlayOnce(int buffer, float gain) = 0;
  virtual void StartLoop(int channel, int buffer, float gain) = 0;
  virtual void StopLoop(int channel) = 0;
  // Pausing holds every sound where it is; resuming continues them.
  virtual void SetPaused(bool paused) = 0;
};

}  // namespace platform
