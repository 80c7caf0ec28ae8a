/*
 * Turns game sound events into calls on the audio service. The constructor uploads the clips,
 * applies the current settings, starts the tune and then registers itself as listener; from there
 * events arrive through the static OnSound, which casts the context back to the object and hands
 * over to Handle. Update, called from outside, copies settings and pause state to the service, and
 * Handle refreshes the pause state itself.
 */
#include "app/audio/game_audio.h"

#include <string>

#include "framework/levels/player_settings.h"
#include "game/presentation/sound_events.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/null_audio_backend.h"
#include "platform/services/openal_audio_backend.h"
#include "platform/services/vibration.h"

namespace app {

GameAudio::GameAudio(std::unique_ptr<platform::AudioBackend> backend) : service_(std::move(backend)) {
  // Clips are uploaded in enum order and their indices stored at the enum value, which is what
  // BufferOf relies on.
  for (size_t i = 0; i < SoundBank::kClipCount; ++i) {
    clips_[i] = service_.AddClip(SoundBank::Build(static_cast<SoundBank::Clip>(i)));
  }
  // Runs before the tune starts, so a player who has music switched off doesn't hear its first
  // moments.
  Update();
  service_.StartLoop(kTuneSlot, BufferOf(SoundBank::Clip::Tune), platform::AudioService::Kind::Music, kTuneGain);
  // Registered last, once the clips are in place for Handle. The listener keeps a raw pointer to
  // this object, so the object must not move and the destructor has to unregister it.
  game::SoundEvents::SetListener(&GameAudio::OnSound, this);
}

GameAudio::~GameAudio() { game::SoundEvents::SetListener(nullptr, nullptr); }

std::unique_ptr<platform::AudioBackend> GameAudio::OpenDefaultBackend() {
  auto openal = std::make_unique<platform::OpenAlAudioBackend>();
  const std::string failure = openal->Open();
  // Open reports success as an empty string; other text is the reason, which goes to the log.
  if (failure.empty()) return openal;
  platform::Log::Info("hexgrove: playing without sound (" + failure + ")");
  return std::make_unique<platform::NullAudioBackend>();
}

void GameAudio::Update() {
  const framework::PlayerSettings& settings = framework::PlayerSettings::Current();
  if (settings.sound != service_.SoundOn()) service_.SetSoundOn(settings.sound);
  if (settings.music != service_.MusicOn()) service_.SetMusicOn(settings.music);
  service_.SetPaused(platform::Time::Paused());
}

void GameAudio::OnSound(void* context, game::GameSound sound) { static_cast<GameAudio*>(context)->Handle(sound); }

void GameAudio::Handle(game::GameSound sound) {
  using game::GameSound;
  using Clip = SoundBank::Clip;
  // A pause since the last Update counts already. While paused the service drops the one-shots;
  // loop changes still count, for the resume.
  service_.SetPaused(platform::Time::Paused());
  switch (sound) {
    case GameSound::Claim: service_.Play(BufferOf(Clip::Claim)); break;
    case GameSound::Grow: service_.Play(BufferOf(Clip::Grow)); break;
    case GameSound::Knock: service_.Play(BufferOf(Clip::Knock)); break;
    case GameSound::Pickup: service_.Play(BufferOf(Clip::Gulp)); break;
    case GameSound::Death: service_.Play(BufferOf(Clip::Splash)); break;
    case GameSound::Tick: service_.Play(BufferOf(Clip::Tick)); break;
    case GameSound::Win: service_.Play(BufferOf(Clip::WinStinger)); break;
    case GameSound::Lose: service_.Play(BufferOf(Clip::LoseStinger)); break;
    case GameSound::WateringStart:
      service_.StartLoop(kHissSlot, BufferOf(Clip::Hiss), platform::AudioService::Kind::Effect, kHissGain);
      break;
    case GameSound::WateringStop: service_.StopLoop(kHissSlot); break;
    case GameSound::Count: break;
  }
  // Vibration bypasses the service, so pause and the player's setting are checked here. It doesn't
  // depend on the sound setting.
  const bool buzz = sound == GameSound::Death || sound == GameSound::Pickup;
  if (buzz && !platform::Time::Paused() && framework::PlayerSettings::Current().vibration) platform::Vibration::Pulse(kVibrationMs);
}

}  // namespace app
