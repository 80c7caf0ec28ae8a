#pragma once

#include "game/presentation/game_sound.h"

namespace game {

// Where the game raises its sound moments. One listener at a time (the front end's audio);
// with none, raising does nothing. A plain function and context keep raising free of
// allocation.
class SoundEvents {
 public:
  using Listener = void (*)(void* context, GameSound sound);

  static void SetListener(Listener listener, void* context) {
    listener_ = listener;
    context_ = context;
  }
  static void Raise(GameSound sound) {
    if (listener_) listener_(context_, sound);
  }

 private:
  static inline Listener listener_ = nullptr;
  static inline void* context_ = nullptr;
};

}  // namespace game
