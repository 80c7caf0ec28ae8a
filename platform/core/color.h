/*
 * A plain value type with exact comparison, blending and three constants; it starts as opaque
 * white.
 */
#pragma once

namespace platform {

// Linear RGBA colour, components nominally in [0, 1].
struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Color&, const Color&) = default;

  // `t` is not clamped: from 0.2 to 0.6, 0.5 gives 0.4 and 2 gives 1.0.
  static Color Lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace platform
