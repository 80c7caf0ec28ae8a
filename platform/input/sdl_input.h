#pragma once

#include <cstdint>

#include "platform/input/input.h"

union SDL_Event;

namespace platform {

// The input back end of the desktop window: the left mouse button or the first finger on a touch
// screen is the primary pointer; W A S D, the arrow keys, Space, Left Shift, R, Return, F12 and
// Escape are the keys. Positions are reported in drawable pixels with the origin at the bottom
// left, so they match the screen size the game sees on high-density displays too.
class SdlInput : public InputBackend {
 public:
  // The window's size in screen coordinates (what mouse events use) and its drawable size in
  // pixels (what the renderer and Screen use).
  void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Takes one event; returns true when it was pointer or key input.
  bool HandleEvent(const SDL_Event& event);
  // Lets go of the pointer and every key, as a release (the window lost focus mid-press).
  void ReleaseAll();

  RawInput Collect() override;

  bool TouchActive() const { return touchActive_; }

 private:
  void Press(const Vec2& position);
  void Release(const Vec2& position);
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromNormalized(float x, float y) const;

  RawInput state_{};
  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  bool mouseHeld_ = false;
  bool touchActive_ = false;
  int64_t fingerId_ = 0;
};

}  // namespace platform
