#pragma once

#include <array>
#include <memory>

#include "app/audio/sound_bank.h"
#include "game/presentation/game_sound.h"
#include "platform/services/audio_service.h"

namespace app {

// The front ends' sound: listens to the game's sound events and plays the synthesised clips
// through the audio service, with the tune looping from the start. Update() after every frame
// carries the pause state and the player's settings over to the service. While alive it is the
// game's one sound listener.
class GameAudio {
 public:
  static constexpr int kHissSlot = 0;
  static constexpr int kTuneSlot = 1;
  static constexpr float kTuneGain = 0.45f;
  static constexpr float kHissGain = 0.35f;
  static constexpr int kVibrationMs = 60;

  explicit GameAudio(std::unique_ptr<platform::AudioBackend> backend);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // OpenAL where the build has it and a device opens, else the null back end (logged).
  static std::unique_ptr<platform::AudioBackend> OpenDefaultBackend();

  void Update();
  // The buffer index that a clip was uploaded as (-1 when the back end refused it).
  int BufferOf(SoundBank::Clip clip) const { return clips_[static_cast<size_t>(clip)]; }
  platform::AudioService& Service() { return service_; }

 private:
  static void OnSound(void* context, game::GameSound sound);
  void Handle(game::GameSound sound);

  platform::AudioService service_;
  std::array<int, SoundBank::kClipCount> clips_{};
};

}  // namespace app
