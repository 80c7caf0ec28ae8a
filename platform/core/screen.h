#pragma once

#include "platform/core/engine_context.h"
#include "platform/core/screen_state.h"

namespace platform {

// Size of the window or offscreen target in pixels. Written by the application's back end.
class Screen {
 public:
  static int Width() { return State().width; }
  static int Height() { return State().height; }
  static void SetSize(int width, int height) {
    State().width = width;
    State().height = height;
  }
  // The safe-area insets of the current screen; zero where the platform reports none.
  static const ScreenInsets& SafeAreaInsets() { return State().insets; }
  static void SetSafeAreaInsets(const ScreenInsets& insets) { State().insets = insets; }

 private:
  static ScreenState& State() { return EngineContext::Current().screen; }
};

}  // namespace platform
