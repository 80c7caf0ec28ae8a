#pragma once

#include <string>

#include "platform/core/screen.h"

namespace app {

// The page's canvas: its drawing buffer kept at its CSS size × the device pixel ratio (at most
// 2, which keeps phones with denser screens fast), and the safe-area insets the page reports.
class WebCanvas {
 public:
  static constexpr double kMaxPixelRatio = 2.0;

  explicit WebCanvas(std::string selector) : selector_(std::move(selector)) {}

  // Matches the drawing buffer to the canvas's current CSS size; true when the size changed.
  bool Resize();

  const std::string& Selector() const { return selector_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  double CssWidth() const { return cssWidth_; }
  double CssHeight() const { return cssHeight_; }
  // Insets of the notch and home bar in drawing-buffer pixels (zero where the browser has none).
  const platform::ScreenInsets& SafeArea() const { return insets_; }

 private:
  std::string selector_;
  int width_ = 0;
  int height_ = 0;
  double cssWidth_ = 0.0;
  double cssHeight_ = 0.0;
  platform::ScreenInsets insets_{};
};

}  // namespace app
