#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/services/audio_backend.h"

namespace platform {

class OpenAlLibrary;

// Sound through OpenAL: OpenAL Soft on the desktop, the browser's WebAudio under Emscripten.
// A fixed pool of voices plays the one-shots (the oldest is reused when all are busy) and one
// source per loop channel plays the loops. Open() fails softly: without the library or a device
// the caller falls back to the null back end.
class OpenAlAudioBackend : public AudioBackend {
 public:
  static constexpr int kVoices = 12;

  OpenAlAudioBackend() = default;
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  // Loads OpenAL (once per process) and opens the default device; an empty string when ready,
  // else why not.
  std::string Open();
  // Whether this build has OpenAL at all.
  static bool Available();

  const char* Name() const override { return "openal"; }
  int Upload(const AudioClip& clip) override;
  void PlayOnce(int buffer, float gain) override;
  void StartLoop(int channel, int buffer, float gain) override;
  void StopLoop(int channel) override;
  void SetPaused(bool paused) override;

 private:
  void Close();
  bool Ready() const { return context_ != nullptr; }

  const OpenAlLibrary* al_ = nullptr;  // set by a successful load, kept for the process
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::vector<unsigned> buffers_;
  std::array<unsigned, kVoices> voices_{};
  std::array<unsigned, kLoopChannels> loops_{};
  std::array<bool, kLoopChannels> loopWanted_{};
  int nextVoice_ = 0;
  bool paused_ = false;
};

}  // namespace platform
