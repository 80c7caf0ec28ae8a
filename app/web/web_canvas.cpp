/*
 * Measures the canvas element and the page's safe-area padding and turns both from CSS pixels into
 * drawing-buffer pixels. Resize can run every frame, because it touches the canvas and reads the
 * insets only after a change.
 */
#include "app/web/web_canvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// The shell page's probe element carries env(safe-area-inset-*) as padding; `side` 0..3 is
// top, right, bottom, left, in CSS pixels.
EM_JS(double, hexgrove_safe_area_inset, (int side), {
  var probe = document.getElementById('safe-area');
  if (!probe) return 0;
  var style = getComputedStyle(probe);
  var value = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft][side];
  return parseFloat(value) || 0;
});

double SafeAreaInset(int side) { return hexgrove_safe_area_inset(side); }

}  // namespace

bool WebCanvas::Resize() {
  double cssWidth = 0.0, cssHeight = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  // A 390-pixel-wide canvas at ratio 3 is clamped to 2 and gets 780 pixels; a collapsed one still
  // gets 1.
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  // The CSS size is compared too: 400 at ratio 2 and 800 at ratio 1 both give 800 pixels.
  if (width == width_ && height == height_ && cssWidth == cssWidth_ && cssHeight == cssHeight_) return false;
  emscripten_set_canvas_element_size(selector_.c_str(), width, height);
  width_ = width;
  height_ = height;
  cssWidth_ = cssWidth;
  cssHeight_ = cssHeight;
  const auto pixels = [ratio](double css) { return static_cast<float>(css * ratio); };
  // Sides are asked for as left, right, top, bottom.
  insets_ = {pixels(SafeAreaInset(3)), pixels(SafeAreaInset(1)), pixels(SafeAreaInset(0)), pixels(SafeAreaInset(2))};
  return true;
}

}  // namespace app
