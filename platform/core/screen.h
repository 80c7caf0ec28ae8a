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

// Size of the window or offscreen target in pixels. Written by the application's back end.
class Screen {
 public:
  static int Width() { return width_; }
  static int Height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // The safe-area insets of the current screen; zero where the platform reports none.
  static const ScreenInsets& SafeAreaInsets() { return insets_; }
  static void SetSafeAreaInsets(const ScreenInsets& insets) { insets_ = insets; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline ScreenInsets insets_{};
};

}  // namespace platform
