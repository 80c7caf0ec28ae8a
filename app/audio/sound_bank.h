#pragma once

#include <cstddef>

#include "platform/services/audio_clip.h"

namespace app {

// The game's sounds, synthesised at start-up from voices (no sound files): each effect's recipe
// and its exact length.
class SoundBank {
 public:
  enum class Clip { Claim, Grow, Knock, Gulp, Splash, Tick, WinStinger, LoseStinger, Hiss, Tune, Count };
  static constexpr size_t kClipCount = static_cast<size_t>(Clip::Count);

  static const char* Name(Clip clip);
  // The clip's length in seconds (the loops are as long as one pass).
  static float Seconds(Clip clip);
  static bool Loops(Clip clip) { return clip == Clip::Hiss || clip == Clip::Tune; }
  static platform::AudioClip Build(Clip clip);
};

}  // namespace app
