#pragma once

namespace platform {

// Margins of the screen that system furniture covers (a notch, rounded corners, a home bar), in
// pixels from each edge. Interface elements keep out of them.
struct ScreenInsets {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// The window or offscreen target as the application's back end last reported it.
struct ScreenState {
  int width = 1080;
  int height = 1920;
  ScreenInsets insets{};
};

}  // namespace platform
