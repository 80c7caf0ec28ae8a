#pragma once

#include <string_view>

#include "platform/input/input.h"
#include "platform/input/raw_input_recorder.h"

namespace platform {

// The input back end of the browser page: the first finger down is the primary pointer until it
// lifts (later fingers are ignored), the left mouse button is the pointer on desktop browsers,
// and keys are named by their position codes ("KeyW", "ArrowUp", "Space"...). Event positions
// arrive in CSS pixels from the canvas's top left; the game sees drawable pixels with the origin
// at the bottom left. The page's event glue (app/web/) feeds it.
class WebInput : public InputBackend {
 public:
  // The canvas's CSS size and its drawable size in pixels.
  void SetViewport(double cssWidth, double cssHeight, int drawableWidth, int drawableHeight);

  void TouchStart(long id, double x, double y);
  void TouchMove(long id, double x, double y);
  // A lifted or cancelled finger.
  void TouchEnd(long id, double x, double y);
  // `button` as the DOM numbers them: 0 is the main (left) button.
  void MouseDown(int button, double x, double y);
  void MouseUp(int button, double x, double y);
  void MouseMove(double x, double y);
  // Returns true when the code is one of the game's keys (the page then keeps the browser from
  // acting on it, such as scrolling on Space or the arrows).
  bool KeyChange(std::string_view code, bool down, bool repeat);
  // Lets go of the pointer and every key, as a release (the page was hidden mid-press).
  void ReleaseAll();

  RawInput Collect() override;

  bool TouchActive() const { return touchActive_; }

 private:
  Vec2 ToDrawable(double x, double y) const;

  RawInputRecorder recorder_;
  double cssWidth_ = 1.0;
  double cssHeight_ = 1.0;
  int drawableWidth_ = 1;
  int drawableHeight_ = 1;
  bool mouseHeld_ = false;
  bool touchActive_ = false;
  long fingerId_ = 0;
};

}  // namespace platform
