#pragma once

#include <array>
#include <memory>

#include "platform/services/audio_backend.h"

namespace platform {

// The one way into sound: clips uploaded at start-up, one-shot effects, and looping sounds on
// numbered slots, each slot either an effect (follows the sound switch) or music (follows the
// music switch). While paused nothing new plays and the back end holds what was playing.
// A loop asked for while its switch is off starts when the switch comes on.
class AudioService {
 public:
  enum class Kind { Effect, Music };
  static constexpr int kSlots = AudioBackend::kLoopChannels;

  explicit AudioService(std::unique_ptr<AudioBackend> backend);

  // The clip's index for Play and StartLoop, or -1 when the back end refused it.
  int AddClip(const AudioClip& clip);
  // Plays an effect once; dropped while paused, with sound off or for a refused clip.
  void Play(int clip, float gain = 1.0f);
  void StartLoop(int slot, int clip, Kind kind, float gain = 1.0f);
  void StopLoop(int slot);

  void SetSoundOn(bool on);
  void SetMusicOn(bool on);
  void SetPaused(bool paused);
  bool SoundOn() const { return soundOn_; }
  bool MusicOn() const { return musicOn_; }
  bool Paused() const { return paused_; }

  AudioBackend& Backend() { return *backend_; }

 private:
  struct Loop {
    int clip = -1;  // -1: the slot is not asked to play
    Kind kind = Kind::Effect;
    float gain = 1.0f;
    bool playing = false;  // started on the back end
  };

  bool Audible(const Loop& loop) const;
  void Reconcile(int slot);
  void ReconcileAll();

  std::unique_ptr<AudioBackend> backend_;
  std::array<Loop, kSlots> loops_{};
  bool soundOn_ = true;
  bool musicOn_ = true;
  bool paused_ = false;
};

}  // namespace platform
