#pragma once

#include <cstddef>
#include <vector>

#include "platform/services/audio_backend.h"

namespace platform {

// Plays nothing and records every call in order: the back end of headless runs and tests.
class NullAudioBackend : public AudioBackend {
 public:
  struct Call {
    enum class Kind { PlayOnce, StartLoop, StopLoop, Pause, Resume };
    Kind kind;
    int buffer = -1;   // PlayOnce, StartLoop
    int channel = -1;  // StartLoop, StopLoop
    float gain = 0.0f;
  };

  const char* Name() const override { return "null"; }
  int Upload(const AudioClip& clip) override;
  void PlayOnce(int buffer, float gain) override;
  void StartLoop(int channel, int buffer, float gain) override;
  void StopLoop(int channel) override;
  void SetPaused(bool paused) override;

  // Reserves room so recording a match's calls allocates nothing per step.
  void Reserve(size_t calls) { calls_.reserve(calls); }
  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  const std::vector<AudioClip>& Buffers() const { return buffers_; }

 private:
  std::vector<AudioClip> buffers_;
  std::vector<Call> calls_;
};

}  // namespace platform
