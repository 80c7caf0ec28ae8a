#pragma once

#include <cstdint>

#include "platform/input/input.h"
#include "platform/input/raw_input_recorder.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

// The input back end of the desktop window: the left mouse button or the first finger on a touch
// screen is the primary pointer; W A S D, the arrow keys, Space, Left Shift, R, Return, F12 and
// Escape are the keys. Positions are reported in drawable pixels with the origin at the bottom
// left, so they match the screen size the game sees on high-density displays too.
// One game controller at a time (SDL's game controller API): the first one plugged in, or the
// next one when it is unplugged. Its left stick steers, its south button taps and its right
// shoulder runs. Needs SDL's game controller subsystem for controllers to arrive.
class SdlInput : public InputBackend {
 public:
  // Sticks closer to the centre than this share of their travel read as centred.
  static constexpr float kStickDeadZone = 0.2f;

  SdlInput() = default;
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // The window's size in screen coordinates (what mouse events use) and its drawable size in
  // pixels (what the renderer and Screen use).
  void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Takes one event; returns true when it was pointer or key input.
  bool HandleEvent(const SDL_Event& event);
  // Lets go of the pointer and every key, as a release (the window lost focus mid-press).
  void ReleaseAll();

  RawInput Collect() override;

  bool TouchActive() const { return touchActive_; }
  bool HasController() const { return controller_ != nullptr; }
  // The dead zone of a stick with raw axes (x, y) in [-1, 1], y down as SDL reports it: zero
  // inside it, then rescaled so the stick still reaches full length; y turned to point up.
  static Vec2 ShapeStick(float x, float y);

 private:
  Vec2 FromWindow(int x, int y) const;
  Vec2 FromNormalized(float x, float y) const;
  bool HandleController(const SDL_Event& event);
  void OpenController(int deviceIndex);
  void CloseController();

  RawInputRecorder recorder_;
  int windowWidth_ = 1;
  int windowHeight_ = 1;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  bool mouseHeld_ = false;
  bool touchActive_ = false;
  int64_t fingerId_ = 0;
  _SDL_GameController* controller_ = nullptr;
  int32_t controllerId_ = -1;  // the open controller's joystick instance id
  Vec2 stickRaw_{0.0f};        // its left stick's axes in [-1, 1], y down
};

}  // namespace platform
